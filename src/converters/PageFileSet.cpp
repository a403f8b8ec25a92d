/*
 * Renders the page once at the plain raster size and then works down a chain: the high SWF takes
 * the drawing itself, the low SWF a reduced copy, the page picture comes from that copy and the
 * thumbnail from the page picture. Text and word boxes do not come from the drawing but are read
 * from the document again. The page size and the links found while drawing are shared by both SWF
 * pages, so these differ only in their bitmap. A step that fails ends the chain at once.
 */
#include "converters/PageFileSet.h"

#include "converters/PdfPageConverter.h"
#include "converters/PictureCodecs.h"
#include "formats/converter/ConverterSupport.h"
#include "formats/swf/SwfFormat.h"
#include "foundation/ImageUtils.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <poppler-qt6.h>

#include <cmath>

namespace leafline {

namespace {

constexpr int LowQuality = 30;
constexpr int ThumbnailSide = 200;
constexpr int ThumbnailQuality = 90;

// The page picture has the SWF page's frame size in whole pixels, as a renderer of the
// low-quality page would draw it.
QSize framePixels(QSizeF sizePt)
{
    // Rounding to whole twips comes first and the division then drops the rest, as
    // SwfRenderer::frameSize does. At 20 twips a pixel, 595.3 points give 11906 twips and 595
    // pixels.
    const auto twips = [](double points) { return qint64(std::lround(points * swf::TwipsPerPixel)); };
    return {std::max(1, int(twips(sizePt.width()) / swf::TwipsPerPixel)),
            std::max(1, int(twips(sizePt.height()) / swf::TwipsPerPixel))};
}

} // namespace

bool WritePdfPageFiles(Poppler::Document& document, const PageFileJob& job, const PageTextSettings& text,
                       QString* error, bool* placeholder)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QSizeF sizePt;
    QString links;
    QImage high = DrawPdfPage(document, job.page - 1, PageRasterSize(PageRaster::Plain), true, &sizePt, &links, error);
    if (high.isNull()) {
        // A page number outside the document is the caller's mistake and gets no placeholder; the
        // reason was already set by DrawPdfPage.
        if (job.page < 1 || job.page > document.numPages())
            return false;
        // The size has to be found here because DrawPdfPage fills it in only when it succeeds.
        sizePt = FallbackPageSize(document);
        high = DrawPlaceholderPage(sizePt, PageRasterSize(PageRaster::Plain));
        // Only ever set to true, so the caller must start it at false.
        if (placeholder)
            *placeholder = true;
    }
    const QByteArray highSwf = PageSwfFromPicture(high, sizePt, job.quality, links);
    if (highSwf.isEmpty())
        return fail(QStringLiteral("Cannot encode the picture of page %1").arg(job.page));
    if (!WriteOutputFile(job.files.high, highSwf, error))
        return false;

    const int lowSide = PageRasterSize(PageRaster::Poly2Bitmap);
    const QImage low =
        high.scaled(FitSize(high.size(), lowSide, lowSide), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QByteArray lowSwf = PageSwfFromPicture(low, sizePt, LowQuality, links);
    if (lowSwf.isEmpty())
        return fail(QStringLiteral("Cannot encode the picture of page %1").arg(job.page));
    if (!WriteOutputFile(job.files.low, lowSwf, error))
        return false;

    const QSize frame = framePixels(sizePt);
    // Both sides are forced to the frame's pixels, which may bend the proportions by a fraction of
    // a pixel.
    const QImage picture =
        low.scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    // Fast deflate: the picture is scaled again wherever it is used.
    const QByteArray png = EncodePng(picture, 1);
    if (png.isEmpty())
        return fail(QStringLiteral("Cannot encode the page picture of page %1").arg(job.page));
    if (!WriteOutputFile(job.files.picture, png, error))
        return false;

    const QByteArray thumbnail =
        EncodeJpeg(FitImage(picture, ThumbnailSide, Interpolation::Default, ThumbnailSide), ThumbnailQuality);
    if (thumbnail.isEmpty())
        return fail(QStringLiteral("Cannot encode the thumbnail of page %1").arg(job.page));
    if (!WriteOutputFile(job.files.thumbnail, thumbnail, error))
        return false;

    if (!WriteOutputFile(job.files.text, FormatPageText(PdfPageText(document, job.page - 1), text).toUtf8(), error))
        return false;
    return WriteOutputFile(PageWordsPath(job.files.text), EncodePageWords(PdfPageWords(document, job.page - 1, sizePt)),
                           error);
}

} // namespace leafline
