#include "workspace/SourceImport.h"
#include "workspace/HeadlessMainWindow.h"
#include "workspace/ProjectLifecycle.h"
#include "workspace/WorkerWait.h"

#include "foundation/ConsoleProgress.h"
#include "import/ImportDialogModel.h"
#include "import/ImportOptions.h"
#include "model/MainProject.h"
#include "storage/LoadProjectThread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

namespace leafline {

namespace {

// The import dialog's page reader, with the password of the command line as the only answer
// to its password question.
class ReaderAnswers : public MessageTarget {
public:
    ReaderAnswers(ImportDialogModel& model, const QString& password) : m_model(model), m_password(password) {}
    ~ReaderAnswers() override { detachFromBus(); }

    void handleMessage(const TaskMessage& message) override
    {
        bool asked = false;
        m_model.HandleReaderMessage(message, [&]() -> std::optional<QString> {
            if (asked || m_password.isEmpty())
                return std::nullopt; // a wrong or missing password is not asked for again
            asked = true;
            return m_password;
        });
    }

private:
    ImportDialogModel& m_model;
    QString m_password;
};

QString describeRefusal(ImportDialogModel::SelectOutcome outcome, const QStringList& selection)
{
    switch (outcome) {
    case ImportDialogModel::SelectOutcome::Mixed:
        return QStringLiteral("these sources cannot be imported together: give one PDF, one Office document, "
                              "or pictures and SWF movies");
    case ImportDialogModel::SelectOutcome::OfficeFailed:
        return QStringLiteral("%1 could not be converted to PDF").arg(selection.first());
    case ImportDialogModel::SelectOutcome::Ignored:
        return QStringLiteral("%1 is not a PDF, an Office document, a picture or an SWF movie").arg(selection.first());
    case ImportDialogModel::SelectOutcome::Accepted:
        break;
    }
    return QString();
}

// Delivers this thread's messages until worker has ended; the first time stop says so,
// onStop runs (it asks the worker to stop). True when a stop was asked for.
bool runUntilEnded(TaskWorker& worker, const StopCheck& stop, const std::function<void()>& onStop)
{
    bool stopped = false;
    while (worker.isRunning()) {
        if (!stopped && stop && stop()) {
            stopped = true;
            onStop();
        }
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    WaitForWorker(worker);
    return stopped;
}

// The page range as the dialog's controls would hold it. False when the text is no range.
bool applyRange(ImportDialogModel& model, const QString& range)
{
    const QString keyword = range.trimmed().toLower();
    if (keyword.isEmpty() || keyword == u"all") {
        model.ChooseAllPages();
        return true;
    }
    model.SetRangeText(range);
    // The worker's own words for page sets; everything else is a list the dialog checks.
    return keyword == u"odd" || keyword == u"even" || keyword == u"quick" || model.RangeIsValid();
}

SourceImportResult importSelection(ProjectLifecycle& lifecycle, HeadlessMainWindow& main, const QStringList& selection,
                                   const SourceImportOptions& options, FILE* out, const StopCheck& stop)
{
    SourceImportResult result;
    const auto fail = [&result](const QString& message) {
        result.error = message;
        return result;
    };
    TProject& project = *lifecycle.project();
    ImportDialogModel model(project, main.targetId());
    if (model.BlockedByQuickImport())
        return fail(QStringLiteral("the project waits for the remaining pages of a quick import"));

    // The choice of files, as in the file dialog.
    if (SourceKindOf(selection.first()) == SourceKind::Office) {
        std::fprintf(out, "Converting %s with LibreOffice ...\n", qUtf8Printable(QFileInfo(selection.first()).fileName()));
        std::fflush(out);
    }
    const ImportDialogModel::SelectOutcome selected = model.Select(selection);
    if (selected != ImportDialogModel::SelectOutcome::Accepted)
        return fail(describeRefusal(selected, selection));
    if (!options.password.isEmpty() && model.kind() == SourceKind::Pdf)
        model.ApplyLanguageRows({{model.languages().value(0), model.files().value(0), options.password}});

    // Page count and sizes, and the password question.
    {
        ReaderAnswers answers(model, options.password);
        WaitForWorker(*model.StartReader(answers.targetId()));
    }
    if (model.passwordRefused())
        return fail(options.password.isEmpty() ? QStringLiteral("%1 needs a password (--password)").arg(selection.first())
                                               : QStringLiteral("the password does not open %1").arg(selection.first()));

    // Pages, quality and the book size the dialog would take.
    if (model.kind() != SourceKind::ImageOrSwf && !applyRange(model, options.range))
        return fail(QStringLiteral("'%1' is not a page range (all, odd, even, or a list such as 1,3,5-10)").arg(options.range));
    model.SetQuality(options.quality);
    model.ApplySize();

    ConsoleProgress progress(out);
    StartedImport started = model.StartImport(progress.targetId());
    if (!started)
        return fail(QStringLiteral("there is nothing to import"));
    progress.setText(started.progressText);
    TaskWorker& worker = started.pdf ? static_cast<TaskWorker&>(*started.pdf) : *started.pictures;
    result.stopped = runUntilEnded(worker, stop, [&started] { started.StopImport(); });
    std::fputc('\n', out);
    if (result.stopped)
        return fail(QStringLiteral("stopped"));
    // The import ends with the main window's steps: a book that was not rebuilt is incomplete.
    if (progress.result() != ConsoleProgress::Result::Done || !main.ready())
        return fail(QStringLiteral("the import of %1 did not complete (see the log for the reason)").arg(selection.first()));
    result.ok = true;
    return result;
}

} // namespace

QList<QStringList> SplitIntoSelections(const QStringList& sources)
{
    QList<QStringList> selections;
    bool lastWasPictures = false;
    for (const QString& source : sources) {
        const bool picture = SourceKindOf(source) == SourceKind::ImageOrSwf;
        if (picture && lastWasPictures)
            selections.last() << source;
        else
            selections << QStringList{source};
        lastWasPictures = picture;
    }
    return selections;
}

SourceImportResult ImportSources(ProjectLifecycle& lifecycle, const SourceImportOptions& options, FILE* out,
                                 const StopCheck& stop)
{
    if (!lifecycle.project())
        lifecycle.StartNewProject();
    HeadlessMainWindow main(lifecycle);
    const QList<QStringList> selections = SplitIntoSelections(options.sources);
    if (selections.isEmpty())
        return {false, false, QStringLiteral("no source document given")};
    for (const QStringList& selection : selections) {
        const SourceImportResult result = importSelection(lifecycle, main, selection, options, out, stop);
        if (!result.ok)
            return result;
    }
    if (lifecycle.project()->TotalPageCount() == 0)
        return {false, false, QStringLiteral("no page could be imported")};
    return {true, false, QString()};
}

bool OpenProjectFile(ProjectLifecycle& lifecycle, const QString& file, FILE* out, const StopCheck& stop, QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    lifecycle.StartNewProject();
    HeadlessMainWindow main(lifecycle);
    ConsoleProgress progress(out);
    progress.setText(QStringLiteral("Opening ") + QFileInfo(file).completeBaseName());
    const std::unique_ptr<TLoadProjectThread> worker = lifecycle.StartOpen(file, false, main.targetId(), progress.targetId());
    if (!worker)
        return fail(QStringLiteral("cannot open '%1'").arg(file));
    const bool stopped = runUntilEnded(*worker, stop, [&worker] { worker->requestStop(); });
    std::fputc('\n', out);
    if (!lifecycle.FinishOpen(*worker, stopped || progress.result() != ConsoleProgress::Result::Done))
        return fail(stopped ? QStringLiteral("stopped")
                    : worker->errorMessage().isEmpty() ? QStringLiteral("cannot open '%1'").arg(file)
                                                       : worker->errorMessage());
    if (!main.ready())
        return fail(QStringLiteral("the project '%1' did not open completely").arg(file));
    return true;
}

} // namespace leafline
