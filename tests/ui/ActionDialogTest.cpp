// The action dialog "Set Action", opened from the property panels of the real page editor: what
// each kind stores in the element, the documents a gallery or music action gets, the change test,
// refused addresses, undo and redo; and the actions set this way working in the published book
// in Chromium.
//
// Screenshot: LEAFLINE_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb
//   build/bin/leafline_ui_tests --gtest_filter='ActionDialogTest.Screenshot'
#include "PageEditorFixture.h"
#include "foundation/UILang.h"
#include "model/BookProj.h"
#include "model/Gallery.h"
#include "model/MainProject.h"
#include "model/Playlist.h"
#include "pageeditor/ActionRules.h"
#include "pageeditor/EditorRules.h"
#include "pageeditor/MediaFiles.h"
#include "pageeditor/ui/ActionListForm.h"
#include "pageeditor/ui/AddDialogs.h"
#include "pageeditor/ui/PageEditorForm.h"
#include "publish/ui/PublishForm.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UiFlow.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/MainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace leafline;
using test::readFile;
using test::writeFile;

namespace {

// The stored path may have native separators, so it is converted before reading. The style is read
// only because ReadPlaylist asks for it.
QStringList playlistFiles(const QString& path)
{
    QStringList entries;
    PlaylistStyle style;
    ReadPlaylist(QDir::fromNativeSeparators(path), &entries, &style);
    return entries;
}

// Finds a widget by type and object name. A name that is missing or belongs to another type is
// reported with the name, which points to the renamed control.
template <class T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Chooses kind (1 .. 10) in the dialog, the click action switched on.
void chooseKind(TActionListfrm* dialog, const char* radio)
{
    child<QCheckBox>(dialog, "ck_click")->setChecked(true);
    // click() sends the clicked signal as a user's press does; setChecked() would only send
    // toggled.
    child<QRadioButton>(dialog, radio)->click();
}

TFileListBox* list(TActionListfrm* dialog, const char* name) { return child<TFileListBox>(dialog, name); }

// Picks a skin by its exact list text, which is the file name without extension, such as Wall for
// Wall.swf. The assertion ends only this helper; the calling test goes on with the failure
// recorded.
void chooseSkin(TActionListfrm* dialog, const char* box, const QString& name)
{
    auto* combo = child<QComboBox>(dialog, box);
    const int index = combo->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    combo->setCurrentIndex(index);
}

void ok(TActionListfrm* dialog) { child<QPushButton>(dialog, "rbt_ok")->click(); }

} // namespace

