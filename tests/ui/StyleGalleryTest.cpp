// The page editor's style galleries with the installation folder's styles (made by the build):
// a list opened from the "Insert" sheet arms its tool and the new element takes the style; a
// shape restyled from its panel changes its XML with one undo step; the video players' "none"
// entry empties the selection; the music player already chosen sends nothing.
#include "PageEditorFixture.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/PathGetter.h"
#include "foundation/ui/BaseForm.h"
#include "model/BookProj.h"
#include "pageeditor/EditorAdapter.h"
#include "pageeditor/UndoHistory.h"
#include "pageeditor/ui/AddTextForm.h"
#include "pageeditor/ui/PageEditorForm.h"
#include "pageeditor/ui/StyleListForm.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>

using namespace leafline;
using test::waitFor;

namespace {

QString styles() { return paths::AppDir() + QStringLiteral("elements/"); }

class StyleGalleryTest : public test::PageEditorTest {
protected:
    void SetUp() override
    {
        PageEditorTest::SetUp();
        ASSERT_TRUE(QFileInfo(styles() + QStringLiteral("Bubbles")).isDir()) << "the build makes the styles";
        for (int c = 0; c < 2; ++c)
            addPage(*addChapter());
    }
    void open() { openEditor(1, {1200, 800}); }
    Tpage& page() const { return *book.Chapter(1)->Page(0); }
    QToolButton* button(const char* name) const { return editor->findChild<QToolButton*>(QLatin1String(name)); }
    // Selects element index of the loaded page through the outline.
    void selectIndex(int index)
    {
        auto* outline = editor->findChild<QTreeWidget*>(QStringLiteral("tv_outline"));
        QTreeWidgetItem* node = outline->topLevelItem(1);
        node->setExpanded(true);
        outline->setCurrentItem(node->child(node->childCount() - index));
        ASSERT_TRUE(waitFor([&] { return editor->SelectedIndex() == index; }));
    }
};

TEST_F(StyleGalleryTest, ABubbleChosenOnTheInsertSheetArmsTheToolAndStylesTheNewBubble)
{
    open();
    TStyleListFrm* list = editor->StyleList(StyleFamily::Bubbles);
    ASSERT_TRUE(list);
    // At start the first bubble with a style file is chosen.
    EXPECT_EQ(editor->Styles().BubbleStyle, styles() + QStringLiteral("Bubbles/Classic/Oval.swf"));
    QToolButton* drop = button("rbt_drop_butxt");
    ASSERT_TRUE(drop);
    EXPECT_FALSE(drop->accessibleName().isEmpty());
    // The host button toggles the list; it opens under the button, the current style shown.
    drop->click();
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); }));
    EXPECT_TRUE(list->IsOpen());
    EXPECT_EQ(list->Highlighted(), styles() + QStringLiteral("Bubbles/Classic/Oval.jpg"));
    list->Toggle(drop, QString());
    EXPECT_FALSE(list->IsOpen());
    drop->click();
    ASSERT_TRUE(list->IsOpen());

    const QString thought = styles() + QStringLiteral("Bubbles/Classic/Thought.jpg");
    QAbstractButton* entry = list->EntryButton(thought);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->accessibleName(), QStringLiteral("Thought"));
    entry->click();
    EXPECT_FALSE(list->IsOpen());
    EXPECT_EQ(editor->Styles().BubbleStyle, styles() + QStringLiteral("Bubbles/Classic/Thought.swf"));
    ASSERT_TRUE(editor->ArmedTool().has_value());
    EXPECT_EQ(*editor->ArmedTool(), InsertTool::Bubbles);

    test::AnswerNextModal([](QWidget* w) {
        auto* form = qobject_cast<TAddTxtFrm*>(w);
        if (!form)
            return;
        form->contentsBox()->setPlainText(QStringLiteral("Hello"));
        form->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
    });
    drag(at(100, 100), at(300, 220));
    ASSERT_TRUE(waitFor([&] { return page().Count() == 2; }));
    auto* bubble = dynamic_cast<Tbutxt*>(page().Element(1));
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->src(), styles() + QStringLiteral("Bubbles/Classic/Thought.swf"));
    EXPECT_EQ(bubble->srcorg(), bubble->src());
}

