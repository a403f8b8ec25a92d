#include "pageeditor/ui/PageEditorForm.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "import/ui/ImportForm.h"
#include "model/BookProj.h"
#include "model/MainProject.h"
#include "pageeditor/ui/AddSwfForm.h"
#include "pageeditor/ui/AddTextForm.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/MainForm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>

using namespace leafline;

namespace {

template <typename Predicate>
bool waitFor(Predicate done, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Canvas of the body pages in page units.
constexpr int kWidth = 600;
constexpr int kHeight = 400;

class PageEditorFormTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        work = tempDir() + QStringLiteral("work/");
        QDir().mkpath(work + QStringLiteral("files/pages"));
        const QString appMovie = QStringLiteral(LEAFLINE_TEST_APPDIR "/PageEditor.swf");
        for (const char* name : {"PageEditor.swf", "PageEditorCover.swf", "LSPageEditor.swf"})
            ASSERT_TRUE(QFile::copy(appMovie, work + QString::fromLatin1(name)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LEAFLINE_TEST_APPDIR "/leafline.png"),
                                work + QStringLiteral("files/pages/page.png")));
        Tchapter* cover = book.AddChapter();
        cover->pagewidth = kWidth;
        cover->pageheight = kHeight;
        addPage(*cover);
        Tchapter* body = book.AddChapter();
        body->pagewidth = kWidth;
        body->pageheight = kHeight;
        addPage(*body);
        addPage(*body);

