// The page editor's property panels, driven through the real editor and its editing movie:
// a change in a panel reaches the page's element (or the page) with one undo record, and
// undo brings the old value back into the element and the panel.
//
// Screenshots: LEAFLINE_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb
//   build/leafline_ui_tests --gtest_filter='PropertyPanelsTest.*'
#include "GermanInterface.h"
#include "PageEditorFixture.h"
#include "foundation/FileUtils.h"
#include "foundation/UILang.h"
#include "model/BookProj.h"
#include "pageeditor/panels/ImagePropFrame.h"
#include "pageeditor/panels/OtherSpaceForm.h"
#include "pageeditor/panels/PagePropFrame.h"
#include "pageeditor/panels/SWFPropFrame.h"
#include "pageeditor/panels/ShapePropFrame.h"
#include "pageeditor/panels/TxtPropFrame.h"
#include "pageeditor/ui/PageEditorForm.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using namespace leafline;
using test::waitFor;

namespace {

// Entries are found by position, and separators count as entries too, so the indexes in the tests
// follow the order in which the panels build their menus.
QAction* menuEntry(QMenu* menu, int index) { return menu->actions().at(index); }

} // namespace

// Builds one page with a text, a picture, a shape and a movie, and opens the editor only when all
// four are in place. They come after the page picture, which is element 0, and select() finds them
// in the outline by caption.
class PropertyPanelsTest : public test::PageEditorTest {
protected:
    void SetUp() override
    {
        PageEditorTest::SetUp();
        Tpage* page = addPage(*addChapter());
        // ARGB, fully opaque. The opacity step later sets 50 percent and expects 0x7FCCCCCC: 255 *
        // 0.5 = 127.5 is cut to 127, which is 0x7F, and the colour bytes stay.
        page->bgcolor = 0xFFCCCCCC;
        text = page->AddNew<Ttxt>();
        text->caption = QStringLiteral("txt 1");
        text->content = QStringLiteral("hello world");
        text->left = 40;
        text->top = 40;
        text->width = 200;
        text->height = 60;
        image = page->AddNew<Timg>();
        image->caption = QStringLiteral("image 2");
        image->AddSrc()->nodevalue = QStringLiteral("files/pages/page.png");
        image->left = 300;
        image->top = 150;
        image->width = 200;
        image->height = 150;
        shape = page->AddNew<Tarea>();
        shape->caption = QStringLiteral("Shape 3");
        shape->left = 60;
        shape->top = 250;
        shape->width = 120;
        shape->height = 80;
        // An SWF movie placed on the page: an arrow of the installed shapes.
        ASSERT_TRUE(QFile::copy(QStringLiteral(LEAFLINE_TEST_APPDIR "/elements/shape/Arrows/Right arrow.swf"),
                                work + QStringLiteral("files/waves.swf")));
        // A movie is a Timg like the picture; filetype 1 and the .swf source set it apart, and
        // selecting it must open the Swf sheet instead of the Image sheet.
        swf = page->AddNew<Timg>();
        swf->caption = QStringLiteral("SWF 4");
        swf->filetype = 1;
        swf->AddSrc()->nodevalue = QStringLiteral("files/waves.swf");
        swf->left = 300;
        swf->top = 20;
        swf->width = 160;
        swf->height = 100;
        openEditor();
    }
    Tpage& page() const { return *book.Chapter(0)->Page(0); }
    void shoot(const QString& name) { PageEditorTest::shoot(editor.get(), name); }

    // Plain pointers to elements created by the page. The tests read them after undo and redo as
    // well, which works only while those write into the same objects instead of replacing them.
    Ttxt* text = nullptr;
    Timg* image = nullptr;
    Tarea* shape = nullptr;
    Timg* swf = nullptr;
};

