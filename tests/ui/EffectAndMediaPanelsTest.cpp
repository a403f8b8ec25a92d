// The text-effect dialog and the gallery, media and online-media panels, driven through the
// real page editor and its editing movie: the dialog previews in its own movie with the
// runtime's effect engine, OK stores the effects in the text with one undo record and the
// editor plays them; a change in a panel reaches the element (or a music list's playlist)
// with one undo record; a new page colour only changes the movie's background.
//
// Screenshots: LEAFLINE_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb
//   build/bin/leafline_ui_tests --gtest_filter='EffectAndMediaPanelsTest.*'
#include "GermanInterface.h"
#include "PageEditorFixture.h"
#include "UiFlow.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/FileUtils.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "model/BookProj.h"
#include "model/Playlist.h"
#include "model/TextEffects.h"
#include "pageeditor/TextEffectRules.h"
#include "pageeditor/panels/GalleryFrame.h"
#include "pageeditor/panels/MediaPropFrame.h"
#include "pageeditor/panels/OLMediaPropFrame.h"
#include "pageeditor/panels/PagePropFrame.h"
#include "pageeditor/panels/PropertyPanels.h"
#include "pageeditor/panels/TxtEffectForm.h"
#include "pageeditor/ui/PageEditorForm.h"
#include "pageeditor/ui/StyleListForm.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>

using namespace leafline;
using test::waitFor;
using test::whenModal;

namespace {

// Runs script in the view's page and waits for its result.
QVariant evaluate(QWebEngineView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    // The page answers asynchronously, so the function has to wait for the callback. After ten
    // seconds without an answer the result is still an invalid QVariant, which callers using
    // toString() see as an empty string.
    waitFor([&] { return done; }, 10000);
    return result;
}

// The state of the text-effect preview: previews played, group and effect of the last one,
// and whether its text is animated now.
QString previewState(QWebEngineView* view)
{
    // Gives an empty string until both the book and its text exist, so callers can poll it while
    // the movie loads. After that the three parts are joined by "|": an entrance of "None" with
    // nothing animated reads "enter|None|", with the last part empty.
    return evaluate(view, QStringLiteral("(() => { const b = document.querySelector('#leafline-book');"
                                         " const t = b && b.querySelector('.lle-text');"
                                         " if (!b || !t) return '';"
                                         " return [b.dataset.group, b.dataset.effect,"
                                         "  t.getAnimations().map((a) => a.id).join('+')].join('|'); })()"))
        .toString();
}

} // namespace

// Puts one element of each tested kind on a single page and opens the editor on it. Tests find an
// element by its caption, act on the panel that appears, then compare the model, the playlist file
// and the number of undo records.
class EffectAndMediaPanelsTest : public test::PageEditorTest {
protected:
    void SetUp() override
    {
        PageEditorTest::SetUp();
        // The music list's playlist: loop the list.
        playlist = work + QStringLiteral("playlist0_0.xml");
        Tplaylist list;
        list.loopmode = 1;
        list.AddMusic()->src = QStringLiteral("files/media/one.wav");
        list.SaveToFile(playlist);

        Tpage* page = addPage(*addChapter());
        page->bgcolor = 0xFFCCCCCC;
        // The order of adding matters: the skin test later finds the gallery by its position on
        // the page, as Element(2), so an element inserted before it would break that lookup.
        text = placed(page->AddNew<Ttxt>(), "txt 1", 40, 40);
        text->content = QStringLiteral("hello world");
        text->size = 28;
        gallery = placed(page->AddNew<Tgal>(), "Gallery 2", 300, 40);
        video = placed(page->AddNew<Tvid>(), "Video 3", 40, 150);
        music = placed(page->AddNew<Tsnds>(), "Music 4", 300, 150);
        // The element stores only the path of its playlist. Loop mode, play mode and skin are in
        // the file, so the tests reload the file to see changes to them.
        music->src = QDir::toNativeSeparators(playlist);
        youtube = placed(page->AddNew<Timg>(), "YouTube 5", 40, 260);
        youtube->filetype = 2;
        youtube->yt = true;
        youtube->AddSrc()->nodevalue = QStringLiteral("dQw4w9WgXcQ");
        vimeo = placed(page->AddNew<Tvim>(), "Vimeo 6", 300, 260);
        vimeo->src = QStringLiteral("76979871");
        // Comes last so that the editor opens on a page that already has its elements.
        openEditor();
    }
    template <typename T>
    static T* placed(T* element, const char* caption, int left, int top)
    {
        // The caption is the key that select() is given, so captions have to differ within the
        // page. Returning T* keeps the concrete type, which lets SetUp create, place and store an
        // element in one statement.
        element->caption = QString::fromLatin1(caption);
        element->left = left;
        element->top = top;
        // With this common size the grid in SetUp has no overlaps: the left column ends at 40 +
        // 200 = 240, before 300, and the rows end at 130 and 240, before 150 and 260.
        element->width = 200;
        element->height = 90;
        return element;
    }
    // Looked up in the book on each call, so it also gives the current page after an undo.
    Tpage& page() const { return *book.Chapter(0)->Page(0); }
    QString editorScript(const QString& script) const
    {
        return evaluate(editor->movieHost()->view(), script).toString();
    }

