/*
 * Parses the arguments of the import command and carries the import through to a saved project
 * file. ParseImportArguments turns the text into absolute paths and checked values, or into a
 * message; RunImportCommand takes those options and leads one ProjectLifecycle through start,
 * import, save and close, in that order. Both return at the first failure, so a later step can
 * count on the earlier ones having succeeded.
 */
#include "workspace/ImportCommand.h"
#include "workspace/ProjectLifecycle.h"

#include "foundation/CommandLine.h"
#include "foundation/ConsoleProgress.h"
#include "foundation/UILang.h"
#include "model/MainProject.h"
#include "storage/SaveProjectThread.h"

#include <QFileInfo>

namespace leafline {

std::optional<ImportCommandOptions> ParseImportArguments(const QStringList& arguments, QString* error)
{
    ImportCommandOptions options;
    // Gives nullopt so that a check can end with "return fail(...)"; the message is dropped when
    // error is null.
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    CommandLine commandLine;
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("FILE"));
    const QCommandLineOption range(QStringLiteral("range"), QString(), QStringLiteral("R"));
    const QCommandLineOption password(QStringLiteral("password"), QString(), QStringLiteral("P"));
    const QCommandLineOption quality(QStringLiteral("quality"), QString(), QStringLiteral("Q"));
    for (const QCommandLineOption* option : {&output, &range, &password, &quality})
        commandLine.addOption(*option);
    // The result is kept, not acted on at once: help is looked at first, so a request for help
    // wins over a parse error.
    const bool parsed = commandLine.parse(arguments);
    if (commandLine.helpRequested()) {
        options.help = true;
        return options;
    }
    if (!parsed) {
        if (!commandLine.unknownOption().isEmpty())
            return fail(QStringLiteral("unknown option %1").arg(commandLine.unknownOption()));
        if (!commandLine.optionWithoutValue().isEmpty())
            return fail(QStringLiteral("%1 needs a value").arg(commandLine.optionWithoutValue()));
        return fail(commandLine.errorText());
    }

    if (commandLine.isSet(output))
        options.output = QFileInfo(commandLine.value(output)).absoluteFilePath();
    if (commandLine.isSet(range))
        options.range = commandLine.value(range).trimmed();
    options.password = commandLine.value(password);
    // Each value given is checked and the last one wins: 50 then 90 gives 90, but 0 then 90 fails
    // at the 0. Without the option the loop does not run and the default stays.
    for (const QString& value : commandLine.values(quality)) {
        bool ok = false;
        options.quality = value.toInt(&ok);
        if (!ok || options.quality < 1 || options.quality > 100)
            return fail(QStringLiteral("--quality takes a number from 1 to 100"));
    }
    for (const QString& source : commandLine.positionalArguments())
        options.sources << QFileInfo(source).absoluteFilePath();
    if (options.sources.isEmpty())
        return fail(QStringLiteral("no source document given"));
    if (options.output.isEmpty())
        return fail(QStringLiteral("no project file given (-o PROJECT.ll)"));
    for (const QString& source : options.sources)
        if (!QFileInfo(source).isFile())
            return fail(QStringLiteral("%1 does not exist").arg(source));
    if (QFileInfo(options.output).isDir())
        return fail(QStringLiteral("%1 is a folder, not a project file").arg(options.output));
    // A range that is blank after trimming counts as not given.
    if (options.range.isEmpty())
        options.range = QStringLiteral("all");
    return options;
}

// The limits of --quality are checked in ParseImportArguments and its default is set in
// ImportCommandOptions, so a change there needs a change of this text.
QString ImportCommandHelp()
{
    return QStringLiteral(
        "  import SOURCE... -o PROJECT.ll [--range R] [--password P] [--quality Q]\n"
        "      Makes a new project from the sources, as \"New Project\" of the desktop program does,\n"
        "      and saves it as a project file that the desktop program opens.\n"
        "      SOURCE      PDFs, Office documents (.doc .docx .ppt .pptx .xls .xlsx), pictures\n"
        "                  and SWF movies (one page each), in the order of the book; each\n"
        "                  document, and each run of pictures, is imported in turn\n"
        "      -o FILE     the project file to write; an older file is replaced only when the\n"
        "                  new one is complete\n"
        "      --range R   the pages of a PDF or Office document: all (default), odd, even, or a\n"
        "                  list such as 1,3,5-10\n"
        "      --password P  the password that opens the PDF\n"
        "      --quality Q   JPEG quality of the page files, 1 to 100 (default 85)\n");
}

ImportCommandResult RunImportCommand(const ImportCommandOptions& options, FILE* out, const StopCheck& stop)
{
    ImportCommandResult result;
    // Returns a copy of result with ok still false; fields set before the failure, such as pages
    // after a failed save, keep their values.
    const auto fail = [&result](const QString& message) {
        result.error = message;
        return result;
    };
    ProjectLifecycle lifecycle;
    lifecycle.StartNewProject();
    const SourceImportResult imported =
        ImportSources(lifecycle, {options.sources, options.range, options.password, options.quality}, out, stop);
    // Copied before the check of ok, so that the caller can tell a stopped import from a failed
    // one.
    result.stopped = imported.stopped;
    if (!imported.ok)
        return fail(imported.error);
    result.pages = lifecycle.project()->TotalPageCount();

    ConsoleProgress progress(out);
    progress.setText(GetConstText(QStringLiteral("LANG_SAVING_PROJECT")) +
                     QFileInfo(options.output).completeBaseName() + GetConstText(QStringLiteral("LANG_WAIT")));
    // progress is declared before saver and so destroyed after it, which keeps the reference taken
    // by the callback valid for as long as this function holds the worker.
    auto saver =
        lifecycle.StartSave(options.output, [&progress](TSaveProjectThread& worker) { progress.follow(worker); });
    runToEnd(*saver);
    // Written whether or not the save worked, so that an error message starts on a line of its
    // own.
    std::fputc('\n', out);
    if (!lifecycle.FinishSave(*saver))
        return fail(QStringLiteral("the project file could not be written: ") + saver->errorString());
    lifecycle.CloseProject();
    result.ok = true;
    return result;
}

} // namespace leafline
