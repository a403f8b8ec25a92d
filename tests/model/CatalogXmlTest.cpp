// The project catalogue: rebuilding, showing by sort and category, deleting and clearing.
#include "model/CatalogXml.h"
#include "ModelTestSupport.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Runs the catalogue against real project folders in a temporary user folder. addProject lays out
// the folders, Open turns them into entries and writes the catalogue file, and a second
// TCatalogXml reads that file back to show what was stored. Deleting and clearing take a callback
// that puts the question; here lambdas answer it and record the text, so the tests can also count
// how often the user was asked.
class CatalogXmlTest : public test::TempFolderTest {
protected:
    QString catalogueFile() const { return userDir() + QStringLiteral("promanager.xml"); }
    // userDir/sort/name/name.jpg (and a project file beside it).
    QString addProject(const QString& sort, const QString& name)
    {
        // The sort is appended straight to userDir(), which therefore has to end with a separator.
        // The trailing slash of the result matters too: the rebuild test compares it with Path()
        // and appends A.jpg to it.
        const QString folder = userDir() + sort + u'/' + name + u'/';
        test::writeText(folder + name + QStringLiteral(".jpg"), QStringLiteral("jpg"));
        test::writeText(folder + name + QStringLiteral(".ll"), QStringLiteral("zip"));
        return folder;
    }
    static QList<int> ids(const QList<CatalogShelfItem>& shown)
    {
        QList<int> result;
        for (const auto& item : shown)
            result << item.id;
        return result;
    }
};

TEST_F(CatalogXmlTest, RebuildFindsEveryFolderWithItsCover)
{
    const QString a = addProject(QStringLiteral("project"), QStringLiteral("A"));
    addProject(QStringLiteral("project"), QStringLiteral("B"));
    // Neither of these folders may become an entry: NoCover lacks a NoCover.jpg, and Log has no
    // project folder inside. The count of 2 depends on both being skipped.
    QDir().mkpath(userDir() + QStringLiteral("project/NoCover"));
    QDir().mkpath(userDir() + QStringLiteral("Log"));

    TCatalogXml catalogue;
    // No catalogue file exists yet, so Open builds the entries from the folders, gives them the
    // category passed in and saves the file.
    catalogue.Open(catalogueFile(), userDir(), QStringLiteral("Family"));
    ASSERT_EQ(catalogue.Count(), 2);
    const TCatalogXmlItem* first = catalogue.Entry(0);
    EXPECT_EQ(first->ID(), 0);
    EXPECT_EQ(catalogue.Entry(1)->ID(), 1);
    EXPECT_EQ(first->Sort(), QStringLiteral("project"));
    EXPECT_EQ(first->Catalog(), QStringLiteral("Family"));
    EXPECT_EQ(first->Text(), QStringLiteral("A"));
    EXPECT_EQ(first->Path(), QDir::toNativeSeparators(a));
    EXPECT_EQ(first->ImagePath(), QDir::toNativeSeparators(a + QStringLiteral("A.jpg")));
    EXPECT_TRUE(QFileInfo::exists(catalogueFile()));

    TCatalogXml again;
    // This time the file is there and is read instead of rebuilt. A rebuild would have put the
    // category "ignored" into the entries, and the two XML texts would differ.
    again.Open(catalogueFile(), userDir(), QStringLiteral("ignored"));
    EXPECT_EQ(again.ToXml(), catalogue.ToXml());
    EXPECT_EQ(again.Categories(),
              (QStringList{QStringLiteral("All"), QStringLiteral("Family"), QStringLiteral("Business")}));
}

TEST_F(CatalogXmlTest, ShowFiltersBySortAndCategoryIgnoringCase)
{
    TCatalogXml catalogue;
    struct Entry {
        const char* sort;
        const char* category;
    };
    const Entry entries[] = {
        {"project", "family"}, {"Project", "Business"}, {"publish", "Family"}, {"project", "FAMILY"}};
    int id = 0;
    for (const Entry& e : entries) {
        TCatalogXmlItem* item = catalogue.AddEntry();
        item->Sort = QString::fromLatin1(e.sort);
        item->Catalog = QString::fromLatin1(e.category);
        item->ID = id++;
    }
    // "All" switches the category filter off; row 1 matches although it is spelt Project, and row
    // 2 drops out by its sort.
    EXPECT_EQ(ids(catalogue.Show(QStringLiteral("project"), QStringLiteral("All"))), (QList<int>{0, 1, 3}));
    EXPECT_EQ(ids(catalogue.Show(QStringLiteral("project"), QStringLiteral("Family"))), (QList<int>{0, 3}));
    EXPECT_EQ(ids(catalogue.Show(QStringLiteral("PUBLISH"), QStringLiteral("all"))), (QList<int>{2}));
    EXPECT_TRUE(catalogue.Show(QStringLiteral("project"), QStringLiteral("Travel")).isEmpty());
}