        editor = std::make_unique<TPageEditorfrm>();
        editor->OpenBook(&book, work, 1);
        editor->show();
        ASSERT_TRUE(waitLoaded());
    }
    void TearDown() override
    {
        editor.reset();
        UndoHistory().ClearHistory();
    }
    static void addPage(Tchapter& chapter)
    {
        Tpage* page = chapter.AddPage();
        page->AddNew<Timg>()->AddSrc()->nodevalue = QStringLiteral("files/pages/page.png");
    }
    bool waitLoaded()
    {
        return waitFor([&] { return editor->LayoutReady() && !editor->PageLoading(); });
    }
    Tpage& page(int c, int p) const { return *book.Chapter(c)->Page(p); }
    QWidget* canvas() const { return editor->movieHost()->view()->focusProxy(); }
    // A point of the canvas (page units) in the movie control's pixels.
    QPointF at(double x, double y) const
    {
        const QWidget* movie = editor->movieHost();
        return {x * movie->width() / kWidth, y * movie->height() / kHeight};
    }
    void mouse(QEvent::Type type, QPointF point, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* target = canvas();
        QMouseEvent event(type, point, target->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Presses at from, moves to to in steps, releases: the user's drag on the canvas.
    void drag(QPointF from, QPointF to)
    {
        mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 6; ++i) {
            QTest::qWait(30);
            mouse(QEvent::MouseMove, from + (to - from) * i / 6, Qt::NoButton, Qt::LeftButton);
        }
        QTest::qWait(30);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void click(QPointF point)
    {
        mouse(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    }
    void tool(const char* name) { editor->findChild<QToolButton*>(QString::fromLatin1(name))->click(); }
    static QRect rectOf(const TBaseElem& e) { return {e.left(), e.top(), e.width(), e.height()}; }
    static bool near(const QRect& a, const QRect& b)
    {
        return std::abs(a.x() - b.x()) <= 2 && std::abs(a.y() - b.y()) <= 2 && std::abs(a.width() - b.width()) <= 2 &&
               std::abs(a.height() - b.height()) <= 2;
    }
    QStringList outline(int pageNo) const
    {
        QStringList out;
        QTreeWidgetItem* node = editor->findChild<QTreeWidget*>(QStringLiteral("tv_outline"))->topLevelItem(pageNo);
        for (int i = 0; node && i < node->childCount(); ++i)
            out << node->child(i)->text(0);
        return out;
    }

    QString work;
    TBook book;
    std::unique_ptr<TPageEditorfrm> editor;
};

TEST_F(PageEditorFormTest, InsertMoveResizeEditDeleteUndoRedoAcrossPages)
{
    Tpage& first = page(1, 0);
    EXPECT_EQ(editor->CurrentPageNo(), 1);
    EXPECT_EQ(editor->ZoomPosition(), 100);

    // A shape drawn with its tool.
    tool("rbt_tool_shape");
    ASSERT_TRUE(editor->ArmedTool().has_value());
    drag(at(100, 100), at(300, 200));
    ASSERT_TRUE(waitFor([&] { return first.Count() == 2; }));
    EXPECT_FALSE(editor->ArmedTool().has_value());
    EXPECT_TRUE(near(rectOf(*first.Element(1)), QRect(100, 100, 200, 100))) << first.ToXml().toStdString();
    EXPECT_EQ(first.Element(1)->caption(), QStringLiteral("Shape 1"));

    // A text through its dialog.
    tool("rbt_tool_txt");
    test::AnswerNextModal([](QWidget* w) {
        auto* form = qobject_cast<TAddTxtFrm*>(w);
        if (!form)
            return;
        form->contentsBox()->setPlainText(QStringLiteral("Hello <b>"));
        form->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
    });
    drag(at(350, 250), at(550, 320));
    ASSERT_TRUE(waitFor([&] { return first.Count() == 3; }));
    auto* text = dynamic_cast<Ttxt*>(first.Element(2));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->content(), QStringLiteral("Hello <b>"));
    EXPECT_EQ(outline(1), (QStringList{QStringLiteral("txt 2"), QStringLiteral("Shape 1")}));

    // Move the shape by the mouse: one undo step for the whole drag.
    const int recordsBefore = editor->adapter().History().Count();
    click(at(200, 150));
    ASSERT_TRUE(waitFor([&] { return editor->SelectedIndex() == 1; }));
    drag(at(200, 150), at(260, 110));
    ASSERT_TRUE(waitFor([&] { return first.Element(1)->left() != 100; }));
    ASSERT_TRUE(waitFor([&] { return editor->adapter().History().Count() == recordsBefore + 1; }));
    EXPECT_TRUE(near(rectOf(*first.Element(1)), QRect(160, 60, 200, 100))) << first.ToXml().toStdString();

    // Resize at the lower right handle (it sits on the corner of the selection frame).
    drag(at(360, 160), at(400, 200));
    ASSERT_TRUE(waitFor([&] { return first.Element(1)->width() > 220; }));
    EXPECT_TRUE(near(rectOf(*first.Element(1)), QRect(160, 60, 240, 140))) << first.ToXml().toStdString();

    // Edit the text in place.
    const QPointF onText = at(450, 285);
    mouse(QEvent::MouseButtonPress, onText, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, onText, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, onText, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, onText, Qt::LeftButton, Qt::NoButton);
    QTest::qWait(300);
    QTest::keyClicks(canvas(), QStringLiteral("Bye & <i>"));
    // Delete inside the text is the text's, not the element's.
    QTest::keyClick(canvas(), Qt::Key_Delete);
    click(at(20, 380));
    ASSERT_TRUE(waitFor([&] { return text->content() == QStringLiteral("Bye & <i>"); }))
        << text->content().toStdString();
    EXPECT_EQ(first.Count(), 3);

    // Layers: the text goes to the back.
    click(at(450, 285));
    ASSERT_TRUE(waitFor([&] { return editor->SelectedIndex() == 2; }));
    editor->findChild<QWidget*>(QStringLiteral("ts_txt"))->findChild<QPushButton*>(QStringLiteral("rbt_back"))->click();
    EXPECT_EQ(first.Element(1)->caption(), QStringLiteral("txt 2"));
    EXPECT_EQ(editor->SelectedIndex(), 1);

    // Delete the shape with the Delete key.
    click(at(380, 190));
    ASSERT_TRUE(waitFor([&] { return editor->SelectedIndex() == 2; }));
    QTest::keyClick(canvas(), Qt::Key_Delete);
    ASSERT_EQ(first.Count(), 2);

    // A change on the next page.
    editor->findChild<QListWidget*>(QStringLiteral("lv_thumbs"))->setCurrentRow(2);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(editor->CurrentPageNo(), 2);
    tool("rbt_tool_shape");
    drag(at(10, 10), at(110, 60));
    ASSERT_TRUE(waitFor([&] { return page(1, 1).Count() == 2; }));

    // Undo everything: the second page's add, then back on the first page the delete,
    // the layer move, the text, the resize, the move, the text's add and the shape's add.
    struct Step {
        const char* what;
        std::function<bool()> holds;
    };
    const Step undos[] = {
        {"add on page 2", [&] { return page(1, 1).Count() == 1; }},
        {"delete", [&] { return first.Count() == 3 && editor->CurrentPageNo() == 1; }},
        {"layer", [&] { return first.Element(2)->caption() == QStringLiteral("txt 2"); }},
        {"text", [&] { return static_cast<Ttxt*>(first.Element(2))->content() == QStringLiteral("Hello <b>"); }},
        {"resize", [&] { return near(rectOf(*first.Element(1)), QRect(160, 60, 200, 100)); }},
        {"move", [&] { return near(rectOf(*first.Element(1)), QRect(100, 100, 200, 100)); }},
        {"add text", [&] { return first.Count() == 2; }},
        {"add shape", [&] { return first.Count() == 1; }},
    };
    for (const Step& step : undos) {
        ASSERT_TRUE(waitLoaded());
        editor->Undo();
        ASSERT_TRUE(waitFor(step.holds)) << step.what;
    }
    ASSERT_TRUE(waitLoaded());
    EXPECT_FALSE(editor->findChild<QPushButton*>(QStringLiteral("rbt_undo"))->isEnabled());
    EXPECT_TRUE(editor->findChild<QPushButton*>(QStringLiteral("rbt_redo"))->isEnabled());

    // Redo by its shortcut in the canvas and in the outline brings the elements back.
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QWidget* outlineView = editor->findChild<QTreeWidget*>(QStringLiteral("tv_outline"));
    for (QWidget* target : {canvas(), canvas(), outlineView}) {
        ASSERT_TRUE(waitLoaded());
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    ASSERT_TRUE(waitFor([&] { return first.Count() == 3; }));
    ASSERT_TRUE(waitFor([&] { return near(rectOf(*first.Element(1)), QRect(160, 60, 200, 100)); }));
    EXPECT_EQ(outline(1), (QStringList{QStringLiteral("txt 2"), QStringLiteral("Shape 1")}));
}

TEST_F(PageEditorFormTest, EscapeDisarmsAndASecondClickDisarmsTools)
{
    tool("rbt_tool_shape");
    EXPECT_EQ(editor->ArmedTool(), InsertTool::Shape);
    tool("rbt_tool_shape");
    EXPECT_FALSE(editor->ArmedTool().has_value());
    tool("rbt_tool_txt");
    tool("rbt_tool_shape");
    EXPECT_EQ(editor->ArmedTool(), InsertTool::Shape);
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_FALSE(editor->ArmedTool().has_value());
    tool("rbt_tool_butxt");
    QTest::keyClick(editor->findChild<QTreeWidget*>(QStringLiteral("tv_outline")), Qt::Key_Escape);
    EXPECT_FALSE(editor->ArmedTool().has_value());
    EXPECT_TRUE(editor->isVisible());
    // A cancelled text dialog adds nothing.
    tool("rbt_tool_txt");
    test::AnswerNextModal([](QWidget* w) {
        if (auto* form = qobject_cast<TAddTxtFrm*>(w))
            form->findChild<QPushButton*>(QStringLiteral("rbt_cancel"))->click();
    });
    drag(at(100, 100), at(200, 200));
    ASSERT_TRUE(waitFor([&] { return !editor->ArmedTool().has_value(); }));
    QTest::qWait(200);
    EXPECT_EQ(page(1, 0).Count(), 1);
    EXPECT_EQ(editor->adapter().History().Count(), 0);
}

TEST_F(PageEditorFormTest, PictureAndSwfToolsTakeTheChosenFile)
{
    ASSERT_TRUE(QFile::copy(work + QStringLiteral("files/pages/page.png"), work + QStringLiteral("anim.GIF")));
    ASSERT_TRUE(QFile::copy(work + QStringLiteral("PageEditor.swf"), work + QStringLiteral("clip.swf")));
    const struct {
        const char* tool;
        const char* file;
        int filetype;
        const char* caption;
    } cases[] = {
        {"rbt_tool_image", "files/pages/page.png", 0, "image 1"},
        {"rbt_tool_image", "anim.GIF", 4, "image 2"},
        {"rbt_tool_swf", "clip.swf", 1, "SWF 3"},
    };
    Tpage& first = page(1, 0);
    for (const auto& c : cases) {
        const int before = first.Count();
        const QString file = work + QString::fromLatin1(c.file);
        tool(c.tool);
        test::AnswerNextModal([file](QWidget* w) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                dialog->selectFile(file);
                QMetaObject::invokeMethod(dialog, "accept");
            } else if (auto* swf = qobject_cast<TaddSWFfrm*>(w)) {
                swf->pathBox()->setText(QDir::toNativeSeparators(file));
                swf->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
            }
        });
        drag(at(100, 100), at(200, 200));
        ASSERT_TRUE(waitFor([&] { return first.Count() == before + 1; })) << c.file;
        auto* image = dynamic_cast<Timg*>(first.Element(before));
        ASSERT_TRUE(image) << c.file;
        EXPECT_EQ(image->filetype(), c.filetype) << c.file;
        EXPECT_EQ(QDir::fromNativeSeparators(image->Src(0)->nodevalue()), file);
        EXPECT_EQ(image->caption(), QString::fromLatin1(c.caption));
    }
    // One base snapshot and an add record for each.
    EXPECT_EQ(editor->adapter().History().Count(), 4);
}

