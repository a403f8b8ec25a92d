/*
 * Works the page editor through synthetic mouse and key events, its tool buttons and its dialogs,
 * then reads the outcome from the book model, the undo history and the files written. The canvas
 * is a web view that answers later, so the tests wait for the model to change before they compare
 * exact values, and for a page to be loaded before they draw on it. Dialogs run modally inside the
 * event that opens them, so the code that answers one is registered before the drag, click or call
 * that brings it up. The tests share a fixture with a small book and an open editor, except the
 * last, which starts from the main window and checks the saved book.
 */
#include "pageeditor/ui/PageEditorForm.h"
#include "PageEditorFixture.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "import/ui/ImportForm.h"
#include "model/BookProj.h"
#include "model/MainProject.h"
#include "pageeditor/MediaFiles.h"
#include "pageeditor/ui/AddDialogs.h"
#include "pageeditor/ui/AddGalleryForm.h"
#include "pageeditor/ui/AddMediaForm.h"
#include "pageeditor/ui/AddMusicForm.h"
#include "pageeditor/ui/AddOnlineMediaForm.h"
#include "pageeditor/ui/AddSwfForm.h"
#include "pageeditor/ui/AddTextForm.h"
#include "support/HttpServer.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/MainForm.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>

using namespace leafline;
using test::waitFor;

namespace {

// A short file made by ffmpeg from a test source (a tone, or moving colour bars with video).
QString makeMedia(const QString& path, const QStringList& codec, bool video)
{
    // The lavfi input makes ffmpeg generate the picture or tone itself, so no sample file is
    // needed. Half a second at 10 frames a second is five small frames, which keeps a later
    // conversion short.
    QStringList arguments = {QStringLiteral("-hide_banner"),
                             QStringLiteral("-loglevel"),
                             QStringLiteral("error"),
                             QStringLiteral("-f"),
                             QStringLiteral("lavfi"),
                             QStringLiteral("-i"),
                             video ? QStringLiteral("testsrc=size=64x48:rate=10:duration=0.5")
                                   : QStringLiteral("sine=frequency=440:sample_rate=8000:duration=0.5")};
    // The codec options stand after the input, where ffmpeg applies them to the output; before -i
    // they would choose a decoder. With -y an existing file is overwritten instead of ffmpeg
    // asking on the console.
    arguments << codec << QStringLiteral("-y") << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    ffmpeg.waitForFinished(60000);
    return path;
}

// A Flickr size list with a large and a medium picture.
const QByteArray kFlickrSizes = R"(<rsp stat="ok"><sizes>
<size label="Medium" width="500" height="333" source="https://live.example/111_m.jpg" url="u"/>
<size label="Large" width="1024" height="683" source="https://live.example/111_b.jpg" url="u"/>
</sizes></rsp>)";
// A well-formed reply that reports the failure only in its content, as opposed to a photo the test
// server has no reply for.
const QByteArray kFlickrFailed = R"(<rsp stat="fail"><err code="1" msg="Photo not found"/></rsp>)";

