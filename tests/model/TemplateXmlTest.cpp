// Templates catalogue, category order, template use counts and the recent lists.
#include "model/TemplateXml.h"
#include "ModelTestSupport.h"
#include "model/RecentList.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Exercises the XML lists behind the template chooser and the recent files: merging numbered
// catalogue files, ordering categories, counting template uses and keeping short lists of paths.
// The helpers write small files into the test's temporary folder, and the tests let the model
// classes read them. Where a list is saved, it is loaded again into a new object, so the checks
// concern what reached the disk and not only what is in memory. Files must really exist for some
// checks, because entries whose file or picture is missing are treated differently.
class TemplateXmlTest : public test::TempFolderTest {
protected:
    // Builds one catalogue from names separated by spaces, each giving a template with two file
    // entries. The first source path has a backslash and the second a slash. The Order element at
    // the end is not a template and must not be counted as one.
    static QString catalogueFile(const QString& basepath, const QString& names)
    {
        QString xml = QStringLiteral("<data basepath=\"%1\">").arg(basepath);
        for (const QString& name : names.split(u' '))
            xml += QStringLiteral(
                       "<Template category=\"float\" value=\"%1\"><TemplateFile src=\"%1\\book.swf\" des=\"book.swf\"/>"
                       "<TemplateFile src=\"%1/skin\" des=\"files/gui\"/></Template>")
                       .arg(name);
        return xml + QStringLiteral("<Order name=\"stray\"/></data>");
    }
    // Loads the list into a new object on each call, so the result is what the file holds at that
    // moment.
    QStringList recentPaths(const QString& file)
    {
        TTextXml list;
        list.LoadFromFile(file);
        QStringList paths;
        for (int i = 0; i < list.Count(); ++i)
            paths << list.Entry(i)->Path();
        return paths;
    }
    // Creates a file with some content and returns its full path, for entries that must survive
    // the check for missing files.
    QString touch(const QString& name)
    {
        const QString path = root() + name;
        test::writeText(path, QStringLiteral("x"));
        return path;
    }
};

TEST_F(TemplateXmlTest, CatalogueMergesTheNumberedFilesOnly)
{
    const QString folder = root() + QStringLiteral("templates/");
    test::writeText(folder + QStringLiteral("templates.xml"),
                    catalogueFile(QStringLiteral("main"), QStringLiteral("normal dark")));
    test::writeText(folder + QStringLiteral("templates3.xml"),
                    catalogueFile(QStringLiteral("third"), QStringLiteral("wood")));
    test::writeText(folder + QStringLiteral("Templates12.xml"),
                    catalogueFile(QStringLiteral("twelve"), QStringLiteral("glass")));
    // An underscore or a letter after the base name is not a number, so this file and the next
    // must be left out. The capital letter in Templates12.xml above does not exclude that one.
    test::writeText(folder + QStringLiteral("templates_old.xml"),
                    catalogueFile(QStringLiteral("old"), QStringLiteral("old")));
    test::writeText(folder + QStringLiteral("templatesA.xml"),
                    catalogueFile(QStringLiteral("a"), QStringLiteral("letter")));
    // This file has a fitting name but its XML breaks off. It must add no template, raise no
    // warning and not stop the other files from being merged.
    test::writeText(folder + QStringLiteral("templates4.xml"), QStringLiteral("<data><Template"));
    // Has to exist before the catalogue is built, because it records only warnings shown while it
    // lives. Its destructor puts the previous receiver back.
    test::NoticeRecorder notices;

    TTemplatesData catalogue;
    BuildTemplatesCatalogue(folder, catalogue);
    QStringList values;
    for (int i = 0; i < catalogue.Count(); ++i)
        values << catalogue.Template(i)->value();
    // The main file comes first. File 12 precedes file 3, which is the order of text and not of
    // numbers.
    EXPECT_EQ(values, (QStringList{QStringLiteral("normal"), QStringLiteral("dark"), QStringLiteral("glass"),
                                   QStringLiteral("wood")}));
    // The merged catalogue keeps the main file's base path; those of the numbered files don't
    // replace it.
    EXPECT_EQ(catalogue.basepath(), QStringLiteral("main"));
    // Category and value are both looked up without regard to case.
    const TTemplate* dark = catalogue.FindTemplate(QStringLiteral("FLOAT"), QStringLiteral("Dark"));
    ASSERT_NE(dark, nullptr);
    ASSERT_EQ(dark->Count(), 2);
    EXPECT_EQ(dark->TemplateFile(1)->src(), QStringLiteral("dark/skin"));
    EXPECT_EQ(catalogue.FindTemplate(QStringLiteral("float"), QStringLiteral("old")), nullptr);
    EXPECT_TRUE(notices.texts.isEmpty()) << "a stray item of another class is dropped silently";
}

