// Playlists, bookmarks, contents, bookcase, button configuration, galleries, the popup
// window and the text-effect catalogue.
#include "ModelTestSupport.h"
#include "foundation/Errors.h"
#include "model/BookcaseList.h"
#include "model/Bookmarks.h"
#include "model/ButtonConfig.h"
#include "model/Contents.h"
#include "model/Gallery.h"
#include "model/Playlist.h"
#include "model/PopupWindow.h"
#include "model/TextEffects.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace leafline;

namespace {

class AuxDocsTest : public test::TempFolderTest {
protected:
    // Writes doc to a file, fills back from it and returns the raw text, so a test can check both
    // the exact markup and the reloaded object. The file name is fixed, so a second call in one
    // test overwrites the first file.
    template <class T>
    QString saveAndReload(T& doc, T& back)
    {
        const QString path = root() + QStringLiteral("doc.xml");
        doc.SaveToFile(path);
        back.LoadFromFile(path);
        return test::readText(path);
    }
};

// Empty fields are treated differently by level: the playlist element writes skin and miniskin
// even when empty, whereas the track ends right after src because nothing else was set.
TEST_F(AuxDocsTest, PlaylistLeavesOutEmptyTrackFields)
{
    Tplaylist list;
    Tmusic* music = list.AddMusic();
    music->name = QStringLiteral("Song");
    music->src = QStringLiteral("files/snd/bs0.mp3");
    Tplaylist back;
    const QString text = saveAndReload(list, back);
    EXPECT_TRUE(text.contains(QStringLiteral("<playlist version=\"%1\" skin=\"\" miniskin=\"\" startmini=\"false\" "
                                             "onlywhenactive=\"false\" playmode=\"1\" loopmode=\"1\">\n"
                                             "  <music name=\"Song\" src=\"files/snd/bs0.mp3\"/>")
                                  .arg(paths::ProgramVersion())))
        << text.toStdString();
    EXPECT_EQ(back.Music(0)->name(), QStringLiteral("Song"));
    EXPECT_EQ(back.ToXml(), list.ToXml());
}

// Assigning a title also overwrites content, but reading a file must not do so: title "A" with
// content "B" stays that way until the title is set to "C", which changes both.
TEST_F(AuxDocsTest, BookmarkTitleSetsContentButAFileKeepsItsOwnContent)
{
    Tbookmarks marks;
    marks.ReadFromXml(
        QStringLiteral("<bookmarks><bookmark title=\"A\" page=\"3\" color=\"255\" content=\"B\"/></bookmarks>"));
    Tbookmark* mark = marks.Bookmark(0);
    EXPECT_EQ(mark->content(), QStringLiteral("B"));
    mark->title = QStringLiteral("C");
    EXPECT_EQ(mark->content(), QStringLiteral("C"));
    EXPECT_EQ(mark->ToXml(), QStringLiteral("<bookmark title=\"C\" page=\"3\" color=\"255\" content=\"C\"/>"));
}

// Three levels are nested, and only the innermost entry and the last top-level one get a page. The
// last has no title, so an entry must survive with a page alone. The umlaut checks the encoding on
// the way through the file.
TEST_F(AuxDocsTest, ContentsKeepTheirNestingAndPages)
{
    Tcontent toc;
    Tcontent* volume = toc.AddEntry();
    volume->title = QStringLiteral("Volume One");
    Tcontent* chapter = volume->AddEntry();
    chapter->title = QStringLiteral("Chapter 1");
    Tcontent* section = chapter->AddEntry();
    section->title = QStringLiteral("1.1 \u00dcbersicht");
    section->page = 7;
    toc.AddEntry()->page = 20;

    Tcontent back;
    const QString text = saveAndReload(toc, back);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<contents ")));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Entry(0)->Entry(0)->Entry(0)->page(), 7);
    EXPECT_EQ(back.Entry(0)->Entry(0)->Entry(0)->title(), QStringLiteral("1.1 \u00dcbersicht"));
    EXPECT_EQ(back.Entry(1)->page(), 20);
    EXPECT_EQ(back.ToXml(), toc.ToXml());
}

TEST_F(AuxDocsTest, PopupWindowKeepsMarkupInsideItsCData)
{
    // The file does not exist yet, so LoadOrCreate writes one with the default size and title. The
    // second LoadOrCreate below finds a file and must load it without putting the defaults back.
    const QString path = root() + QStringLiteral("files/data/about.xml");
    TQwindow fresh;
    fresh.LoadOrCreate(path);
    const QString written = test::readText(path);
    EXPECT_TRUE(
        written.contains(QStringLiteral("<TQwindow version=\"%1\" height=\"300\" width=\"400\" title=\"About\">\n"
                                        "  <wincontents><![CDATA[]]></wincontents>\n</TQwindow>")
                             .arg(paths::ProgramVersion())))
        << written.toStdString();

    // Inside CDATA the ampersand and the tags are stored as typed; escaping them there would
    // change the text that is read back.
    fresh.wincontents->nodevalue = QStringLiteral("<p>Fish & <i>chips</i></p>");
    fresh.title = QStringLiteral("\u00dcber");
    fresh.SaveToFile(path);
    TQwindow opened;
    opened.LoadOrCreate(path);
    EXPECT_EQ(opened.wincontents->nodevalue(), QStringLiteral("<p>Fish & <i>chips</i></p>"));
    EXPECT_EQ(opened.title(), QStringLiteral("\u00dcber"));
    EXPECT_TRUE(test::readText(path).contains(QStringLiteral("<![CDATA[<p>Fish & <i>chips</i></p>]]>")));
}

// print occurs twice, and only the first is switched off. The last button has no visible attribute
// and counts as visible.
TEST_F(AuxDocsTest, TogglingAButtonChangesOnlyTheFirstOfThatName)
{
    const QString path = root() + QStringLiteral("files/data/buttoncfg.xml");
    test::writeText(path, QStringLiteral("<?xml version=\"1.0\"?>\n<Tbuttoncfgs version=\"3\">"
                                         "<buttoncfg name=\"print\" visible=\"true\"/>"
                                         "<buttoncfg name=\"zoom\" visible=\"true\"/>"
                                         "<buttoncfg name=\"print\" visible=\"true\"/>"
                                         "<buttoncfg name=\"Share\"/></Tbuttoncfgs>"));
    // The returned string has to equal the new file content, so a caller can pass it on without
    // reading the file again.
    const QString sent = SetToolbarButtonVisible(path, QStringLiteral("print"), false);
    EXPECT_EQ(sent, test::readText(path));
    Tbuttoncfgs config;
    config.LoadFromFile(path);
    ASSERT_EQ(config.Count(), 4);
    EXPECT_FALSE(config.Button(0)->visible());
    EXPECT_TRUE(config.Button(2)->visible());
    EXPECT_TRUE(config.Button(3)->visible());

    // The button in the file is called "Share", so "share" matches nothing: the file stays as it
    // was and no error is raised. Only a missing file throws.
    const QString before = test::readText(path);
    SetToolbarButtonVisible(path, QStringLiteral("share"), false);
    EXPECT_EQ(test::readText(path), before) << "names are compared exactly";
    EXPECT_THROW(SetToolbarButtonVisible(root() + QStringLiteral("missing.xml"), QStringLiteral("x"), true),
                 LeaflineError);
}

// The attributes are read into typed values: "0.5" becomes a number, and "TRUE" counts as true in
// spite of its capitals. SpeedItem(1) is the second speed item, with stagger 0.1.
TEST_F(AuxDocsTest, TextEffectCatalogueReadsItsEntrancesAndLeaves)
{
    const QString path = root() + QStringLiteral("TextEffect.xml");
    test::writeText(
        path,
        QStringLiteral(
            "<texteffect><enters>"
            "<effect value=\"Fade in\" funname=\"fadeIn\" delay=\"0.5\" loop=\"1\" rollback=\"false\" loopdelay=\"0\">"
            "<speeditem speed=\"0.3\" stagger=\"0.05\"/><speeditem speed=\"1\" stagger=\"0.1\"/></effect>"
            "</enters><leaves><effect value=\"Drop\" funname=\"drop\" rollback=\"TRUE\"/></leaves></texteffect>"));
    TQtexteffect catalogue;
    catalogue.LoadFromFile(path);
    ASSERT_EQ(catalogue.enters->Count(), 1);
    const TQeffect* fade = catalogue.enters->Effect(0);
    EXPECT_EQ(fade->funname(), QStringLiteral("fadeIn"));
    EXPECT_DOUBLE_EQ(fade->delay(), 0.5);
    ASSERT_EQ(fade->Count(), 2);
    EXPECT_DOUBLE_EQ(fade->SpeedItem(1)->stagger(), 0.1);
    EXPECT_TRUE(catalogue.leaves->Effect(0)->rollback());

    TQtexteffect back;
    // The returned text is not needed here; comparing both ToXml() results covers every field the
    // class writes.
    saveAndReload(catalogue, back);
    EXPECT_EQ(back.ToXml(), catalogue.ToXml());
}

TEST_F(AuxDocsTest, GalleryAndBookcaseSurviveAFile)
{
    TGallery gallery;
    Tphoto* photo = gallery.AddPhoto();
    photo->filename = QStringLiteral("files/elements/gal_1_0.jpg");
    // An XML parser turns a plain line break inside an attribute into a space, so the break must
    // be written as a character reference to come back. The quotes and the ampersand need escaping
    // as well.
    photo->description = QStringLiteral("Line one\nline two & \"quotes\"");
    TGallery galleryBack;
    saveAndReload(gallery, galleryBack);
    EXPECT_EQ(galleryBack.Photo(0)->description(), photo->description());

    TBookcase shelf;
    Titem* entry = shelf.AddEntry();
    EXPECT_EQ(entry->target(), QStringLiteral("_blank"));
    entry->url = QStringLiteral("https://example.org/a");
    // The replacement is created with new, handed to the shelf and not deleted here; entry is not
    // used again after the swap. The count stays 1, as the entry is replaced and not added, and an
    // item made directly also starts with the target "_blank".
    auto* replacement = new Titem;
    replacement->url = QStringLiteral("https://example.org/b");
    shelf.ReplaceEntry(0, replacement);
    TBookcase shelfBack;
    const QString text = saveAndReload(shelf, shelfBack);
    EXPECT_TRUE(text.contains(
        QStringLiteral("<item title=\"\" url=\"https://example.org/b\" target=\"_blank\" thumbnail=\"\"/>")));
    EXPECT_EQ(shelfBack.Count(), 1);
}

} // namespace