// Clicks OK of a dialog; when a message box answers it, records the message and cancels. OK can
// first open a progress window (a video is converted), so only a message box is answered, and
// the watch ends with the dialog.
void okOrCancelOnMessage(QWidget* form, QString* shown)
{
    // Becomes null when the dialog is destroyed, which lets the watch below end even if no message
    // ever came.
    const QPointer<QWidget> watched(form);
    // The watch starts before OK is clicked, because a message box opened by that click keeps the
    // click from returning until the box is closed.
    test::whenReady([watched] { return !watched || qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                    [watched, shown] {
                        // Looked up again because the condition above also holds when the dialog
                        // has gone, and then there is no box to answer.
                        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        if (!watched || !box)
                            return;
                        *shown = box->text();
                        box->accept();
                        // Cancel is clicked a little later so that the message box can close and
                        // the OK handler can return first. With the dialog as the timer's context,
                        // the click is dropped if the dialog is destroyed in the meantime.
                        QTimer::singleShot(50, watched, [watched] {
                            watched->findChild<QPushButton*>(QStringLiteral("rbt_cancel"))->click();
                        });
                    });
    form->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
}

// Linear page 0 is the cover, 1 is page(1, 0) and 2 is page(1, 1). A page starts with its picture
// as element 0, so the first element a test inserts gets index 1.
class PageEditorFormTest : public test::PageEditorTest {
protected:
    // A cover of one page and a body of two; the editor opens on the first body page.
    void SetUp() override
    {
        PageEditorTest::SetUp();
        addPage(*addChapter());
        Tchapter* body = addChapter();
        addPage(*body);
        addPage(*body);
        // The empty size is not valid, so openEditor leaves the window at its own size. The pages
        // have to exist before this call, as it loads linear page 1 straight away.
        openEditor(1, QSize());
    }
    Tpage& page(int c, int p) const { return *book.Chapter(c)->Page(p); }
    void tool(const char* name) { editor->findChild<QToolButton*>(QString::fromLatin1(name))->click(); }
    static QRect rectOf(const TBaseElem& e) { return {e.left(), e.top(), e.width(), e.height()}; }
    // Mouse points pass from page units to canvas pixels and back, which rounds; two units on each
    // side are allowed. A left edge of 158 still matches 160, one of 157 does not.
    static bool near(const QRect& a, const QRect& b)
    {
        return std::abs(a.x() - b.x()) <= 2 && std::abs(a.y() - b.y()) <= 2 && std::abs(a.width() - b.width()) <= 2 &&
               std::abs(a.height() - b.height()) <= 2;
    }
    // The captions under a page's node, topmost element first. A page number without a node gives
    // an empty list, since topLevelItem returns null out of range.
    QStringList outline(int pageNo) const
    {
        QStringList out;
        QTreeWidgetItem* node = editor->findChild<QTreeWidget*>(QStringLiteral("tv_outline"))->topLevelItem(pageNo);
        for (int i = 0; node && i < node->childCount(); ++i)
            out << node->child(i)->text(0);
        return out;
    }
};

// One long session, since the undo part needs the full chain of changes. Elements are followed by
// index: 0 is the page picture, 1 the shape and 2 the text, until the layer change swaps the last
// two.
TEST_F(PageEditorFormTest, InsertMoveResizeEditDeleteUndoRedoAcrossPages)
{
    // A reference into the book itself, which the editor works on, so it shows the changes and
    // stays usable while the editor displays another page.
    Tpage& first = page(1, 0);
    EXPECT_EQ(editor->CurrentPageNo(), 1);
    EXPECT_EQ(editor->ZoomPosition(), 100);

    // A shape drawn with its tool.
    tool("rbt_tool_shape");
    ASSERT_TRUE(editor->ArmedTool().has_value());
    drag(at(100, 100), at(300, 200));
    ASSERT_TRUE(waitFor([&] { return first.Count() == 2; }));
    // A tool inserts one element and is then put down; the next drag would select or move.
    EXPECT_FALSE(editor->ArmedTool().has_value());
    EXPECT_TRUE(near(rectOf(*first.Element(1)), QRect(100, 100, 200, 100))) << first.ToXml().toStdString();
    EXPECT_EQ(first.Element(1)->caption(), QStringLiteral("Shape 1"));

    // A text through its dialog.
    tool("rbt_tool_txt");
    // The drag that draws the text's frame opens this dialog, so the answer has to be waiting
    // before the drag starts.
    test::AnswerNextModal([](QWidget* w) {
        auto* form = qobject_cast<TAddTxtFrm*>(w);
        if (!form)
            return;
        // The angle brackets check that the text is kept as typed and not taken for markup.
        form->contentsBox()->setPlainText(QStringLiteral("Hello <b>"));
        form->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
    });
    drag(at(350, 250), at(550, 320));
    ASSERT_TRUE(waitFor([&] { return first.Count() == 3; }));
    auto* text = dynamic_cast<Ttxt*>(first.Element(2));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->content(), QStringLiteral("Hello <b>"));
    // The outline runs from the top down, so the newer text comes first, and the page picture is
    // not listed.
    EXPECT_EQ(outline(1), (QStringList{QStringLiteral("txt 2"), QStringLiteral("Shape 1")}));

    // Move the shape by the mouse: one undo step for the whole drag.
    const int recordsBefore = editor->adapter().History().Count();
    // Selects the shape first; the press and release in one place must not move it or add a
    // record.
    click(at(200, 150));
    ASSERT_TRUE(waitFor([&] { return editor->SelectedIndex() == 1; }));
    drag(at(200, 150), at(260, 110));
    ASSERT_TRUE(waitFor([&] { return first.Element(1)->left() != 100; }));
    // The drag sends six mouse moves, yet the history may grow by one only; otherwise a user would
    // have to undo a single move several times.
    ASSERT_TRUE(waitFor([&] { return editor->adapter().History().Count() == recordsBefore + 1; }));
    // The drag goes 60 right and 40 up, so the corner moves from (100, 100) to (160, 60) and the
    // size stays.
    EXPECT_TRUE(near(rectOf(*first.Element(1)), QRect(160, 60, 200, 100))) << first.ToXml().toStdString();

    // Resize at the lower right handle (it sits on the corner of the selection frame).
    drag(at(360, 160), at(400, 200));
    ASSERT_TRUE(waitFor([&] { return first.Element(1)->width() > 220; }));
    // The handle was at (160 + 200, 60 + 100) = (360, 160). Pulling it by 40 both ways leaves the
    // corner in place and makes the size 240 by 140.
    EXPECT_TRUE(near(rectOf(*first.Element(1)), QRect(160, 60, 240, 140))) << first.ToXml().toStdString();

    // Edit the text in place.
    const QPointF onText = at(450, 285);
    // Qt delivers a double click as press, release, double click, release, so the whole series is
    // sent. The point is the middle of the text's frame, which runs from (350, 250) to (550, 320).
    mouse(QEvent::MouseButtonPress, onText, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, onText, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, onText, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, onText, Qt::LeftButton, Qt::NoButton);
    // Leaves time for the text field to open in the canvas; keys sent earlier would go to the
    // canvas itself.
    QTest::qWait(300);
    // The new words replace the old ones entirely, as the expected content below has nothing left
    // of "Hello".
    QTest::keyClicks(canvas(), QStringLiteral("Bye & <i>"));
    // Delete inside the text is the text's, not the element's.
    QTest::keyClick(canvas(), Qt::Key_Delete);
    // A click on a spot without shape or text ends the editing, and only then is the text stored
    // in the element.
    click(at(20, 380));
    ASSERT_TRUE(waitFor([&] { return text->content() == QStringLiteral("Bye & <i>"); }))
        << text->content().toStdString();
    // Had Delete reached the canvas as a command, the selected text element would be gone and the
    // count would be 2.
    EXPECT_EQ(first.Count(), 3);

    // Layers: the text goes to the back.
    click(at(450, 285));
    // The button pressed next acts on the selected element, so the selection has to have arrived
    // first.
    ASSERT_TRUE(waitFor([&] { return editor->SelectedIndex() == 2; }));
    // Searched inside the text's own sheet, so that a button of the same name on another sheet
    // cannot be picked.
    editor->findChild<QWidget*>(QStringLiteral("ts_txt"))->findChild<QPushButton*>(QStringLiteral("rbt_back"))->click();
    // The back is index 1, not 0: the page picture stays underneath. The text moves from 2 to 1
    // with the selection following it, and the shape goes up to 2.
    EXPECT_EQ(first.Element(1)->caption(), QStringLiteral("txt 2"));
    EXPECT_EQ(editor->SelectedIndex(), 1);

    // Delete the shape with the Delete key.
    click(at(380, 190));
    // The shape is element 2 since the layer change. The point clicked, (380, 190), lies inside it
    // only because of the resize; before that it ended at (360, 160).
    ASSERT_TRUE(waitFor([&] { return editor->SelectedIndex() == 2; }));
    QTest::keyClick(canvas(), Qt::Key_Delete);
    // Compared without a wait: the element has to be gone when the key event returns.
    ASSERT_EQ(first.Count(), 2);

    // A change on the next page.
    editor->findChild<QListWidget*>(QStringLiteral("lv_thumbs"))->setCurrentRow(2);
    // Choosing a thumbnail loads another page into the canvas; a shape drawn before that is done
    // could not land on it.
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(editor->CurrentPageNo(), 2);
    tool("rbt_tool_shape");
    drag(at(10, 10), at(110, 60));
    ASSERT_TRUE(waitFor([&] { return page(1, 1).Count() == 2; }));

    // Undo everything: the second page's add, then back on the first page the delete,
    // the layer move, the text, the resize, the move, the text's add and the shape's add.
    struct Step {
        // Printed when the step fails, as the conditions alone do not say which undo went wrong.
        const char* what;
        std::function<bool()> holds;
    };
    // Newest change first, one entry for each of the eight records to take back. The conditions
    // fetch elements by index each time, so they do not rely on a pointer surviving an undo. In
    // "layer", for example, the undo has put the text back from index 1 to 2, and "text" then
    // reads its content there.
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
        // An undo can switch to another page, as the one after page 2 does, so the page has to be
        // loaded again before the next one is asked for.
        ASSERT_TRUE(waitLoaded());
        editor->Undo();
        ASSERT_TRUE(waitFor(step.holds)) << step.what;
    }
    ASSERT_TRUE(waitLoaded());
    // With the eight steps taken back nothing is left to undo, and all of them can be redone.
    EXPECT_FALSE(editor->findChild<QPushButton*>(QStringLiteral("rbt_undo"))->isEnabled());
    EXPECT_TRUE(editor->findChild<QPushButton*>(QStringLiteral("rbt_redo"))->isEnabled());

    // Redo by its shortcut in the canvas and in the outline brings the elements back.
    editor->activateWindow();
    // Shortcuts work only in the active window, so the keys below would do nothing before the
    // window system has activated this one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QWidget* outlineView = editor->findChild<QTreeWidget*>(QStringLiteral("tv_outline"));
    // Three redos in order: the shape's add, the text's add and the move. The two places show that
    // the shortcut works wherever the focus is, in the canvas as well as in the outline.
    for (QWidget* target : {canvas(), canvas(), outlineView}) {
        ASSERT_TRUE(waitLoaded());
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // The count is already 3 after the second redo, so the wait for the shape's place below is
    // what shows that the third was carried out.
    ASSERT_TRUE(waitFor([&] { return first.Count() == 3; }));
    // The place is the moved one but the size still 200 by 100, because the resize is the next
    // step and has not been redone.
    ASSERT_TRUE(waitFor([&] { return near(rectOf(*first.Element(1)), QRect(160, 60, 200, 100)); }));
    EXPECT_EQ(outline(1), (QStringList{QStringLiteral("txt 2"), QStringLiteral("Shape 1")}));
}

