// The description files of the HTML5 edition.
#include "model/MobileProj.h"
#include "ModelTestSupport.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Writes player description documents to a real XML file, reads them back into a second object of
// the same class and compares the two. A test fills one document, passes it with an untouched one
// through saveAndReload, and looks for fragments in the text that the helper returns. The
// fragments pin attribute names, order and defaults, which a round trip alone would miss if reader
// and writer shared a mistake. Comparing ToXml of both objects then covers the attributes that no
// fragment names.
class MobileProjTest : public test::TempFolderTest {
protected:
    // Leaves the reloaded document in back and returns the raw file text, so a caller can check
    // both the written form and what the reader made of it. readText returns an empty string when
    // the file can't be opened, so a failed save shows up as a failed contains check.
    template <class T>
    QString saveAndReload(T& doc, T& back)
    {
        const QString path = root() + QStringLiteral("mobile/data/doc.xml");
        doc.SaveToFile(path);
        back.LoadFromFile(path);
        return test::readText(path);
    }
};

TEST_F(MobileProjTest, NewBookInfoCarriesItsMenusAndDefaults)
{
    TMbookinfo info;
    TMbookinfo back;
    const QString text = saveAndReload(info, back);
    // The four arguments go into one arg call, which replaces all markers in a single pass, so a
    // percent sign inside a vendor text can't be taken for another marker. The colour is written
    // in decimal: 4539717 is 0x454545.
    EXPECT_TRUE(text.contains(
        QStringLiteral(
            "<bookinfo version=\"%1\" pageWidth=\"0\" pageHeight=\"0\" title=\"\" companyURL=\"%2\" "
            "gateway=\"%3\" rightToLeft=\"false\" autoFlipSeconds=\"5\" bgColor=\"4539717\" bgImage=\"\" "
            "autoFlip=\"false\" companyName=\"%4\" ab=\"\" hardCover=\"false\" password=\"\" analyticsUA=\"\">\n"
            "  <leftmenu showTabBackground=\"false\" visible=\"false\" hideAfterZoom=\"false\">\n"
            "    <issues visible=\"false\" icon=\"\"/>\n"
            "    <toc visible=\"true\" icon=\"\"/>\n")
            .arg(paths::ProgramVersion(), VendorProductPage(), VendorMailGateway(), VendorShortName())))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("<bottommenu background=\"content/images/menuBackground.png\" visible=\"false\" "
                                     "iconSameSize=\"false\" position=\"top\" hideAfterZoom=\"false\" "
                                     "autoHideOnFullScreen=\"false\" showBackground=\"false\">\n"
                                     "    <help visible=\"true\" icon=\"\"/>\n"
                                     "    <info visible=\"true\" icon=\"\" url=\"%1\"/>")
                          .arg(VendorProductPage())));
    // These flags run parallel to the button list below, by index. A button added to one must be
    // added to the other at the same place, because the loop takes its length from the button list
    // alone.
    const bool leftVisible[] = {false, true, true, true, true, false, false, true, true, false};
    const TMbasebutton* left[] = {back.leftmenu->issues.get(),   back.leftmenu->toc.get(),
                                  back.leftmenu->thumbs.get(),   back.leftmenu->sns.get(),
                                  back.leftmenu->print.get(),    back.leftmenu->pdf.get(),
                                  back.leftmenu->download.get(), back.leftmenu->setting.get(),
                                  back.leftmenu->about.get(),    back.leftmenu->close.get()};
    // The index is printed on failure because the pointers themselves say nothing about which
    // button was wrong.
    for (size_t i = 0; i < std::size(left); ++i)
        EXPECT_EQ(left[i]->visible(), leftVisible[i]) << i;
    EXPECT_EQ(back.ToXml(), info.ToXml());
}