// Opens the page editor on a page with a text element that already has a hover effect and an image
// element without an action. Media files and skins are made below the test's temporary folder, so
// the tests do not depend on what is installed.
class ActionDialogTest : public test::PageEditorTest {
protected:
    void SetUp() override
    {
        PageEditorTest::SetUp();
        // The tests compare panel labels with English texts, so the language is loaded before any
        // window is made. TearDown resets it.
        LoadUILanguage();
        media = tempDir() + QStringLiteral("media/");
        const QString picture = QStringLiteral(LEAFLINE_TEST_APPDIR "/leafline.png");
        QDir().mkpath(media);
        for (const char* name : {"a.png", "b.png", "c.png"})
            ASSERT_TRUE(QFile::copy(picture, media + QLatin1String(name)));
        // These files are only named in actions and never played, so one byte is enough. The
        // pictures above are copies of a real one.
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "clip.mp4", "movie.swf"})
            writeFile(media + QLatin1String(name), "x");
        // Installed skins: two galleries, a video player, a music player and its small form.
        skins = tempDir() + QStringLiteral("elements/");
        for (const char* skin : {"gal/one/Slides.swf", "gal/two/Wall.swf", "Player/dark/Dark.swf",
                                 "snds/round/Round.swf", "snds/round/Round_mini.swf"})
            writeFile(skins + QLatin1String(skin), "FWS");
        // The skin folder is a static member shared by every action dialog, so it has to be set
        // before the first one opens and cleared in TearDown.
        TActionListfrm::SkinFolder = skins;

        Tpage* page = addPage(*addChapter());
        text = page->AddNew<Ttxt>();
        text->caption = QStringLiteral("txt 1");
        text->content = QStringLiteral("hello");
        text->width = 200;
        text->height = 60;
        // The effect and its parameter are there for the test that changes the click action and
        // expects both to be left as they were.
        text->effmenter->id = 2;
        text->effmenter->Param1 = QStringLiteral("1.5");
        image = page->AddNew<Timg>();
        image->caption = QStringLiteral("image 2");
        image->AddSrc()->nodevalue = QStringLiteral("files/pages/page.png");
        image->left = 300;
        image->top = 150;
        image->width = 200;
        image->height = 150;

        // The editor opens last, when the page already holds its elements. Nothing has been
        // recorded for undo at this point, which the first test counts on.
        openEditor();
    }
    void TearDown() override
    {
        PageEditorTest::TearDown();
        // The skin folder and the language outlive the fixture and would otherwise carry over into
        // the next test in the same program.
        TActionListfrm::SkinFolder.clear();
        SetUILanguage(nullptr);
    }
    // Selects the element and waits for its sheet.
    void selectOnSheet(const QString& caption)
    {
        select(caption);
        // The fixture has just two elements, so whatever is not the text element belongs to the
        // image sheet.
        const char* sheet = caption == QLatin1String("txt 1") ? "ts_txt" : "ts_image";
        ASSERT_TRUE(
            test::waitFor([&] { return editor->findChild<QWidget*>(QLatin1String(sheet))->isVisible(); }, 20000));
        // Set only after the sheet is visible. panelButton() and panelLabel() look inside this
        // sheet, so selectOnSheet() has to come before them.
        currentSheet = sheet;
    }
    // Opens the dialog with the panel's button and lets answer work in it.
    void setAction(const QString& caption, std::function<void(TActionListfrm*)> answer)
    {
        selectOnSheet(caption);
        // The answer must be waiting before the click. The dialog is modal and runs inside
        // click(), so the next statement of the test runs only after the dialog has closed.
        test::whenModal<TActionListfrm>(std::move(answer));
        panelButton()->click();
    }
    // Both sheets have a button of this name, so the search is limited to the current sheet. A
    // search from the editor could return the other sheet's button.
    QPushButton* panelButton() const
    {
        return editor->findChild<QWidget*>(QLatin1String(currentSheet))
            ->findChild<QPushButton*>(QStringLiteral("rbt_action"));
    }
    // Reads the label's tool tip, which holds the action's name, rather than its visible text.
    QString panelLabel() const
    {
        return editor->findChild<QWidget*>(QLatin1String(currentSheet))
            ->findChild<QLabel*>(QStringLiteral("lb_actionname"))
            ->toolTip();
    }
    // Path of a media file with native separators, the form in which the dialog stores paths, so
    // stored values can be compared directly.
    QString m(const char* name) const { return QDir::toNativeSeparators(media + QLatin1String(name)); }

    QString media;
    QString skins;
    // Set in SetUp and used for direct checks. After undo and redo the test looks its element up
    // on the page again instead of relying on these pointers.
    Ttxt* text = nullptr;
    Timg* image = nullptr;
    const char* currentSheet = "ts_image";
};

