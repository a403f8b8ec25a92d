#pragma once
// What the converter programs make of a PDF page: an SWF page, the page's text, the outline.
#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include "formats/converter/PageWords.h"

namespace Poppler {
class Document;
class Page;
} // namespace Poppler

namespace leafline {

// How a page is rasterised. Plain pages are the sharp ones (1600 pixels on the longer side);
// the other two are smaller, and the last one also draws without anti-aliasing, the
// simplest way a page can be drawn.
enum class PageRaster {
    Plain,
    Poly2Bitmap,
    Bitmap
};

struct PageSwfOptions {
    int quality = 85; // JPEG quality 1..100
    PageRaster raster = PageRaster::Plain;
    bool internalLinks = false; // list the page's links to other pages in the metadata
};

// Longer side in pixels of the page picture for a raster mode.
int PageRasterSize(PageRaster raster);

// An SWF whose frame is the page size in points and whose content is the rendered page as a
// JPEG bitmap. pageIndex is 0-based. Empty (with a reason) when the page cannot be drawn.
QByteArray ConvertPdfPageToSwf(Poppler::Document& document, int pageIndex, const PageSwfOptions& options,
                               QString* error);

// The page drawn with longerSide pixels on its longer side, anti-aliased when smooth. Null
// (with a reason) when the page cannot be drawn. sizePt receives the page size in points.
QImage DrawPdfPage(Poppler::Document& document, int pageIndex, int longerSide, bool smooth, QSizeF* sizePt,
                   QString* linksXml, QString* error);

// The size in points a page that cannot be read stands in with: that of the first page
// that can be read, else A4.
QSizeF FallbackPageSize(const Poppler::Document& document);

// A plain white page of the size in points, longerSide pixels on its longer side: what an
// import shows for a page the document's own data cannot draw.
QImage DrawPlaceholderPage(QSizeF sizePt, int longerSide);

// An SWF page of the given size in points showing picture as a JPEG bitmap of the quality;
// linksXml (may be empty) becomes the movie's metadata. Empty when the JPEG cannot be made.
QByteArray PageSwfFromPicture(const QImage& picture, QSizeF sizePt, int quality, const QString& linksXml);

// The page's text in reading order (pageIndex 0-based).
QString PdfPageText(const Poppler::Document& document, int pageIndex);

// The page's words with their boxes in reading order, in the page's turned size (as it is
// drawn). Empty when the page cannot be read; fallbackSize then stands for its size.
PageWords PdfPageWords(const Poppler::Document& document, int pageIndex, QSizeF fallbackSize);

// The document's outline as a contents document: root "contents" with nested "content"
// entries carrying "page" (1-based, 0 when the entry points nowhere in the document) and
// "title".
QByteArray PdfOutlineXml(const Poppler::Document& document);

} // namespace leafline
