/*
 * Checks how a packer turns file references into archive names and keeps its list of entries.
 * PackFile takes a reference and gives back the name to store in a document, while PackAs packs a
 * file under a name the caller picks. Both feed one list, read through Entries(), where a name
 * stands once. The tests work on real files in a temporary folder, and their calls build on each
 * other, since names and replacements depend on what the same packer took in before.
 */
#include "storage/ProjectPacker.h"
#include "storage/StorageTestSupport.h"
#include "support/TestEnv.h"

#include "foundation/PathGetter.h"

namespace leafline {
namespace {

class ProjectPackerTest : public test::TempFolderTest { };

TEST_F(ProjectPackerTest, PacksReferencesByWhereTheirFilesLie)
{
    const QString work = paths::WorkDir();
    const QString outside = root() + QStringLiteral("media/");
    test::writeFile(work + QStringLiteral("files/pages/en/low/x.swf"), "page");
    test::writeFile(outside + QStringLiteral("sky.png"), "sky");
    test::writeFile(outside + QStringLiteral("clip.flv"), "clip");
    // This file really exists outside the working folder; the climbing reference at the end of the
    // table is aimed at it.
    test::writeFile(root() + QStringLiteral("secret.txt"), "secret");
    ProjectPacker packer(work, work + QStringLiteral("{staging}/"));

    struct Case {
        QString reference;
        QString expected;
    };
    const Case cases[] = {
        {work + QStringLiteral("files/pages/en/low/x.swf"), QStringLiteral("files\\pages\\en\\low\\x.swf")},
        {QStringLiteral("files\\pages\\en\\low\\x.swf"), QStringLiteral("files\\pages\\en\\low\\x.swf")},
        {outside + QStringLiteral("sky.png"), QStringLiteral("files\\elements\\sky_0.png")},
        {outside + QStringLiteral("clip.flv"), QStringLiteral("files\\elements\\clip_1.flv")},
        // The same file twice keeps its first name; the counter does not move.
        {outside + QStringLiteral("sky.png"), QStringLiteral("files\\elements\\sky_0.png")},
        // Missing files and web addresses stay as they are.
        {outside + QStringLiteral("gone.mp3"), outside + QStringLiteral("gone.mp3")},
        {QStringLiteral("http://example.com/a.jpg"), QStringLiteral("http://example.com/a.jpg")},
        {QString(), QString()},
        // A relative reference that climbs out of the working folder names no file of it.
        {QStringLiteral("..\\secret.txt"), QStringLiteral("..\\secret.txt")},
    };
    // One packer runs through the table in order, so the numbers depend on the rows above: sky.png
    // takes 0, clip.flv takes 1, and files already in the working folder take none.
    for (const Case& c : cases)
        EXPECT_EQ(packer.PackFile(c.reference), c.expected) << c.reference.toStdString();

    QStringList names;
    for (const ZipEntry& e : packer.Entries())
        names << e.name;
    // Entries come sorted by name, not in packing order, so clip_1 stands before sky_0. Each
    // parent folder has an entry of its own ending in a slash, and names use forward slashes
    // although PackFile returns backslashes.
    EXPECT_EQ(names,
              (QStringList{"files/", "files/elements/", "files/elements/clip_1.flv", "files/elements/sky_0.png",
                           "files/pages/", "files/pages/en/", "files/pages/en/low/", "files/pages/en/low/x.swf"}));
}

TEST_F(ProjectPackerTest, LaterEntriesReplaceEarlierOnesOfTheSameName)
{
    const QString work = paths::WorkDir();
    test::writeFile(root() + QStringLiteral("a/skin.swf"), "first");
    test::writeFile(root() + QStringLiteral("b/skin.swf"), "second");
    ProjectPacker packer(work, work + QStringLiteral("{staging}/"));

    EXPECT_TRUE(packer.PackAs(root() + QStringLiteral("a/skin.swf"), QStringLiteral("files/elements/skin.swf")));
    // The third argument keeps an entry that is already there and still reports success. The
    // backslashes show that both spellings count as one name.
    EXPECT_TRUE(
        packer.PackAs(root() + QStringLiteral("b/skin.swf"), QStringLiteral("files\\elements\\skin.swf"), true));
    // The skin is the last entry because its name sorts after those of its two parent folders.
    EXPECT_EQ(packer.Entries().last().sourceFile, root() + QStringLiteral("a/skin.swf")) << "kept when asked to";

    EXPECT_TRUE(packer.PackAs(root() + QStringLiteral("b/skin.swf"), QStringLiteral("files/elements/skin.swf")));
    EXPECT_EQ(packer.Entries().last().sourceFile, root() + QStringLiteral("b/skin.swf"));

    // A document written under the name replaces the packed file, and the other way round.
    test::writeFile(packer.StagingPathFor(QStringLiteral("files/elements/skin.swf")), "document");
    // Nothing was packed between writing the staged file and this call, so Entries() has to take
    // account of what lies in the staging folder when it is asked.
    EXPECT_EQ(test::readFile(packer.Entries().last().sourceFile), QByteArray("document"));
    packer.PackAs(root() + QStringLiteral("a/skin.swf"), QStringLiteral("files/elements/skin.swf"));
    EXPECT_EQ(test::readFile(packer.Entries().last().sourceFile), QByteArray("first"));
    // PackAs reports a missing source by its result, where PackFile just hands the reference back.
    EXPECT_FALSE(packer.PackAs(root() + QStringLiteral("missing.swf"), QStringLiteral("files/elements/m.swf")));
}

} // namespace
} // namespace leafline
