// From the editor to the reader: elements of every kind placed with the page editor's tools,
// their dialogs and the mouse on the canvas are in the project after saving and reopening, in
// the published book.xml at their positions, and drawn there by the published player in
// Chromium.
#include "PageEditorFixture.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "import/ui/ImportForm.h"
#include "model/BookProj.h"
#include "model/MainProject.h"
#include "pageeditor/EditorRules.h"
#include "pageeditor/UndoHistory.h"
#include "pageeditor/ui/AddDialogs.h"
#include "pageeditor/ui/AddGalleryForm.h"
#include "pageeditor/ui/AddMediaForm.h"
#include "pageeditor/ui/AddMusicForm.h"
#include "pageeditor/ui/AddOnlineMediaForm.h"
#include "pageeditor/ui/AddSwfForm.h"
#include "pageeditor/ui/AddTextForm.h"
#include "pageeditor/ui/PageEditorForm.h"
#include "publish/ui/PublishForm.h"
#include "storage/ui/SaveForm.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

#include <functional>
#include <map>

using namespace leafline;

namespace {

// Adds only the making of media files to the editor-flow fixture, so the test needs an ffmpeg
// program on the search path.
class PublishedElementsTest : public test::EditorFlowTest {
protected:
    // A short film or tone made by ffmpeg.
    QString makeMedia(const QString& name, const QString& source, const QStringList& codec)
    {
        QString path = tempDir() + name;
        QProcess ffmpeg;
        // The lavfi input generates picture or sound from the description in source, so no media
        // file has to be kept with the tests. The codec options stand between the input and the
        // output path because ffmpeg applies options to the file that follows them, and -y keeps
        // it from stopping at an overwrite question.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source}
                         << codec << QStringLiteral("-y") << path);
        // EXPECT rather than ASSERT: GoogleTest's fatal assertions cannot be used in a method that
        // returns a value. The path is therefore returned even after a failure.
        EXPECT_TRUE(ffmpeg.waitForFinished(60000));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        return path;
    }
};

// The user's drag on the editing canvas, between two points given as fractions of it.
void dragOnCanvas(TPageEditorfrm* editor, QPointF from, QPointF to)
{
    // Fractions keep the drag independent of the window size: on a canvas of 1000 by 800, {0.03,
    // 0.04} to {0.22, 0.28} runs from (30, 32) to (220, 224).
    const QSizeF size = editor->movieHost()->size();
    test::DragOnCanvas(*editor, {from.x() * size.width(), from.y() * size.height()},
                       {to.x() * size.width(), to.y() * size.height()});
}

void press(QWidget* form, const char* name) { form->findChild<QPushButton*>(QLatin1String(name))->click(); }

QRect rectOf(const TBaseElem& e) { return {e.left(), e.top(), e.width(), e.height()}; }

// The published page's index in the book over all chapters, as the player numbers its leaves.
int leafNumberOf(const TBook& book, const Tpage* page)
{
    // The count starts at one, since it is raised before the comparison: with four pages in the
    // first chapter, the first page of the second is leaf 5. Pages are compared by address, so
    // page must come from this very book object and not from another copy of it; otherwise the
    // result is -1.
    int number = 0;
    for (int c = 0; c < book.Count(); ++c)
        for (int p = 0; p < book.Chapter(c)->Count(); ++p) {
            ++number;
            if (book.Chapter(c)->Page(p) == page)
                return number;
        }
    return -1;
}

} // namespace

