#pragma once
// The command line's "import": SOURCE... -o PROJECT.ll [--range R] [--password P]
// [--quality Q]. The sources become a new project exactly as in the desktop program (the
// import, then the steps of a ready project such as the search index), saved as a project file.
#include "workspace/SourceImport.h"

#include <QString>
#include <QStringList>
#include <optional>

#include <cstdio>

namespace leafline {

struct ImportCommandOptions {
    bool help = false;   // -h, --help: the usage is asked for; nothing else is set or checked
    QStringList sources; // absolute paths
    QString output;      // the project file (-o), absolute
    QString range = QStringLiteral("all");
    QString password;
    int quality = 85;
};

// The arguments after "import" (read as CommandLine reads them). Nothing, with a message, when
// they cannot be used.
std::optional<ImportCommandOptions> ParseImportArguments(const QStringList& arguments, QString* error);

// The usage text of the command (lines start with two blanks).
QString ImportCommandHelp();

struct ImportCommandResult {
    bool ok = false;
    bool stopped = false; // stop ended the import; nothing was saved
    QString error;        // why it failed
    int pages = 0;        // pages of the saved project
};

// Imports the sources into a new project and saves it to options.output, with progress bars
// on out. The working folder is removed afterwards. stop is polled during the import.
ImportCommandResult RunImportCommand(const ImportCommandOptions& options, FILE* out = stderr,
                                     const StopCheck& stop = {});

} // namespace leafline