TEST_F(PageEditorFormTest, EscapeDisarmsAndASecondClickDisarmsTools)
{
    tool("rbt_tool_shape");
    EXPECT_EQ(editor->ArmedTool(), InsertTool::Shape);
    tool("rbt_tool_shape");
    EXPECT_FALSE(editor->ArmedTool().has_value());
    // Choosing a different tool swaps the armed one; only a click on the same button puts it down.
    tool("rbt_tool_txt");
    tool("rbt_tool_shape");
    EXPECT_EQ(editor->ArmedTool(), InsertTool::Shape);
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_FALSE(editor->ArmedTool().has_value());
    tool("rbt_tool_butxt");
    // Escape has to reach the tool from the outline too, where the tree has the focus and not the
    // canvas.
    QTest::keyClick(editor->findChild<QTreeWidget*>(QStringLiteral("tv_outline")), Qt::Key_Escape);
    EXPECT_FALSE(editor->ArmedTool().has_value());
    // Escape has put down the tool and must not have closed the window as well.
    EXPECT_TRUE(editor->isVisible());
    // A cancelled text dialog adds nothing.
    tool("rbt_tool_txt");
    test::AnswerNextModal([](QWidget* w) {
        if (auto* form = qobject_cast<TAddTxtFrm*>(w))
            form->findChild<QPushButton*>(QStringLiteral("rbt_cancel"))->click();
    });
    drag(at(100, 100), at(200, 200));
    // The tool is put down even though the dialog was cancelled.
    ASSERT_TRUE(waitFor([&] { return !editor->ArmedTool().has_value(); }));
    // Nothing is expected to happen, so there is nothing to wait for; the pause gives a late
    // insertion time to show up before the count is read.
    QTest::qWait(200);
    EXPECT_EQ(page(1, 0).Count(), 1);
    // Not even the snapshot of the page before its first change may be recorded, or Undo would be
    // offered with nothing to take back.
    EXPECT_EQ(editor->adapter().History().Count(), 0);
}

TEST_F(PageEditorFormTest, PictureAndSwfToolsTakeTheChosenFile)
{
    // A copy of the PNG under a GIF name: the type 4 expected below therefore comes from the
    // ending, whatever its case, and not from the content.
    ASSERT_TRUE(QFile::copy(work + QStringLiteral("files/pages/page.png"), work + QStringLiteral("anim.GIF")));
    ASSERT_TRUE(QFile::copy(work + QStringLiteral("PageEditor.swf"), work + QStringLiteral("clip.swf")));
    // The number in a caption is the element's index on the page and counts across the kinds, so
    // the SWF after two pictures is "SWF 3".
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
        // The same answer serves both tools: the cast tells which of the two dialogs has opened.
        test::AnswerNextModal([file](QWidget* w) {
            if (auto* media = qobject_cast<TMultiMediaFrm*>(w)) {
                media->fileBox()->setText(QDir::toNativeSeparators(file));
                media->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
            } else if (auto* swf = qobject_cast<TaddSWFfrm*>(w)) {
                swf->pathBox()->setText(QDir::toNativeSeparators(file));
                swf->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
            }
        });
        drag(at(100, 100), at(200, 200));
        ASSERT_TRUE(waitFor([&] { return first.Count() == before + 1; })) << c.file;
        // An SWF is stored as a picture element as well; only filetype tells it apart.
        auto* image = dynamic_cast<Timg*>(first.Element(before));
        ASSERT_TRUE(image) << c.file;
        EXPECT_EQ(image->filetype(), c.filetype) << c.file;
        // The path was typed with the platform's separators, so it is turned back before it is
        // compared with Qt's forward slashes.
        EXPECT_EQ(QDir::fromNativeSeparators(image->Src(0)->nodevalue()), file);
        EXPECT_EQ(image->caption(), QString::fromLatin1(c.caption));
    }
    // One base snapshot and an add record for each.
    EXPECT_EQ(editor->adapter().History().Count(), 4);
}