    QString playlist;
    // Set by SetUp and read by the tests until their first Undo. After that they look at page() or
    // the playlist file instead.
    Ttxt* text = nullptr;
    Tgal* gallery = nullptr;
    Tvid* video = nullptr;
    Tsnds* music = nullptr;
    Timg* youtube = nullptr;
    Tvim* vimeo = nullptr;
};

TEST_F(EffectAndMediaPanelsTest, EffectDialogPreviewsStoresTheLeaveEffectWithOneUndoRecordAndTheEditorPlaysIt)
{
    const auto catalogue = LoadTextEffectCatalogue(QStringLiteral(LEAFLINE_TEST_APPDIR "/TextEffect.xml"));
    const int flyOut = EffectPosition(*catalogue->leaves, QStringLiteral("flyOutLeft"));
    // A position above 0 shows that the effect was found and is not the first entry. The same
    // number serves as index in cb_leave, where choosing entry 0 would not make the change this
    // test needs.
    ASSERT_GT(flyOut, 0);
    // Item 2 matches index 2 chosen in cb_leavespeed below, so the expected speed and stagger come
    // from the catalogue and not from numbers fixed in the test.
    const TQspeeditem* slow = catalogue->leaves->Effect(flyOut)->SpeedItem(2);

    select(QStringLiteral("txt 1"));
    ASSERT_TRUE(waitFor([&] { return editor->ActiveSheet() == TPageEditorfrm::Sheet::Text; }, 10000));
    EXPECT_EQ(in<QLabel>("ts_txt", "lb_effectname")->text(), QLatin1String("No Effect"));
    const int before = records();
    QString shown;
    QString played;
    // The handler is registered before the click on rbt_effect further down, because that click
    // does not return while the modal dialog is open. What the preview showed is kept in shown and
    // played, since the dialog's widgets are used only inside the handler.
    whenModal<TtxtEffectfrm>([&](TtxtEffectfrm* dialog) {
        QWebEngineView* preview = dialog->PreviewMovie()->view();
        // On showing, the preview draws the text and gets the entrance group.
        waitFor([&] { return previewState(preview).startsWith(QLatin1String("enter|None|")); }, 30000);
        shown = previewState(preview);
        // It draws the element's own text.
        EXPECT_EQ(evaluate(preview, QStringLiteral("document.querySelector('.lle-text').textContent")).toString(),
                  QLatin1String("hello world"));
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("cb_enter"))->currentIndex(), 0);
        dialog->findChild<QComboBox*>(QStringLiteral("cb_leave"))->setCurrentIndex(flyOut);
        dialog->findChild<QComboBox*>(QStringLiteral("cb_leavespeed"))->setCurrentIndex(2);
        dialog->findChild<QSpinBox*>(QStringLiteral("ed_leaveloop"))->setValue(-1);
        // Each change plays the leave group with the chosen effect in the preview.
        waitFor([&] { return previewState(preview).contains(QLatin1String("leave:flyOutLeft")); }, 10000);
        // The wait above looks for the animation's id, which appears only once the animation runs,
        // so this snapshot has all three parts: group, effect and running animation.
        played = previewState(preview);
        shoot(dialog, QStringLiteral("page-editor-text-effect"));
        dialog->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
    });
    in<QAbstractButton>("ts_txt", "rbt_effect")->click();

    EXPECT_TRUE(shown.startsWith(QLatin1String("enter|None|"))) << shown.toStdString();
    EXPECT_EQ(played, QStringLiteral("leave|flyOutLeft|leave:flyOutLeft")) << played.toStdString();
    // The stored effect is waited for, and the checks below rely on it having arrived. ASSERT
    // stops the test here, so a missing effect does not lead to a row of misleading failures.
    ASSERT_TRUE(waitFor([&] { return text->effleave->funname() == QLatin1String("flyOutLeft"); }, 10000));
    EXPECT_EQ(text->effleave->value(), catalogue->leaves->Effect(flyOut)->value());
    // One choice in the speed box sets two values, speed and stagger, so both are compared with
    // the same catalogue item.
    EXPECT_DOUBLE_EQ(text->effleave->speed(), slow->speed());
    EXPECT_DOUBLE_EQ(text->effleave->stagger(), slow->stagger());
    EXPECT_EQ(text->effleave->loop(), -1);
    EXPECT_EQ(text->effenter->funname(), QLatin1String("None"));
    // The match depends on the order in which the attributes are written, value directly before
    // funname. The first is the caption shown to the user, the second the name the movie's effect
    // engine works with.
    const QString xml = TEditorAdapter::ElementXml(*text);
    EXPECT_TRUE(xml.contains(QLatin1String("<effleave value=\"Fly Out To Left\" funname=\"flyOutLeft\"")))
        << xml.toStdString();
    // A base snapshot of the page before its first change, then one record.
    EXPECT_EQ(records(), before + 2);
    // The editor plays the leave effect on the page (the entrance is "None").
    EXPECT_TRUE(waitFor(
        [&] {
            // The comparison is exact, so a second running effect, such as an entrance, would make
            // it fail.
            return editorScript(QStringLiteral("window.leaflineEditor.effects.map((a) => a.id).join('+')")) ==
                   QLatin1String("leave:flyOutLeft");
        },
        10000));
    ASSERT_TRUE(waitFor(
        [&] { return in<QLabel>("ts_txt", "lb_effectname")->text() == QLatin1String("Fly Out To Left"); }, 10000));

    // Opening again and pressing OK without a change records nothing.
    const int settled = records();
    whenModal<TtxtEffectfrm>([](TtxtEffectfrm* dialog) {
        // The element stores speed and stagger, not a list index, so the dialog has to find its
        // way back from them to entry 2. If it chose another entry, pressing OK would change the
        // text and add a record.
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("cb_leavespeed"))->currentIndex(), 2);
        dialog->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
    });
    in<QAbstractButton>("ts_txt", "rbt_effect")->click();
    EXPECT_EQ(records(), settled);
}

