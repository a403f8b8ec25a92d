// The table of contents: outlines merged from imports, picture entries, page deletion.
#include "import/TocXml.h"
#include "foundation/Errors.h"
#include "support/TestEnv.h"

#include "ConverterTestPdfs.h"

#include <QFile>
#include <QFileInfo>

using namespace leafline;

namespace {

// "title:page" for every entry, sub-entries in brackets.
QString describe(const Tcontent& node)
{
    QStringList parts;
    for (int i = 0; i < node.Count(); ++i) {
        const Tcontent* e = node.Entry(i);
        QString text = e->title() + u':' + QString::number(e->page());
        if (e->Count() > 0)
            text += u'[' + describe(*e) + u']';
        parts << text;
    }
    return parts.join(u' ');
}

QString describeFile(const QString& path)
{
    Tcontent toc;
    toc.LoadFromFile(path);
    return describe(toc);
}

void writeOutline(const QString& path)
{
    Tcontent outline;
    Tcontent* a = outline.AddEntry();
    a->title = QStringLiteral("A");
    a->page = 1;
    Tcontent* a1 = a->AddEntry();
    a1->title = QStringLiteral("A1");
    a1->page = 2;
    Tcontent* a2 = a->AddEntry();
    a2->title = QStringLiteral("A2");
    a2->page = 5;
    Tcontent* b = outline.AddEntry();
    b->title = QStringLiteral("B");
    b->page = 3;
    Tcontent* c = outline.AddEntry();
    c->title = QStringLiteral("C");
    c->page = 6;
    Tcontent* c1 = c->AddEntry();
    c1->title = QStringLiteral("C1");
    c1->page = 6;
    outline.SaveToFile(path);
}

} // namespace

class TocXmlTest : public test::TempFolderTest {
protected:
    QString toc() const { return root() + "files/data/toc.xml"; }
    QString outline() const { return root() + "files/data/temptoc.xml"; }
};

TEST_F(TocXmlTest, OutlinesAreRemappedPrunedAndAppended)
{
    struct Step {
        QList<int> pages;
        int offset;
        QString outline; // the remapped outline file
        QString toc;     // toc.xml afterwards
    };
    const Step steps[] = {
        // First import of pages 1-3: entries of pages 5 and 6 go, with their sub-entries.
        {{1, 2, 3}, 0, "A:1[A1:2] B:3", "A:1[A1:2] B:3"},
        // Appended import of pages 4-6 as book pages 4-6: A's page was left out, but A stays as
        // the heading of its imported sub-entry and points at it; B goes.
        {{4, 5, 6}, 3, "A:5[A2:5] C:6[C1:6]", "A:1[A1:2] B:3 A:5[A2:5] C:6[C1:6]"},
        // Pages in another order: each entry points at the book page its PDF page became.
        {{6, 3, 1}, 6, "A:9 B:8 C:7[C1:7]", "A:1[A1:2] B:3 A:5[A2:5] C:6[C1:6] A:9 B:8 C:7[C1:7]"},
        // The same with both sub-entries (a heading without a destination fares the same).
        {{2, 5}, 9, "A:10[A1:10 A2:11]", "A:1[A1:2] B:3 A:5[A2:5] C:6[C1:6] A:9 B:8 C:7[C1:7] A:10[A1:10 A2:11]"},
    };
    TTocXmlEx contents(toc());
    for (const Step& s : steps) {
        writeOutline(outline());
        contents.MergeOutline(outline(), s.pages, s.offset);
        EXPECT_EQ(describeFile(outline()), s.outline);
        EXPECT_EQ(describeFile(toc()), s.toc);
    }
}

TEST_F(TocXmlTest, AFailedMergeLeavesTocUntouched)
{
    TTocXmlEx contents(toc());
    writeOutline(outline());
    contents.MergeOutline(outline(), {1, 2, 3}, 0);
    const QByteArray before = test::ReadFile(toc());

    test::WriteFile(outline(), "<contents><content page=\"1\"");
    EXPECT_THROW(contents.MergeOutline(outline(), {1}, 0), LeaflineError);
    EXPECT_EQ(test::ReadFile(toc()), before);
}

TEST_F(TocXmlTest, PictureEntriesAreAppendedToANewOrExistingFile)
{
    AddContentsEntry(toc(), QStringLiteral("Strand & \"Meer\" <1>"), 1);
    AddContentsEntry(toc(), QStringLiteral("Гора"), 2);
    EXPECT_EQ(describeFile(toc()), QStringLiteral("Strand & \"Meer\" <1>:1 Гора:2"));
    const QByteArray text = test::ReadFile(toc());
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text.constData();
    EXPECT_TRUE(text.contains("\n  <content ")) << "indented";
}

TEST_F(TocXmlTest, ResetAndDeletedPages)
{
    std::unique_ptr<TTocXmlEx> contents;
    AddContentsEntry(toc(), QStringLiteral("old"), 1);
    ResetToc(contents, toc());
    EXPECT_EQ(describeFile(toc()), QString());

    writeOutline(outline());
    contents->MergeOutline(outline(), {1, 2, 3, 4, 5, 6}, 0);
    contents->LoadToc();
    ASSERT_EQ(describe(contents->Contents()), "A:1[A1:2 A2:5] B:3 C:6[C1:6]");

    contents->DeletePage(2, 5); // A1 goes, later pages move down
    EXPECT_EQ(describeFile(toc()), "A:1[A2:4] B:2 C:5[C1:5]");
    contents->DeletePage(1, 4); // A now points at the page that took page 1's place
    EXPECT_EQ(describeFile(toc()), "A:1[A2:3] B:1 C:4[C1:4]");
    contents->DeletePage(4, 3); // the last page: C (a chapter entry) points at the new last page
    EXPECT_EQ(describeFile(toc()), "A:1[A2:3] B:1 C:3");
}
