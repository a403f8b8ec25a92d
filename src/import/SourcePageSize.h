#pragma once
#include "foundation/Worker.h"

#include <QSize>
#include <QString>

namespace leafline {

// The size of a source's first page: a PDF's first page in points (read with password), an
// SWF movie's frame in pixels, a picture's pixels. Empty when it cannot be read.
QSize SourcePageSize(const QString& file, const QString& password, const StopToken& stop = StopToken());

} // namespace leafline