// Runs a table of changes one after another on the same open editor. The rows are not independent:
// later ones build on the captions and playlist values that earlier ones left.
TEST_F(EffectAndMediaPanelsTest, EachPanelChangeReachesTheElementWithOneUndoRecord)
{
    const auto typeInto = [](QWidget* field, const QString& typed) {
        // Selecting the old content first makes the typed text replace it; otherwise the digits of
        // 320 would be added to the 300 already there. Return then commits the value as a user
        // would.
        field->setFocus();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
            spin->selectAll();
        else if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    };
    // Loads the file into a new Tplaylist on each call, so a wait sees what has really been saved.
    // The tuple's order is onlywhenactive, playmode, loopmode.
    const auto playlistNow = [this] {
        Tplaylist list;
        list.LoadFromFile(playlist);
        return std::tuple{list.onlywhenactive(), list.playmode(), list.loopmode()};
    };
    // One row of the table: the caption to select, the sheet that must then be active, the action,
    // and the condition that shows it arrived. The name in what only labels failures, apart from
    // one row tested by name in the loop; a null screenshot takes no picture.
    struct Change {
        const char* what;
        const char* select;
        TPageEditorfrm::Sheet sheet;
        std::function<void()> change;
        std::function<bool()> changed;
        const char* screenshot;
    };
    // Keep the order. The first row renames the gallery, so the second selects it as "Photos", and
    // the three music rows each expect the values left by the one before. A row's condition should
    // be false until its action runs, because waitFor would otherwise succeed at once. The YouTube
    // row types spaces around its text on purpose and expects them trimmed.
    const Change changes[] = {
        {"gallery name", "Gallery 2", TPageEditorfrm::Sheet::Gallery,
         [&] { typeInto(in<QLineEdit>("ts_gallery", "ed_name"), "Photos"); },
         [&] { return gallery->caption() == QLatin1String("Photos"); }, "page-editor-gallery-panel"},
        {"gallery x", "Photos", TPageEditorfrm::Sheet::Gallery,
         [&] { typeInto(in<QSpinBox>("ts_gallery", "ed_left"), "320"); }, [&] { return gallery->left() == 320; },
         nullptr},
        {"video loop", "Video 3", TPageEditorfrm::Sheet::Video, [&] { in<QCheckBox>("ts_video", "ck_loop")->click(); },
         [&] { return !video->loop(); }, "page-editor-media-panel"},
        {"video on entering", "Video 3", TPageEditorfrm::Sheet::Video,
         [&] { in<QCheckBox>("ts_video", "ck_onlywhenactive")->click(); }, [&] { return !video->onlywhenactive(); },
         nullptr},
        {"video aspect", "Video 3", TPageEditorfrm::Sheet::Video, [&] { in<QCheckBox>("ts_video", "ck_kar")->click(); },
         [&] { return video->kar(); }, nullptr},
        {"music random", "Music 4", TPageEditorfrm::Sheet::Sound,
         [&] { in<QCheckBox>("ts_sound", "ck_playrandom")->click(); },
         [&] {
             // Random play sets playmode to 2, while loopmode keeps the 1 that SetUp wrote.
             return playlistNow() == std::tuple{false, 2, 1};
         },
         nullptr},
        {"music single loop", "Music 4", TPageEditorfrm::Sheet::Sound,
         [&] { in<QCheckBox>("ts_sound", "ck_singleloop")->click(); },
         [&] {
             // Only loopmode moves, from 1 to 2; the random play mode of the previous row has to
             // survive.
             return playlistNow() == std::tuple{false, 2, 2};
         },
         nullptr},
        {"music on entering", "Music 4", TPageEditorfrm::Sheet::Sound,
         [&] { in<QCheckBox>("ts_sound", "ck_onlywhenactivemusic")->click(); },
         [&] {
             // Only the first value changes here, so the panel must write the file back without
             // losing the two earlier settings.
             return playlistNow() == std::tuple{true, 2, 2};
         },
         nullptr},
        {"youtube parameters", "YouTube 5", TPageEditorfrm::Sheet::YouTube,
         [&] { typeInto(in<QLineEdit>("ts_youtube", "ed_param"), "  autoplay=1&loop=1 "); },
         [&] { return youtube->ytparam() == QLatin1String("autoplay=1&loop=1"); }, "page-editor-online-media-panel"},
        {"vimeo last stop", "Vimeo 6", TPageEditorfrm::Sheet::Vimeo,
         [&] { in<QCheckBox>("ts_vimeo", "ck_stoptopreview")->click(); }, [&] { return !vimeo->stoptopreview(); },
         nullptr},
    };
    for (const Change& c : changes) {
        // A change can make the editor load the page again, so selecting waits until the movie is
        // ready.
        ASSERT_TRUE(waitLoaded()) << c.what;
        select(QString::fromLatin1(c.select));
        ASSERT_TRUE(waitFor([&] { return editor->ActiveSheet() == c.sheet; }, 10000)) << c.what;
        if (c.sheet == TPageEditorfrm::Sheet::Sound && QLatin1String(c.what) == QLatin1String("music random")) {
            // The playlist's loop mode shows on loading.
            EXPECT_TRUE(in<QCheckBox>("ts_sound", "ck_looplist")->isChecked());
            // The video and sound sheets use the same kind of frame, and ck_loop belongs to the
            // video one. A music list shows ck_looplist and ck_singleloop in its place.
            EXPECT_FALSE(in<QCheckBox>("ts_sound", "ck_loop")->isVisible());
        }
        const int before = records();
        c.change();
        ASSERT_TRUE(waitFor(c.changed, 10000)) << c.what;
        // The first change on a page also stores a snapshot of its earlier state, so the count
        // goes from 0 to 2. After that each row adds one: 2 to 3, 3 to 4, and 11 after the tenth.
        EXPECT_EQ(records(), before + (before == 0 ? 2 : 1)) << c.what;
        if (c.screenshot)
            shoot(editor.get(), QString::fromLatin1(c.screenshot));
    }
    EXPECT_EQ(vimeo->src(), QLatin1String("76979871"));

    // Undo walks back over the clips' changes and puts the playlist's earlier text back into
    // its file.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(waitLoaded());
        editor->Undo();
    }
    // The four undos take back the Vimeo row, the YouTube row, "music on entering" and "music
    // single loop". The file must then read as it did after "music random".
    ASSERT_TRUE(waitFor([&] { return playlistNow() == std::tuple{false, 2, 1}; }, 10000));
}