TEST_F(PageEditorFormTest, SwfDialogChecksThePath)
{
    const QString swf = work + QStringLiteral("PageEditor.swf");
    const struct {
        bool edit;
        QString current;
        QString typed;
        const char* message; // the message shown first (English texts), or nullptr
        int code;
    } cases[] = {
        {false, QString(), QStringLiteral("   "), "Please choose a picture.", 2},
        {false, QString(), work + QStringLiteral("missing.swf"), "The chosen file does not exist.", 2},
        {false, QString(), QStringLiteral("  ") + swf + QStringLiteral(" "), nullptr, 1},
        {true, swf.toUpper(), swf, nullptr, 2},
    };
    for (const auto& c : cases) {
        QString shown;
        test::AnswerNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TaddSWFfrm*>(w);
            if (!form)
                return;
            form->pathBox()->setText(c.typed);
            if (c.message) {
                // The message keeps the dialog open; then it is cancelled.
                test::AnswerNextModal([&, form](QWidget* box) {
                    shown = static_cast<QMessageBox*>(box)->text();
                    static_cast<QMessageBox*>(box)->accept();
                    QTimer::singleShot(50, form, [form] { form->findChild<QPushButton*>("rbt_cancel")->click(); });
                });
            }
            form->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
        });
        const TaddSWFfrm::Result result = TaddSWFfrm::Ask(editor.get(), nullptr, c.edit, c.current);
        EXPECT_EQ(result.code, c.code) << c.typed.toStdString();
        if (c.message)
            EXPECT_EQ(shown, QString::fromLatin1(c.message));
        if (c.code == 1)
            EXPECT_EQ(result.path, swf);
    }
}