TEST_F(PageEditorFormTest, SwfDialogChecksThePath)
{
    const QString swf = work + QStringLiteral("PageEditor.swf");
    // Code 1 means that a path was taken, 2 that nothing changes, through Cancel or because the
    // path is the old one. The last case types the current path in another letter case, which
    // counts as the same file.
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
            // This second answer is registered inside the first, right before OK is clicked,
            // because that click does not return until the message box is closed.
            if (c.message) {
                // The message keeps the dialog open; then it is cancelled.
                test::AnswerNextModal([&, form](QWidget* box) {
                    shown = static_cast<QMessageBox*>(box)->text();
                    static_cast<QMessageBox*>(box)->accept();
                    // Delayed so that the message box is closed and the OK handler finished before
                    // the dialog under it is cancelled.
                    QTimer::singleShot(50, form, [form] { form->findChild<QPushButton*>("rbt_cancel")->click(); });
                });
            }
            form->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
        });
        const TaddSWFfrm::Result result = TaddSWFfrm::Ask(editor.get(), nullptr, c.edit, c.current);
        EXPECT_EQ(result.code, c.code) << c.typed.toStdString();
        if (c.message) {
            EXPECT_EQ(shown, QString::fromLatin1(c.message));
        }
        if (c.code == 1) {
            // The blanks typed around the path are gone.
            EXPECT_EQ(result.path, swf);
        }
    }
}