// Every kind is set on the same image, one after the other, so each case also shows that a new
// kind replaces the one before it.
TEST_F(ActionDialogTest, EachKindStoresItsInputsInTheElementWithOneUndoStep)
{
    // The fill step works in the open dialog. The check step gets an action that has been written
    // to XML and read back, not the one in memory.
    struct Case {
        const char* what;
        std::function<void(TActionListfrm*)> fill;
        std::function<void(const Taction&)> check;
        const char* label; // the panel's action label
    };
    // The folder where the editor writes gallery and playlist documents; the music and gallery
    // cases expect their files in it.
    const QString data = editor->EditorDataDir();
    const Case cases[] = {
        {"goto page",
         [](TActionListfrm* d) {
             chooseKind(d, "rb_goto");
             auto* page = child<QLineEdit>(d, "ed_page");
             page->selectAll();
             // Keys are sent one at a time because setText() would bypass the field's input check.
             // The old text is selected first, so 4, x and 2 leave 42 and not the old number with
             // digits added.
             QTest::keyClicks(page, "4x2"); // letters do not go in
         },
         [](const Taction& a) {
             EXPECT_EQ(a.actionid(), 1);
             EXPECT_EQ(a.page(), 42);
         },
         "Goto Page"},
        {"link",
         [](TActionListfrm* d) {
             chooseKind(d, "rb_link");
             // The blanks around the address are typed on purpose; the stored address must come
             // without them.
             child<QLineEdit>(d, "ed_url")->setText(QStringLiteral("  https://example.org/leaflet "));
             child<QComboBox>(d, "cb_target")->setCurrentIndex(1);
         },
         [](const Taction& a) {
             EXPECT_EQ(a.actionid(), 2);
             EXPECT_EQ(a.url(), QStringLiteral("https://example.org/leaflet"));
             EXPECT_EQ(a.target(), QStringLiteral("_self"));
         },
         "Open Link"},
        {"email",
         [](TActionListfrm* d) {
             chooseKind(d, "rb_email");
             child<QLineEdit>(d, "ed_email")->setText(QStringLiteral("reader@example.org"));
         },
         [](const Taction& a) {
             EXPECT_EQ(a.actionid(), 3);
             EXPECT_EQ(a.email(), QStringLiteral("reader@example.org"));
         },
         "Email"},
        {"pop-up with empty size",
         [](TActionListfrm* d) {
             chooseKind(d, "rb_popup");
             EXPECT_TRUE(child<QWidget>(d, "ed_title")->isVisible());
             child<QLineEdit>(d, "ed_title")->setText(QStringLiteral("Hours"));
             // An empty width or height is accepted and stored as 0.
             child<QLineEdit>(d, "ed_width")->clear();
             child<QLineEdit>(d, "ed_height")->clear();
             // The text has markup, an ampersand and "]]>", the sequence that ends a CDATA
             // section. It must come back unchanged after being written to XML and read again.
             child<QPlainTextEdit>(d, "mm_content")->setPlainText(QStringLiteral("<b>Open</b> & ]]> 9-5"));
         },
         [](const Taction& a) {
             EXPECT_EQ(a.actionid(), 4);
             EXPECT_EQ(a.wintitle(), QStringLiteral("Hours"));
             EXPECT_EQ(a.wincontents->nodevalue(), QStringLiteral("<b>Open</b> & ]]> 9-5"));
             EXPECT_EQ(a.widthpop(), 0);
             EXPECT_EQ(a.heightpop(), 0);
         },
         "Pop-up Window"},
        {"built-in typed by hand",
         [](TActionListfrm* d) {
             chooseKind(d, "rb_builtin");
             auto* box = child<QComboBox>(d, "cb_function");
             EXPECT_EQ(box->count(), 22);
             EXPECT_FALSE(box->itemData(3, Qt::ToolTipRole).toString().isEmpty()) << "descriptions as hints";
             // Setting the index from code does not send activated, so the signal is sent by hand.
             // With 22 entries, 21 is the last one; it puts gotoPage(1) into the field, which is
             // then edited to gotoPage(12).
             emit box->activated(21);
             auto* typed = child<QLineEdit>(d, "ed_function");
             EXPECT_EQ(typed->text(), QStringLiteral("gotoPage(1)"));
             typed->setText(QStringLiteral("gotoPage(12)"));
         },
         [](const Taction& a) {
             EXPECT_EQ(a.actionid(), 5);
             EXPECT_EQ(a.fscommand(), QStringLiteral("gotoPage(12)"));
         },
         "FSCommand"},
        {"script",
         [](TActionListfrm* d) {
             chooseKind(d, "rb_js");
             child<QLineEdit>(d, "ed_jsfunction")->setText(QStringLiteral("greet('reader', 2)"));
         },
         [](const Taction& a) {
             EXPECT_EQ(a.actionid(), 6);
             EXPECT_EQ(a.jsfunction(), QStringLiteral("greet('reader', 2)"));
         },
         "Call Javascript Function"},
        {"video",
         [this](TActionListfrm* d) {
             chooseKind(d, "rb_video");
             child<QLineEdit>(d, "ed_video")->setText(m("clip.mp4"));
             chooseSkin(d, "cb_videoskin", QStringLiteral("Dark"));
             // Only the width is typed; it goes into the same widthpop value that the pop-up
             // window uses.
             child<QLineEdit>(d, "ed_width")->setText(QStringLiteral("320"));
         },
         [this](const Taction& a) {
             EXPECT_EQ(a.actionid(), 7);
             EXPECT_EQ(a.src(), m("clip.mp4"));
             EXPECT_TRUE(a.gui().endsWith(QStringLiteral("Dark.swf"))) << a.gui().toStdString();
             EXPECT_EQ(a.widthpop(), 320);
         },
         "Play Video"},
        {"music",
         [this](TActionListfrm* d) {
             chooseKind(d, "rb_music");
             list(d, "pn_music")->append({m("a.mp3"), m("b.mp3")});
             // Picks the small form of the music player. The action then names the small skin,
             // while the playlist must name both it and the full skin that belongs to it.
             chooseSkin(d, "cb_musicskin", QStringLiteral("Round_mini"));
         },
         [&](const Taction& a) {
             EXPECT_EQ(a.actionid(), 8);
             EXPECT_TRUE(a.gui().endsWith(QStringLiteral("Round_mini.swf")));
             EXPECT_EQ(QDir::fromNativeSeparators(a.src()), data + QStringLiteral("Aimusic_0_0.xml"));
             Tplaylist playlist;
             // The playlist is read from disk, so this checks the written file and not values the
             // dialog still holds.
             playlist.LoadFromFile(QDir::fromNativeSeparators(a.src()));
             // Stops here on a wrong count, since the next lines ask for the second track.
             ASSERT_EQ(playlist.Count(), 2);
             EXPECT_EQ(playlist.Music(1)->src(), m("b.mp3"));
             // A track gets its name from the file, without folder and extension: b.mp3 becomes b.
             EXPECT_EQ(playlist.Music(1)->name(), QStringLiteral("b"));
             EXPECT_TRUE(playlist.skin().endsWith(QStringLiteral("round/Round.swf"))) << playlist.skin().toStdString();
             EXPECT_TRUE(playlist.miniskin().endsWith(QStringLiteral("round/Round_mini.swf")));
             EXPECT_EQ(playlist.loopmode(), 2);
             // Follows from choosing the small form: the player starts small.
             EXPECT_TRUE(playlist.startmini());
             EXPECT_TRUE(playlist.onlywhenactive());
         },
         "Play Music"},
        {"swf",
         [this](TActionListfrm* d) {
             chooseKind(d, "rb_swf");
             child<QLineEdit>(d, "ed_swf")->setText(m("movie.swf"));
         },
         [this](const Taction& a) {
             EXPECT_EQ(a.actionid(), 9);
             EXPECT_EQ(a.src(), m("movie.swf"));
         },
         "Play SWF"},
        {"gallery",
         [this](TActionListfrm* d) {
             chooseKind(d, "rb_gallery");
             list(d, "pn_photos")->append({m("a.png"), m("b.png")});
             chooseSkin(d, "cb_galskin", QStringLiteral("Wall"));
         },
         [&](const Taction& a) {
             EXPECT_EQ(a.actionid(), 10);
             // For a gallery, src holds the skin and galxml the document with the photos. For
             // music it is the other way round: gui holds the skin and src the document.
             EXPECT_TRUE(a.src().endsWith(QStringLiteral("Wall.swf")));
             EXPECT_EQ(QDir::fromNativeSeparators(a.galxml()), data + QStringLiteral("Aigal_0_0.xml"));
             EXPECT_EQ(GalleryFiles(QDir::fromNativeSeparators(a.galxml())), (QStringList{m("a.png"), m("b.png")}));
         },
         "Play Gallery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = records();
        setAction(QStringLiteral("image 2"), [&c](TActionListfrm* d) {
            c.fill(d);
            ok(d);
        });
        // The stored element, as book.xml gets it.
        Timg stored;
        // Writing and reading the element again drops whatever the XML does not carry, so a value
        // kept only in memory would fail the check.
        stored.ReadFromXml(image->ToXml());
        c.check(*stored.action);
        // The first case goes from 0 to 2 records, because the page's base snapshot is taken along
        // with the first change. The second goes from 2 to 3, and so on.
        EXPECT_EQ(records(), before + (before == 0 ? 2 : 1)) << "one step (after the page's base snapshot)";
        EXPECT_EQ(panelLabel(), QLatin1String(c.label));
    }
    // The built-in function typed by hand matches no entry: shown as typed, nothing selected.
    image->action->actionid = 5;
    // Set on the element itself, without the dialog, to test only how the dialog reads an action
    // back.
    image->action->fscommand = QStringLiteral("gotoPage(12)");
    setAction(QStringLiteral("image 2"), [](TActionListfrm* d) {
        EXPECT_EQ(child<QComboBox>(d, "cb_function")->currentIndex(), -1);
        EXPECT_EQ(child<QLineEdit>(d, "ed_function")->text(), QStringLiteral("gotoPage(12)"));
        d->reject();
    });
}

// Goes through three openings of the dialog for one element: a real change, a confirmation without
// a change, and a cancelled change. Only the first may alter the element.
TEST_F(ActionDialogTest, ConfirmingWithoutAChangeRecordsNothingAndAHoverEffectSurvivesAClickChange)
{
    setAction(QStringLiteral("txt 1"), [](TActionListfrm* d) {
        EXPECT_FALSE(child<QWidget>(d, "ck_hover")->isVisible()) << "the panels open the click-only mode";
        chooseKind(d, "rb_goto");
        child<QLineEdit>(d, "ed_page")->setText(QStringLiteral("3"));
        ok(d);
    });
    EXPECT_EQ(text->action->actionid(), 1);
    // In the click-only mode the dialog has no hover inputs to show, so confirming it must not
    // write empty hover values over the existing effect.
    EXPECT_EQ(text->effmenter->id(), 2) << "the hover effect is left as it was";
    EXPECT_EQ(text->effmenter->Param1(), QStringLiteral("1.5"));
    const int before = records();
    const QString xml = text->ToXml();
    // Starts as true, so the test also fails if the dialog never appears and the callback does not
    // run.
    bool changed = true;
    setAction(QStringLiteral("txt 1"), [&](TActionListfrm* d) {
        EXPECT_TRUE(child<QRadioButton>(d, "rb_goto")->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "ed_page")->text(), QStringLiteral("3"));
        ok(d);
        // Asked after the confirmation but still inside the callback, while the dialog exists.
        changed = d->Changed();
    });
    EXPECT_FALSE(changed);
    EXPECT_EQ(records(), before);
    // The whole XML is compared, so a change in a value that no other line checks is noticed as
    // well.
    EXPECT_EQ(text->ToXml(), xml);
    // Cancel changes nothing either.
    setAction(QStringLiteral("txt 1"), [](TActionListfrm* d) {
        child<QLineEdit>(d, "ed_page")->setText(QStringLiteral("9"));
        child<QPushButton>(d, "rbt_cancel")->click();
    });
    EXPECT_EQ(records(), before);
    EXPECT_EQ(text->action->page(), 3);
}

