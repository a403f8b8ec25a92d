// The player's files every book folder carries: each part lands where the table says, in each
// copy mode, and an installation folder that lacks a part or holds a hostile archive says so.
#include "foundation/BookRuntime.h"

#include "storage/StorageTestSupport.h"
#include "support/TestEnv.h"

#include "foundation/PathGetter.h"
#include "foundation/ZipArchive.h"

#include <QDir>
#include <QFileInfo>

namespace leafline {
namespace {

class BookRuntimeTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        qputenv("LEAFLINE_APPDIR", (root() + QStringLiteral("app/")).toUtf8());
        paths::initialize(QStringLiteral(LEAFLINE_TEST_BINDIR));
        book = root() + QStringLiteral("book/");
        // Every part's source holds one file named after the part: a folder, or a ZIP of one.
        for (const RuntimePart& part : allParts()) {
            const QString source = appSource(part);
            const QString name = fileOf(part);
            if (!part.archive) {
                test::writeFile(source + name, "installed");
                continue;
            }
            const QString content = root() + QStringLiteral("zip-%1/").arg(int(part.source));
            test::writeFile(content + name, "installed");
            WriteZip(source, FolderEntries(content, false), ZipCompression::Stored);
        }
    }

    static QList<RuntimePart> allParts()
    {
        return PlayerRuntimeParts() + QList<RuntimePart>{RuntimeScriptsPart(), ReaderRuntimePart()};
    }
    static QString appSource(const RuntimePart& part) { return paths::appPath(part.source); }
    static QString fileOf(const RuntimePart& part) { return QStringLiteral("part%1.txt").arg(int(part.source)); }
    QString placed(const RuntimePart& part) const { return paths::bookPath(book, part.target) + fileOf(part); }

    QString book;
};

TEST_F(BookRuntimeTest, EveryPartLandsInItsPlaceInEachMode)
{
    const struct {
        RuntimeCopy mode;
        bool targetThere;   // the part's folder exists with a changed file and a file of the book
        const char* expect; // content of the part's file afterwards
    } cases[] = {
        {RuntimeCopy::Replace, false, "installed"},         {RuntimeCopy::Replace, true, "installed"},
        {RuntimeCopy::SkipExisting, false, "installed"},    {RuntimeCopy::SkipExisting, true, "changed"},
        {RuntimeCopy::AddMissingFiles, false, "installed"},
    };
    for (const auto& c : cases) {
        QDir(book).removeRecursively();
        for (const RuntimePart& part : allParts()) {
            SCOPED_TRACE(testing::Message()
                         << "part " << int(part.source) << " mode " << int(c.mode) << " there " << c.targetThere);
            if (c.targetThere) {
                test::writeFile(placed(part), "changed");
                test::writeFile(paths::bookPath(book, part.target) + QStringLiteral("own.txt"), "own");
            }
            EXPECT_TRUE(InstallRuntimePart(part, book, c.mode));
            EXPECT_EQ(QString::fromUtf8(test::readFile(placed(part))), QString::fromLatin1(c.expect));
            if (c.targetThere) {
                EXPECT_TRUE(QFileInfo::exists(paths::bookPath(book, part.target) + QStringLiteral("own.txt")))
                    << "what the book had beside the part stays";
            }
        }
    }
    // Sounds the book has already are kept, the player's missing ones are added.
    const RuntimePart& folderPart = PlayerRuntimeParts().at(1);
    ASSERT_FALSE(folderPart.archive);
    QDir(book).removeRecursively();
    test::writeFile(paths::bookPath(book, folderPart.target) + QStringLiteral("own.txt"), "own");
    EXPECT_TRUE(InstallRuntimePart(folderPart, book, RuntimeCopy::AddMissingFiles));
    EXPECT_EQ(QString::fromUtf8(test::readFile(placed(folderPart))), QStringLiteral("installed"));
}

TEST_F(BookRuntimeTest, AMissingPartOrAHostileArchiveFails)
{
    const RuntimePart& archive = ReaderRuntimePart();
    const RuntimePart& folder = RuntimeScriptsPart();
    QDir(appSource(folder)).removeRecursively();
    EXPECT_FALSE(InstallRuntimePart(folder, book, RuntimeCopy::Replace));

    // An archive entry that climbs out of its folder is refused and reported.
    test::writeFile(root() + QStringLiteral("out.txt"), "out");
    WriteZip(appSource(archive), {{QStringLiteral("../escaped.txt"), root() + QStringLiteral("out.txt")}},
             ZipCompression::Stored);
    EXPECT_FALSE(InstallRuntimePart(archive, book, RuntimeCopy::Replace));
    EXPECT_FALSE(QFileInfo::exists(book + QStringLiteral("escaped.txt")));
}

} // namespace
} // namespace leafline
