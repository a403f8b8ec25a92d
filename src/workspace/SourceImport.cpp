/*
 * Imports documents into the open project and opens project files without a window, showing
 * progress as text. ImportSources cuts the sources into selections and takes them one after
 * another; importSelection leads an import dialog model through choosing files, reading pages,
 * setting range, quality and size, and starting the worker. The first selection that fails ends
 * the run, and pages imported before it stay in the project. Importing and opening both run their
 * worker to its end and then need ProjectLifecycle::FinishBook before the book counts as complete.
 */
#include "workspace/SourceImport.h"
#include "workspace/ProjectLifecycle.h"

#include "foundation/ConsoleProgress.h"
#include "import/ImportDialogModel.h"
#include "import/ImportOptions.h"
#include "model/MainProject.h"
#include "storage/LoadProjectThread.h"

#include <QFileInfo>

namespace leafline {

namespace {

// The selection must not be empty, because two of the messages name its first file. Accepted gives
// an empty string, though the caller asks only after a refusal.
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

// The page range as the dialog's controls would hold it. False when the text is no range.
bool applyRange(ImportDialogModel& model, const QString& range)
{
    // Keywords match whatever their case and surrounding blanks, so " All " and an empty text both
    // choose all pages.
    const QString keyword = range.trimmed().toLower();
    if (keyword.isEmpty() || keyword == u"all") {
        model.ChooseAllPages();
        return true;
    }
    // The text is set before the check, because RangeIsValid judges what the model holds.
    model.SetRangeText(range);
    // The worker's own words for page sets; everything else is a list the dialog checks.
    return keyword == u"odd" || keyword == u"even" || keyword == u"quick" || model.RangeIsValid();
}

SourceImportResult importSelection(ProjectLifecycle& lifecycle, const QStringList& selection,
                                   const SourceImportOptions& options, FILE* out, const StopCheck& stop)
{
    SourceImportResult result;
    // Returns the whole result, so ok stays false and a stopped flag set earlier is kept along
    // with the message.
    const auto fail = [&result](const QString& message) {
        result.error = message;
        return result;
    };
    // The project must be open here; ImportSources starts one when there is none.
    TProject& project = *lifecycle.project();
    ImportDialogModel model(project);
    if (model.BlockedByQuickImport())
        return fail(QStringLiteral("the project waits for the remaining pages of a quick import"));

    // The choice of files, as in the file dialog.
    if (SourceKindOf(selection.first()) == SourceKind::Office) {
        std::fprintf(out, "Converting %s with LibreOffice ...\n",
                     qUtf8Printable(QFileInfo(selection.first()).fileName()));
        // Flushed at once, because the conversion takes place within Select and may be slow; the
        // line should show before it begins.
        std::fflush(out);
    }
    const ImportDialogModel::SelectOutcome selected = model.Select(selection);
    if (selected != ImportDialogModel::SelectOutcome::Accepted)
        return fail(describeRefusal(selected, selection));
    if (!options.password.isEmpty() && model.kind() == SourceKind::Pdf)
        model.ApplyLanguageRows({{model.languages().value(0), model.files().value(0), options.password}});

    // Page count and sizes, and the password question: the password of the command line is
    // the only answer (a wrong or missing password is not asked for again).
    bool asked = false;
    runToEnd(*model.StartReader([&]() -> std::optional<QString> {
        // A wrong password is handed out on the first call, and a second call gets nullopt, so the
        // reader ends with a refusal instead of receiving the same answer over and over.
        if (asked || options.password.isEmpty())
            return std::nullopt;
        asked = true;
        return options.password;
    }));
    // The order decides the message: damage is reported ahead of the general reader error, and the
    // password is considered only when neither applies.
    if (model.sourceDamaged())
        return fail(QStringLiteral("%1 is damaged and cannot be read").arg(selection.first()));
    if (!model.readerError().isEmpty())
        return fail(model.readerError());
    if (model.passwordRefused())
        return fail(options.password.isEmpty()
                        ? QStringLiteral("%1 needs a password (--password)").arg(selection.first())
                        : QStringLiteral("the password does not open %1").arg(selection.first()));

    // Pages, quality and the book size the dialog would take.
    if (model.kind() != SourceKind::ImageOrSwf && !applyRange(model, options.range))
        return fail(
            QStringLiteral("'%1' is not a page range (all, odd, even, or a list such as 1,3,5-10)").arg(options.range));
    model.SetQuality(options.quality);
    model.ApplySize();

    // Declared before started and so destroyed after it, since the worker reports to this object.
    ConsoleProgress progress(out);
    StartedImport started = model.StartImport([&progress](BookWorker& worker) { progress.follow(worker); });
    if (!started)
        return fail(QStringLiteral("there is nothing to import"));
    progress.setText(started.progressText);
    BookWorker& worker = started.worker();
    result.stopped = runToEnd(worker, stop);
    // Ends the progress bar's line, so that later output begins on a line of its own.
    std::fputc('\n', out);
    // The import ends with the main window's steps: a book that was not rebuilt is incomplete.
    const bool rebuilt = lifecycle.FinishBook(worker);
    // Tested only after FinishBook, so that a stopped import still gets its folder completed and
    // its book made ready when the worker asked for that.
    if (result.stopped)
        return fail(QStringLiteral("stopped"));
    // Success of the worker alone is not enough: the book must have been rebuilt as well.
    if (!worker.succeeded() || !rebuilt)
        return fail(
            QStringLiteral("the import of %1 did not complete (see the log for the reason)").arg(selection.first()));
    result.ok = true;
    return result;
}

} // namespace

QList<QStringList> SplitIntoSelections(const QStringList& sources)
{
    QList<QStringList> selections;
    bool lastWasPictures = false;
    // For a.jpg, b.swf, c.pdf, d.png the result is [a.jpg, b.swf], [c.pdf], [d.png]. The PDF ends
    // the run of pictures, so d.png is not joined to the first group and the book order is kept.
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
    const QList<QStringList> selections = SplitIntoSelections(options.sources);
    if (selections.isEmpty())
        return {false, false, QStringLiteral("no source document given")};
    for (const QStringList& selection : selections) {
        SourceImportResult result = importSelection(lifecycle, selection, options, out, stop);
        if (!result.ok)
            return result;
    }
    // This counts the pages of the whole project, so pages that were there before the import also
    // satisfy it.
    if (lifecycle.project()->TotalPageCount() == 0)
        return {false, false, QStringLiteral("no page could be imported")};
    return {true, false, QString()};
}

bool OpenProjectFile(ProjectLifecycle& lifecycle, const QString& file, FILE* out, const StopCheck& stop, QString* error)
{
    // The error pointer may be null; the failure is then told by the return value alone.
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // StartOpen would load into a project that is already open, so a fresh one is started first.
    lifecycle.StartNewProject();
    ConsoleProgress progress(out);
    progress.setText(QStringLiteral("Opening ") + QFileInfo(file).completeBaseName());
    const std::unique_ptr<TLoadProjectThread> worker =
        lifecycle.StartOpen(file, false, [&progress](TLoadProjectThread& loader) { progress.follow(loader); });
    if (!worker)
        return fail(QStringLiteral("cannot open '%1'").arg(file));
    const bool stopped = runToEnd(*worker, stop);
    std::fputc('\n', out);
    const bool cancelled = stopped || !worker->succeeded();
    // The main window's steps follow an opening that went through.
    const bool rebuilt = !cancelled && lifecycle.FinishBook(*worker);
    // Called after a failure too, because with cancelled set it closes the partly loaded project.
    // The worker still exists at this point, so its error text can be read afterwards.
    if (!lifecycle.FinishOpen(*worker, cancelled))
        return fail(stopped                           ? QStringLiteral("stopped")
                    : worker->errorString().isEmpty() ? QStringLiteral("cannot open '%1'").arg(file)
                                                      : worker->errorString());
    if (!rebuilt)
        return fail(QStringLiteral("the project '%1' did not open completely").arg(file));
    return true;
}

} // namespace leafline