// The skin is stored in the action and the photos in a document of their own. A new skin alone
// must therefore change the action and leave the document untouched.
TEST_F(ActionDialogTest, AGalleryConfirmedAgainWithTheSamePhotosAndAnotherSkinKeepsItsDocument)
{
    setAction(QStringLiteral("image 2"), [this](TActionListfrm* d) {
        chooseKind(d, "rb_gallery");
        list(d, "pn_photos")->append({m("a.png"), m("b.png")});
        chooseSkin(d, "cb_galskin", QStringLiteral("Slides"));
        ok(d);
    });
    const QString document = image->action->galxml();
    ASSERT_FALSE(document.isEmpty());
    // A mark in the file shows whether it is written again.
    QByteArray marked = readFile(document);
    // The comment changes nothing for a reader of the gallery, but it would be lost if the
    // document were written again from the photo list.
    marked.replace("<gallery", "<!-- kept --><gallery");
    writeFile(document, marked);
    const int before = records();
    setAction(QStringLiteral("image 2"), [](TActionListfrm* d) {
        EXPECT_EQ(child<QComboBox>(d, "cb_galskin")->currentText(), QStringLiteral("Slides"));
        EXPECT_EQ(list(d, "pn_photos")->list()->count(), 2);
        // Only the skin is changed; the photo list keeps the two entries the dialog has read back.
        chooseSkin(d, "cb_galskin", QStringLiteral("Wall"));
        ok(d);
    });
    // The new skin is a real change and gives one undo step, even though the document stays the
    // same.
    EXPECT_EQ(records(), before + 1);
    EXPECT_EQ(image->action->galxml(), document);
    EXPECT_TRUE(image->action->src().endsWith(QStringLiteral("Wall.swf")));
    EXPECT_EQ(readFile(document), marked) << "the document is not written again";
}

