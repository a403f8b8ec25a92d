/*
 * Builds files that carry other data at their end and reads that data back. Each appended block is
 * followed by its length in four bytes, so reading starts at the end of the file and works towards
 * the front. The flag given to AppendToFile and TakeTail selects the standalone layout, with a
 * big-endian length, or the executable one. In the executable the title, icon and movie must be
 * added in that order for ReadProjectorPayload to find them.
 */
#include "formats/TailContainer.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

using namespace leafline;

class TailContainerTest : public test::TempFolderTest {
protected:
    QString write(const QString& name, const QByteArray& data)
    {
        // The file is closed when f goes out of scope, so the data is on disk before the caller
        // uses the path.
        QFile f(root() + name);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return root() + name;
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(TailContainerTest, StandaloneSwfCarriesTheZipWithABigEndianLength)
{
    const QString movie = write("book.swf", "FWS-preloader");
    const QString zip = write("book.zip", QByteArray(300, 'z'));
    ASSERT_TRUE(AppendToFile(movie, zip, root() + "Book.swf", true));
    const QByteArray out = read(root() + "Book.swf");
    EXPECT_EQ(qFromBigEndian<quint32>(out.constData() + out.size() - 4), 300u);
    QByteArray rest;
    // Takes the 300 bytes before the length field; rest receives what stood in front of them.
    EXPECT_EQ(TakeTail(out, true, &rest), QByteArray(300, 'z'));
    EXPECT_EQ(rest, "FWS-preloader");
    EXPECT_FALSE(QFileInfo::exists(root() + "Book_tmp.swf"));
}

TEST_F(TailContainerTest, ExecutableLayoutReadsBackTitleIconAndMovie)
{
    const QString stub = write("LlmPlayer", "#!projector");
    ASSERT_TRUE(WriteStubWithTitle(stub, "Ten chars!", root() + "Book.exe"));
    EXPECT_EQ(read(root() + "Book.exe").size(), QByteArray("#!projector").size() + 14); // 10 + 4
    const QString icon = write("ico.ico", "ICON");
    const QString swf = write("Book.swf", "SWF-with-zip");
    // Source and target are the same file, so the block has to be added without losing what is
    // already there.
    ASSERT_TRUE(AppendToFile(root() + "Book.exe", icon, root() + "Book.exe", false));
    ASSERT_TRUE(AppendToFile(root() + "Book.exe", swf, root() + "Book.exe", false));
    const auto payload = ReadProjectorPayload(read(root() + "Book.exe"));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->title, QStringLiteral("Ten chars!"));
    EXPECT_EQ(payload->icon, "ICON");
    EXPECT_EQ(payload->swf, "SWF-with-zip");
}

TEST_F(TailContainerTest, MissingFilesAndLyingLengths)
{
    EXPECT_FALSE(AppendToFile(root() + "none.swf", root() + "none.zip", root() + "out.swf", true));
    EXPECT_FALSE(QFileInfo::exists(root() + "out.swf"));
    EXPECT_FALSE(WriteStubWithTitle(root() + "none", "t", root() + "out.exe"));
    // The last four bytes claim far more than the two bytes before them, so nothing may be cut
    // out.
    EXPECT_FALSE(TakeTail(QByteArray("ab\xff\xff\xff\x7f", 6), false).has_value());
    // Too short even for a length field.
    EXPECT_FALSE(ReadProjectorPayload(QByteArray("xy")).has_value());
    EXPECT_EQ(TemporarySibling("/o/Book.exe"), QStringLiteral("/o/Book_tmp.exe"));
}