TEST_F(StyleGalleryTest, AShapeRestyledFromItsPanelChangesItsStyleWithOneUndoStep)
{
    const QString rectangle = styles() + QStringLiteral("shape/Basic/Rectangle.swf");
    page().AddElement(NewToolElement(InsertTool::Shape, QRect(50, 50, 200, 150), 1, QString(), QString(), rectangle));
    open();
    selectIndex(1);
    ASSERT_TRUE(waitFor([&] { return editor->ActiveSheet() == TPageEditorfrm::Sheet::Shape; }));
    QWidget* sheet = editor->findChild<QWidget*>(QStringLiteral("ts_shape"));
    auto* styleButton = sheet->findChild<QToolButton*>(QStringLiteral("rbt_style"));
    ASSERT_TRUE(styleButton);
    EXPECT_FALSE(styleButton->accessibleName().isEmpty());
    styleButton->click();
    TStyleListFrm* list = editor->StyleList(StyleFamily::Shapes);
    ASSERT_TRUE(list->IsOpen());
    // The panel hands in the element's style: that entry is shown chosen.
    EXPECT_EQ(list->Highlighted(), styles() + QStringLiteral("shape/Basic/Rectangle.jpg"));

    const int records = editor->adapter().History().Count();
    list->EntryButton(styles() + QStringLiteral("shape/Symbols/Star.jpg"))->click();
    const QString star = styles() + QStringLiteral("shape/Symbols/Star.swf");
    auto* shape = dynamic_cast<Tarea*>(page().Element(1));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->src(), star);
    EXPECT_EQ(shape->srcorg(), star);
    EXPECT_TRUE(TEditorAdapter::ElementXml(*shape).contains(QStringLiteral("src=\"%1\"").arg(star)));
    EXPECT_GT(editor->adapter().History().Count(), records);
    // Picking the same style again changes nothing and records nothing.
    const int after = editor->adapter().History().Count();
    editor->StyleChosen(StyleFamily::Shapes);
    EXPECT_EQ(editor->adapter().History().Count(), after);
    // One undo brings the old style back.
    editor->Undo();
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<Tarea*>(page().Element(1))->src() == rectangle; }));
}

TEST_F(StyleGalleryTest, VideoNoneEntryAndTheCurrentMusicPlayer)
{
    QToolButton host;
    host.show();
    StyleSelections selections;
    int sent = 0;
    auto chosen = [&sent](StyleFamily) { ++sent; };

    TStyleListFrm video(StyleFamily::VideoSkin, paths::AppDir(), &selections, chosen, nullptr);
    selections.VideoSkin = styles() + QStringLiteral("Player/Standard/Dark.swf");
    video.Toggle(&host, QString());
    EXPECT_EQ(video.Highlighted(), styles() + QStringLiteral("Player/Standard/Dark.jpg"));
    video.EntryButton(styles() + QStringLiteral("Player/Standard/none.jpg"))->click();
    EXPECT_TRUE(selections.VideoSkin.isEmpty());
    EXPECT_EQ(sent, 1);
    // Without a player the "none" entry is shown chosen.
    video.Toggle(&host, QString());
    EXPECT_EQ(video.Highlighted(), styles() + QStringLiteral("Player/Standard/none.jpg"));
    video.close();

    TStyleListFrm music(StyleFamily::SoundSkin, paths::AppDir(), &selections, chosen, nullptr);
    QList<StyleGroup> lists[StyleFamilyCount];
    lists[int(StyleFamily::SoundSkin)] = music.Groups();
    selections.SoundSkin = PresetStyleSelections(lists).SoundSkin;
    ASSERT_FALSE(selections.SoundSkin.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(MiniSkinOf(selections.SoundSkin)));
    const QString current = ThumbnailOf(StyleFamily::SoundSkin, selections.SoundSkin);
    music.Toggle(&host, QString());
    music.EntryButton(current)->click();
    EXPECT_EQ(sent, 1); // the player already chosen: nothing sent
    EXPECT_FALSE(music.IsOpen());
    music.Toggle(&host, QString());
    music.EntryButton(styles() + QStringLiteral("snds/Standard/Ocean.jpg"))->click();
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(selections.SoundSkin, styles() + QStringLiteral("snds/Standard/Ocean.swf"));
}

// A picture of the open bubble list for the documentation; runs only when
// LEAFLINE_SCREENSHOT_DIR names a folder (see ScreenshotTest.cpp for the Xvfb command).
TEST_F(StyleGalleryTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "LEAFLINE_SCREENSHOT_DIR is not set";
    qApp->setStyleSheet(TBaseForm::styleSheet());
    page().AddElement(NewToolElement(InsertTool::Shape, QRect(40, 220, 200, 150), 1, QString(), QString(),
                                     styles() + QStringLiteral("shape/Symbols/Star.swf")));
    page().AddElement(NewToolElement(InsertTool::Bubbles, QRect(260, 40, 300, 180), 2, QStringLiteral("Welcome!"),
                                     QString(), styles() + QStringLiteral("Bubbles/Colour/Sky.swf")));
    open();
    editor->move(0, 0);
    QTest::qWait(300);
    QToolButton* drop = button("rbt_drop_butxt");
    drop->click();
    TStyleListFrm* list = editor->StyleList(StyleFamily::Bubbles);
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); }));
    QTest::qWait(1500);
    // The window with the list over it, as the user sees them: the screen under both.
    const QRect area = QRect(editor->mapToGlobal(QPoint(0, 0)), editor->size()).united(list->geometry());
    QPixmap shot = editor->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(folder);
    ASSERT_TRUE(shot.save(folder + QStringLiteral("/page-editor-style-gallery.png")));
}

} // namespace