// The first opening writes a playlist with two files. The second has to read it back from disk and
// add a third file to the same playlist.
TEST_F(ActionDialogTest, AMusicListIsReadBackFromItsPlaylistAndOneMoreFileRewritesIt)
{
    setAction(QStringLiteral("image 2"), [this](TActionListfrm* d) {
        chooseKind(d, "rb_music");
        list(d, "pn_music")->append({m("a.mp3"), m("b.mp3")});
        ok(d);
    });
    const QString playlist = image->action->src();
    ASSERT_EQ(playlistFiles(playlist), (QStringList{m("a.mp3"), m("b.mp3")}));
    // As after opening the project again: only what book.xml holds.
    ForgetSideValues(*image->action);
    setAction(QStringLiteral("image 2"), [this](TActionListfrm* d) {
        TFileListBox* music = list(d, "pn_music");
        EXPECT_EQ(music->entries(), (QStringList{m("a.mp3"), m("b.mp3")}));
        // The file dialog opens on top of the action dialog and is modal too, so its answer is
        // arranged before the button is clicked.
        test::whenModal<QFileDialog>(
            [this](QFileDialog* files) { test::chooseFiles(files, media, {QStringLiteral("c.mp3")}); });
        music->addButton()->click();
        EXPECT_EQ(music->list()->count(), 3);
        ok(d);
    });
    // The longer list is written to the path the action already had, and no second playlist takes
    // its place.
    EXPECT_EQ(image->action->src(), playlist) << "the same playlist";
    EXPECT_EQ(playlistFiles(playlist), (QStringList{m("a.mp3"), m("b.mp3"), m("c.mp3")}));
}

