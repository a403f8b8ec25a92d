/*
 * Runs the folder, file search, path name and ini helpers on small trees built below the temporary
 * root. writeFile lays out the input, the helper under test works on it, and readFile or a
 * returned list shows the result.
 */
#include "foundation/FileUtils.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace leafline;

namespace {
// Creates missing parent folders first, so a test can name a deep path at once. The ASSERT leaves
// only this helper, not the calling test; the data reaches the disk when f is destroyed.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
// A file that cannot be opened reads as empty, so callers compare with non-empty text to tell a
// missing file from a written one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class FileUtilsTest : public test::TempFolderTest { };

TEST_F(FileUtilsTest, CopyFolderCopiesTheTreeAndKeepsExistingFiles)
{
    writeFile(root() + "src/a.txt", "new a");
    writeFile(root() + "src/sub/b.txt", "b");
    // The same name exists on both sides with different text, which shows that the file already in
    // the target wins.
    writeFile(root() + "dst/a.txt", "old a");
    EXPECT_TRUE(CopyFolder(root() + "src", root() + "dst"));
    EXPECT_EQ(readFile(root() + "dst/a.txt"), "old a");
    EXPECT_EQ(readFile(root() + "dst/sub/b.txt"), "b");
    EXPECT_FALSE(CopyFolder(root() + "missing", root() + "dst2"));
}

TEST_F(FileUtilsTest, DeleteFolderRemovesReadOnlyFilesAndToleratesMissingFolders)
{
    writeFile(root() + "tree/x/y.txt", "y");
    QFile::setPermissions(root() + "tree/x/y.txt", QFileDevice::ReadOwner);
    EXPECT_TRUE(DeleteFolder(root() + "tree/"));
    EXPECT_FALSE(QFileInfo::exists(root() + "tree"));
    EXPECT_TRUE(DeleteFolder(root() + "never-there"));
}

TEST_F(FileUtilsTest, FindFilesSplitsTheExtensionListAndSkipsHiddenFiles)
{
    for (const char* name : {"a.jpg", "b.png", "c.txt", ".hidden.jpg", "sub/d.jpg"})
        writeFile(root() + "f/" + name, "x");
    QStringList found;
    // The list mixes separators, a space and an extension with its dot. c.txt is not on the list,
    // .hidden.jpg is hidden and sub/d.jpg lies one level down, which leaves a.jpg and b.png.
    FindFiles(root() + "f", QStringLiteral("jpg; .png|gif"), found, false);
    EXPECT_EQ(found, (QStringList{"a.jpg", "b.png"}));
    found.clear();
    // With true as the last argument the results are full paths instead of bare names.
    FindFiles(root() + "f", QStringLiteral("txt"), found, true);
    EXPECT_EQ(found, QStringList{QDir(root() + "f").filePath("c.txt")});

    // The stale entry must vanish, because ListSubfolders replaces the list's content. The .svn
    // folder is left out like other hidden names, so only sub remains.
    QStringList folders{"stale"};
    QDir().mkpath(root() + "f/.svn");
    ListSubfolders(root() + "f", folders);
    EXPECT_EQ(folders, QStringList{"sub"});
}

TEST_F(FileUtilsTest, ShellCopyCreatesTheTargetAndOverwrites)
{
    writeFile(root() + "s/file.bin", "1");
    // Unlike CopyFolder above, ShellCopy replaces a file that is already there: "0" has to become
    // "1".
    writeFile(root() + "t/file.bin", "0");
    EXPECT_TRUE(ShellCopy(root() + "s", "file.bin", root() + "t"));
    EXPECT_EQ(readFile(root() + "t/file.bin"), "1");
    EXPECT_TRUE(ShellCopy(root() + "s", "file.bin", root() + "new/deep"));
    EXPECT_FALSE(ShellCopy(root() + "s", "nope.bin", root() + "t"));
}

TEST(FolderNames, ParentAndLast)
{
    // A trailing slash does not count as an empty last folder, and the parent keeps its own
    // trailing slash. Backslashes separate names too.
    EXPECT_EQ(ParentFolder(QStringLiteral("/a/b/c/")), QStringLiteral("/a/b/"));
    EXPECT_EQ(LastFolderName(QStringLiteral("/a/b/c/")), QStringLiteral("c"));
    EXPECT_EQ(LastFolderName(QStringLiteral("C:\\x\\y")), QStringLiteral("y"));
}

TEST_F(FileUtilsTest, ReadIniStringAndAutorun)
{
    writeFile(root() + "s.ini", "[Main]\nName = Book One\n[Other]\nName=x\n");
    // Section and key match regardless of case, and the spaces around '=' are dropped. The second
    // Name, under [Other], must not be picked up.
    EXPECT_EQ(ReadIniString(root() + "s.ini", "main", "name", "d"), QStringLiteral("Book One"));
    EXPECT_EQ(ReadIniString(root() + "s.ini", "Main", "Missing", "d"), QStringLiteral("d"));
    EXPECT_EQ(ReadIniString(root() + "none.ini", "Main", "Name", "d"), QStringLiteral("d"));

    writeFile(root() + "icon.ico", "ICON");
    // Only the file name of the program goes into autorun.inf, and the icon is copied next to it
    // under the fixed name ico.ico. The cd folder does not exist before the call.
    WriteAutorun(root() + "cd", root() + "bin/Book.exe", root() + "icon.ico");
    EXPECT_EQ(readFile(root() + "cd/autorun.inf"), "[autorun]\r\nopen=Book.exe\r\nicon=ico.ico\r\n");
    EXPECT_EQ(readFile(root() + "cd/ico.ico"), "ICON");
}