// The steps run in order on one page and build on each other. The order matters: once the name
// step has renamed the text to Title, a later row could no longer select it as txt 1.
TEST_F(PropertyPanelsTest, EachChangeReachesTheElementWithOneUndoStepAndUndoRestoresIt)
{
    struct Change {
        const char* what;
        QString select;                // outline caption; empty: the page itself
        std::function<void()> change;  // what the user does in the panel
        std::function<bool()> changed; // seen in the book's page
    };
    // Selecting the old content first makes the typed text replace it, and Return commits the
    // entry. Only spin boxes and line edits are handled, which is why the size combo box is passed
    // as its lineEdit().
    const auto typeInto = [](QWidget* field, const QString& typed) {
        field->setFocus();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
            spin->selectAll();
        else if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    };
    // Sliders count in percent while the elements store fractions, so 40 becomes an alpha of 0.4
    // and 70 becomes 0.7; the shape's spin box takes the fraction itself. An empty caption stands
    // for a change to the page.
    const Change changes[] = {
        {"font size", QStringLiteral("txt 1"), [&] { typeInto(in<QComboBox>("ts_txt", "cb_size")->lineEdit(), "36"); },
         [&] { return text->size() == 36; }},
        {"bold", QStringLiteral("txt 1"), [&] { in<QAbstractButton>("ts_txt", "rbt_bold")->click(); },
         [&] { return text->bold(); }},
        {"centre", QStringLiteral("txt 1"), [&] { in<QAbstractButton>("ts_txt", "rbt_center")->click(); },
         [&] { return text->align() == QLatin1String("center"); }},
        {"upper case", QStringLiteral("txt 1"),
         [&] { menuEntry(in<TTxtPropFrame>("ts_txt", "fr_txtprop")->CaseMenu(), 2)->trigger(); },
         [&] { return text->content() == QLatin1String("HELLO WORLD"); }},
        {"loose lines", QStringLiteral("txt 1"),
         [&] { menuEntry(in<TTxtPropFrame>("ts_txt", "fr_txtprop")->LeadingMenu(), 4)->trigger(); },
         [&] { return text->leading() == 10; }},
        {"other letter spacing", QStringLiteral("txt 1"),
         [&] {
             // The answer is armed before the menu entry is triggered, because the modal dialog
             // keeps trigger() from returning until it is closed.
             test::AnswerNextModal([](QWidget* w) {
                 if (auto* form = qobject_cast<TotherSpaceFrm*>(w)) {
                     form->findChild<QSpinBox*>(QStringLiteral("ed_space"))->setValue(7);
                     form->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
                 }
             });
             menuEntry(in<TTxtPropFrame>("ts_txt", "fr_txtprop")->SpacingMenu(), 5)->trigger();
         },
         [&] { return text->letterspacing() == 7; }},
        {"name", QStringLiteral("txt 1"), [&] { typeInto(in<QLineEdit>("ts_txt", "ed_name"), "Title"); },
         [&] { return text->caption() == QLatin1String("Title"); }},
        {"keep aspect", QStringLiteral("image 2"), [&] { in<QCheckBox>("ts_image", "ck_kar")->click(); },
         [&] { return image->kar(); }},
        {"alpha", QStringLiteral("image 2"), [&] { in<QSlider>("ts_image", "tb_alpha")->setValue(40); },
         [&] { return qFuzzyCompare(image->alpha(), 0.4); }},
        {"x", QStringLiteral("image 2"), [&] { typeInto(in<QSpinBox>("ts_image", "ed_left"), "320"); },
         [&] { return image->left() == 320; }},
        {"shape transparence", QStringLiteral("Shape 3"),
         [&] { in<QDoubleSpinBox>("ts_shape", "ed_alpha")->setValue(0.5); },
         [&] { return qFuzzyCompare(shape->alpha(), 0.5); }},
        {"movie alpha", QStringLiteral("SWF 4"), [&] { in<QSlider>("ts_swf", "tb_alpha")->setValue(70); },
         [&] { return qFuzzyCompare(swf->alpha(), 0.7); }},
        {"opacity", QString(), [&] { in<QSlider>("ts_properties", "tb_opacity")->setValue(50); },
         [&] { return page().bgcolor() == 0x7FCCCCCC; }},
        {"hard page", QString(), [&] { in<QCheckBox>("ts_properties", "ck_stiff")->click(); },
         [&] { return page().stiff(); }},
    };

    // states[0] is the untouched page and states[i] the page after changes[i - 1]; the undo walk
    // below relies on this offset of one.
    std::vector<QString> states{TEditorAdapter::PageXml(page())};
    for (const Change& c : changes) {
        ASSERT_TRUE(waitLoaded()) << c.what;
        if (c.select.isEmpty()) {
            // Going to the insert tab and back leaves the element of the previous step; the
            // assertion makes sure the page's own sheet is up before the change is made.
            editor->findChild<QPushButton*>(QStringLiteral("rbt_tab_insert"))->click();
            editor->findChild<QPushButton*>(QStringLiteral("rbt_tab_element"))->click();
            ASSERT_EQ(editor->ActiveSheet(), TPageEditorfrm::Sheet::Properties) << c.what;
        } else {
            select(c.select);
            ASSERT_TRUE(waitFor([&] { return editor->SelectedIndex() >= 1; })) << c.what;
        }
        // The check is relative to this count: from an empty list the first step goes from 0 to 2,
        // the second from 2 to 3, and the fourteenth ends at 15, one record for each entry in
        // states.
        const int before = records();
        c.change();
        // The book's page is polled and not the widget, which would show the new value even if it
        // never reached the page.
        ASSERT_TRUE(waitFor(c.changed)) << c.what;
        // A base snapshot of the page before its first change, then one record per change.
        EXPECT_EQ(records(), before + (before == 0 ? 2 : 1)) << c.what;
        states.push_back(TEditorAdapter::PageXml(page()));
    }
    // The same choice again changes nothing and records nothing.
    const int settled = records();
    select(QStringLiteral("Title"));
    ASSERT_TRUE(waitFor([&] { return editor->ActiveSheet() == TPageEditorfrm::Sheet::Text; }));
    // Leading 10 and centred are what the text already has from the loop above.
    menuEntry(in<TTxtPropFrame>("ts_txt", "fr_txtprop")->LeadingMenu(), 4)->trigger();
    in<QAbstractButton>("ts_txt", "rbt_center")->click();
    EXPECT_EQ(records(), settled);
    EXPECT_EQ(in<QLineEdit>("ts_txt", "ed_name")->text(), QLatin1String("Title"));
    shoot(QStringLiteral("page-editor-text-panel"));
    for (const auto& [caption, sheet, file] :
         {std::tuple{"image 2", TPageEditorfrm::Sheet::Image, "page-editor-image-panel"},
          std::tuple{"Shape 3", TPageEditorfrm::Sheet::Shape, "page-editor-shape-panel"},
          std::tuple{"SWF 4", TPageEditorfrm::Sheet::Swf, "page-editor-swf-panel"}}) {
        select(QString::fromLatin1(caption));
        // sheet is captured through a copy of its own, because a C++17 lambda can't capture a
        // structured binding directly.
        ASSERT_TRUE(waitFor([&, sheet = sheet] { return editor->ActiveSheet() == sheet; })) << caption;
        shoot(QString::fromLatin1(file));
    }
    select(QStringLiteral("Title"));
    ASSERT_TRUE(waitFor([&] { return editor->ActiveSheet() == TPageEditorfrm::Sheet::Text; }));

    // Undo walks back through every state, and the panel shows the restored values.
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(waitLoaded()) << changes[i - 1].what;
        editor->Undo();
        // Comparing the whole page as XML also catches an undo that restores its own value but
        // disturbs another one.
        ASSERT_TRUE(waitFor([&] { return TEditorAdapter::PageXml(page()) == states[i - 1]; }))
            << changes[i - 1].what << "\n"
            << TEditorAdapter::PageXml(page()).toStdString();
    }
    ASSERT_TRUE(waitLoaded());
    select(QStringLiteral("txt 1"));
    ASSERT_TRUE(waitFor([&] { return in<QLineEdit>("ts_txt", "ed_name")->text() == QLatin1String("txt 1"); }));
    EXPECT_EQ(in<QComboBox>("ts_txt", "cb_size")->currentText(), QLatin1String("12"));
    EXPECT_FALSE(in<QAbstractButton>("ts_txt", "rbt_bold")->isChecked());

    // Redo shows the text's panel once the steps pause, unless another element is chosen first.
    editor->Redo();
    ASSERT_TRUE(waitFor([&] { return in<QComboBox>("ts_txt", "cb_size")->currentText() == QLatin1String("36"); }));
    ASSERT_TRUE(waitLoaded());
    // The second redo is the bold step; the picture is selected before the text's sheet can come
    // up.
    editor->Redo();
    select(QStringLiteral("image 2"));
    ASSERT_TRUE(waitFor([&] { return editor->ActiveSheet() == TPageEditorfrm::Sheet::Image; }));
    // Gives a delayed switch to the text's sheet time to happen; checked at once, the sheet would
    // prove nothing.
    QTest::qWait(200);
    EXPECT_EQ(editor->ActiveSheet(), TPageEditorfrm::Sheet::Image);
    // Choosing the picture must drop only the switch of sheets, not the redone change itself.
    EXPECT_TRUE(text->bold());
}

