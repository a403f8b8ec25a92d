// The arguments of "leafline-cli publish".
#include "publish/PublishCommand.h"
#include "PublishTestSupport.h"
#include "support/TestEnv.h"

using namespace leafline;

namespace {

class PublishCommandTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        test::TempFolderTest::SetUp();
        test::writeText(root() + "doc.pdf", "%PDF");
        test::writeText(root() + "saved.ll", "PK");
        QDir::setCurrent(root());
    }
};

TEST_F(PublishCommandTest, ArgumentsThatAreRefused)
{
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{}, "no source"},
        {{"doc.pdf"}, "no output folder"},
        {{"missing.pdf", "-o", "out"}, "cannot read the source"},
        {{"doc.pdf", "-o"}, "-o needs a folder"},
        {{"doc.pdf", "-o", "out", "--format", "pdf"}, "unknown format"},
        {{"doc.pdf", "-o", "out", "--range", "3-x"}, "is not a page range"},
        {{"doc.pdf", "-o", "out", "--template", "float"}, "GROUP/NAME"},
        {{"doc.pdf", "-o", "out", "--name", "a/b"}, "--name needs"},
        {{"doc.pdf", "-o", "out", "--colour"}, "unknown option '--colour'"},
        {{"doc.pdf", "-o", "out", "--range"}, "--range needs a page range"},
        {{"doc.pdf", "--", "-o", "out"}, "no output folder"},
        {{"doc.pdf", "-o", "out", "--zip=yes"}, "--zip"},
        {{"doc.pdf", "saved.ll", "-o", "out"}, "on its own"},
        {{"doc.pdf", "-o", "/"}, "give --name"},
        {{"doc.pdf", "-o", "out", "--upload", "ftp://me:secret@host/www"}, "must not carry the password"},
        {{"doc.pdf", "-o", "out", "--upload", "ftp://host/www"}, "needs a user name"},
        {{"doc.pdf", "-o", "out", "--upload", "http://me@host/www"}, "ftp://user@host[:port]/path"},
        {{"doc.pdf", "-o", "out", "--upload"}, "--upload needs"},
        {{"doc.pdf", "-o", "out", "--format", "video", "--resolution", "8000x100"}, "is not a resolution"},
        {{"doc.pdf", "-o", "out", "--format", "video", "--resolution", "640*480"}, "is not a resolution"},
        {{"doc.pdf", "-o", "out", "--format", "video", "--video-format", "mp4"}, "--video-format needs"},
        {{"doc.pdf", "-o", "out", "--resolution", "640x480"}, "need --format video"},
        {{"doc.pdf", "-o", "out", "--format", "video", "--resolution"}, "--resolution needs"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ParsePublishArguments(c.args, &error).has_value()) << c.args.join(' ').toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    }
}

TEST_F(PublishCommandTest, RequestFromTheOptions)
{
    const struct {
        QStringList args;
        const char* folder;
        const char* name;
        PublishFormat format;
        bool mobile;
    } cases[] = {
        {{"doc.pdf", "-o", "out"}, "", "out", PublishFormat::Html, false},
        {{"doc.pdf", "-o", "out", "--name", "Book7", "--mobile"}, "out", "Book7", PublishFormat::Html, true},
        {{"doc.pdf", "-o", "out", "--format", "MOBILE"}, "", "out", PublishFormat::Mobile, true},
        {{"doc.pdf", "-o", "out", "--format", "exe", "--mobile"}, "", "out", PublishFormat::Exe, false},
        {{"saved.ll", "--format", "saver", "-o", "out/"}, "", "out", PublishFormat::Saver, false},
        {{"doc.pdf", "-o", "out", "--format", "linux"}, "", "out", PublishFormat::Linux, false},
    };
    for (const auto& c : cases) {
        QString error;
        const auto options = ParsePublishArguments(c.args, &error);
        ASSERT_TRUE(options.has_value()) << error.toStdString();
        const PublishRequest request = MakePublishRequest(*options);
        EXPECT_EQ(QDir(request.outputFolder).absolutePath(), QDir(root() + c.folder).absolutePath())
            << c.args.join(' ').toStdString();
        EXPECT_EQ(request.outputName, QLatin1String(c.name));
        EXPECT_EQ(request.format, c.format);
        EXPECT_EQ(request.mobileSupport, c.mobile);
        EXPECT_TRUE(QFileInfo(options->sources.first()).isAbsolute());
    }
    QString error;
    const auto full = ParsePublishArguments(
        {"doc.pdf", "-o", "out", "--zip", "--range", "1-3,7", "--password", "p w", "--template", "classic/sky"},
        &error);
    ASSERT_TRUE(full.has_value()) << error.toStdString();
    EXPECT_TRUE(full->zip);
    EXPECT_EQ(full->range, QStringLiteral("1-3,7"));
    EXPECT_EQ(full->password, QStringLiteral("p w"));
    EXPECT_EQ(full->templateGroup + "/" + full->templateName, QStringLiteral("classic/sky"));

    const auto video = ParsePublishArguments(
        {"doc.pdf", "-o", "out", "--format", "video", "--video-format", "1010", "--resolution", "640x360"}, &error);
    ASSERT_TRUE(video.has_value()) << error.toStdString();
    const PublishRequest request = MakePublishRequest(*video);
    EXPECT_EQ(request.format, PublishFormat::Video);
    EXPECT_EQ(request.videoFormatId, 1010);
    EXPECT_EQ(request.videoResolution, QStringLiteral("640x360"));
    const auto plain = ParsePublishArguments({"doc.pdf", "-o", "out", "--format", "video"}, &error);
    ASSERT_TRUE(plain.has_value()) << error.toStdString();
    EXPECT_EQ(MakePublishRequest(*plain).videoFormatId, 1004);
    EXPECT_TRUE(MakePublishRequest(*plain).videoResolution.isEmpty());
}

} // namespace
