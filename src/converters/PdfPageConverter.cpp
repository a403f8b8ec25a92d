/*
 * Turns pages of an open Poppler document into an SWF page, plain text, words with boxes and an
 * outline in XML. For an SWF the page is first rendered to an image, and that image is then
 * wrapped as a single JPEG-filled rectangle covering the frame; the two halves are separate, so a
 * placeholder picture can take the same way as a drawn one. Page size in points is what ties them
 * together: it sets the resolution, the frame and the scale of the link areas. Page indexes count
 * from 0, while links, outline entries and error texts count from 1.
 */
#include "converters/PdfPageConverter.h"

#include "converters/PictureCodecs.h"
#include "formats/swf/SwfWriter.h"
#include "foundation/PathGetter.h"

#include <QXmlStreamWriter>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>

namespace leafline {

int PageRasterSize(PageRaster raster) { return raster == PageRaster::Plain ? 1600 : 1000; }

namespace {

// Keeps only links that lead to a page of this same document. Poppler gives link areas as
// fractions of the page, so they are multiplied by the page size: x = 0.5 on a page 595 points
// wide is written as 297.50.
QString linksMetadata(const Poppler::Page& page, QSizeF sizePt)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(QStringLiteral("page"));
    w.writeDefaultNamespace(QStringLiteral("urn:leafline:page"));
    int count = 0;
    for (const std::unique_ptr<Poppler::Link>& link : page.links()) {
        if (!link || link->linkType() != Poppler::Link::Goto)
            continue;
        const auto* go = static_cast<const Poppler::LinkGoto*>(link.get());
        if (go->isExternal())
            continue;
        const int target = go->destination().pageNumber();
        if (target <= 0)
            continue;
        // Normalising turns a rectangle with negative width or height around, so the sizes written
        // are not negative.
        const QRectF area = link->linkArea().normalized();
        w.writeEmptyElement(QStringLiteral("link"));
        w.writeAttribute(QStringLiteral("page"), QString::number(target));
        w.writeAttribute(QStringLiteral("x"), QString::number(area.x() * sizePt.width(), 'f', 2));
        w.writeAttribute(QStringLiteral("y"), QString::number(area.y() * sizePt.height(), 'f', 2));
        w.writeAttribute(QStringLiteral("width"), QString::number(area.width() * sizePt.width(), 'f', 2));
        w.writeAttribute(QStringLiteral("height"), QString::number(area.height() * sizePt.height(), 'f', 2));
        ++count;
    }
    w.writeEndElement();
    // Without a usable link the result is a null string rather than an empty page element;
    // PageSwfFromPicture then leaves the metadata out.
    return count > 0 ? xml : QString();
}

} // namespace

// sizePt and linksXml may be null and are written only on success. The render hints are set on the
// document, not the page, so they stay in force for later drawings until changed.
QImage DrawPdfPage(Poppler::Document& document, int pageIndex, int longerSide, bool smooth, QSizeF* sizePt,
                   QString* linksXml, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QImage();
    };
    if (pageIndex < 0 || pageIndex >= document.numPages())
        return fail(QStringLiteral("Wrong page number %1 (the document has %2 pages)")
                        .arg(pageIndex + 1)
                        .arg(document.numPages()));
    const std::unique_ptr<Poppler::Page> page = document.page(pageIndex);
    if (!page)
        return fail(QStringLiteral("Page %1 cannot be read").arg(pageIndex + 1));

    const QSizeF size = page->pageSizeF(); // crop box, turned by the page's rotation
    // Written as a negated comparison so that a NaN size is refused too; the upper limit keeps
    // absurd page boxes out of the resolution below.
    if (!(size.width() > 0 && size.height() > 0) || std::max(size.width(), size.height()) > 200000)
        return fail(QStringLiteral("Page %1 has no usable size").arg(pageIndex + 1));

    // A page at 72 dpi has one pixel per point, so the resolution follows from the longer side:
    // 1600 pixels for 842 points gives about 136.8 dpi.
    const double dpi = 72.0 * longerSide / std::max(size.width(), size.height());
    document.setRenderHint(Poppler::Document::Antialiasing, smooth);
    document.setRenderHint(Poppler::Document::TextAntialiasing, smooth);
    document.setRenderHint(Poppler::Document::TextHinting, !smooth);
    QImage picture = page->renderToImage(dpi, dpi);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return fail(QStringLiteral("Page %1 cannot be drawn").arg(pageIndex + 1));
    if (sizePt)
        *sizePt = size;
    if (linksXml)
        *linksXml = linksMetadata(*page, size);
    return picture;
}