// Each case types one bad address and confirms it. The dialog must show a message, stay open and
// store nothing. The second address begins with a blank, which must not hide its scheme from the
// check.
TEST_F(ActionDialogTest, AScriptLinkOrABadAddressKeepsTheDialogOpenAndChangesNothing)
{
    struct Case {
        const char* radio;
        const char* field;
        const char* typed;
    };
    for (const Case& c :
         {Case{"rb_link", "ed_url", "javascript:alert(1)"}, Case{"rb_link", "ed_url", " data:text/html,x"},
          Case{"rb_email", "ed_email", "reader@@example"}}) {
        SCOPED_TRACE(c.typed);
        const int before = records();
        QString message;
        bool stillOpen = false;
        setAction(QStringLiteral("image 2"), [&](TActionListfrm* d) {
            chooseKind(d, c.radio);
            child<QLineEdit>(d, c.field)->setText(QString::fromLatin1(c.typed));
            // Arranged before the confirmation, because the message box appears inside ok() and
            // blocks it until a button is pressed.
            test::PressInNextMessageBox(QMessageBox::Ok, &message);
            ok(d);
            // Read before reject(), which closes the dialog in any case.
            stillOpen = d->isVisible();
            d->reject();
        });
        EXPECT_TRUE(stillOpen);
        // The text is filled in only when a message box was really answered, so an empty one means
        // no message came.
        EXPECT_FALSE(message.isEmpty());
        // The action is still 0 as at the start, so the chosen kind was not stored either, and the
        // next case begins with the same element.
        EXPECT_EQ(image->action->actionid(), 0);
        EXPECT_EQ(records(), before);
    }
}

// Records three steps: go to page 5, a gallery with one photo, and the same gallery with two. Undo
// and redo then walk through them, checking the action and the gallery file on disk each time.
TEST_F(ActionDialogTest, UndoAndRedoBringBackTheActionAndItsGalleryDocument)
{
    setAction(QStringLiteral("image 2"), [](TActionListfrm* d) {
        chooseKind(d, "rb_goto");
        child<QLineEdit>(d, "ed_page")->setText(QStringLiteral("5"));
        ok(d);
    });
    setAction(QStringLiteral("image 2"), [this](TActionListfrm* d) {
        chooseKind(d, "rb_gallery");
        list(d, "pn_photos")->append({m("a.png")});
        ok(d);
    });
    const QString document = QDir::fromNativeSeparators(image->action->galxml());
    setAction(QStringLiteral("image 2"), [this](TActionListfrm* d) {
        // The kind is not chosen again: the dialog opens on the gallery with its one photo, and
        // the second is added to it.
        list(d, "pn_photos")->append({m("b.png")});
        ok(d);
    });
    // Both gallery steps use the same file, so the path alone cannot tell them apart. Undo has to
    // bring back the file's contents as well.
    EXPECT_EQ(QDir::fromNativeSeparators(image->action->galxml()), document);
    EXPECT_EQ(GalleryFiles(document).size(), 2);

    auto* page = book.Chapter(0)->Page(0);
    // The element is looked up on the page at every call, so the checks see the object that is
    // there after an undo or redo and not an earlier one.
    const auto action = [&] { return dynamic_cast<Timg*>(page->Element(2))->action.get(); };
    editor->Undo();
    EXPECT_EQ(action()->actionid(), 10);
    EXPECT_EQ(GalleryFiles(document), QStringList{m("a.png")});
    // The photo list kept beside the action must go back together with the file; with one photo it
    // is just that path.
    EXPECT_EQ(SideValuesOf(*action())[SideValue::GalleryList], m("a.png"));
    editor->Undo();
    EXPECT_EQ(action()->actionid(), 1);
    EXPECT_EQ(action()->page(), 5);
    // Before the gallery was set, the action was a plain page jump, so no document path may
    // remain.
    EXPECT_TRUE(action()->galxml().isEmpty());
    editor->Redo();
    EXPECT_EQ(action()->actionid(), 10);
    // Redo has to restore the one-photo version of the file first; the two-photo version only
    // comes with the next redo.
    EXPECT_EQ(GalleryFiles(document), QStringList{m("a.png")});
    editor->Redo();
    EXPECT_EQ(GalleryFiles(document), (QStringList{m("a.png"), m("b.png")}));
    // The dialog shows the restored state.
    setAction(QStringLiteral("image 2"), [this](TActionListfrm* d) {
        // The dialog is opened once more to see that its list agrees with the file after the last
        // redo.
        EXPECT_EQ(list(d, "pn_photos")->entries(), (QStringList{m("a.png"), m("b.png")}));
        d->reject();
    });
}

