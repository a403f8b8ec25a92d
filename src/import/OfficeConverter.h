#pragma once
// Office documents (.doc .docx .ppt .pptx .xls .xlsx) become PDF files through LibreOffice
// running headless, each conversion with a profile folder of its own.
#include "foundation/AppConfig.h"
#include "foundation/Worker.h"

#include <QString>
#include <functional>

namespace leafline {

struct OfficeConversionOptions {
    // Told the percentage while the second route runs (10, 50, then 100 when it is done);
    // the first route is one step and tells nothing.
    std::function<void(int percent)> progress;
    StopToken stop;
    int timeoutSeconds = Config().OfficeTimeLimit; // 0: no limit
    // The LibreOffice program; found on the PATH when empty.
    QString officeProgram;
};

// Converts source into target (a PDF path). The first route exports the document to PDF
// directly; when that fails, the second route goes through the OpenDocument format first.
// True when target exists afterwards. Failures are logged.
bool ConvertOfficeToPdf(const QString& source, const QString& target, const OfficeConversionOptions& options = {});

// The LibreOffice program of this machine, empty when none is installed.
QString FindOfficeProgram();

} // namespace leafline