TEST_F(PageEditorFormTest, EveryMediaToolInsertsItsElementWithOneUndoRecord)
{
    // Stands in for the Flickr service, so the test needs no outside network and always gets the
    // same sizes.
    test::HttpServer server;
    ASSERT_TRUE(server.running());
    server.put(QStringLiteral("services/rest/photo_111.xml"), kFlickrSizes);
    OnlineSettings online;
    online.FlickrApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    // Sends the editor's Flickr requests to the local server. It has to be set before the tool is
    // used.
    online.FlickrRestEndpoint = server.address(QStringLiteral("/services/rest/"));
    editor->SetOnlineSettings(online);

    const QString png = work + QStringLiteral("files/pages/page.png");
    const QString gif = work + QStringLiteral("anim.gif");
    ASSERT_TRUE(QFile::copy(png, gif));
    // Both files are in formats the editor does not keep: the checks below find the video as
    // clip.mp4 and the sound as talk.mp3 in the editor's data folder.
    const QString flv =
        makeMedia(work + QStringLiteral("clip.flv"), {QStringLiteral("-c:v"), QStringLiteral("flv1")}, true);
    const QString wma =
        makeMedia(work + QStringLiteral("talk.wma"), {QStringLiteral("-c:a"), QStringLiteral("wmav2")}, false);
    const QString data = editor->EditorDataDir();
    auto press = [](QWidget* form, const char* name) { form->findChild<QPushButton*>(QLatin1String(name))->click(); };

    // One tool's run: answer fills in the dialog while it is open, check looks at the element that
    // came of it.
    struct Case {
        const char* tool;
        std::function<void(QWidget*)> answer;
        std::function<void(TBaseElem*)> check;
    };
    // The order matters: the gallery comes third and so becomes element 3 in the third place of
    // the grid, which the double clicks further down rely on.
    const Case cases[] = {
        {"rbt_tool_image",
         [&](QWidget* w) {
             auto* form = qobject_cast<TMultiMediaFrm*>(w);
             form->fileBox()->setText(png);
             press(form, "rbt_ok");
         },
         [&](TBaseElem* e) {
             auto* image = dynamic_cast<Timg*>(e);
             ASSERT_TRUE(image);
             EXPECT_EQ(image->filetype(), 0);
             EXPECT_EQ(image->Src(0)->nodevalue(), png);
         }},
        {"rbt_tool_video",
         [&](QWidget* w) {
             auto* form = qobject_cast<TMultiMediaFrm*>(w);
             form->fileBox()->setText(flv);
             press(form, "rbt_ok");
         },
         [&](TBaseElem* e) {
             auto* video = dynamic_cast<Tvid*>(e);
             ASSERT_TRUE(video);
             // Flash video is stored converted, in the editor's data folder.
             EXPECT_EQ(video->src(), data + QStringLiteral("clip.mp4"));
             EXPECT_TRUE(QFileInfo(video->src()).size() > 0);
         }},
        {"rbt_tool_gallery",
         [&](QWidget* w) {
             auto* form = qobject_cast<TAddGalleryFrm*>(w);
             // The GIF is appended last and is then the current row, so one press of Up puts it
             // before the PNG.
             form->files()->append({png, gif});
             press(form, "rbt_up"); // the GIF first
             press(form, "rbt_ok");
         },
         [&](TBaseElem* e) {
             auto* gallery = dynamic_cast<Tgal*>(e);
             ASSERT_TRUE(gallery);
             EXPECT_EQ(gallery->xml(), data + QStringLiteral("gal_1_0.xml"));
             // Read back from the document on disk, which holds the photos; the element only names
             // it.
             EXPECT_EQ(GalleryFiles(gallery->xml()), (QStringList{gif, png}));
         }},
        {"rbt_tool_music",
         [&](QWidget* w) {
             auto* form = qobject_cast<Taddmusicfrm*>(w);
             form->addFiles({wma});
             press(form, "rbt_addonline");
             // The blanks are dropped on adding, while the capital ending is accepted and kept as
             // typed.
             form->onlinePanel()->addressBox()->setText(QStringLiteral(" https://music.example/a/Song.MP3 "));
             press(form->onlinePanel(), "rbt_addaddress");
             press(form, "rbt_ok");
         },
         [&](TBaseElem* e) {
             auto* music = dynamic_cast<Tsnds*>(e);
             ASSERT_TRUE(music);
             EXPECT_EQ(music->src(), data + QStringLiteral("playlist1_0.xml"));
             QStringList entries;
             PlaylistStyle style;
             ASSERT_TRUE(ReadPlaylist(music->src(), &entries, &style));
             // The converted sound is listed by its new file; the online one keeps its address and
             // is not fetched into the data folder.
             EXPECT_EQ(entries, (QStringList{data + QStringLiteral("talk.mp3"),
                                             QStringLiteral("https://music.example/a/Song.MP3")}));
         }},
        {"rbt_tool_flickr",
         [&](QWidget* w) {
             auto* form = qobject_cast<TAddOLMediafrm*>(w);
             // The note about a missing key stays hidden, as a key was set above.
             EXPECT_FALSE(form->keyNote()->isVisibleTo(form));
             // Only the photo's number, 111, is taken from the page address; the sizes are then
             // asked for with it.
             form->inputBox()->setText(QStringLiteral("https://www.flickr.com/photos/someone/111/"));
             press(form, "rbt_ok");
         },
         [&](TBaseElem* e) {
             auto* image = dynamic_cast<Timg*>(e);
             ASSERT_TRUE(image);
             EXPECT_EQ(image->filetype(), 3);
             // The large picture is taken, 1024 wide, although the medium one of 500 stands first
             // in the reply.
             EXPECT_EQ(image->Src(0)->nodevalue(), QStringLiteral("https://live.example/111_b.jpg"));
         }},
        {"rbt_tool_youtube",
         [&](QWidget* w) {
             auto* form = qobject_cast<TAddOLMediafrm*>(w);
             form->inputBox()->setText(QStringLiteral("https://www.youtube.com/watch?v=Ab12cd&t=30"));
             press(form, "rbt_ok");
         },
         [&](TBaseElem* e) {
             auto* image = dynamic_cast<Timg*>(e);
             ASSERT_TRUE(image);
             EXPECT_EQ(image->filetype(), 2);
             EXPECT_TRUE(image->yt());
             // Only the video's id is kept: Ab12cd is cut out of the watch address, and the start
             // time after the ampersand is dropped.
             EXPECT_EQ(image->Src(0)->nodevalue(), QStringLiteral("https://www.youtube.com/v/Ab12cd"));
         }},
        {"rbt_tool_vimeo",
         [&](QWidget* w) {
             auto* form = qobject_cast<TAddOLMediafrm*>(w);
             form->inputBox()->setText(QStringLiteral("https://vimeo.com/channels/staff/76979871"));
             press(form, "rbt_ok");
         },
         [&](TBaseElem* e) {
             auto* vimeo = dynamic_cast<Tvim*>(e);
             ASSERT_TRUE(vimeo);
             // The number at the end of the address is the video; the channel before it is left
             // out.
             EXPECT_EQ(vimeo->src(), QStringLiteral("76979871"));
         }},
    };
    Tpage& first = page(1, 0);
    TCareTaker& history = editor->adapter().History();
    int i = 0;
    for (const Case& c : cases) {
        const int before = first.Count();
        const int records = history.Count();
        tool(c.tool);
        test::AnswerNextModal(c.answer);
        // A grid of four columns and two rows. The fourth frame spans x from 445 to 575 and the
        // second row y from 200 to 370, so they fit the page of 600 by 400. No two frames overlap,
        // so a drag starts on a free spot and a later click hits the element meant.
        const int column = i % 4;
        const int row = i / 4;
        const double x = 10 + column * 145;
        const double y = 10 + row * 190;
        drag(at(x, y), at(x + 130, y + 170));
        // Allows a full minute, as a video or sound is converted before its element is inserted.
        ASSERT_TRUE(waitFor([&] { return first.Count() == before + 1; }, 60000)) << c.tool;
        c.check(first.Element(before));
        // The first change of the page also keeps its state before.
        EXPECT_EQ(history.Count(), records + (i == 0 ? 2 : 1)) << c.tool;
        // The newest element lies on top and so is listed first. With value(0) an empty outline
        // gives an empty text and a failed check instead of a crash.
        EXPECT_EQ(outline(1).value(0), first.Element(before)->caption());
        ++i;
    }

    // The gallery picked again: unchanged photos write nothing and record nothing; a new order
    // is one undo step that brings the old order back.
    const QString document = data + QStringLiteral("gal_1_0.xml");
    // Together with the history's count this is the state that must stay the same when the dialog
    // is confirmed without a change.
    const QDateTime written = QFileInfo(document).lastModified();
    const int records = history.Count();
    // The middle of the gallery's frame: as case 2 it starts at (300, 10) and is 130 by 170, which
    // gives (365, 95).
    const QPointF onGallery = at(10 + 2 * 145 + 65, 10 + 85);
    bool answered = false;
    // A double click on the gallery; the first click after a dialog may only bring the focus back.
    auto doubleClick = [&] {
        // Stops as soon as the dialog has been answered, so a double click that worked is not
        // repeated on a closed dialog.
        for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
            QTest::qWait(300);
            click(onGallery);
            ASSERT_TRUE(waitFor([&] { return editor->SelectedIndex() == 3; }));
            mouse(QEvent::MouseButtonPress, onGallery, Qt::LeftButton, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, onGallery, Qt::LeftButton, Qt::NoButton);
            mouse(QEvent::MouseButtonDblClick, onGallery, Qt::LeftButton, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, onGallery, Qt::LeftButton, Qt::NoButton);
            // The result is not needed: if no dialog came within three seconds the loop tries
            // again, and after three tries the check behind the call fails.
            waitFor([&] { return answered; }, 3000);
        }
    };
    // The dialog must open with the order stored earlier, the GIF first, and is then confirmed as
    // it is.
    test::AnswerNextModal([&](QWidget* w) {
        answered = true;
        EXPECT_EQ(qobject_cast<TAddGalleryFrm*>(w)->files()->entries(), (QStringList{gif, png}));
        press(w, "rbt_ok");
    });
    doubleClick();
    ASSERT_TRUE(waitFor([&] { return answered; }));
    // A needless write or record might come late, so the checks wait a moment before they look.
    QTest::qWait(200);
    EXPECT_EQ(history.Count(), records);
    EXPECT_EQ(QFileInfo(document).lastModified(), written);

    // Cleared before the second round; left true, the loop would not send a single double click.
    answered = false;
    test::AnswerNextModal([&](QWidget* w) {
        answered = true;
        auto* form = qobject_cast<TAddGalleryFrm*>(w);
        // Row 0 is the GIF, so the PNG alone remains.
        form->files()->list()->setCurrentRow(0);
        press(form, "rbt_delete");
        press(form, "rbt_ok");
    });
    doubleClick();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(waitFor([&] { return history.Count() == records + 1; }));
    EXPECT_EQ(GalleryFiles(document), QStringList{png});
    // The photo list lives in a file outside the page, so the undo has to write that file back and
    // not just the element.
    editor->Undo();
    ASSERT_TRUE(waitFor([&] {
        return GalleryFiles(document) == (QStringList{gif, png});
    })) << GalleryFiles(document).join(u',').toStdString();
}