TEST_F(PageEditorFormTest, ZoomStepsAndThePageMovieSize)
{
    const struct {
        const char* button;
        int position;
        const char* label;
    } steps[] = {{"rbt_zoomin", 102, "110%"}, {"rbt_zoomout", 100, "100%"}, {"rbt_zoomout", 80, "90%"}};
    for (const auto& step : steps) {
        editor->findChild<QPushButton*>(QString::fromLatin1(step.button))->click();
        EXPECT_EQ(editor->ZoomPosition(), step.position);
        EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("lb_zoom"))->text(), QString::fromLatin1(step.label));
    }
    editor->SetZoomPosition(100);
    const QSize at100 = editor->movieHost()->size();
    editor->SetZoomPosition(200);
    EXPECT_EQ(editor->movieHost()->width(), at100.width() * 6);
    // The canvas keeps the page's aspect.
    EXPECT_NEAR(double(at100.width()) / at100.height(), double(kWidth) / kHeight, 0.02);
}

// A picture of the editor with elements for the documentation; runs only when
// LEAFLINE_SCREENSHOT_DIR names a folder (see ScreenshotTest.cpp for the Xvfb command).
TEST_F(PageEditorFormTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "LEAFLINE_SCREENSHOT_DIR is not set";
    qApp->setStyleSheet(TBaseForm::styleSheet());
    editor.reset();
    Tpage& first = page(1, 0);
    first.AddElement(NewToolElement(InsertTool::Shape, QRect(40, 250, 240, 110), 1, QString()));
    first.AddElement(
        NewToolElement(InsertTool::PlainText, QRect(60, 40, 480, 90), 2, QStringLiteral("Welcome to the tour")));
    first.AddElement(NewToolElement(InsertTool::Image, QRect(330, 170, 220, 190), 3, QString(),
                                    work + QStringLiteral("files/pages/page.png")));
    editor = std::make_unique<TPageEditorfrm>();
    editor->OpenBook(&book, work, 1);
    editor->resize(1400, 860);
    editor->show();
    ASSERT_TRUE(waitLoaded());
    // The text chosen in the outline (listed from the topmost element down).
    auto* outlineView = editor->findChild<QTreeWidget*>(QStringLiteral("tv_outline"));
    outlineView->topLevelItem(1)->setExpanded(true);
    outlineView->setCurrentItem(outlineView->topLevelItem(1)->child(1));
    ASSERT_TRUE(
        waitFor([&] { return editor->SelectedIndex() == 2 && editor->ActiveSheet() == TPageEditorfrm::Sheet::Text; }));
    QTest::qWait(1500);
    QDir().mkpath(folder);
    ASSERT_TRUE(editor->grab().save(folder + QStringLiteral("/page-editor.png")));
}

