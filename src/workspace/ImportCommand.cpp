#include "workspace/ImportCommand.h"
#include "workspace/HeadlessMainWindow.h"
#include "workspace/ProjectLifecycle.h"
#include "workspace/WorkerWait.h"

#include "foundation/ConsoleProgress.h"
#include "foundation/UILang.h"
#include "import/ImportDialogModel.h"
#include "model/MainProject.h"
#include "storage/SaveProjectThread.h"

#include <QFileInfo>

namespace leafline {

std::optional<ImportCommandOptions> ParseImportArguments(const QStringList& arguments, QString* error)
{
    ImportCommandOptions options;
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool takesValue = a == u"-o" || a == u"--output" || a == u"--range" || a == u"--password" || a == u"--quality";
        if (takesValue && i + 1 >= arguments.size())
            return fail(QStringLiteral("%1 needs a value").arg(a));
        if (a == u"-o" || a == u"--output") {
            options.output = QFileInfo(arguments[++i]).absoluteFilePath();
        } else if (a == u"--range") {
            options.range = arguments[++i].trimmed();
        } else if (a == u"--password") {
            options.password = arguments[++i];
        } else if (a == u"--quality") {
            bool ok = false;
            options.quality = arguments[++i].toInt(&ok);
            if (!ok || options.quality < 1 || options.quality > 100)
                return fail(QStringLiteral("--quality takes a number from 1 to 100"));
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return fail(QStringLiteral("unknown option %1").arg(a));
        } else {
            options.sources << QFileInfo(a).absoluteFilePath();
        }
    }
    if (options.sources.isEmpty())
        return fail(QStringLiteral("no source document given"));
    if (options.output.isEmpty())
        return fail(QStringLiteral("no project file given (-o PROJECT.ll)"));
    for (const QString& source : options.sources)
        if (!QFileInfo(source).isFile())
            return fail(QStringLiteral("%1 does not exist").arg(source));
    if (QFileInfo(options.output).isDir())
        return fail(QStringLiteral("%1 is a folder, not a project file").arg(options.output));
    if (options.range.isEmpty())
        options.range = QStringLiteral("all");
    return options;
}

QString ImportCommandHelp()
{
    return QStringLiteral(
        "  import SOURCE... -o PROJECT.ll [--range R] [--password P] [--quality Q]\n"
        "      Makes a new project from the sources, as \"New Project\" of the desktop program does,\n"
        "      and saves it as a project file that the desktop program opens.\n"
        "      SOURCE      one PDF, one Office document (.doc .docx .ppt .pptx .xls .xlsx),\n"
        "                  or pictures and SWF movies (one page each, in the order given)\n"
        "      -o FILE     the project file to write; an older file is replaced only when the\n"
        "                  new one is complete\n"
        "      --range R   the pages of a PDF or Office document: all (default), odd, even, or a\n"
        "                  list such as 1,3,5-10\n"
        "      --password P  the password that opens the PDF\n"
        "      --quality Q   JPEG quality of the page files, 1 to 100 (default 85)\n");
}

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

QString describeSelection(ImportDialogModel::SelectOutcome outcome, const QStringList& sources)
{
    switch (outcome) {
    case ImportDialogModel::SelectOutcome::Mixed:
        return QStringLiteral("these sources cannot be imported together: give one PDF, one Office document, "
                              "or pictures and SWF movies");
    case ImportDialogModel::SelectOutcome::OfficeFailed:
        return QStringLiteral("%1 could not be converted to PDF").arg(sources.first());
    case ImportDialogModel::SelectOutcome::Ignored:
        return QStringLiteral("%1 is not a PDF, an Office document, a picture or an SWF movie").arg(sources.first());
    case ImportDialogModel::SelectOutcome::Accepted:
        break;
    }
    return QString();
}

} // namespace

ImportCommandResult RunImportCommand(const ImportCommandOptions& options, FILE* out)
{
    ImportCommandResult result;
    const auto fail = [&result](const QString& message) {
        result.error = message;
        return result;
    };
    ProjectLifecycle lifecycle;
    lifecycle.StartNewProject();
    TProject& project = *lifecycle.project();
    HeadlessMainWindow main(lifecycle);
    ImportDialogModel model(project, main.targetId());

    // The choice of sources, as in the file dialog.
    const ImportDialogModel::SelectOutcome selected = model.Select(options.sources);
    if (selected != ImportDialogModel::SelectOutcome::Accepted)
        return fail(describeSelection(selected, options.sources));
    if (!options.password.isEmpty() && model.kind() != SourceKind::ImageOrSwf)
        model.ApplyLanguageRows({{model.languages().value(0), model.files().value(0), options.password}});

    // Page count and sizes, and the password question.
    {
        ReaderAnswers answers(model, options.password);
        auto reader = model.StartReader(answers.targetId());
        WaitForWorker(*reader);
    }
    if (model.passwordRefused())
        return fail(options.password.isEmpty() ? QStringLiteral("the PDF needs a password (--password)")
                                               : QStringLiteral("the password does not open the PDF"));

    // Pages, quality and the book size the dialog would take.
    const QString range = options.range.trimmed().toLower();
    if (range == u"odd" || range == u"even") {
        model.SetRangeText(range);
    } else if (range != u"all") {
        model.SetRangeText(options.range);
        if (!model.RangeIsValid())
            return fail(QStringLiteral("'%1' is not a page range (all, odd, even, or a list such as 1,3,5-10)").arg(options.range));
    }
    model.SetQuality(options.quality);
    model.ApplySize();

    {
        ConsoleProgress progress(out);
        StartedImport started = model.StartImport(progress.targetId());
        if (!started)
            return fail(QStringLiteral("there is nothing to import"));
        progress.setText(started.progressText);
        // The progress bar follows the worker's messages until the worker has ended (also
        // when it ended without a last word).
        if (started.pdf)
            WaitForWorker(*started.pdf);
        if (started.pictures)
            WaitForWorker(*started.pictures);
        std::fputc('\n', out);
        if (progress.result() != ConsoleProgress::Result::Done || !main.ready())
            return fail(QStringLiteral("the import did not complete (see the log for the reason)"));
    }
    result.pages = project.TotalPageCount();
    if (result.pages == 0)
        return fail(QStringLiteral("no page could be imported"));

    {
        ConsoleProgress progress(out);
        progress.setText(GetConstText(QStringLiteral("LANG_SAVING_PROJECT")) + QFileInfo(options.output).completeBaseName()
                         + GetConstText(QStringLiteral("LANG_WAIT")));
        auto saver = lifecycle.StartSave(options.output, progress.targetId());
        WaitForWorker(*saver);
        std::fputc('\n', out);
        if (!lifecycle.FinishSave(*saver))
            return fail(QStringLiteral("the project file could not be written: ") + saver->errorMessage());
    }
    lifecycle.CloseProject();
    result.ok = true;
    return result;
}

} // namespace leafline