TEST_F(PageEditorFormTest, PictureAndVideoDialogsCheckWhatTheyTake)
{
    const QString png = work + QStringLiteral("files/pages/page.png");
    QFile text(work + QStringLiteral("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Exists and has a picture's ending, so only an attempt to read it shows that it is no
    // picture.
    text.write("not a picture");
    text.close();
    QFile damaged(work + QStringLiteral("broken.flv"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Has the name of a Flash video but no video in it, so its conversion fails.
    damaged.write(QByteArray(2048, '\x01'));
    // Closing writes out the buffered bytes; the dialog opens the file by name and would otherwise
    // find it empty.
    damaged.close();
    // Kind 0 is checked as a picture, kind 4 as a video. A .bmp address is refused while .GIF in
    // capitals is accepted. The sixth case types the current file in another letter case: it is
    // unchanged, so the code is 2 without a message.
    const struct {
        int kind;
        bool edit;
        QString current;
        bool online; // the choice to type into
        QString typed;
        const char* message; // the start of the message shown (English texts), or nullptr
        int code;
    } cases[] = {
        {0, false, QString(), false, QStringLiteral(" "), "Please choose a picture.", 2},
        {0, false, QString(), false, work + QStringLiteral("missing.png"), "The chosen file does not exist.", 2},
        {0, false, QString(), false, text.fileName(), "This file cannot be read as a picture.", 2},
        {0, false, QString(), true, QStringLiteral("https://example.com/p.bmp"), "This address does not point", 2},
        {0, true, QStringLiteral("https://example.com/p.png"), true, QStringLiteral("https://example.com/q.GIF"),
         nullptr, 1},
        {0, true, png.toUpper(), false, png, nullptr, 2},
        {4, false, QString(), true, QStringLiteral("https://example.com/clip.gif"), "This address does not point", 2},
        {4, false, QString(), false, damaged.fileName(), "This file cannot be converted", 2},
    };
    for (const auto& c : cases) {
        QString shown;
        bool onlineAtOpen = false;
        test::AnswerNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TMultiMediaFrm*>(w);
            ASSERT_TRUE(form);
            // Read before the test sets its own choice, as it is the state the dialog opened in.
            onlineAtOpen = form->onlineChoice()->isChecked();
            (c.online ? form->onlineChoice() : form->localChoice())->setChecked(true);
            (c.online ? form->addressBox() : form->fileBox())->setText(c.typed);
            // Also serves the cases without a message: the dialog then closes on OK and the watch
            // ends with it.
            okOrCancelOnMessage(form, &shown);
        });
        const TMultiMediaFrm::Result result =
            TMultiMediaFrm::Ask(editor.get(), c.kind, nullptr, editor->EditorDataDir(), c.edit, c.current);
        EXPECT_EQ(result.code, c.code) << c.typed.toStdString();
        // A new element starts on the local choice even when an address is typed later; only
        // editing an element that has an address opens on the online one.
        EXPECT_EQ(onlineAtOpen, c.edit && c.online) << "an address opens on the online choice";
        if (c.message) {
            // Compares the beginning only, as a message can go on with further text.
            EXPECT_TRUE(shown.startsWith(QString::fromLatin1(c.message))) << shown.toStdString();
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        }
    }
}

TEST_F(PageEditorFormTest, OnlineMediaDialogResolvesOrSaysWhy)
{
    test::HttpServer server;
    ASSERT_TRUE(server.running());
    server.put(QStringLiteral("services/rest/photo_111.xml"), kFlickrSizes);
    server.put(QStringLiteral("services/rest/photo_222.xml"), kFlickrFailed);
    OnlineSettings keyed;
    keyed.FlickrApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    keyed.FlickrRestEndpoint = server.address(QStringLiteral("/services/rest/"));
    // Default settings carry no Flickr key, which brings up the note and the refusal in the first
    // case.
    const OnlineSettings noKey;
    const struct {
        int kind;
        // A reference, so both settings are declared before the table and live until the loop is
        // done.
        const OnlineSettings& settings;
        const char* typed;
        const char* message; // the message shown (English texts), or nullptr
        const char* value;
    } cases[] = {
        {TAddOLMediafrm::Flickr, noKey, "111", "A Flickr API key is needed.", nullptr},
        {TAddOLMediafrm::Flickr, keyed, "  ", "Please enter the address of the online media.", nullptr},
        {TAddOLMediafrm::Flickr, keyed, "111", nullptr, "https://live.example/111_b.jpg"},
        {TAddOLMediafrm::Flickr, keyed, "222", "The online media could not be found.", nullptr},
        {TAddOLMediafrm::Flickr, keyed, "404", "The online media could not be found.", nullptr},
        {TAddOLMediafrm::YouTube, keyed, "Ab12cd", nullptr, "https://www.youtube.com/v/Ab12cd"},
        {TAddOLMediafrm::YouTube, keyed, "Ab-12_cd", "The online media could not be found.", nullptr},
        {TAddOLMediafrm::Vimeo, keyed, "https://vimeo.com/123/", "The online media could not be found.", nullptr},
    };
    for (const auto& c : cases) {
        QString shown;
        bool noteShown = false;
        test::AnswerNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TAddOLMediafrm*>(w);
            ASSERT_TRUE(form);
            // Whether the note is visible inside its dialog, asked while the dialog is still open.
            noteShown = form->keyNote()->isVisibleTo(form);
            form->inputBox()->setText(QString::fromLatin1(c.typed));
            okOrCancelOnMessage(form, &shown);
        });
        const TAddOLMediafrm::Result result = TAddOLMediafrm::Ask(editor.get(), c.kind, c.settings, false);
        // True for the first case alone: the other Flickr cases have a key, and the other services
        // need none.
        EXPECT_EQ(noteShown, c.settings.FlickrApiKey.isEmpty() && c.kind == TAddOLMediafrm::Flickr) << c.typed;
        if (c.message) {
            // Photo 222 gets a failure reply and 404 has none on the server; the user sees the
            // same message for both.
            EXPECT_TRUE(shown.startsWith(QString::fromLatin1(c.message))) << c.typed << ": " << shown.toStdString();
            EXPECT_EQ(result.code, 2) << c.typed;
        } else {
            EXPECT_EQ(result.code, 1) << c.typed << ": " << shown.toStdString();
            EXPECT_EQ(result.value, QString::fromLatin1(c.value));
        }
    }
}

