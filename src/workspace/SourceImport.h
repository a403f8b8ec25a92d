#pragma once
// Source documents become pages of the open project without a window, exactly as the desktop
// program does it: each selection goes through the import dialog's rules (the choice of files,
// the page reader and its password question, range, quality and book size), the import worker
// runs, and the main window's steps follow (working folder completed, the project made ready).
// Several selections are several imports in a row, as when the user imports again. Both
// commands of the command line import through here.
#include "foundation/Worker.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace leafline {

class ProjectLifecycle;

struct SourceImportOptions {
    QStringList sources;                   // absolute paths, in book order
    QString range = QStringLiteral("all"); // all, odd, even, quick, or a list such as 1,3,5-10
    QString password;                      // opens the PDF sources
    int quality = 85;                      // JPEG quality of the high-quality page files
};

struct SourceImportResult {
    bool ok = false;
    bool stopped = false; // a stop ended it; the pages made before stay in the book
    QString error;        // why it failed
};

// The selections the import dialog takes, in order: a PDF or an Office document on its own,
// neighbouring pictures and SWF movies together; any other file on its own.
QList<QStringList> SplitIntoSelections(const QStringList& sources);

// Imports options.sources into the open project of lifecycle, one import per selection, with
// progress bars on out. Fails when a selection is refused, a PDF does not open, an import does
// not complete, or the book has no page at the end.
SourceImportResult ImportSources(ProjectLifecycle& lifecycle, const SourceImportOptions& options, FILE* out,
                                 const StopCheck& stop = {});

// Opens a project file as the open project, with the main window's steps after it. error
// tells why it failed.
bool OpenProjectFile(ProjectLifecycle& lifecycle, const QString& file, FILE* out, const StopCheck& stop,
                     QString* error);

} // namespace leafline
