/*
 * Makes the whole file set of one PDF page and carries the job for it as JSON. The page is drawn
 * once, and each smaller image is scaled from the one before it: high, low, page picture,
 * thumbnail. The drawing also yields the page size and the links, which go into both SWF pages.
 * The first step that fails ends the work, with a reason given through error when the caller
 * passed one.
 */
#include "import/pdf/PageFileSet.h"

#include "foundation/ImageUtils.h"
#include "import/pdf/ConverterSupport.h"
#include "import/pdf/PdfPageConverter.h"
#include "import/swf/PictureCodecs.h"
#include "import/swf/SwfFormat.h"

#include <QJsonDocument>
#include <QJsonObject>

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
    // Rounds to whole twips first, then cuts to whole pixels. At 20 twips to the pixel, 594.98
    // points are 11900 twips and so 595 pixels, where cutting directly would give 594. A tiny page
    // still gets 1 pixel.
    const auto twips = [](double points) { return qint64(std::lround(points * swf::TwipsPerPixel)); };
    return {std::max(1, int(twips(sizePt.width()) / swf::TwipsPerPixel)),
            std::max(1, int(twips(sizePt.height()) / swf::TwipsPerPixel))};
}

} // namespace

bool WritePdfPageFiles(Poppler::Document& document, const PageFileJob& job, const PageTextSettings& text,
                       QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QSizeF sizePt;
    QString links;
    // Jobs count pages from 1, the drawing from 0. The call receives error itself, so a failure
    // returns without a reason of its own.
    const QImage high = DrawPdfPage(document, job.page - 1, PageRasterSize(PageRaster::Plain), true, &sizePt,
                                    &links, error);
    if (high.isNull())
        return false;
    const QByteArray highSwf = PageSwfFromPicture(high, sizePt, job.quality, links);
    if (highSwf.isEmpty())
        return fail(QStringLiteral("Cannot encode the picture of page %1").arg(job.page));
    if (!WriteOutputFile(job.files.high, highSwf, error))
        return false;

    const int lowSide = PageRasterSize(PageRaster::Poly2Bitmap);
    // FitSize has already settled the proportions, so the scaling takes its size exactly.
    const QImage low = high.scaled(FitSize(high.size(), lowSide, lowSide), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
    const QByteArray lowSwf = PageSwfFromPicture(low, sizePt, LowQuality, links);
    if (lowSwf.isEmpty())
        return fail(QStringLiteral("Cannot encode the picture of page %1").arg(job.page));
    if (!WriteOutputFile(job.files.low, lowSwf, error))
        return false;

    // The picture takes its size from the page in points, not from the pixels of the drawing.
    const QSize frame = framePixels(sizePt);
    const QImage picture = low.scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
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

    // The text comes last, so its write decides the result once all images are stored.
    return WriteOutputFile(job.files.text, FormatPageText(PdfPageText(document, job.page - 1), text).toUtf8(), error);
}

QByteArray EncodePageFileJob(const PageFileJob& job)
{
    const QJsonObject o{
        {QStringLiteral("page"), job.page},
        {QStringLiteral("quality"), job.quality},
        {QStringLiteral("high"), job.files.high},
        {QStringLiteral("low"), job.files.low},
        {QStringLiteral("picture"), job.files.picture},
        {QStringLiteral("text"), job.files.text},
        {QStringLiteral("thumbnail"), job.files.thumbnail},
    };
    // Compact output has no line breaks, and JSON escapes those inside a path, so the job stays on
    // one line.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool DecodePageFileJob(const QByteArray& line, PageFileJob* job)
{
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &parsed);
    if (parsed.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    PageFileJob j;
    // A missing or non-numeric value becomes 0, and a missing path an empty string; the checks
    // below reject both.
    j.page = o.value(QStringLiteral("page")).toInt(0);
    j.quality = o.value(QStringLiteral("quality")).toInt(0);
    j.files.high = o.value(QStringLiteral("high")).toString();
    j.files.low = o.value(QStringLiteral("low")).toString();
    j.files.picture = o.value(QStringLiteral("picture")).toString();
    j.files.text = o.value(QStringLiteral("text")).toString();
    j.files.thumbnail = o.value(QStringLiteral("thumbnail")).toString();
    for (const QString* f : {&j.files.high, &j.files.low, &j.files.picture, &j.files.text, &j.files.thumbnail})
        if (f->isEmpty())
            return false;
    // Quality 1 and 100 pass, 0 and 101 do not. The caller's job is assigned only after this last
    // check, so a rejected line leaves it untouched.
    if (j.page < 1 || j.quality < 1 || j.quality > 100)
        return false;
    *job = j;
    return true;
}

} // namespace leafline
