// book.xml: attribute order and omissions, page elements, spread pages, moving pages.
#include "model/BookProj.h"
#include "ModelTestSupport.h"
#include "support/TestEnv.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Supplies a temporary folder and two helpers that reduce a file or a chapter to a short list, so
// that a whole order can be compared at once.
class BookProjTest : public test::TempFolderTest {
protected:
    // name=value pairs of the document element of a file, in document order.
    static QStringList rootAttributes(const QString& path)
    {
        QXmlStreamReader reader(test::readText(path));
        // Skips the XML declaration and whatever else precedes the document element, and stops on
        // its start tag. If the file has none, the reader runs to its end and the result is an
        // empty list.
        while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) { }
        QStringList pairs;
        for (const auto& a : reader.attributes())
            pairs << a.qualifiedName().toString() + u'=' + a.value().toString();
        return pairs;
    }

    // The tests store each page's original index in its width, so the widths read in sequence show
    // where every page went.
    static QStringList pageOrder(const Tchapter& chapter)
    {
        QStringList order;
        for (int i = 0; i < chapter.Count(); ++i)
            order << QString::number(chapter.Page(i)->width());
        return order;
    }
};

TEST_F(BookProjTest, NewBookWritesExactlyItsNonDefaultAttributesInOrder)
{
    TBook book;
    const QString path = root() + QStringLiteral("book.xml");
    book.SaveToFile(path);
    // The whole list is compared, so a new attribute, a changed default or a different order fails
    // here. Empty values such as plugins are written as well, since they have no rule that omits
    // them.
    const QStringList expected = {
        QStringLiteral("version=") + paths::ProgramVersion(),
        QStringLiteral("title=") + DefaultSiteName(),
        QStringLiteral("plugins="),
        QStringLiteral("pagewidth=0"),
        QStringLiteral("pageheight=0"),
        QStringLiteral("bgcolor=13421772"),
        QStringLiteral("stiffskew=1"),
        QStringLiteral("guipath=files/gui/"),
        QStringLiteral("langpath=files/langs/"),
        QStringLiteral("flagpath=files/flags/"),
        QStringLiteral("pluginpath=files/plugins/"),
        QStringLiteral("priorities=vid(20); snd(15); area(5); nav(5); txt(5); gal(30)"),
        QStringLiteral("sndpath=files/snd/"),
        QStringLiteral("password="),
        QStringLiteral("pwstart=0"),
        QStringLiteral("zoommaxscale=2"),
        QStringLiteral("zoomminscale=0.25"),
        QStringLiteral("slidestart=false"),
        QStringLiteral("slidedelay=3"),
        QStringLiteral("sliderepeat=false"),
        QStringLiteral("toc=files/data/toc.xml"),
        QStringLiteral("bookcase=files/data/bookcase.xml"),
        QStringLiteral("download="),
        QStringLiteral("minimode=false"),
        QStringLiteral("miniwidth=400"),
        QStringLiteral("miniheight=300"),
        QStringLiteral("layout=files/data/layout.xml"),
        QStringLiteral("buttoncfg=files/data/buttoncfg.xml"),
        QStringLiteral("about=files/data/about.xml"),
        QStringLiteral("abc="),
    };
    EXPECT_EQ(rootAttributes(path), expected);
    const QString text = test::readText(path);
    // Pins the tail of the file: two spaces of indentation per level, a background that already
    // holds its box, and an empty bookmarks element in its short form.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<background>\n    <box name=\"\" anchors=\"0,0,ph,pw\"/>\n  </background>\n  <bookmarks/>\n</book>")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("bggradient")));
}

TEST_F(BookProjTest, TextElementWritesContentAndItsActionAndEffectChildren)
{
    Ttxt txt;
    txt.content = QStringLiteral("Hello");
    // The content is an attribute here, not text between the tags. The child elements come from
    // object properties, so they are written even when untouched, in the fixed order action,
    // effmenter, effenter, effleave.
    EXPECT_EQ(txt.ToXml(),
              QStringLiteral(
                  "<txt alpha=\"1\" rotation=\"0\" caption=\"\" event=\"0\" content=\"Hello\" onlywhenactive=\"true\">"
                  "<action actionid=\"0\" gui=\"\" widthpop=\"400\" heightpop=\"300\" galxml=\"\">"
                  "<wincontents><![CDATA[]]></wincontents></action>"
                  "<effmenter Param1=\"\" Param2=\"\"/>"
                  "<effenter value=\"\" funname=\"\" delay=\"0\" loop=\"0\" rollback=\"false\" loopdelay=\"0\" "
                  "speed=\"0\" stagger=\"0\"/>"
                  "<effleave value=\"\" funname=\"\" delay=\"0\" loop=\"0\" rollback=\"false\" loopdelay=\"0\" "
                  "speed=\"0\" stagger=\"0\"/>"
                  "</txt>"));
}

