#pragma once
// Windows metafiles (.emf, .wmf) hold drawing commands, not pixels: Qt cannot read them. They
// become PNG pictures through LibreOffice running headless.
#include "foundation/AppConfig.h"
#include "foundation/Worker.h"

#include <QString>

namespace leafline {

struct MetafileOptions {
    StopToken stop;
    int timeoutSeconds = Config().ConverterTimeLimit; // 0: no limit
    // The LibreOffice program; found on the PATH when empty.
    QString officeProgram;
};

// True for a file name ending in .emf or .wmf (any case).
bool IsMetafile(const QString& file);

// Draws the metafile source into target (a PNG file), cut to what the metafile draws (the
// converter places it on a page). True when target was written; failures, a stop and a
// time-out are logged and leave no target.
bool ConvertMetafileToPng(const QString& source, const QString& target, const MetafileOptions& options = {});

} // namespace leafline
