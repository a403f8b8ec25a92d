#pragma once
// Pictures of SWF files for previews and the HTML5 edition. The drawing itself is done by the
// converter program (swfrender), as for imported pages.
#include <QImage>
#include <QSize>
#include <QString>

namespace leafline {

// The frame size of an SWF file in pixels from its header alone (a compressed file: only the
// first bytes of its body are inflated). Empty when the header cannot be read.
QSize SwfFrameSize(const QString& path);
// The first frame of an SWF file drawn at size (its frame size when size is empty) by the
// converter program. A null image when it cannot be drawn.
QImage RenderSwfPicture(const QString& path, QSize size = {});

} // namespace leafline