TEST_F(PageEditorFormTest, ScreenshotToolPutsTheScreenUnderItsFrameOnThePage)
{
    Tpage& first = page(1, 0);
    // The second shot of the same page gets a number added, so that it does not overwrite the file
    // the first element still points to.
    const QStringList files = {QStringLiteral("ScreenShot_1_0.jpg"), QStringLiteral("ScreenShot_1_0(1).jpg")};
    for (int n = 0; n < 2; ++n) {
        tool("rbt_tool_shot");
        drag(at(100, 100), at(300, 200));
        ASSERT_TRUE(waitFor([&] { return first.Count() == 2 + n; })) << n;
        EXPECT_FALSE(editor->ArmedTool().has_value());
        // The editor must be back on the screen after the shot, whatever was done to keep it out
        // of the picture.
        EXPECT_FALSE(editor->isMinimized());
        auto* image = dynamic_cast<Timg*>(first.Element(1 + n));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->caption(), QStringLiteral("image %1").arg(1 + n));
        EXPECT_TRUE(near(rectOf(*image), QRect(100, 100, 200, 100)));
        const QString file = TPageEditorfrm::ShotDir() + files[n];
        EXPECT_EQ(image->Src(0)->nodevalue(), file);
        // The picture is the screen under the frame: its size is the frame's on the screen.
        const QImage shot(file);
        // Screen pixels for one page unit. With a canvas 900 wide and a pixel ratio of 2 it would
        // be 900 / 600 * 2 = 3, and the frame of 200 units would give a picture 600 pixels wide.
        const double scale = editor->movieHost()->width() / double(kWidth) * editor->movieHost()->devicePixelRatioF();
        EXPECT_NEAR(shot.width(), 200 * scale, 1.5);
        EXPECT_NEAR(shot.height(), 100 * scale, 1.5);
    }
    // Takes back the second shot only: three elements become two.
    editor->Undo();
    ASSERT_TRUE(waitFor([&] { return first.Count() == 2; }));
}

TEST_F(PageEditorFormTest, AStepOfAPageDeletedMeanwhileChangesNoOtherPage)
{
    Tpage* next = &page(1, 1);
    // Makes the two body pages differ. With equal pictures, a state of the deleted page restored
    // onto this one could go unnoticed in the XML.
    static_cast<Timg*>(next->Element(0))->Src(0)->nodevalue = QStringLiteral("files/pages/next.png");
    tool("rbt_tool_shape");
    drag(at(100, 100), at(300, 200));
    ASSERT_TRUE(waitFor([&] { return page(1, 0).Count() == 2; }));
    // Leaves the page that is about to be deleted, so the editor is showing the one that stays.
    editor->findChild<QListWidget*>(QStringLiteral("lv_thumbs"))->setCurrentRow(2);
    ASSERT_TRUE(waitLoaded());
    // The main window deletes the first body page: the next one takes its place.
    book.Chapter(1)->DeleteItem(0);
    // The remaining page now has the position the recorded step was made at, so finding the page
    // by its number alone would hit the wrong one.
    ASSERT_EQ(&page(1, 0), next);
    const QString before = next->ToXml();
    editor->Undo();
    // No change is expected, so a fixed pause gives a wrong one time to arrive before the XML is
    // compared.
    QTest::qWait(200);
    EXPECT_EQ(next->ToXml(), before);
    // Redo is tried as well, as it would put the deleted page's shape onto this page.
    editor->Redo();
    QTest::qWait(200);
    EXPECT_EQ(next->ToXml(), before);
}

TEST_F(PageEditorFormTest, ZoomStepsAndThePageMovieSize)
{
    // The clicks build on each other. Above 100 one position is 5 percent, so 102 is 110%; below
    // 100 it is half a percent, so 80 is 90%. A click on either side changes the label by ten.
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
    // The steps above ended at 80, so the comparison starts again from full size.
    editor->SetZoomPosition(100);
    const QSize at100 = editor->movieHost()->size();
    editor->SetZoomPosition(200);
    // Position 200 is 100 positions of 5 percent above 100%, which makes 600%, six times the
    // width.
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
    // Closes the editor opened by the fixture, because the elements below are put straight into
    // the model without its knowledge. A new editor then loads the finished page.
    editor.reset();
    Tpage& first = page(1, 0);
    // Added from the bottom up: the shape becomes element 1, the text 2 and the picture 3.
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
    // Child 0 is the picture on top, element 3, so child 1 is the text, element 2.
    outlineView->setCurrentItem(outlineView->topLevelItem(1)->child(1));
    ASSERT_TRUE(
        waitFor([&] { return editor->SelectedIndex() == 2 && editor->ActiveSheet() == TPageEditorfrm::Sheet::Text; }));
    // The selection is known before it is painted; the pause lets the canvas and the panel catch
    // up before the picture is taken.
    QTest::qWait(1500);
    QDir().mkpath(folder);
    ASSERT_TRUE(editor->grab().save(folder + QStringLiteral("/page-editor.png")));
}