// The boxes read from the live page right after each drag are the reference for everything that
// follows. The reopened project and the published book must match them exactly, the browser within
// two pixels after scaling.
TEST_F(PublishedElementsTest, ElementsPlacedInTheEditorAreWhereTheReaderSeesThem)
{
    const QString picture = tempDir() + QStringLiteral("harbour.png");
    ASSERT_TRUE(QFile::copy(QStringLiteral(LEAFLINE_TEST_APPDIR "/leafline.png"), picture));
    const QString swf = tempDir() + QStringLiteral("waves.swf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(LEAFLINE_TEST_APPDIR "/PageEditor.swf"), swf));
    const QString film = makeMedia(QStringLiteral("boats.flv"), QStringLiteral("testsrc=size=64x48:rate=10:duration=1"),
                                   {QStringLiteral("-c:v"), QStringLiteral("flv1")});
    // No codec is named here, so ffmpeg picks the encoder from the .mp3 ending.
    const QString tone =
        makeMedia(QStringLiteral("gulls.mp3"), QStringLiteral("sine=frequency=440:sample_rate=8000:duration=1"), {});

    TMainForm form;
    form.show();
    // Armed before newProject, so that the answer is already waiting when the import dialog comes
    // up.
    test::whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
    form.newProject({sourceDir() + "appdata/data/samples/sample.pdf"});
    ASSERT_NE(form.project(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return form.designComplete(); }, 90000));
    form.designPage()->selectPage(2);

    // Each answer waits for its dialog: the editor itself is a modal window too.
    auto text = [](const char* typed) {
        // Calling text() only builds the answer; the wait for the dialog begins when the case
        // runs. The pointer may be copied because it refers to a string literal, which lives as
        // long as the program.
        return [typed] {
            test::whenModal<TAddTxtFrm>([typed](TAddTxtFrm* form) {
                form->contentsBox()->setPlainText(QString::fromUtf8(typed));
                press(form, "rbt_ok");
            });
        };
    };
    auto media = [](const QString& file) {
        return [file] {
            test::whenModal<TMultiMediaFrm>([file](TMultiMediaFrm* form) {
                form->fileBox()->setText(QDir::toNativeSeparators(file));
                press(form, "rbt_ok");
            });
        };
    };
    auto online = [](const char* address) {
        return [address] {
            test::whenModal<TAddOLMediafrm>([address](TAddOLMediafrm* form) {
                form->inputBox()->setText(QString::fromLatin1(address));
                press(form, "rbt_ok");
            });
        };
    };
    struct Case {
        const char* tool;
        const char* kind; // as the player names the element it draws
        // Arms the reply to the tool's dialog; left empty for a tool that is finished by the drag
        // alone.
        std::function<void()> answer;
    };
    const Case cases[] = {
        {"rbt_tool_txt", "txt", text("Harbour <tour>")},
        {"rbt_tool_dytxt", "dytxt", text("Tides today")},
        {"rbt_tool_butxt", "butxt", text("Look!")},
        {"rbt_tool_image", "image", media(picture)},
        {"rbt_tool_gallery", "gal",
         [&] {
             test::whenModal<TAddGalleryFrm>([&](TAddGalleryFrm* form) {
                 form->files()->append({picture});
                 press(form, "rbt_ok");
             });
         }},
        // Flash video: converted on the way, behind a progress window.
        {"rbt_tool_video", "vid", media(film)},
        {"rbt_tool_youtube", "youtube", online("https://www.youtube.com/watch?v=Ab12cd34")},
        {"rbt_tool_vimeo", "vim", online("https://vimeo.com/76979871")},
        {"rbt_tool_music", "snds",
         [&] {
             test::whenModal<Taddmusicfrm>([&](Taddmusicfrm* form) {
                 form->addFiles({tone});
                 press(form, "rbt_ok");
             });
         }},
        {"rbt_tool_swf", "swf",
         [&] {
             test::whenModal<TaddSWFfrm>([&](TaddSWFfrm* form) {
                 form->pathBox()->setText(QDir::toNativeSeparators(swf));
                 press(form, "rbt_ok");
             });
         }},
        {"rbt_tool_shape", "area", nullptr},
    };

    // Stays -1 if the editor never becomes ready, which the check after the edit button's click
    // then reports.
    int pageNo = -1;
    std::map<int, QRect> drawn; // element index -> its box in page units
    std::map<int, QString> kinds;
    test::whenModal<TPageEditorfrm>([&](TPageEditorfrm* editor) {
        // The page may only be fetched once the layout is ready and loading has ended. The inner
        // callback takes editor by value, because it can run after the outer one, whose parameter
        // it is, has returned.
        test::whenReady([editor] { return editor->LayoutReady() && !editor->PageLoading(); },
                        [&, editor] {
                            pageNo = editor->CurrentPageNo();
                            Tpage* page = editor->adapter().LoadedPage();
                            int i = 0;
                            for (const Case& c : cases) {
                                // New elements go to the end of the page, so the count before the
                                // drag is also the index of the element about to be added.
                                const int before = page->Count();
                                editor->findChild<QToolButton*>(QLatin1String(c.tool))->click();
                                // The answer is armed between choosing the tool and dragging, so
                                // it is in place whenever the dialog opens.
                                if (c.answer)
                                    c.answer();
                                // A grid of four columns and three rows, one element in each cell.
                                const double x = (i % 4) * 0.25 + 0.03;
                                const int row = i / 4;
                                // For the sixth case i is 5, giving column 1 and row 1: the drag
                                // goes from (0.28, 0.37) to (0.47, 0.61). The last column ends at
                                // 0.97 and the third row at 0.94, so every box stays inside the
                                // canvas and clear of its neighbours.
                                const double y = row * 0.33 + 0.04;
                                dragOnCanvas(editor, {x, y}, {x + 0.19, y + 0.24});
                                ++i;
                                // The long limit leaves room for the film's conversion, which has
                                // to finish before its element appears.
                                if (!test::waitFor([&] { return page->Count() == before + 1; }, 60000)) {
                                    ADD_FAILURE() << c.tool << " added nothing";
                                    // Leaving the loop, not the callback, still reaches the save
                                    // and exit button below; the modal editor would otherwise stay
                                    // open and hold up the test.
                                    break;
                                }
                                // The box is copied now, because the page belongs to the editor
                                // and is not to be used once that has closed.
                                drawn[before] = rectOf(*page->Element(before));
                                kinds[before] = QString::fromLatin1(c.kind);
                            }
                            press(editor, "rbt_saveexit");
                        });
    });
    // The callback above must be armed first: the editor is modal, and by the time this click
    // returns the drawing is done and the maps are filled.
    form.designPage()->findChild<QPushButton*>(QStringLiteral("rbt_editpage"))->click();
    ASSERT_EQ(pageNo, 2);
    // Catches a loop that ended early, before the later checks could pass on fewer elements.
    ASSERT_EQ(drawn.size(), std::size(cases));

    // Saved, closed and opened again: the book holds the elements where they were put.
    test::whenModal<TSaveForm>([](TSaveForm* save) {
        save->nameBox()->setText(QStringLiteral("Harbour"));
        save->accept();
    });
    const QString file = form.saveProject();
    ASSERT_FALSE(file.isEmpty());
    form.closeProject();
    ASSERT_TRUE(form.openProject(file));
    ASSERT_TRUE(test::waitFor([&] { return form.designComplete(); }, 90000));
    auto expectPlaced = [&](const TBook& book, const char* where) {
        // An ASSERT in this lambda leaves only the lambda, so the test itself goes on after a
        // failure here. That is why the published page is checked for null once more further down.
        const Tpage* page = book.PageAt(pageNo);
        ASSERT_TRUE(page) << where;
        // One more than was drawn: the page already held one element from the import. With the
        // eleven cases that makes twelve.
        ASSERT_EQ(page->Count(), int(drawn.size()) + 1) << where << "\n" << page->ToXml().toStdString();
        for (const auto& [index, rect] : drawn)
            EXPECT_EQ(rectOf(*page->Element(index)), rect) << where << ": " << kinds[index].toStdString();
    };
    {
        // Read from the working folder into a fresh book, so the comparison is with what was
        // written to disk and not with objects still in memory.
        TBook reopened;
        reopened.LoadFromFile(paths::workPath(paths::WorkPath::BookXml, true));
        expectPlaced(reopened, "reopened");
    }

    // Published with the real publisher: its book.xml carries them.
    test::whenModal<TPublishForm>([this](TPublishForm* dialog) {
        dialog->setFolder(root() + "out");
        dialog->setName(QStringLiteral("Harbour"));
        dialog->accept();
    });
    const QString out = form.publish();
    ASSERT_FALSE(out.isEmpty());
    TBook published;
    published.LoadFromFile(out + QStringLiteral("book.xml"));
    expectPlaced(published, "published");
    const Tpage* page = published.PageAt(pageNo);
    ASSERT_TRUE(page);
    const QSize canvas = CanvasSize(published, PageOfLinear(published, pageNo));

    // And the reader sees each element at its place on the page, scaled with it.
    test::BrowserReport report;
    // The script gets the published folder and the leaf number and fills the report; a fatal
    // failure inside the helper ends the test here, before an empty report is read.
    ASSERT_NO_FATAL_FAILURE(test::RunBrowserCheck(sourceDir() + "tests/ui/browser/published_elements.mjs",
                                                  {out, QString::number(leafNumberOf(published, page))}, &report));
    const QByteArray& output = report.output;
    const QJsonObject& seen = report.seen;
    EXPECT_TRUE(seen.value("errors").toArray().isEmpty()) << output.toStdString();
    const QJsonObject leaf = seen.value("page").toObject();
    // Page units to browser pixels: a canvas 600 wide shown at 450 gives 0.75, so an element at
    // left 40 and 100 wide is expected 30 pixels from the leaf's left edge and 75 wide.
    const double kx = leaf.value("width").toDouble() / canvas.width();
    const double ky = leaf.value("height").toDouble() / canvas.height();
    // A missing leaf reads as width 0 in QJsonObject, and the factor would then shrink every
    // expected box to nothing.
    ASSERT_GT(kx, 0.1) << output.toStdString();
    std::map<int, QJsonObject> shown;
    for (const auto& v : seen.value("elements").toArray())
        shown[v.toObject().value("index").toInt()] = v.toObject();
    // Goes over the drawn elements only, so whatever else the player reports for the page, such as
    // the imported page itself, is not compared.
    for (const auto& [index, rect] : drawn) {
        const std::string name = kinds[index].toStdString();
        // Checked before the lookup below, since operator[] on a map would quietly insert an empty
        // object for a missing index.
        ASSERT_TRUE(shown.count(index)) << name << " is not drawn\n" << output.toStdString();
        const QJsonObject& element = shown[index];
        EXPECT_EQ(element.value("kind").toString(), kinds[index]);
        const QJsonObject box = element.value("box").toObject();
        EXPECT_NEAR(box.value("left").toDouble(), leaf.value("left").toDouble() + rect.left() * kx, 2) << name;
        EXPECT_NEAR(box.value("top").toDouble(), leaf.value("top").toDouble() + rect.top() * ky, 2) << name;
        EXPECT_NEAR(box.value("width").toDouble(), rect.width() * kx, 2) << name;
        EXPECT_NEAR(box.value("height").toDouble(), rect.height() * ky, 2) << name;
    }

    // With the flag cleared, closing has no unsaved work to ask about; no answer is armed for such
    // a question.
    form.project()->SetModified(false);
    form.closeProject();
}