TEST_F(EffectAndMediaPanelsTest, PickedSkinsRestyleGalleriesVideosAndMusicListsWithOneUndoRecord)
{
    const QString styles = paths::AppDir() + QStringLiteral("elements/");
    // Picks entry (a thumbnail under the installation's styles) from the list that the style
    // button of the element's panel opens.
    auto pick = [&](const char* caption, const char* sheet, StyleFamily family, const QString& entry) {
        ASSERT_TRUE(waitLoaded());
        select(QString::fromLatin1(caption));
        auto* panel = editor->findChild<QWidget*>(QString::fromLatin1(sheet));
        ASSERT_TRUE(waitFor([&] { return panel->isVisible(); }, 10000)) << caption;
        // Several panels have a button named rbt_style, so the search starts at this panel and not
        // at the editor.
        panel->findChild<QToolButton*>(QStringLiteral("rbt_style"))->click();
        TStyleListFrm* list = editor->StyleList(family);
        ASSERT_TRUE(list->IsOpen()) << caption;
        // Entries are found by the full path of their thumbnail. The picture is a .jpg, while the
        // skin that reaches the element is the .swf of the same name beside it.
        QAbstractButton* button = list->EntryButton(styles + entry);
        ASSERT_TRUE(button) << entry.toStdString();
        button->click();
    };
    const QString ocean = styles + QStringLiteral("gal/Standard/Ocean.swf");
    pick("Gallery 2", "ts_gallery", StyleFamily::Gallery, QStringLiteral("gal/Standard/Ocean.jpg"));
    EXPECT_EQ(gallery->src(), ocean);
    EXPECT_EQ(gallery->srcorg(), ocean);
    // The base snapshot and the gallery's own record. The later counts continue from here: 3 after
    // the video and 4 after the music list.
    EXPECT_EQ(records(), 2);
    // The style it has already: nothing recorded.
    pick("Gallery 2", "ts_gallery", StyleFamily::Gallery, QStringLiteral("gal/Standard/Ocean.jpg"));
    EXPECT_EQ(records(), 2);

    pick("Video 3", "ts_video", StyleFamily::VideoSkin, QStringLiteral("Player/Standard/Dark.jpg"));
    EXPECT_EQ(video->gui(), styles + QStringLiteral("Player/Standard/Dark.swf"));
    EXPECT_EQ(records(), 3);

    // A music list's skin lives in its playlist, with the small player beside it.
    pick("Music 4", "ts_sound", StyleFamily::SoundSkin, QStringLiteral("snds/Standard/Silver.jpg"));
    // Waiting for the record makes sure the change is complete before the playlist is read back
    // from disk.
    ASSERT_TRUE(waitFor([&] { return records() == 4; }, 10000));
    Tplaylist list;
    list.LoadFromFile(playlist);
    EXPECT_EQ(list.skin(), styles + QStringLiteral("snds/Standard/Silver.swf"));
    // The small player's name comes from the chosen skin: Silver.swf gives Silver_mini.swf in the
    // same folder.
    EXPECT_EQ(list.miniskin(), styles + QStringLiteral("snds/Standard/Silver_mini.swf"));
    EXPECT_EQ(music->srcorg(), list.skin());

    // Undo puts the music list's old skin back into its playlist, then walks back over the
    // video and the gallery.
    ASSERT_TRUE(waitLoaded());
    editor->Undo();
    const auto skinNow = [&] {
        Tplaylist now;
        now.LoadFromFile(playlist);
        return now.skin();
    };
    // SetUp saved the playlist without a skin, so an empty value means the old file content is
    // back.
    ASSERT_TRUE(waitFor([&] { return skinNow().isEmpty(); }, 10000)) << skinNow().toStdString();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(waitLoaded());
        editor->Undo();
    }
    // Undo may put new element objects on the page: the gallery is read from the page.
    ASSERT_TRUE(waitFor([&] { return page().Element(2)->srcorg().isEmpty(); }, 10000));
}

