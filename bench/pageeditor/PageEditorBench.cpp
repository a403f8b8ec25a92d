// Prints, for the page editor with a page of 200 elements in the real runtime: the time of
// one element move (document change, undo record, movie call) and of one undo and one redo
// step, each against one bare movie call (a function the canvas does not know) measured in
// the same run (medians of rounds that each measure the bare call before and after); and the
// memory of a history of 300 records against 300 times the page's XML size. Runs offscreen;
// as root the engine's sandbox is turned off.
#include "flash/FlashParamHandler.h"
#include "flash/ui/WebMovieHost.h"
#include "model/BookProj.h"
#include "pageeditor/ui/PageEditorForm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace leafline;

namespace {

constexpr int kSteps = 100;

template <typename Predicate>
bool waitFor(Predicate done, int milliseconds = 30000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QTemporaryDir folder;
    const QString work = folder.path() + QStringLiteral("/");
    if (!QFile::copy(QStringLiteral(LEAFLINE_APPDIR "/PageEditor.swf"), work + QStringLiteral("PageEditor.swf"))) {
        std::fprintf(stderr, "no editing movie in %s\n", LEAFLINE_APPDIR);
        return 1;
    }
    TBook book;
    book.AddChapter()->AddPage();
    Tchapter* body = book.AddChapter();
    body->pagewidth = 800;
    body->pageheight = 600;
    Tpage* page = body->AddPage();
    page->AddNew<Timg>()->AddSrc()->nodevalue = QStringLiteral("files/none.png");
    for (int i = 1; i <= 200; ++i) {
        TBaseElem* e = nullptr;
        if (i % 2) {
            auto* text = page->AddNew<Ttxt>();
            text->content = QStringLiteral("Element text number %1").arg(i);
            e = text;
        } else {
            auto* shape = page->AddNew<Tarea>();
            shape->color = 0x4F81BD;
            e = shape;
        }
        e->left = (i * 37) % 700;
        e->top = (i * 53) % 500;
        e->width = 90;
        e->height = 40;
        e->caption = QStringLiteral("element %1").arg(i);
    }

    TPageEditorfrm editor;
    editor.movieHost()->SetRuntimePage(QStringLiteral(LEAFLINE_APPDIR "/js/movie.html"));
    editor.OpenBook(&book, work, 1);
    editor.show();
    if (!waitFor([&] { return editor.LayoutReady() && !editor.PageLoading(); })) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    TEditorAdapter& adapter = editor.adapter();
    TFlashParamMerger bare(QStringLiteral("as_none"));
    bare.AddNumber(QStringLiteral("1"));

    auto bareCallMs = [&] {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kSteps; ++i)
            adapter.CallMovie(bare);
        return double(clock.nsecsElapsed()) / 1e6 / kSteps;
    };
    auto moveMs = [&] {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kSteps; ++i) {
            adapter.EnsureBaseSnapshot();
            page->Element(100)->left = 10 + i;
            adapter.ModifyElement(100);
        }
        return double(clock.nsecsElapsed()) / 1e6 / kSteps;
    };
    {
        // The parts of a step: writing and reading the page's XML.
        QElapsedTimer parts;
        parts.start();
        for (int i = 0; i < 20; ++i)
            (void)TEditorAdapter::PageXml(*page);
        const double write = double(parts.nsecsElapsed()) / 1e6 / 20;
        const QString xml = TEditorAdapter::PageXml(*page);
        parts.restart();
        for (int i = 0; i < 20; ++i) {
            Tpage copy;
            copy.ReadFromXml(xml);
        }
        const double read = double(parts.nsecsElapsed()) / 1e6 / 20;
        std::printf("page XML %6.0f KB: write %.3f ms, read %.3f ms\n", double(xml.size()) / 1024, write, read);
    }
    // The movie's part of a move alone: the same modify request sent again and again.
    auto modifyCallMs = [&] {
        TFlashParamMerger modify(QStringLiteral("as_modify"));
        modify.AddString(TEditorAdapter::ElementXml(*page->Element(100)));
        modify.AddNumber(QStringLiteral("100"));
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kSteps; ++i)
            adapter.CallMovie(modify);
        return double(clock.nsecsElapsed()) / 1e6 / kSteps;
    };
    bareCallMs(); // warm up
    adapter.RecordHistory = false;
    const double callOnly = moveMs();
    adapter.RecordHistory = true;
    const double modifyCall = modifyCallMs();

    // Rounds of: bare calls, 100 moves, 100 undo and 100 redo steps, bare calls again. Each
    // round's times are set against the mean of its two bare measurements (the machine's load
    // changes between rounds); the medians of the rounds are printed.
    constexpr int kRounds = 5;
    std::vector<double> calls;
    std::vector<double> moves;
    std::vector<double> undos;
    std::vector<double> redos;
    std::vector<double> moveRatios;
    std::vector<double> undoRatios;
    std::vector<double> redoRatios;
    for (int round = 0; round < kRounds; ++round) {
        const double before = bareCallMs();
        const double move = moveMs();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kSteps; ++i)
            editor.Undo();
        const double undo = double(clock.nsecsElapsed()) / 1e6 / kSteps;
        clock.restart();
        for (int i = 0; i < kSteps; ++i)
            editor.Redo();
        const double redo = double(clock.nsecsElapsed()) / 1e6 / kSteps;
        if (page->Element(100)->left() != 10 + kSteps - 1)
            std::fprintf(stderr, "undo and redo did not come back: left %d\n", page->Element(100)->left());
        const double call = (before + bareCallMs()) / 2;
        calls.push_back(call);
        moves.push_back(move);
        undos.push_back(undo);
        redos.push_back(redo);
        moveRatios.push_back(move / call);
        undoRatios.push_back(undo / call);
        redoRatios.push_back(redo / call);
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("modify call alone %.3f ms, element move without record %.3f ms\n", modifyCall, callOnly);
    std::printf("move ratios of the rounds:");
    for (double r : moveRatios)
        std::printf(" %.2f", r);
    std::printf("\n");
    const double call = median(calls);
    const double move = median(moves);
    const double undo = median(undos);
    const double redo = median(redos);

    // A full history: 300 records of this page.
    TCareTaker& history = adapter.History();
    history.ClearHistory();
    for (int i = 0; i < 300; ++i) {
        page->Element(100)->left = i;
        history.RecordChange(*page, UndoKind::Modify, 1, QString(), 0, 100, 0);
    }
    const double pageBytes = double(TEditorAdapter::PageXml(*page).toUtf8().size());
    const double historyBytes = double(history.MemoryUse());

    std::printf("bare movie call          %8.3f ms (baseline)\n", call);
    std::printf("element move             %8.3f ms  ratio %.2f\n", move, median(moveRatios));
    std::printf("undo step                %8.3f ms  ratio %.2f\n", undo, median(undoRatios));
    std::printf("redo step                %8.3f ms  ratio %.2f\n", redo, median(redoRatios));
    std::printf("history of %d records  %8.0f KB against %d x page XML %8.0f KB  ratio %.2f\n", history.Count(),
                historyBytes / 1024, history.Count(), pageBytes * history.Count() / 1024,
                historyBytes / (pageBytes * history.Count()));
    editor.close();
    return 0;
}
