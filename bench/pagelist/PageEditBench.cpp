// Moves and deletes pages of a 500-page project in the main window's page list (the book
// rebuilt, book.xml written, the live preview loaded again until it reports the book) and
// prints each time against opening the same book's preview fresh in a new view, measured in
// the same run (goal: at most 1.0, an edit never costs more than a reopen of the preview).
// Runs offscreen; as root the engine's sandbox is turned off.
#include "flash/FlashAdapter.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/PathGetter.h"
#include "foundation/Worker.h"
#include "model/BookProj.h"
#include "model/MainProject.h"
#include "storage/SaveProjectThread.h"
#include "workspace/ProjectLifecycle.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/MainForm.h"
#include "workspace/ui/PageThumbList.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace leafline;

namespace {

constexpr int kPages = 500;
constexpr int kRounds = 3;

class CompletionHost : public IDesignHost {
public:
    bool completed = false;
    void DesignMovieCompleted() override { completed = true; }
};

bool waitUntil(const std::function<bool()>& done, int milliseconds = 180000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The book an import of 500 pictures leaves: a page picture and a thumbnail per page, a
// front cover chapter of two pages, the inner pages and a back cover chapter.
void makeBook(TProject& project)
{
    const QString files = paths::FilesDir(true);
    QDir().mkpath(files + QStringLiteral("pages/en/low"));
    QDir().mkpath(files + QStringLiteral("images/en/low"));
    TBook& book = *project.book;
    book.pagewidth = 618;
    book.pageheight = 800;
    Tchapter* chapters[] = {book.AddChapter(), book.AddChapter(), book.AddChapter()};
    QImage picture(618, 800, QImage::Format_RGB32);
    for (int p = 0; p < kPages; ++p) {
        picture.fill(QColor::fromHsv((p * 37) % 360, 40, 250));
        QPainter painter(&picture);
        painter.drawText(QRect(40, 40, 500, 40), Qt::AlignLeft, QStringLiteral("Page %1").arg(p + 1));
        painter.end();
        const QString stem = QStringLiteral("page_%1").arg(p + 1);
        picture.save(files + QStringLiteral("pages/en/low/") + stem + QStringLiteral(".jpg"), "JPEG", 80);
        picture.scaled(120, 155).save(files + QStringLiteral("images/en/low/") + stem + QStringLiteral(".jpg"));
        auto* img = new Timg;
        Tsrc* src = img->AddSrc();
        src->lang = QStringLiteral("en");
        src->nodevalue = QStringLiteral("files\\pages\\en\\low\\") + stem + QStringLiteral(".jpg");
        Tchapter* chapter = p < 2 ? chapters[0] : p < kPages - 2 ? chapters[1] : chapters[2];
        chapter->AddPage()->AddElement(img);
    }
}

// Opens the book's preview in a view of its own until the book reports it is loaded.
double freshPreviewMs()
{
    WebMovieHost host;
    host.resize(1000, 700);
    host.show();
    TFlashAdapter adapter;
    CompletionHost design;
    adapter.SetFlash(&host);
    adapter.SetDesignHost(&design);
    QElapsedTimer clock;
    clock.start();
    host.SetMovie(paths::workPath(paths::WorkPath::BookSwf, true));
    if (!waitUntil([&] { return design.completed; }))
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

// One edit through the main window, until its preview reports the rebuilt book again.
double editMs(TMainForm& form, const std::function<void(QElapsedTimer&)>& edit)
{
    QElapsedTimer clock;
    edit(clock);
    if (!waitUntil([&] { return clock.isValid() && form.designComplete(); }))
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

// Presses "Yes" in the next question box, starting the clock just before.
void answerYes(QElapsedTimer& clock, int attempts = 500)
{
    QTimer::singleShot(10, qApp, [&clock, attempts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            clock.start();
            box->button(QMessageBox::Yes)->click();
        } else if (attempts > 0) {
            answerYes(clock, attempts - 1);
        }
    });
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QTemporaryDir folder;
    qputenv("TMPDIR", folder.path().toUtf8());
    qputenv("LEAFLINE_USER_DIR", (folder.path() + QStringLiteral("/user")).toUtf8());
    QApplication app(argc, argv);
    paths::initialize(QStringLiteral(LEAFLINE_BIN_DIR));

    // The project, saved as a project file the way the program saves one.
    std::printf("Making a %d-page project ...\n", kPages);
    const QString file = folder.path() + QStringLiteral("/Bench.ll");
    {
        ProjectLifecycle life;
        life.StartNewProject();
        makeBook(*life.project());
        life.CompleteWorkingFolder();
        life.ProjectReady(false);
        const std::unique_ptr<TSaveProjectThread> save = life.StartSave(file);
        if (!save) {
            std::fprintf(stderr, "the project could not be saved\n");
            return 1;
        }
        runToEnd(*save);
        if (!life.FinishSave(*save)) {
            std::fprintf(stderr, "the project could not be saved: %s\n", qPrintable(save->errorString()));
            return 1;
        }
        life.CloseProject();
    }

    TMainForm form;
    form.resize(1280, 800);
    form.show();
    if (!form.openProject(file) || !waitUntil([&] { return form.designComplete(); })) {
        std::fprintf(stderr, "the project did not open\n");
        return 1;
    }
    PageThumbList* list = form.designPage()->pageList();
    auto* deleteButton = form.findChild<QPushButton*>(QStringLiteral("rbt_del"));

    std::vector<double> fresh, moves, deletes;
    freshPreviewMs(); // warms up the engine's second view
    for (int round = 0; round < kRounds; ++round) {
        fresh.push_back(freshPreviewMs());
        // A page from the front cover into the middle of the inner pages.
        moves.push_back(editMs(form, [&](QElapsedTimer& clock) {
            clock.start();
            emit list->pageDropped(1, kPages / 2);
        }));
        // A page of the inner pages, confirmed in the question the deletion asks; the clock
        // starts with the answer.
        deletes.push_back(editMs(form, [&](QElapsedTimer& clock) {
            answerYes(clock);
            list->setCurrentRow(10 + round);
            deleteButton->click();
        }));
    }
    const auto failed = [](const std::vector<double>& v) {
        return std::any_of(v.begin(), v.end(), [](double x) { return x < 0; });
    };
    if (failed(fresh) || failed(moves) || failed(deletes)) {
        std::fprintf(stderr, "an edit or a preview did not finish\n");
        return 1;
    }
    const double base = median(fresh);
    std::printf("%d pages  fresh preview %8.1f ms (baseline)\n", kPages, base);
    std::printf("move a page   %8.1f ms  ratio %.2f (goal <= 1.0)\n", median(moves), median(moves) / base);
    std::printf("delete a page %8.1f ms  ratio %.2f (goal <= 1.0)\n", median(deletes), median(deletes) / base);
    form.project()->SetModified(false);
    form.closeProject();
    return 0;
}
