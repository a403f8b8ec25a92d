#include "publish/MobileRendition.h"

#include <QDir>
#include <QImageWriter>
#include <cmath>

namespace leafline {
namespace {

qint64 roundHalfEven(double value) { return static_cast<qint64>(std::nearbyint(value)); }

} // namespace

QSize RenditionSize(QSize picture, int longerSide)
{
    const qint64 w = picture.width();
    const qint64 h = picture.height();
    if (w <= 0 || h <= 0)
        return {};
    const qint64 L = longerSide;
    const qint64 boxW = w >= h ? L : w * L / h;
    const qint64 boxH = w >= h ? h * L / w : L;
    if (boxW <= 0 || boxH <= 0)
        return {};
    // Compare boxW / boxH < w / h without division.
    if (boxW * h < w * boxH)
        return QSize(int(boxW), int(roundHalfEven(double(h) * double(boxW) / double(w))));
    return QSize(int(roundHalfEven(double(w) * double(boxH) / double(h))), int(boxH));
}

bool WriteRenditions(const QImage& picture, const QString& mobileRoot, const QString& name)
{
    if (picture.isNull())
        return false;
    // Each smaller rendition is resampled from the next larger one: the same quality as from
    // the original (the steps are at most 1:4) for a fraction of the work.
    QImage source = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    for (const RenditionKind& kind : kRenditions) {
        const QSize size = RenditionSize(picture.size(), kind.longerSide);
        if (size.isEmpty())
            return false;
        if (source.size() != size)
            source = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString folder = mobileRoot + QStringLiteral("content/") + QLatin1String(kind.folder) + u'/';
        if (!QDir().mkpath(folder))
            return false;
        QImageWriter writer(folder + name, "jpeg");
        writer.setQuality(85);
        if (!writer.write(source))
            return false;
    }
    return true;
}

} // namespace leafline