// Each named category is exchanged with whatever stands at its place, and the rest is not shifted.
// From nature, art, city, business, putting business first gives business, art, city, nature;
// putting nature second then gives business, nature, city, art. So categories without a rank can
// change their order among themselves. A list without any named category stays as it was.
TEST_F(TemplateXmlTest, CategoryOrderExchangesNamedCategoriesIntoPlace)
{
    TOrders orders;
    orders.ReadFromXml(
        QStringLiteral("<orders><Order name=\"business\"/><Order name=\"nature\"/><Order name=\"space\"/></orders>"));
    struct Case {
        QStringList categories;
        QStringList expected;
    };
    const Case cases[] = {
        {{QStringLiteral("art"), QStringLiteral("nature"), QStringLiteral("business")},
         {QStringLiteral("business"), QStringLiteral("nature"), QStringLiteral("art")}},
        {{QStringLiteral("art"), QStringLiteral("city")}, {QStringLiteral("art"), QStringLiteral("city")}},
        {{QStringLiteral("nature"), QStringLiteral("art"), QStringLiteral("city"), QStringLiteral("business")},
         {QStringLiteral("business"), QStringLiteral("nature"), QStringLiteral("city"), QStringLiteral("art")}},
    };
    for (const Case& c : cases) {
        // Ordering changes the list in place, so a copy is used and the original stays available
        // for the message.
        QStringList categories = c.categories;
        orders.OrderCategories(categories);
        EXPECT_EQ(categories, c.expected) << c.categories.join(u',').toStdString();
    }
}

TEST_F(TemplateXmlTest, TemplateUsesAreCountedAndTheMostUsedShownFromTheFourthPick)
{
    const QString path = userDir() + QStringLiteral("templates_recent.xml");
    TRecents recents;
    recents.Open(path);
    EXPECT_TRUE(QFileInfo::exists(path)) << "an empty list is saved first";
    const QString thumb = touch(QStringLiteral("dark.jpg"));

    recents.CountUse(QStringLiteral("float"), QStringLiteral("normal"), root() + QStringLiteral("missing.jpg"));
    // The first use creates the entry with a count of 0 and each later one adds 1. After three
    // picks the count is therefore 2, which is still too low to be shown; the fourth pick brings
    // it to 3.
    for (int pick = 1; pick <= 3; ++pick) {
        recents.CountUse(QStringLiteral("float"), QStringLiteral("dark"), thumb);
        EXPECT_TRUE(recents.RecentGroup().isEmpty()) << pick;
    }
    EXPECT_EQ(recents.Entry(0)->value(), QStringLiteral("dark")) << "more uses move it up";
    EXPECT_EQ(recents.Entry(0)->RecentCount(), 2);
    recents.CountUse(QStringLiteral("float"), QStringLiteral("dark"), thumb);
    ASSERT_EQ(recents.RecentGroup().size(), 1);
    EXPECT_EQ(recents.RecentGroup().front()->ImagePath(), thumb);
    // With the pick at the start, normal reaches six uses, more than dark. It still stays out of
    // the group because it has no existing picture, so use alone is not enough.
    for (int pick = 0; pick < 5; ++pick)
        recents.CountUse(QStringLiteral("float"), QStringLiteral("normal"), QString());
    EXPECT_EQ(recents.RecentGroup().size(), 1) << "an entry without its picture is not shown";

    recents.Save();
    TRecents back;
    back.Open(path);
    EXPECT_EQ(back.ToXml(), recents.ToXml());
}

TEST_F(TemplateXmlTest, RecentListsKeepFiveNewestFirstAndPruneMissingAndRepeated)
{
    const QString list = userDir() + QStringLiteral("recentpro.xml");
    QStringList projects;
    for (int i = 1; i <= 6; ++i) {
        projects << touch(QStringLiteral("p%1.ll").arg(i));
        AddRecentFile(list, projects.last());
    }
    // Six files were added and the list holds five, so the oldest, projects[0], has fallen out.
    EXPECT_EQ(recentPaths(list), (QStringList{projects[5], projects[4], projects[3], projects[2], projects[1]}));
    TTextXml loaded;
    loaded.LoadFromFile(list);
    // The entry's text is the file name without folder and extension.
    EXPECT_EQ(loaded.Entry(0)->Text(), QStringLiteral("p6"));

    // Adding a path again puts a second entry in front and pushes the oldest out, so the list
    // holds projects 5, 5, 4, 3, 2. Pruning then drops the repeated 5 and the deleted 3, which
    // leaves 5, 4, 2. Had adding removed the repeat itself, projects[1] would still be there.
    AddRecentFile(list, projects[5]);
    QFile::remove(projects[3]);
    PruneRecentFile(list);
    EXPECT_EQ(recentPaths(list), (QStringList{projects[5], projects[4], projects[2]}));

    const QString fresh = userDir() + QStringLiteral("recentpub.xml");
    PruneRecentFile(fresh);
    EXPECT_TRUE(recentPaths(fresh).isEmpty()) << "a missing list is created empty";
}

} // namespace
