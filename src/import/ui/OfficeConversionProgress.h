#pragma once
// An Office document turned into a PDF on a worker while the progress window shows its
// name: the window stays responsive, and Cancel ends LibreOffice.
#include "import/OfficeConverter.h"

#include <QString>

#include <functional>

class QWidget;

namespace leafline {

using OfficeConversion =
    std::function<bool(const QString& source, const QString& target, const OfficeConversionOptions& options)>;

// Runs convert (ConvertOfficeToPdf unless given) with the progress window over parent, which
// shows progressText. True when target was written; a cancelled or failed conversion leaves
// no target behind.
bool ConvertOfficeWithProgress(QWidget* parent, const QString& source, const QString& target,
                               const QString& progressText, const OfficeConversion& convert = {});

} // namespace leafline