// From the main window: "Edit Page" opens the editor on the selected page; what was added
// there is in the book.xml written when the editor closes.
class EditPageTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
    }
    void TearDown() override
    {
        SetUILanguage(nullptr);
        UndoHistory().ClearHistory();
    }
};

TEST_F(EditPageTest, TheSavedBookCarriesTheElementsAddedInTheEditor)
{
    TMainForm form;
    form.show();
    test::whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
    form.newProject({sourceDir() + "appdata/data/samples/sample.pdf"});
    ASSERT_NE(form.project(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return form.designComplete(); }, 90000));
    auto* editPage = form.designPage()->findChild<QPushButton*>(QStringLiteral("rbt_editpage"));
    ASSERT_TRUE(editPage);
    EXPECT_TRUE(editPage->isVisibleTo(&form));
    form.designPage()->selectPage(2);

    QRect drawn;
    int pageNo = -1;
    test::whenModal<TPageEditorfrm>([&](TPageEditorfrm* editor) {
        test::whenReady([editor] { return editor->LayoutReady() && !editor->PageLoading(); },
                        [&, editor] {
                            pageNo = editor->CurrentPageNo();
                            Tpage* page = editor->adapter().LoadedPage();
                            const int before = page->Count();
                            editor->ClickTool(InsertTool::Shape);
                            QWidget* target = editor->movieHost()->view()->focusProxy();
                            const QSize size = editor->movieHost()->size();
                            auto send = [target](QEvent::Type type, QPointF point, Qt::MouseButtons buttons) {
                                QMouseEvent event(type, point, target->mapToGlobal(point), Qt::LeftButton, buttons,
                                                  Qt::NoModifier);
                                QApplication::sendEvent(target, &event);
                            };
                            const QPointF from(size.width() * 0.25, size.height() * 0.25);
                            const QPointF to(size.width() * 0.5, size.height() * 0.5);
                            send(QEvent::MouseButtonPress, from, Qt::LeftButton);
                            for (int i = 1; i <= 5; ++i) {
                                QTest::qWait(30);
                                send(QEvent::MouseMove, from + (to - from) * i / 5, Qt::LeftButton);
                            }
                            send(QEvent::MouseButtonRelease, to, Qt::NoButton);
                            if (test::waitFor([&] { return page->Count() == before + 1; }, 20000)) {
                                const TBaseElem* e = page->Element(before);
                                drawn = QRect(e->left(), e->top(), e->width(), e->height());
                            }
                            editor->findChild<QPushButton*>(QStringLiteral("rbt_saveexit"))->click();
                        });
    });
    editPage->click();
    EXPECT_EQ(pageNo, 2);
    ASSERT_FALSE(drawn.isEmpty());

    TBook saved;
    saved.LoadFromFile(paths::workPath(paths::WorkPath::BookXml, true));
    Tpage* page = saved.PageAt(2);
    ASSERT_TRUE(page);
    const auto* shape = dynamic_cast<Tarea*>(page->Element(page->Count() - 1));
    ASSERT_TRUE(shape) << page->ToXml().toStdString();
    EXPECT_EQ(QRect(shape->left(), shape->top(), shape->width(), shape->height()), drawn);
    // A quarter of the page in from the top left corner.
    const QSize canvas = CanvasSize(saved, PageOfLinear(saved, 2));
    EXPECT_NEAR(shape->left(), canvas.width() / 4, 2);
    EXPECT_NEAR(shape->width(), canvas.width() / 4, 2);
}

} // namespace