TEST_F(EffectAndMediaPanelsTest, PageColourChangesTheMovieBackgroundWithoutLoadingThePage)
{
    // Nothing has been selected, so the element tab shows the page's own properties.
    editor->findChild<QPushButton*>(QStringLiteral("rbt_tab_element"))->click();
    ASSERT_EQ(editor->ActiveSheet(), TPageEditorfrm::Sheet::Properties);
    // Counts the movie's events for a completed page load. String() turns the number into text
    // because editorScript() returns a QString.
    const QString count =
        QStringLiteral("String(window.leaflineMovie.events.filter((e) => e.includes('de_xmlcomplete')).length)");
    const QString loads = editorScript(count);
    const int before = records();
    // Hands the colour straight to the panel, so no colour dialog has to be operated.
    editor->findChild<QWidget*>(QStringLiteral("ts_properties"))
        ->findChild<TPagePropFrame*>()
        ->ChooseColor(QColor(0x11, 0x22, 0x33));
    // The mask drops the top byte, which SetUp filled with 0xFF, and leaves the three colour bytes
    // to compare.
    ASSERT_TRUE(waitFor([&] { return (page().bgcolor() & 0xFFFFFF) == 0x112233; }, 10000));
    EXPECT_EQ(editor->movieHost()->BackgroundColor(), SwapRedBlue(0x112233));
    EXPECT_EQ(records(), before + 2);
    // There is no signal to wait for when something must not happen, so the test allows half a
    // second in which an unwanted load would show up in the count.
    QTest::qWait(500);
    EXPECT_EQ(editorScript(count), loads);
    // Landscape still loads the page again.
    editor->findChild<QWidget*>(QStringLiteral("ts_properties"))
        ->findChild<QCheckBox*>(QStringLiteral("ck_landscape"))
        ->click();
    // Also proves that the counter reacts to a load, without which the unchanged count above would
    // mean little.
    EXPECT_TRUE(waitFor([&] { return editorScript(count) != loads; }, 10000));
}