// Runs only on request and is skipped in a normal run. It fills in a gallery, takes the picture
// and cancels, so the element is not changed.
TEST_F(ActionDialogTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "LEAFLINE_SCREENSHOT_DIR is not set";
    // The program's style sheet is set here so that the picture shows the dialog as the program
    // does.
    qApp->setStyleSheet(TBaseForm::styleSheet());
    QDir().mkpath(folder);
    bool saved = false;
    setAction(QStringLiteral("image 2"), [&](TActionListfrm* d) {
        chooseKind(d, "rb_gallery");
        list(d, "pn_photos")
            ->append({QStringLiteral("/home/anna/Pictures/harbour.jpg"),
                      QStringLiteral("/home/anna/Pictures/lighthouse.png")});
        chooseSkin(d, "cb_galskin", QStringLiteral("Wall"));
        // Gives the event loop time to lay out and paint the dialog before it is grabbed.
        QTest::qWait(400);
        saved = d->grab().save(folder + QStringLiteral("/page-editor-action-dialog.png"));
        d->reject();
    });
    EXPECT_TRUE(saved);
}

namespace {

// A short media file made by ffmpeg from a test source (moving bars or a tone).
void makeMedia(const QString& path, const QStringList& input, const QStringList& codec)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i")}
                     << input << codec << QStringLiteral("-y") << path);
    // The limit keeps a hanging ffmpeg from blocking the test. A non-zero exit code fails with
    // ffmpeg's own error text, which is short because only errors are printed.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
}

class PublishedActionsTest : public test::EditorFlowTest { };

} // namespace