TEST_F(PropertyPanelsTest, LandscapeDoublesThePagePictureAndUndoTurnsItBack)
{
    editor->findChild<QPushButton*>(QStringLiteral("rbt_tab_element"))->click();
    ASSERT_EQ(editor->ActiveSheet(), TPageEditorfrm::Sheet::Properties);
    EXPECT_EQ(in<QSlider>("ts_properties", "tb_opacity")->value(), 100);
    // The position is set before the page is turned, so the check further down also covers that
    // turning keeps it.
    in<QComboBox>("ts_properties", "cb_position")->setCurrentIndex(4);
    in<QCheckBox>("ts_properties", "ck_landscape")->click();
    ASSERT_TRUE(waitFor([&] { return page().landscape(); }));
    // A landscape page spans two page widths, so its picture grows from kWidth to 2 * kWidth.
    EXPECT_EQ(page().Element(0)->width(), 2 * kWidth);
    EXPECT_EQ(page().Element(0)->position(), QLatin1String("center middle"));
    ASSERT_TRUE(waitLoaded());
    // The page is loaded again and its panel shows it.
    ASSERT_TRUE(waitFor([&] { return editor->ActiveSheet() == TPageEditorfrm::Sheet::Properties; }));
    EXPECT_TRUE(in<QCheckBox>("ts_properties", "ck_landscape")->isChecked());
    shoot(QStringLiteral("page-editor-page-panel"));
    editor->Undo();
    ASSERT_TRUE(waitFor([&] { return !page().landscape(); }));
    EXPECT_EQ(page().Element(0)->width(), kWidth);
    ASSERT_TRUE(waitLoaded());
    // The check box follows only once the reloaded page reaches the panel, hence the wait.
    ASSERT_TRUE(waitFor([&] { return !in<QCheckBox>("ts_properties", "ck_landscape")->isChecked(); }));
}