// Pictures of the add dialogs for the documentation (see the test above for how to take them).
TEST_F(PageEditorFormTest, ScreenshotOfTheAddDialogs)
{
    const QString folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "LEAFLINE_SCREENSHOT_DIR is not set";
    qApp->setStyleSheet(TBaseForm::styleSheet());
    QDir().mkpath(folder);
    // Shows the dialog without a modal loop, so no answer has to be prepared; the pause lets it
    // paint before it is grabbed.
    auto save = [&](TBaseForm& form, const char* name) {
        form.show();
        QTest::qWait(300);
        EXPECT_TRUE(form.grab().save(folder + u'/' + QLatin1String(name)));
        form.hide();
    };
    // The dialogs are local objects with the editor as parent. They end with this test, before the
    // fixture drops the editor, so the parent does not delete them a second time.
    TMultiMediaFrm media(TMultiMediaFrm::Picture, nullptr, editor->EditorDataDir(), editor.get());
    // The path is only shown and OK is not clicked, so the file need not exist.
    media.fileBox()->setText(QStringLiteral("/home/anna/Pictures/harbour.jpg"));
    save(media, "page-editor-add-image.png");
    TAddOLMediafrm youtube(TAddOLMediafrm::YouTube, OnlineSettings(), editor.get());
    youtube.inputBox()->setText(QStringLiteral("https://www.youtube.com/watch?v=Ab12cd"));
    save(youtube, "page-editor-add-youtube.png");
    // Settings without a key, so the picture includes the note that one is needed.
    TAddOLMediafrm flickr(TAddOLMediafrm::Flickr, OnlineSettings(), editor.get());
    save(flickr, "page-editor-add-flickr.png");
    TAddGalleryFrm gallery(nullptr, editor.get());
    gallery.files()->append({QStringLiteral("/home/anna/Pictures/harbour.jpg"),
                             QStringLiteral("/home/anna/Pictures/lighthouse.png"),
                             QStringLiteral("/home/anna/Pictures/boats.gif")});
    save(gallery, "page-editor-add-gallery.png");
    Taddmusicfrm music(nullptr, editor->EditorDataDir(), editor.get());
    music.files()->append(
        {QStringLiteral("/home/anna/Music/waves.mp3"), QStringLiteral("https://music.example/albums/seagulls.ogg")});
    save(music, "page-editor-add-music.png");
}

// From the main window: "Edit Page" opens the editor on the selected page; what was added
// there is in the book.xml written when the editor closes.
class EditPageTest : public test::EditorFlowTest { };

TEST_F(EditPageTest, TheSavedBookCarriesTheElementsAddedInTheEditor)
{
    TMainForm form;
    form.show();
    // Registered before newProject, which brings up the import dialog.
    test::whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
    form.newProject({sourceDir() + "appdata/data/samples/sample.pdf"});
    ASSERT_NE(form.project(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return form.designComplete(); }, 90000));
    auto* editPage = form.designPage()->findChild<QPushButton*>(QStringLiteral("rbt_editpage"));
    ASSERT_TRUE(editPage);
    EXPECT_TRUE(editPage->isVisibleTo(&form));
    form.designPage()->selectPage(2);

    // Filled in while the editor is open and compared after it has closed. The starting values, an
    // empty frame and page -1, fail the checks if the editor was never reached.
    QRect drawn;
    int pageNo = -1;
    test::whenModal<TPageEditorfrm>([&](TPageEditorfrm* editor) {
        // The editor is modal before its page is loaded, so the drawing waits for a second
        // condition.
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
                            // From a quarter to half of the canvas both ways, which makes a frame
                            // a quarter of the page wide and high, whatever the page size.
                            const QPointF from(size.width() * 0.25, size.height() * 0.25);
                            const QPointF to(size.width() * 0.5, size.height() * 0.5);
                            send(QEvent::MouseButtonPress, from, Qt::LeftButton);
                            for (int i = 1; i <= 5; ++i) {
                                // Runs the event loop between the moves, so the canvas gets the
                                // drag in steps and not as one jump.
                                QTest::qWait(30);
                                send(QEvent::MouseMove, from + (to - from) * i / 5, Qt::LeftButton);
                            }
                            send(QEvent::MouseButtonRelease, to, Qt::NoButton);
                            // If the shape does not arrive, the frame stays empty and the check
                            // after the dialog fails, but the editor is still closed below, or the
                            // test would hang in it.
                            if (test::waitFor([&] { return page->Count() == before + 1; }, 20000)) {
                                const TBaseElem* e = page->Element(before);
                                drawn = QRect(e->left(), e->top(), e->width(), e->height());
                            }
                            // Saves and closes the window, which ends the modal loop started by
                            // the click on "Edit Page".
                            editor->findChild<QPushButton*>(QStringLiteral("rbt_saveexit"))->click();
                        });
    });
    // Returns only after the editor has been closed, so the values set above are ready on the next
    // line.
    editPage->click();
    EXPECT_EQ(pageNo, 2);
    ASSERT_FALSE(drawn.isEmpty());

    // Loaded into a separate book, so the comparison is with what was written to disk and not with
    // the project in memory.
    TBook saved;
    saved.LoadFromFile(paths::workPath(paths::WorkPath::BookXml, true));
    Tpage* page = saved.PageAt(2);
    ASSERT_TRUE(page);
    // A new element goes on top, which makes it the last one of the page.
    const auto* shape = dynamic_cast<Tarea*>(page->Element(page->Count() - 1));
    ASSERT_TRUE(shape) << page->ToXml().toStdString();
    // Compared without tolerance: saving and loading must not change the numbers.
    EXPECT_EQ(QRect(shape->left(), shape->top(), shape->width(), shape->height()), drawn);
    // A quarter of the page in from the top left corner.
    const QSize canvas = CanvasSize(saved, PageOfLinear(saved, 2));
    // On a canvas 600 units wide, left and width would both be 150; two units are allowed for the
    // rounding of mouse points.
    EXPECT_NEAR(shape->left(), canvas.width() / 4.0, 2);
    EXPECT_NEAR(shape->width(), canvas.width() / 4.0, 2);
}

} // namespace
