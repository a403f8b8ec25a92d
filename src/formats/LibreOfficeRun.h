#pragma once
// One run of LibreOffice converting a file headless: the Office documents of the import and
// the metafile pictures both go through it.
#include "foundation/Worker.h"

#include <QString>

namespace leafline {

struct LibreOfficeRun {
    QString program;        // soffice or libreoffice
    QString profileDir;     // a user profile of its own, so that runs never share one
    StopToken stop;         // a stop kills the converter
    int timeoutSeconds = 0; // 0: no limit
    QString logLabel;       // how the log names the job, e.g. "Office conversion"
};

// The LibreOffice program of this machine, empty when none is installed.
QString FindLibreOffice();

// Converts input into outDir as format (a LibreOffice filter name such as "pdf" or "png",
// optionally with ":options"). Returns the file produced, outDir/<input's base name>.<format>,
// or an empty string when the run failed, was stopped or timed out (each logged).
QString RunLibreOfficeConversion(const LibreOfficeRun& run, const QString& input, const QString& format,
                                 const QString& outDir);

} // namespace leafline