TEST_F(BookProjTest, PictureSourcesAreElementsHoldingThePath)
{
    Timg img;
    img.filetype = 1;
    img.position = QStringLiteral("center middle");
    // AddSrc creates the source inside the image, which keeps it; the pointer just serves to fill
    // it in.
    Tsrc* high = img.AddSrc();
    high->lang = QStringLiteral("en");
    high->scale = 1.1;
    high->nodevalue = QStringLiteral("/tmp/w/files/pages/en/page0001.swf");
    const QString xml = img.ToXml();
    EXPECT_TRUE(
        xml.startsWith(QStringLiteral("<img position=\"center middle\" alpha=\"1\" rotation=\"0\" caption=\"\" ")));
    // The ampersand in ytparam has to be escaped in an attribute, and action directly follows the
    // last attribute.
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "caption=\"\" event=\"0\" mask=\"\" filetype=\"1\" id=\"\" ytparam=\"autoplay=0&amp;loop=0\"><action ")))
        << xml.toStdString();
    // The match runs up to the closing img tag, so it also shows that sources are written after
    // the elements of the object properties. The path is the text of the src element.
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<src lang=\"en\" scale=\"1.1\">/tmp/w/files/pages/en/page0001.swf</src></img>")))
        << xml.toStdString();

    Timg back;
    back.ReadFromXml(
        QStringLiteral("<img><src lang=\"en\">a.swf</src><lnk url=\"u\">x</lnk><SRC lang=\"de\">b.swf</SRC></img>"));
    // The lnk element between the sources is dropped, and SRC counts as src, so the second source
    // is b.swf.
    ASSERT_EQ(back.Count(), 2) << "an image keeps only its sources";
    EXPECT_EQ(back.Src(1)->nodevalue(), QStringLiteral("b.swf"));
}

TEST_F(BookProjTest, LandscapePageIsWrittenAsSpreadPageAndReadBackAsOne)
{
    TBook book;
    Tchapter* chapter = book.AddChapter();
    chapter->AddPage();
    Tpage* wide = chapter->AddPage();
    // The object stays a Tpage; the flag alone makes it write itself as spreadpage.
    wide->landscape = true;
    const QString path = root() + QStringLiteral("book.xml");
    book.SaveToFile(path);
    EXPECT_TRUE(test::readText(path).contains(
        QStringLiteral("<spreadpage bgcolor=\"13421772\" stiffskew=\"1\" landscape=\"true\"/>")));

    TBook back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Chapter(0)->Count(), 2);
    EXPECT_STREQ(back.Chapter(0)->Items(0)->ClassName(), "Tpage");
    // Reading picks the class from the element name, so the page comes back as Tspreadpage rather
    // than Tpage. Both write the same XML, which is why the whole books can still be compared.
    EXPECT_STREQ(back.Chapter(0)->Items(1)->ClassName(), "Tspreadpage");
    EXPECT_EQ(back.ToXml(), book.ToXml());

    // The element name is chosen anew at each write, so clearing the flag gives a plain page again
    // and drops the landscape attribute.
    wide->landscape = false;
    EXPECT_TRUE(book.ToXml().contains(
        QStringLiteral("<page bgcolor=\"13421772\" stiffskew=\"1\"/><page bgcolor=\"13421772\" stiffskew=\"1\"/>")));
}