// Elements get their actions through the dialog in the editor opened from the main window; the
// book is published and read in Chromium, where every click does what was set.
TEST_F(PublishedActionsTest, ActionsSetInTheDialogWorkInThePublishedBook)
{
    const QString media = root() + QStringLiteral("media/");
    QDir().mkpath(media);
    // Chromium has to play these files, so they must be real media, unlike the one-byte files of
    // the dialog tests. The video is 160 by 120 points, 10 frames a second for 3 seconds, so 30
    // frames.
    makeMedia(media + QStringLiteral("clip.webm"), {QStringLiteral("testsrc=s=160x120:r=10:d=3")},
              {QStringLiteral("-c:v"), QStringLiteral("libvpx"), QStringLiteral("-b:v"), QStringLiteral("200k")});
    makeMedia(media + QStringLiteral("one.wav"), {QStringLiteral("sine=frequency=440:duration=3")}, {});
    makeMedia(media + QStringLiteral("two.wav"), {QStringLiteral("sine=frequency=660:duration=3")}, {});
    for (const char* name : {"a.png", "b.png"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(LEAFLINE_TEST_APPDIR "/leafline.png"), media + QLatin1String(name)));
    const auto m = [&](const char* name) { return QDir::toNativeSeparators(media + QLatin1String(name)); };

    TMainForm form;
    form.show();
    // Arranged before newProject(), whose import dialog waits for this click.
    test::whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
    form.newProject({sourceDir() + "appdata/data/samples/sample.pdf"});
    ASSERT_NE(form.project(), nullptr);
    // The imported pages are prepared after newProject() has returned, so the test waits up to 90
    // seconds before it selects a page.
    ASSERT_TRUE(test::waitFor([&] { return form.designComplete(); }, 90000));
    form.designPage()->selectPage(2);

    // One shape is drawn for each entry and named after it. Its fill step sets the action in the
    // dialog, as in the tests above.
    struct Shape {
        const char* name;
        std::function<void(TActionListfrm*)> fill;
    };
    const Shape shapes[] = {
        {"goto",
         [](TActionListfrm* d) {
             chooseKind(d, "rb_goto");
             child<QLineEdit>(d, "ed_page")->setText(QStringLiteral("5"));
         }},
        {"link",
         [](TActionListfrm* d) {
             chooseKind(d, "rb_link");
             child<QLineEdit>(d, "ed_url")->setText(QStringLiteral("https://example.org/leaflet"));
         }},
        {"email",
         [](TActionListfrm* d) {
             chooseKind(d, "rb_email");
             child<QLineEdit>(d, "ed_email")->setText(QStringLiteral("reader@example.org"));
         }},
        {"popup",
         [](TActionListfrm* d) {
             chooseKind(d, "rb_popup");
             child<QLineEdit>(d, "ed_title")->setText(QStringLiteral("Opening hours"));
             child<QPlainTextEdit>(d, "mm_content")->setPlainText(QStringLiteral("<b>Mon</b> 9 & 5"));
         }},
        {"video",
         [&](TActionListfrm* d) {
             chooseKind(d, "rb_video");
             child<QLineEdit>(d, "ed_video")->setText(m("clip.webm"));
         }},
        {"music",
         [&](TActionListfrm* d) {
             chooseKind(d, "rb_music");
             list(d, "pn_music")->append({m("one.wav"), m("two.wav")});
         }},
        {"gallery",
         [&](TActionListfrm* d) {
             chooseKind(d, "rb_gallery");
             list(d, "pn_photos")->append({m("a.png"), m("b.png")});
         }},
    };
    // Counts the shapes whose action was really stored. It is compared after the editor has
    // closed, so a dialog that never opened shows up as a lower number.
    int set = 0;
    // Only registers what to do. The click on the edit button further down opens the editor, and
    // the steps run inside that call once the page has loaded.
    test::whenModal<TPageEditorfrm>([&](TPageEditorfrm* editor) {
        test::whenReady([editor] { return editor->LayoutReady() && !editor->PageLoading(); },
                        [&, editor] {
                            for (int i = 0; i < int(std::size(shapes)); ++i) {
                                // Shapes stand in rows of four, 130 apart. Shape 5 gets x = 30 + 1
                                // * 130 = 160 and y = 40 + 1 * 130 = 170. At 110 by 90 they do not
                                // overlap, so every click in the browser meets one shape only.
                                TBaseElem* shape = NewToolElement(
                                    InsertTool::Shape, QRect(30 + (i % 4) * 130, 40 + (i / 4) * 130, 110, 90),
                                    editor->adapter().LoadedPage()->Count(), QString());
                                shape->caption = QLatin1String(shapes[i].name);
                                const int index = editor->adapter().AddElement(shape);
                                // The callback is registered before EditAction() opens the dialog.
                                // It takes the loop counter by value and the rest by reference.
                                test::whenModal<TActionListfrm>([&, i](TActionListfrm* d) {
                                    shapes[i].fill(d);
                                    ok(d);
                                });
                                editor->EditAction(index);
                                // The element is fetched from the page again, so the count
                                // reflects what the editor holds and not the object that was
                                // passed in.
                                const auto* area =
                                    dynamic_cast<const Tarea*>(editor->adapter().LoadedPage()->Element(index));
                                if (area && area->action->actionid() != 0)
                                    ++set;
                            }
                            // Saves the page and closes the editor, which lets the click that
                            // opened it return.
                            editor->findChild<QPushButton*>(QStringLiteral("rbt_saveexit"))->click();
                        });
    });
    form.designPage()->findChild<QPushButton*>(QStringLiteral("rbt_editpage"))->click();
    ASSERT_EQ(set, int(std::size(shapes)));

    // The publish dialog is filled in from code; the book goes into a folder below the test's own
    // root.
    test::whenModal<TPublishForm>([this](TPublishForm* dialog) {
        dialog->setFolder(root() + "out");
        dialog->setName(QStringLiteral("Actions"));
        dialog->accept();
    });
    const QString out = form.publish();
    // An empty path means that nothing was published, and the browser would have nothing to open.
    ASSERT_FALSE(out.isEmpty());
    test::BrowserReport report;
    // An assertion inside the called function would end only that function. This wrapper ends the
    // test too, so no check runs on an empty report.
    ASSERT_NO_FATAL_FAILURE(
        test::RunBrowserCheck(sourceDir() + "tests/ui/browser/published_actions.mjs", {out, "3"}, &report));
    const QByteArray& output = report.output;
    const QJsonObject& seen = report.seen;
    // The script's whole output is added to each check, because a single wrong value says little
    // about what happened in the browser.
    const std::string all = output.toStdString();
    EXPECT_TRUE(seen.value("errors").toArray().isEmpty()) << all;
    EXPECT_EQ(seen.value("tab").toString(), QStringLiteral("https://example.org/leaflet")) << all;
    // The address sits in an array within an array. If a level is missing, Qt returns an empty
    // value, so the comparison fails without a crash.
    EXPECT_EQ(seen.value("mail").toArray().at(0).toArray().at(0).toString(),
              QStringLiteral("mailto:reader@example.org"))
        << all;
    EXPECT_EQ(seen.value("popupTitle").toString(), QStringLiteral("Opening hours")) << all;
    // The pop-up shows the tags as plain text, just as they were typed, and does not turn them
    // into bold type.
    EXPECT_EQ(seen.value("popupText").toString(), QStringLiteral("<b>Mon</b> 9 & 5")) << all;
    EXPECT_TRUE(seen.value("video").toBool()) << all;
    EXPECT_TRUE(seen.value("music").toBool()) << all;
    EXPECT_EQ(seen.value("tracks").toInt(), 2) << all;
    EXPECT_EQ(seen.value("photos").toInt(), 2) << all;
    EXPECT_TRUE(seen.value("photoShown").toBool()) << all;
    // The list is split at the commas, so page 5 must appear as an entry of its own; a 15 or 50
    // would not do.
    EXPECT_TRUE(seen.value("pages").toString().split(u',').contains(QStringLiteral("5"))) << all;
    // Nothing here would answer a question about unsaved changes, so the project is marked as
    // unmodified before it is closed.
    form.project()->SetModified(false);
    form.closeProject();
}