// Uses the same size limits as DrawPdfPage, so a size returned from here can serve as a frame.
// Only the first 64 pages are tried, and a page without a usable size is passed over.
QSizeF FallbackPageSize(const Poppler::Document& document)
{
    // Looking far for a readable page would cost as much as the import of a damaged book.
    const int pages = std::min(document.numPages(), 64);
    for (int i = 0; i < pages; ++i) {
        const std::unique_ptr<Poppler::Page> page = document.page(i);
        if (!page)
            continue;
        const QSizeF size = page->pageSizeF();
        if (size.width() > 0 && size.height() > 0 && std::max(size.width(), size.height()) <= 200000)
            return size;
    }
    return {595, 842};
}

QImage DrawPlaceholderPage(QSizeF sizePt, int longerSide)
{
    // The longer side gets exactly longerSide pixels and the other follows: 595 by 842 points at
    // 1600 becomes 1131 by 1600. Neither side drops below one pixel, but sizePt itself must be
    // positive.
    const double scale = longerSide / std::max(sizePt.width(), sizePt.height());
    QImage picture(std::max(1, int(std::lround(sizePt.width() * scale))),
                   std::max(1, int(std::lround(sizePt.height() * scale))), QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

// The frame depends on sizePt alone, so pictures of different resolution give pages of equal size.
// The JPEG is made first because nothing else is worth writing without it.
QByteArray PageSwfFromPicture(const QImage& picture, QSizeF sizePt, int quality, const QString& linksXml)
{
    const QByteArray jpeg = EncodeJpeg(picture, quality);
    if (jpeg.isEmpty())
        return {};

    SwfRect frame;
    frame.Xmax = qint32(std::lround(sizePt.width() * swf::TwipsPerPixel));
    frame.Ymax = qint32(std::lround(sizePt.height() * swf::TwipsPerPixel));

    SwfWriter writer(frame);
    writer.addFileAttributes(!linksXml.isEmpty());
    writer.addBackgroundColor(Qt::white);
    if (!linksXml.isEmpty())
        writer.addMetadata(linksXml);
    const quint16 bitmap = writer.addJpeg(jpeg);
    SwfShape shape;
    // Maps bitmap pixels to twips on each axis separately: a picture 1131 pixels wide on a frame
    // of 11900 twips is stretched by about 10.52. The rectangle below is then filled edge to edge,
    // whatever rounding the picture went through.
    const QTransform toFrame =
        QTransform::fromScale(double(frame.Xmax) / picture.width(), double(frame.Ymax) / picture.height());
    const int fill = shape.addFill(SwfFillStyle::bitmap(bitmap, toFrame, true));
    shape.addRect(QRect(0, 0, frame.Xmax, frame.Ymax), fill, 0);
    const quint16 shapeId = writer.addShape(shape);
    writer.placeObject(shapeId, 1);
    writer.showFrame();
    return writer.toBytes(false);
}

QByteArray ConvertPdfPageToSwf(Poppler::Document& document, int pageIndex, const PageSwfOptions& options,
                               QString* error)
{
    // The links string stays empty when links are not asked for, which also keeps the metadata out
    // of the SWF.
    QSizeF sizePt;
    QString links;
    const QImage picture =
        DrawPdfPage(document, pageIndex, PageRasterSize(options.raster), options.raster != PageRaster::Bitmap, &sizePt,
                    options.internalLinks ? &links : nullptr, error);
    if (picture.isNull())
        return {};
    QByteArray swf = PageSwfFromPicture(picture, sizePt, options.quality, links);
    // PageSwfFromPicture reports no reason of its own, so it is supplied here; when the drawing
    // failed, DrawPdfPage has already set one.
    if (swf.isEmpty() && error)
        *error = QStringLiteral("Cannot encode the picture of page %1").arg(pageIndex + 1);
    return swf;
}

QString PdfPageText(const Poppler::Document& document, int pageIndex)
{
    const std::unique_ptr<Poppler::Page> page = document.page(pageIndex);
    // A null rectangle asks Poppler for the text of the whole page.
    return page ? page->text(QRectF()) : QString();
}

PageWords PdfPageWords(const Poppler::Document& document, int pageIndex, QSizeF fallbackSize)
{
    PageWords words;
    words.pageSize = fallbackSize;
    const std::unique_ptr<Poppler::Page> page = document.page(pageIndex);
    if (!page)
        return words;
    // The page's own size replaces the fallback as soon as the page can be read, since the boxes
    // are measured on it.
    words.pageSize = page->pageSizeF();
    const std::vector<std::unique_ptr<Poppler::TextBox>> boxes = page->textList();
    words.words.reserve(qsizetype(boxes.size()));
    for (const std::unique_ptr<Poppler::TextBox>& box : boxes) {
        PageWord word;
        word.box = box->boundingBox();
        // Typographic ligatures (U+FB00 .. U+FB06) become their letters, so that a reader
        // copying or searching "office" finds the word however the font drew it.
        word.text = box->text();
        for (qsizetype at = 0; at < word.text.size(); ++at) {
            const QChar ch = word.text.at(at);
            if (ch.unicode() >= 0xFB00 && ch.unicode() <= 0xFB06) {
                const QString letters = ch.decomposition();
                word.text.replace(at, 1, letters);
                // Steps over the letters just inserted. A ligature of three letters at index 1
                // moves the index to 3, and the loop goes on at 4.
                at += letters.size() - 1;
            }
        }
        word.spaceAfter = box->hasSpaceAfter();
        // Poppler links the words of one line; the last one has no next word.
        word.lineEnd = box->nextWord() == nullptr;
        const qsizetype chars = word.text.size();
        if (chars > 1) {
            const QRectF first = box->charBoundingBox(0);
            const QRectF last = box->charBoundingBox(int(chars - 1));
            word.vertical =
                std::abs(last.center().y() - first.center().y()) > std::abs(last.center().x() - first.center().x());
        } else {
            // A single character has no direction to measure, so its shape decides: a box 4 wide
            // and 12 high counts as vertical because 12 exceeds 10.
            word.vertical = word.box.height() > 2.5 * word.box.width() && word.box.width() > 0;
        }
        words.words.append(word);
    }
    return words;
}

namespace {

// Writes one element per entry and recurses between its start and end tags, so the nesting of the
// XML follows the tree. With the outermost call at 0 and the limit at 64, at most 65 levels are
// written.
void writeOutlineItems(QXmlStreamWriter& w, const QVector<Poppler::OutlineItem>& items, int nesting)
{
    for (const Poppler::OutlineItem& item : items) {
        if (item.isNull())
            continue;
        int page = 0;
        // An entry leading to another file keeps page 0, as its page number would count pages of
        // that file.
        if (item.externalFileName().isEmpty()) {
            const QSharedPointer<const Poppler::LinkDestination> dest = item.destination();
            if (dest)
                page = std::max(0, dest->pageNumber());
        }
        w.writeStartElement(QStringLiteral("content"));
        w.writeAttribute(QStringLiteral("page"), QString::number(page));
        w.writeAttribute(QStringLiteral("title"), item.name());
        // Outlines are trees; a depth limit keeps a damaged one from running away.
        if (item.hasChildren() && nesting < 64)
            writeOutlineItems(w, item.children(), nesting + 1);
        w.writeEndElement();
    }
}

} // namespace

// The root element carries the same page and title attributes as the entries, with page 0 and an
// empty title. A document without an outline still yields this root.
QByteArray PdfOutlineXml(const Poppler::Document& document)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("contents"));
    w.writeAttribute(QStringLiteral("version"), paths::ProgramVersion());
    w.writeAttribute(QStringLiteral("page"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("title"), QString());
    writeOutlineItems(w, document.outline(), 0);
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

} // namespace leafline