// Under the German interface language the dialog and the panels show German captions and
// hints, and every control is read out under a name.
class EffectAndMediaPanelsGermanTest : public test::GermanInterfaceTest { };

TEST_F(EffectAndMediaPanelsGermanTest, DialogAndPanelsShowGermanTextsAndNameEveryControl)
{
    // Default-made elements are enough here, because the windows are built directly, with no page
    // or editor behind them.
    const Ttxt plain;
    const Tgal gallery;
    const Tvid video;
    const Tsnds music;
    Timg clip;
    clip.filetype = 2;
    const Tvim vimeo;
    // Stores functions and not finished widgets, so a window is built only when the loop reaches
    // it and is destroyed before the next one. The dialog takes its element in the constructor,
    // while the panels need Load() afterwards.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> windows[] = {
        {"effect dialog", [&] { return std::make_unique<TtxtEffectfrm>(plain); }},
        {"gallery",
         [&] {
             auto p = std::make_unique<TGalleryFrame>();
             p->Load(gallery);
             return p;
         }},
        {"video",
         [&] {
             auto p = std::make_unique<TMediaPropFrame>(TMediaPropFrame::Video);
             p->Load(video);
             return p;
         }},
        {"sound",
         [&] {
             auto p = std::make_unique<TMediaPropFrame>(TMediaPropFrame::Sound);
             p->Load(music);
             return p;
         }},
        {"youtube",
         [&] {
             auto p = std::make_unique<TOLMediaPropFrame>(TOLMediaPropFrame::YouTube);
             p->Load(clip);
             return p;
         }},
        {"vimeo",
         [&] {
             auto p = std::make_unique<TOLMediaPropFrame>(TOLMediaPropFrame::Vimeo);
             p->Load(vimeo);
             return p;
         }},
    };
    for (const auto& [name, make] : windows) {
        const std::unique_ptr<QWidget> window = make();
        QStringList foreign;
        // Collects a text that has two or more letters in a row and is not among the German ones.
        // Texts such as "X:" or "100 %" pass because they contain no word, and those starting with
        // "#" are let through.
        const auto check = [&](const QString& shown) {
            static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
            if (shown.contains(word) && !shown.startsWith(u'#') && !german.contains(shown))
                foreign << shown;
        };
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // The window is never shown, so isVisible() would be false for all its children.
            // isHidden() is true only for those hidden explicitly, such as controls that a panel
            // does not use for its kind of element.
            if (w->isHidden())
                continue;
            check(w->toolTip());
            if (auto* label = qobject_cast<QLabel*>(w))
                check(label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                check(button->text());
            if (auto* group = qobject_cast<QGroupBox*>(w))
                check(group->title());
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                 qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w);
            // Qt names its own inner parts with "qt_", for example the line edit inside a spin
            // box. Those and unnamed widgets are left out, since the name belongs on the outer
            // control.
            if (control && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_")) {
                EXPECT_FALSE(w->accessibleName().isEmpty()) << name << ": " << w->objectName().toStdString();
                check(w->accessibleName());
            }
        }
        // Checked once per window, so a single failure lists all the texts that are not German.
        EXPECT_TRUE(foreign.isEmpty()) << name << " shows: " << foreign.join(" | ").toStdString();
    }
}
