#pragma once
// What the converter programs make of a PDF page: an SWF page, the page's text, the outline.
#include <QByteArray>
#include <QString>

namespace Poppler {
class Document;
}

namespace leafline {

// How a page is rasterised. Plain pages are the sharp ones (1600 pixels on the longer side);
// the other two are smaller, and the last one also draws without anti-aliasing, the
// simplest way a page can be drawn.
enum class PageRaster { Plain, Poly2Bitmap, Bitmap };

struct PageSwfOptions {
    int quality = 85; // JPEG quality 1..100
    PageRaster raster = PageRaster::Plain;
    bool internalLinks = false; // list the page's links to other pages in the metadata
};

// Longer side in pixels of the page picture for a raster mode.
int PageRasterSize(PageRaster raster);

// An SWF whose frame is the page size in points and whose content is the rendered page as a
// JPEG bitmap. pageIndex is 0-based. Empty (with a reason) when the page cannot be drawn.
QByteArray ConvertPdfPageToSwf(Poppler::Document& document, int pageIndex,
                               const PageSwfOptions& options, QString* error);

// The page's text in reading order (pageIndex 0-based).
QString PdfPageText(const Poppler::Document& document, int pageIndex);

// The document's outline as a contents document: root "contents" with nested "content"
// entries carrying "page" (1-based, 0 when the entry points nowhere in the document) and
// "title".
QByteArray PdfOutlineXml(const Poppler::Document& document);

} // namespace leafline
