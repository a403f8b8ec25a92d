#pragma once
// The page editor's rules that need no window: page addressing, the choice of the editing
// movie, zoom arithmetic, new elements of the insert tools, layer targets, file names.
#include <QRect>
#include <QSize>
#include <QString>

namespace leafline {

class TBaseElem;
class TBook;

// A page by chapter index and page index in the chapter.
struct PageAddress {
    int chapter = -1;
    int page = -1;
    bool operator==(const PageAddress&) const = default;
};

// 0-based linear page number over all chapters in order.
int LinearPageNumber(const TBook& book, PageAddress address);
// The page of a linear number; (0, n) for a book of one chapter; (-1, -1) past the end.
PageAddress PageOfLinear(const TBook& book, int number);

// The editing movie's file for a page: chapter 1 holds the body pages, every other chapter
// cover pages; a landscape page takes the landscape movie.
QString EditorMovieFile(int chapter, bool landscape);
// The canvas in page units: the chapter's page size, twice as wide for a landscape page.
QSize CanvasSize(const TBook& book, PageAddress address);

// Zoom bar positions 0 .. 200 (start 100) and the percent each shows (50 .. 600).
constexpr int ZoomStart = 100;
constexpr int ZoomMax = 200;
int ZoomPercent(int position);
int ZoomPlus(int position);
int ZoomMinus(int position);
// The movie panel in the preview box: the canvas fitted into the box (aspect kept), scaled
// by percent, centred on an axis where it is smaller than the box, else at 0.
QRect ZoomedPanel(QSize box, QSize canvas, int percent);

// The insert tools in the order in which an armed tool decides.
enum class InsertTool {
    PlainText,
    DynamicText,
    Bubbles,
    Image,
    Gallery,
    Flickr,
    Screenshot,
    Video,
    YouTube,
    Vimeo,
    Music,
    Swf,
    Shape,
};
constexpr int InsertToolCount = 13;

// The new element of a tool in the rectangle (canvas units), captioned with the prefix of
// its kind and index (the page's child count before the add); text elements start with the
// text given, picture kinds with source as their first source. The caller owns it.
TBaseElem* NewToolElement(InsertTool tool, const QRect& rect, int index, const QString& text,
                          const QString& source = QString(), const QString& style = QString());

// Layer commands: 0 bring to front, 1 send to back, 2 move up, 3 move down. The target
// index of the element at index on a page whose last element index is last; -1 when the
// element stays.
int LayerTarget(int command, int index, int last);

// The path itself when no file of that name exists, else the first "name(n).ext" that is free.
QString UniqueFileName(const QString& path);

// The screenshot tool: the part of a grab of the screen (device pixels; the screen at screen in
// global logical pixels, with device pixel ratio ratio) that lies under frame, a rectangle in
// canvas units of a canvas of size canvas shown at movie (global logical pixels). Clipped to
// the grab; empty when nothing of the frame is on that screen.
QRect ScreenCropRect(const QRect& frame, QSize canvas, const QRect& movie, const QRect& screen, double ratio);
// The file of a capture of page (chapter, page) in folder: "ScreenShot_c_p.jpg", made unique.
QString ScreenshotFileName(const QString& folder, int chapter, int page);

// Text typed into a plain text element is stored as typed; HTML text keeps only the tags
// the player shows.
QString SanitizeHtmlText(const QString& html);

} // namespace leafline