TEST_F(BookProjTest, MovePagesPutsTheSelectionAtTheTargetInOrder)
{
    struct Case {
        QStringList selection;
        int target;
        const char* order;
    };
    // The target counts positions before the move, and the selection lands in front of the page
    // that stood there: pages 1 and 2 moved to 9 end up just before page 9. Target 10, the page
    // count, means the end. Selected pages keep their book order however they were picked, and
    // entries that are no number, repeated or out of range are ignored.
    const Case cases[] = {
        {{QStringLiteral("2"), QStringLiteral("5")}, 0, "2 5 0 1 3 4 6 7 8 9"},
        {{QStringLiteral("5"), QStringLiteral("2")}, 0, "2 5 0 1 3 4 6 7 8 9"},
        {{QStringLiteral("1"), QStringLiteral("2")}, 9, "0 3 4 5 6 7 8 1 2 9"},
        {{QStringLiteral("8")}, 2, "0 1 8 2 3 4 5 6 7 9"},
        {{QStringLiteral("9"), QStringLiteral("0")}, 10, "1 2 3 4 5 6 7 8 0 9"},
        {{QStringLiteral("x"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("12")},
         0,
         "3 0 1 2 4 5 6 7 8 9"},
    };
    for (const Case& c : cases) {
        Tchapter chapter;
        for (int i = 0; i < 10; ++i)
            chapter.AddPage()->width = i;
        // One page gets the flag to show that a move takes the page with all its properties.
        chapter.Page(5)->landscape = true;
        chapter.MovePages(c.selection, c.target);
        EXPECT_EQ(pageOrder(chapter).join(u' '), QString::fromLatin1(c.order)) << c.selection.join(u',').toStdString();
        // Wherever it ended up, the page labelled 5 must be the landscape one and no other.
        for (int i = 0; i < chapter.Count(); ++i)
            EXPECT_EQ(chapter.Page(i)->landscape(), chapter.Page(i)->width() == 5);
    }
}

TEST_F(BookProjTest, EveryElementKindSurvivesAFileWithCaseInsensitiveNames)
{
    TBook book;
    book.title = QStringLiteral("Caf\u00e9 \u4e66");
    // The value doesn't fit a signed 32-bit integer, so it is given as a 64-bit one.
    book.bgcolor = qint64(0xFF112233);
    Tchapter* chapter = book.AddChapter();
    chapter->pagewidth = 600;
    Tpage* page = chapter->AddPage();
    auto* img = page->AddNew<Timg>();
    img->AddSrc()->nodevalue = QStringLiteral("p1.swf");
    img->action->actionid = 2;
    img->action->wincontents->nodevalue = QStringLiteral("<b>popup</b>");
    page->AddNew<Tgif>()->AddSrc()->lang = QStringLiteral("de");
    // Quotes, markup and a line break all have to survive in an attribute. An XML parser turns a
    // raw line break there into a space, so the writer has to use a character reference.
    page->AddNew<Ttxt>()->content = QStringLiteral("a \"quoted\" <text>\nline 2");
    page->AddNew<Tdytxt>()->content2 = QStringLiteral("second");
    page->AddNew<Tbutxt>()->bubblecolor = QStringLiteral("red");
    page->AddNew<Tgal>()->xml = QStringLiteral("gal.xml");
    auto* area = page->AddNew<Tarea>();
    area->borderalpha = 0.3;
    area->effenter->funname = QStringLiteral("fadeIn");
    page->AddNew<Tvid>()->guicolor = 5;
    page->AddNew<Tvim>()->src = QStringLiteral("dQw4w9WgXcQ");
    page->AddNew<Tsnds>()->src = QStringLiteral("playlist.xml");
    page->AddNew<Tnav>()->left = -20;
    book.background->AddNew<TAsultogglebutton>()->name = QStringLiteral("tb");
    auto* mark = book.bookmarks->AddBookmark();
    mark->title = QStringLiteral("Start");
    mark->page = 3;

    const QString path = root() + QStringLiteral("book.xml");
    book.SaveToFile(path);
    TBook back;
    back.LoadFromFile(path);
    // The comparison of the XML covers each element added above without checking them one by one,
    // but it can't notice a property that is never written.
    EXPECT_EQ(back.ToXml(), book.ToXml());
    EXPECT_EQ(back.PageCount(), 1);

    // Element and attribute names in any letter case.
    QString shouted = test::readText(path);
    // The end tag is changed along with the start tag, because XML itself compares the two with
    // letter case and would otherwise reject the file.
    shouted.replace(QStringLiteral("<chapter "), QStringLiteral("<Chapter "))
        .replace(QStringLiteral("</chapter>"), QStringLiteral("</Chapter>"))
        .replace(QStringLiteral(" pagewidth=\"600\""), QStringLiteral(" PAGEWIDTH=\"600\""));
    test::writeText(path, shouted);
    TBook again;
    again.LoadFromFile(path);
    // The names written come from the classes, not from the file, so the odd spelling is gone
    // after loading.
    EXPECT_EQ(again.ToXml(), book.ToXml());
}

TEST_F(BookProjTest, SoundElementOnAPageIsReportedAndTheRestKept)
{
    test::NoticeRecorder notices;
    const QString path = root() + QStringLiteral("book.xml");
    test::writeText(path, QStringLiteral("<book version=\"4.0.0\"><chapter><page><img/><snd src=\"a.mp3\"/><txt "
                                         "content=\"t\"/></page></chapter></book>"));
    TBook book;
    book.LoadFromFile(path);
    // The class Tsnds exists but Tsnd does not, so the snd element causes one notice and is
    // skipped, while img and txt around it stay.
    EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Please Register Class [Tsnd] on BookProj initialization ")});
    const Tpage* page = book.Chapter(0)->Page(0);
    ASSERT_EQ(page->Count(), 2);
    EXPECT_STREQ(page->Items(1)->ClassName(), "Ttxt");
}

TEST_F(BookProjTest, BookKeepsOnlyChaptersAndCountsPagesThroughThem)
{
    test::NoticeRecorder notices;
    TBook book;
    // The first page stands directly in the book. Its class is known but not accepted there, so it
    // is dropped without the notice an unknown class would cause.
    book.ReadFromXml(
        QStringLiteral("<book><page/><chapter><page/><spreadpage/></chapter><chapter><page/></chapter></book>"));
    ASSERT_EQ(book.Count(), 2);
    EXPECT_EQ(book.PageCount(), 3);
    EXPECT_STREQ(book.PageAt(1)->ClassName(), "Tspreadpage");
    // Indexes run on through the chapters: 0 and 1 are in the first, 2 is the first page of the
    // second, and 3 is past the end and gives a null pointer.
    EXPECT_EQ(book.PageAt(2), book.Chapter(1)->Page(0));
    EXPECT_EQ(book.PageAt(3), nullptr);
    EXPECT_TRUE(notices.texts.isEmpty());
}

} // namespace