// Under the German interface language the panels show German captions and hints, and every
// control is read out under a name.
class PropertyPanelsGermanTest : public test::GermanInterfaceTest { };

// Builds each panel without an editor, gathers the texts a user can see or have read out, and
// looks them up among the known German texts. The panel widget's own tool tip is not covered, as
// findChildren returns descendants only.
TEST_F(PropertyPanelsGermanTest, PanelsShowGermanTextsAndNameEveryControl)
{
    Ttxt plain;
    plain.effenter->value = QStringLiteral("None");
    Timg picture;
    Tpage page;
    // The page panel also edits the page picture, for example its position, so the page gets an
    // element 0 before it is loaded.
    page.AddElement(new Timg);
    // Each entry is a factory, so a panel is created only when its turn comes and is gone before
    // the next one is made.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> panels[] = {
        {"text",
         [&] {
             auto p = std::make_unique<TTxtPropFrame>(TTxtPropFrame::Plain);
             p->Load(plain);
             return p;
         }},
        {"bubble",
         [&] {
             auto p = std::make_unique<TTxtPropFrame>(TTxtPropFrame::Bubble);
             Tbutxt bubble;
             p->Load(bubble);
             return p;
         }},
        {"picture",
         [&] {
             auto p = std::make_unique<TImagePropFrame>();
             p->Load(picture);
             return p;
         }},
        {"page",
         [&] {
             auto p = std::make_unique<TPagePropFrame>();
             p->LoadPage(page);
             return p;
         }},
        {"shape",
         [&] {
             auto p = std::make_unique<TShapePropFrame>();
             Tarea area;
             p->Load(area);
             return p;
         }},
        {"swf",
         [&] {
             auto p = std::make_unique<TSWFPropFrame>();
             p->Load(picture);
             return p;
         }},
        {"spacing", [] { return std::make_unique<TotherSpaceFrm>(true, 3); }},
    };
    for (const auto& [name, make] : panels) {
        const std::unique_ptr<QWidget> panel = make();
        QStringList foreign;
        const auto check = [&](const QString& shown) {
            // Words only: numbers, colour names and symbols are no language.
            static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
            // An empty text, 12 or a single letter has no word and passes, and #CCCCCC passes by
            // its first character; Bold is noted unless it is among the German texts.
            if (shown.contains(word) && !shown.startsWith(u'#') && !german.contains(shown))
                foreign << shown;
        };
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            check(w->toolTip());
            if (auto* label = qobject_cast<QLabel*>(w))
                check(label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                check(button->text());
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                 qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QSlider*>(w);
            // Names starting with qt_ belong to parts that Qt creates itself, such as the line
            // edit inside a spin box; they and unnamed controls are left out.
            if (control && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_")) {
                EXPECT_FALSE(w->accessibleName().isEmpty()) << name << ": " << w->objectName().toStdString();
                check(w->accessibleName());
            }
        }
        // Menu entries are actions and not widgets, so the loop above does not reach their texts.
        for (QMenu* menu : panel->findChildren<QMenu*>())
            for (QAction* entry : menu->actions())
                check(entry->text());
        EXPECT_TRUE(foreign.isEmpty()) << name << " shows: " << foreign.join(" | ").toStdString();
    }
}