TEST_F(CatalogXmlTest, AddingACategoryRefusesBlankAndKnownNames)
{
    QStringList categories{QStringLiteral("All"), QStringLiteral("family")};
    struct Case {
        const char* typed;
        bool added;
    };
    // The rows share one list and depend on their order: " Travel" is trimmed and stored in lower
    // case as travel, which is why the next row is refused. "Family " fails because, once trimmed,
    // it matches family.
    const Case cases[] = {{"Family ", false}, {"   ", false}, {"ALL", false}, {" Travel", true}, {"travel", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TCatalogXml::AddCategory(categories, QString::fromLatin1(c.typed)), c.added) << c.typed;
    EXPECT_EQ(categories, (QStringList{QStringLiteral("All"), QStringLiteral("family"), QStringLiteral("travel")}));

    TCatalogXml catalogue;
    catalogue.Open(catalogueFile(), userDir(), QStringLiteral("All"));
    catalogue.SaveCategories(categories);
    // A fresh object reads the file with no Close before it, so SaveCategories itself must have
    // written the list.
    TCatalogXml back;
    back.LoadFromFile(catalogueFile());
    EXPECT_EQ(back.CataList(), QStringLiteral("All,family,travel"));
}

TEST_F(CatalogXmlTest, ClearingDeletesOnlyAfterYesAndOnlyTheShownProjects)
{
    const QString a = addProject(QStringLiteral("project"), QStringLiteral("A"));
    const QString b = addProject(QStringLiteral("project"), QStringLiteral("B"));
    TCatalogXml catalogue;
    catalogue.Open(catalogueFile(), userDir(), QStringLiteral("Family"));
    catalogue.Entry(1)->Catalog = QStringLiteral("Business");

    QStringList questions;
    // Builds a callback with a fixed answer. yes is captured by value because the parameter is
    // gone when the callback runs.
    const auto answer = [&](bool yes) {
        return [&questions, yes](const QString& q) {
            questions << q;
            return yes;
        };
    };
    EXPECT_EQ(catalogue.ClearProjects(QStringLiteral("project"), QStringLiteral("family"), answer(false)), 0);
    EXPECT_EQ(catalogue.Count(), 2);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(catalogue.ClearProjects(QStringLiteral("project"), QStringLiteral("Travel"), answer(true)), 0);
    EXPECT_EQ(questions.size(), 1) << "no question when nothing is shown";

    EXPECT_EQ(catalogue.ClearProjects(QStringLiteral("project"), QStringLiteral("FAMILY"), answer(true)), 1);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(b));
    TCatalogXml saved;
    saved.LoadFromFile(catalogueFile());
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.Entry(0)->Text(), QStringLiteral("B"));
}

TEST_F(CatalogXmlTest, DeletingAProjectAsksWithItsNameAndKeepsEntriesWithoutFolder)
{
    const QString a = addProject(QStringLiteral("project"), QStringLiteral("Alpha"));
    const QString b = addProject(QStringLiteral("project"), QStringLiteral("Beta"));
    TCatalogXml catalogue;
    catalogue.Open(catalogueFile(), userDir(), QStringLiteral("All"));
    // Both covers are copied now because they identify the projects in DeleteProject, and once
    // Alpha is deleted Beta no longer stands at index 1.
    const QString coverA = catalogue.Entry(0)->ImagePath();
    const QString coverB = catalogue.Entry(1)->ImagePath();

    QStringList questions;
    const auto yes = [&](const QString& q) {
        questions << q;
        return true;
    };
    EXPECT_FALSE(catalogue.DeleteProject(coverA, [&](const QString& q) {
        questions << q;
        return false;
    }));
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(catalogue.DeleteProject(coverA, yes));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(catalogue.Count(), 1);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[1].endsWith(QStringLiteral("Alpha")));

    QDir(b).removeRecursively();
    // The missing folder is noticed before the question is asked, so the count stays at 2.
    EXPECT_FALSE(catalogue.DeleteProject(coverB, yes));
    EXPECT_EQ(catalogue.Count(), 1) << "an entry whose folder is gone stays";
    EXPECT_EQ(questions.size(), 2);

    // The literal is a single backslash, a path without a folder name. The call must return false
    // even though the callback would say yes.
    catalogue.Entry(0)->Path = QStringLiteral("\\");
    EXPECT_FALSE(catalogue.DeleteProject(coverB, yes));
    catalogue.Close();
    TCatalogXml back;
    back.LoadFromFile(catalogueFile());
    EXPECT_EQ(back.ToXml(), catalogue.ToXml());
}

} // namespace
