#pragma once
// Office documents (.doc .docx .ppt .pptx .xls .xlsx) become PDF files through LibreOffice
// running headless, each conversion with a profile folder of its own.
#include "foundation/MessageBus.h"
#include "foundation/Worker.h"

#include <QString>

namespace leafline {

struct OfficeConversionOptions {
    // Receives WM_TASK_DONE when the first route succeeded, WM_PRINT_PROGRESS and
    // WM_PRINT_DONE while the second route runs.
    MessageTargetId progressWindow = NoTarget;
    StopToken stop;
    int timeoutSeconds = 300;
    // The LibreOffice program; found on the PATH when empty.
    QString officeProgram;
};

// Converts source into target (a PDF path). The first route exports the document to PDF
// directly; when that fails, the second route goes through the OpenDocument format first.
// True when target exists afterwards. Failures are logged.
bool ConvertOfficeToPdf(const QString& source, const QString& target,
                        const OfficeConversionOptions& options = {});

// The LibreOffice program of this machine, empty when none is installed.
QString FindOfficeProgram();

} // namespace leafline
