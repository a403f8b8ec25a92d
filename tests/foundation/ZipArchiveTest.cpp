/*
 * Tests writing, reading and refusing ZIP archives on real files below a temporary root. Ordinary
 * archives are made with WriteZip and FolderEntries, while libzip is used directly to inspect the
 * result and to build entry names that WriteZip is not asked for here. ExtractZip reports refused
 * entries in its result and goes on, but raises LeaflineError when the archive as a whole is
 * unreadable or exceeds a limit. WriteZip must leave an existing archive untouched when it fails.
 */
#include "foundation/ZipArchive.h"
#include "foundation/Errors.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

using namespace leafline;

namespace {

// Returns nothing because ASSERT_TRUE needs a void function; a failed assertion leaves this helper
// but not the calling test.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened reads as empty, so comparing with non-empty content also proves
// that the file exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds an archive with raw entry names, as an attacker would.
struct RawEntry {
    const char* name;
    QByteArray data;
    // When set, data holds the path the link points to instead of file content.
    bool symlink = false;
};
void writeRawZip(const QString& archive, const std::vector<RawEntry>& entries)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const RawEntry& e : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it as late as
        // zip_close, so the entries must outlive that call.
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        const zip_int64_t i = zip_file_add(za, e.name, src, ZIP_FL_OVERWRITE);
        ASSERT_GE(i, 0) << e.name;
        // The Unix mode sits in the upper 16 bits of the external attributes; 0120777 is a
        // symbolic link with full permissions.
        if (e.symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

} // namespace

class ZipArchiveTest : public test::TempFolderTest { };

TEST_F(ZipArchiveTest, FolderRoundTripWithDirectoryEntriesInBothCompressions)
{
    writeFile(root() + "src/book.xml", "<book/>");
    writeFile(root() + "src/files/pages/en/low/p1.swf", QByteArray(5000, 'x'));
    QDir().mkpath(root() + "src/files/empty");
    // The second pass writes to the same archive and unpacks into the same folder, so replacing
    // existing files is covered too.
    for (const ZipCompression c : {ZipCompression::Deflate9, ZipCompression::Stored}) {
        const QString archive = root() + "out/p.ll";
        WriteZip(archive, FolderEntries(root() + "src", true), c);
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
        ASSERT_NE(za, nullptr);
        zip_stat_t st;
        ASSERT_EQ(zip_stat(za, "files/pages/en/low/p1.swf", 0, &st), 0);
        EXPECT_EQ(st.comp_method, c == ZipCompression::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
        EXPECT_GE(zip_name_locate(za, "files/empty/", 0), 0); // directory entries are kept
        // Closes the archive without writing anything back.
        zip_discard(za);

        const QString target = root() + "unpacked";
        const ExtractResult r = ExtractZip(archive, target);
        // The two files are counted; the directory entries are created but do not add to the
        // number.
        EXPECT_EQ(r.extracted, 2);
        EXPECT_TRUE(r.refused.isEmpty());
        EXPECT_EQ(readFile(target + "/book.xml"), "<book/>");
        EXPECT_EQ(readFile(target + "/files/pages/en/low/p1.swf").size(), 5000);
        EXPECT_TRUE(QFileInfo(target + "/files/empty").isDir());
    }
}

TEST_F(ZipArchiveTest, EntriesThatWouldLeaveTheTargetAreRefused)
{
    const QString archive = root() + "evil.zip";
    writeRawZip(archive, {{"../escaped.txt", "a"},
                          {"/tmp/absolute.txt", "b"},
                          {"ok/../../up.txt", "c"},
                          {"C:\\windows.txt", "d"},
                          {"link", "/etc", true},
                          {"fine/inside.txt", "e"}});
    // Lies two levels below the root, so "../escaped.txt" would land in "work", still inside the
    // temporary folder where the test can look for it.
    const QString target = root() + "work/target";
    const ExtractResult r = ExtractZip(archive, target);
    // The accepted entry comes last, after five refused ones, which shows that a refusal does not
    // end the extraction.
    EXPECT_EQ(r.extracted, 1);
    EXPECT_EQ(r.refused.size(), 5);
    EXPECT_EQ(readFile(target + "/fine/inside.txt"), "e");
    EXPECT_FALSE(QFileInfo::exists(root() + "work/escaped.txt"));
    EXPECT_FALSE(QFileInfo::exists(root() + "up.txt"));
    EXPECT_FALSE(QFileInfo::exists(target + "/link"));
    EXPECT_FALSE(QFileInfo::exists("/tmp/absolute.txt"));
}

TEST_F(ZipArchiveTest, BombsTruncatedAndForeignFilesFailCleanly)
{
    const QString bomb = root() + "bomb.zip";
    // 20 MiB of zeros shrink by a factor of roughly a thousand under Deflate.
    writeFile(root() + "zeros/big.bin", QByteArray(20 * 1024 * 1024, '\0'));
    WriteZip(bomb, FolderEntries(root() + "zeros", false), ZipCompression::Deflate9);
    EXPECT_THROW(ExtractZip(bomb, root() + "b1"), LeaflineError); // ratio far above the limit
    ExtractLimits small;
    // Lifts the ratio limit out of the way, so that the total of 1024 bytes is what stops the
    // extraction.
    small.maxRatio = 1e9;
    small.maxTotalBytes = 1024;
    EXPECT_THROW(ExtractZip(bomb, root() + "b2", small), LeaflineError);

    QByteArray whole = readFile(bomb);
    // A ZIP file keeps its central directory at the end, so the first half alone has none.
    writeFile(root() + "cut.zip", whole.left(whole.size() / 2));
    EXPECT_THROW(ExtractZip(root() + "cut.zip", root() + "b3"), LeaflineError);
    writeFile(root() + "text.zip", "not a zip at all");
    EXPECT_THROW(ExtractZip(root() + "text.zip", root() + "b4"), LeaflineError);
    EXPECT_FALSE(LooksLikeZip(root() + "text.zip"));
    EXPECT_TRUE(LooksLikeZip(bomb));
}

TEST_F(ZipArchiveTest, AFailedWriteLeavesTheOlderArchive)
{
    const QString archive = root() + "keep.ll";
    writeFile(root() + "a/x.txt", "x");
    WriteZip(archive, FolderEntries(root() + "a", false), ZipCompression::Deflate9);
    const QByteArray before = readFile(archive);
    // The source file does not exist, so writing fails after a good archive is already in place
    // under the same name. That archive must stay identical byte for byte, with no ".part" file
    // beside it.
    EXPECT_THROW(WriteZip(archive, {{"missing.txt", root() + "no/such/file"}}, ZipCompression::Deflate9),
                 LeaflineError);
    EXPECT_EQ(readFile(archive), before);
    EXPECT_FALSE(QFileInfo::exists(archive + ".part"));
}

TEST(ZipEntryPaths, SafeForms)
{
    EXPECT_EQ(SafeEntryPath("files\\data\\toc.xml"), QStringLiteral("files/data/toc.xml"));
    EXPECT_EQ(SafeEntryPath("./a//b"), QStringLiteral("a/b"));
    // Refused although it would resolve to "b" inside the target: a ".." part is not resolved but
    // rejected.
    EXPECT_EQ(SafeEntryPath("a/../b"), QString());
    EXPECT_EQ(SafeEntryPath("/etc/passwd"), QString());
    EXPECT_EQ(SafeEntryPath("D:/x"), QString());
}