// The member is called repeatvalue but the attribute is plain repeat, so the text check matters
// here: a round trip would also pass with the member's name in the file.
TEST_F(MobileProjTest, SoundRepeatIsWrittenAsTheAttributeRepeat)
{
    TMSsounds sounds;
    sounds.flipping->enable = true;
    sounds.flipping->url = QStringLiteral("content/sounds/flip.mp3");
    // The sound already belongs to the list when its fields are set, so the later values must
    // still reach the file.
    TMSsound* sound = sounds.pages->AddSound();
    sound->pageNumber = 4;
    sound->repeatvalue = true;
    sound->url = QStringLiteral("content/sounds/p4.mp3");
    TMSsounds back;
    const QString text = saveAndReload(sounds, back);
    EXPECT_TRUE(text.contains(
        QStringLiteral("<sound pageNumber=\"4\" repeat=\"true\" controlBar=\"false\" url=\"content/sounds/p4.mp3\"/>")))
        << text.toStdString();
    // A fatal check, because reading Sound(0) from an empty list would make no sense.
    ASSERT_EQ(back.pages->Count(), 1);
    EXPECT_TRUE(back.pages->Sound(0)->repeatvalue());
    EXPECT_TRUE(back.flipping->enable());
    EXPECT_EQ(back.ToXml(), sounds.ToXml());
}

TEST_F(MobileProjTest, SearchPagesHoldTheirTextAsCDataAndReadBackAsSearchPages)
{
    TMeBook search;
    TMsearchpage* page = search.AddSearchPage();
    page->pageNumber = 2;
    // The text holds the three characters that end a CDATA section, so the writer can't put it
    // into one section unchanged. The accented letters check that the encoding survives the file
    // as well.
    page->text->nodevalue = QStringLiteral("if a < b && c > d then ]]> done \u00e9t\u00e9");
    TMeBook back;
    const QString text = saveAndReload(search, back);
    // The expected fragment stops after the two brackets, which leaves open how the writer gets
    // past the end mark. The comparison of nodevalue further down demands only that the reader
    // joins the text again.
    EXPECT_TRUE(text.contains(QStringLiteral("<page pageNumber=\"2\">\n    <text><![CDATA[if a < b && c > d then ]]")))
        << text.toStdString();
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.SearchPage(0)->text->nodevalue(), page->text->nodevalue());
    EXPECT_EQ(back.ToXml(), search.ToXml());
}

TEST_F(MobileProjTest, PageItemsUseThePluralRootAndSingularItems)
{
    TMvideo videos;
    TMvideo* video = videos.AddVideo();
    video->page = 3;
    video->showControl = true;
    // The item takes its tag name from the caller here. No youtubeId attribute appears because it
    // is empty for this video.
    EXPECT_EQ(
        video->ToXml(QStringLiteral("video")),
        QStringLiteral("<video page=\"3\" pagewidth=\"0\" pageheight=\"0\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" "
                       "autoPlay=\"false\" autoRepeat=\"false\" showControl=\"true\" stopWhenFlip=\"false\"/>"));
    // The second video sets the id, and the attribute then appears between height and autoPlay, as
    // the fragment below shows.
    videos.AddVideo()->youtubeId = QStringLiteral("abc");
    TMvideo back;
    const QString text = saveAndReload(videos, back);
    EXPECT_TRUE(text.contains(QStringLiteral("<videos version=")));
    EXPECT_TRUE(text.contains(QStringLiteral("height=\"0\" youtubeId=\"abc\" autoPlay")));
    EXPECT_EQ(back.ToXml(), videos.ToXml());

    TMbutton buttons;
    buttons.AddButton()->destination = QStringLiteral("https://example.org");
    TMbutton buttonsBack;
    // Only destination is set, so the page number 0 and the rollover value "none" checked next are
    // defaults that must survive the file.
    EXPECT_TRUE(saveAndReload(buttons, buttonsBack).contains(QStringLiteral("<button page=\"0\"")));
    EXPECT_EQ(buttonsBack.Button(0)->rollover(), QStringLiteral("none"));

    TMpages pages;
    TMpage* entry = pages.AddPage();
    entry->shadow = true;
    entry->source = QStringLiteral("/content/pages/page1.jpg");
    TMpages pagesBack;
    EXPECT_TRUE(
        saveAndReload(pages, pagesBack)
            .contains(QStringLiteral(
                "<page id=\"0\" shadow=\"true\" source=\"/content/pages/page1.jpg\" medium=\"\" thumb=\"\"/>")));
    EXPECT_EQ(pagesBack.ToXml(), pages.ToXml());
}

} // namespace
