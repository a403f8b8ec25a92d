// The per-user files the program keeps (recent lists, the project catalogue, the settings,
// the interface language): a file that is not well-formed stops nothing and is never lost.
// It is kept as NAME.broken (NAME.broken.1 ... when that is taken), the defaults are used,
// and the user is told once.
#include "support/TestEnv.h"

#include "foundation/AppConfig.h"
#include "foundation/DamagedFile.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"
#include "model/CatalogXml.h"
#include "model/RecentList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace leafline {
namespace {

struct RecordingSink : NoticeSink {
    void warning(const QString& text) override { texts << text; }
    QStringList texts;
};

QByteArray read(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& file, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

class DamagedUserFilesTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        previous = setNoticeSink(&sink);
    }
    void TearDown() override
    {
        setNoticeSink(previous);
        TempFolderTest::TearDown();
    }
    RecordingSink sink;
    NoticeSink* previous = nullptr;
};

TEST_F(DamagedUserFilesTest, EachFileIsKeptAsideAndItsDefaultsAreUsed)
{
    const QByteArray damaged = "<list><entry Text=\"half";
    struct Case {
        const char* name;
        std::function<void(const QString& file)> use;
        std::function<bool(const QString& file)> defaultsInPlace;
    };
    const Case cases[] = {
        {"recentpro.xml", [](const QString& f) { AddRecentFile(f, QStringLiteral("/books/a.ll")); },
         [](const QString& f) { return read(f).contains("/books/a.ll"); }},
        {"recentpub.xml", [](const QString& f) { PruneRecentFile(f); },
         [](const QString& f) {
             TTextXml list;
             list.LoadFromFile(f);
             return list.Count() == 0;
         }},
        {"promanager.xml",
         [this](const QString& f) {
             TCatalogXml catalogue;
             catalogue.Open(f, userDir(), QStringLiteral("All"));
         },
         [](const QString& f) { return read(f).contains("All,Family,Business"); }},
        {"config.cfg",
         [this](const QString&) {
             TConfig config;
             config.Load(userDir());
         },
         [this](const QString& f) { return read(f).contains(("<Project>" + userDir() + "</Project>").toUtf8()); }},
    };
    for (const Case& c : cases) {
        const QString file = userDir() + QString::fromLatin1(c.name);
        // An earlier damaged copy is there already: it is not overwritten.
        write(file + QStringLiteral(".broken"), "older damage");
        write(file, damaged);
        sink.texts.clear();
        ASSERT_NO_THROW(c.use(file)) << c.name;
        EXPECT_EQ(read(file + QStringLiteral(".broken")), QByteArray("older damage")) << c.name;
        EXPECT_EQ(read(file + QStringLiteral(".broken.1")), damaged) << c.name;
        EXPECT_TRUE(c.defaultsInPlace(file)) << c.name;
        ASSERT_EQ(sink.texts.size(), 1) << c.name;
        EXPECT_TRUE(sink.texts.first().contains(QString::fromLatin1(c.name) + QStringLiteral(".broken.1"))) << c.name;
        // Used again, the now sound file is taken as it is and nothing is said.
        ASSERT_NO_THROW(c.use(file)) << c.name;
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".broken.2"))) << c.name;
        EXPECT_EQ(sink.texts.size(), 1) << c.name;
    }
}

TEST_F(DamagedUserFilesTest, ADamagedLanguageFileIsSetAsideAndTheBuiltInTextsAreUsed)
{
    const QString appDir = root() + QStringLiteral("appdir/");
    write(appDir + QStringLiteral("UILanguages/UILangCFG.xml"), "<list default=\"en\"><l id=\"en\">en.xml</l></list>");
    const QByteArray damaged = "<Language><Constants><A>one</A><B>two</B></Constants><Forms><TOld>";
    write(appDir + QStringLiteral("UILanguages/en.xml"), damaged);

    // Loading it does not end the start: the windows keep their built-in texts.
    qputenv("LEAFLINE_APPDIR", appDir.toUtf8());
    paths::initialize(QStringLiteral(LEAFLINE_TEST_BINDIR));
    EXPECT_NO_THROW(LoadUILanguage());
    EXPECT_EQ(UILanguage(), nullptr);
    EXPECT_EQ(read(appDir + QStringLiteral("UILanguages/en.xml.broken")), damaged);
    EXPECT_EQ(sink.texts.size(), 1);

    // A damaged list is set aside the same way.
    write(appDir + QStringLiteral("UILanguages/UILangCFG.xml"), "<list default=\"en\"><l id=\"en\">");
    EXPECT_NO_THROW(LoadUILanguage());
    EXPECT_TRUE(QFileInfo::exists(appDir + QStringLiteral("UILanguages/UILangCFG.xml.broken")));
    EXPECT_EQ(sink.texts.size(), 2);

    qputenv("LEAFLINE_APPDIR", LEAFLINE_TEST_APPDIR);
    paths::initialize(QStringLiteral(LEAFLINE_TEST_BINDIR));
    SetUILanguage(nullptr);
}

} // namespace
} // namespace leafline
