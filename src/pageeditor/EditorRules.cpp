/*
 * Works out the numbers, names and new objects the page editor needs, without holding any editor
 * state. The page functions convert between a chapter and page pair and a running page number. The
 * zoom functions share one slider scale: its positions turn into a percentage, and a percentage
 * and a canvas size give the panel's rectangle. New elements get their starting values here but
 * are not placed on a page. The rest settles layer moves, free file names, the part of a screen
 * grab to keep and which HTML tags a text may hold.
 */
#include "pageeditor/EditorRules.h"

#include "foundation/ImageUtils.h"
#include "model/BookProj.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace leafline {

// Counts from 0 through the whole book. With chapters of 2, 10 and 2 pages, page 3 of chapter 1 is
// 2 + 3 = 5. The page itself is not checked against its chapter.
int LinearPageNumber(const TBook& book, PageAddress address)
{
    int number = address.page;
    for (int c = 0; c < address.chapter && c < book.Count(); ++c)
        number += book.Chapter(c)->Count();
    return number;
}

PageAddress PageOfLinear(const TBook& book, int number)
{
    if (number < 0)
        return {};
    if (book.Count() == 1)
        return number < book.Chapter(0)->Count() ? PageAddress{0, number} : PageAddress{};
    // Takes off whole chapters until the rest fits. With 2, 10 and 2 pages, 5 does not fit chapter
    // 0, leaves 3 and gives {1, 3}. An empty chapter can't match and is passed over; 14 runs past
    // the end and gives the default address.
    for (int c = 0; c < book.Count(); ++c) {
        const int count = book.Chapter(c)->Count();
        if (number < count)
            return {c, number};
        number -= count;
    }
    return {};
}

QString EditorMovieFile(int chapter, bool landscape)
{
    // Chapter 1 alone gets the plain editor; any other number gets the Cover one.
    if (chapter == 1)
        return landscape ? QStringLiteral("LSPageEditor.swf") : QStringLiteral("PageEditor.swf");
    return landscape ? QStringLiteral("LSPageEditorCover.swf") : QStringLiteral("PageEditorCover.swf");
}

QSize CanvasSize(const TBook& book, PageAddress address)
{
    // The empty result is an invalid size, which ZoomedPanel answers with an empty rectangle.
    if (address.chapter < 0 || address.chapter >= book.Count())
        return {};
    const Tchapter* chapter = book.Chapter(address.chapter);
    const bool landscape =
        address.page >= 0 && address.page < chapter->Count() && chapter->Page(address.page)->landscape();
    // A landscape page covers two page widths: 400 x 600 becomes 800 x 600. A page number outside
    // the chapter counts as not landscape.
    return {chapter->pagewidth() * (landscape ? 2 : 1), chapter->pageheight()};
}

int ZoomPercent(int position)
{
    // The scale has two slopes that meet at 100. Below it two positions make one percent, so 0 is
    // 50% and both 50 and 51 are 75%. Above it one position makes five percent, so 101 is 105% and
    // 110 is 150%.
    if (position < 100)
        return 50 + position / 2;
    if (position == 100)
        return 100;
    return 5 * position - 400;
}

int ZoomPlus(int position)
{
    int next;
    if (position < 100) {
        // Steps to the next full ten percent, which is 20 positions here. Position 30 (65%) goes
        // to 40 (70%); position 40 is already on a step and goes to 60 (80%).
        next = (position / 2) % 10 != 0 ? (position / 20) * 20 + 20 : 2 * (position / 2) + 20;
    } else {
        // a is the percentage above 100, and ten percent is two positions here. Position 103
        // (115%) has a = 15 and goes to 104 (120%); 104 goes to 106 (130%).
        const int a = 5 * position - 500;
        next = a % 10 != 0 ? (a / 10) * 2 + 102 : position + 2;
    }
    return std::min(next, ZoomMax);
}

int ZoomMinus(int position)
{
    int next;
    // Position 100 belongs to the lower half here but to the upper half in ZoomPlus, because the
    // step size depends on the side being entered. From 100 this goes to 80 (90%), while ZoomPlus
    // goes to 102 (110%).
    if (position <= 100) {
        const int rest = (position / 2) % 10;
        // rest is the percentage above the last full ten, and each percent is two positions: 50
        // (75%) has rest 5 and goes to 40 (70%).
        next = rest != 0 ? position - 2 * rest : position - 20;
    } else {
        const int a = 5 * position - 500;
        next = a % 10 != 0 ? (a / 10) * 2 + 100 : position - 2;
    }
    return std::max(next, 0);
}

QRect ZoomedPanel(QSize box, QSize canvas, int percent)
{
    // Also keeps the divisions below from meeting a zero height or width.
    if (box.isEmpty() || canvas.isEmpty())
        return {};
    // Fit: the full box width or height, the other side reduced to keep the aspect.
    double fittedWidth = box.width();
    double fittedHeight = box.height();
    // A box of 800 x 600 and a canvas of 1000 x 500 compare 2.0 with 1.33, so the width stays 800
    // and the height becomes 400.
    if (double(canvas.width()) / canvas.height() > double(box.width()) / box.height())
        fittedHeight = std::round(double(box.width()) * canvas.height() / canvas.width());
    else
        fittedWidth = std::round(double(box.height()) * canvas.width() / canvas.height());
    const int width = int(std::lround(percent * fittedWidth / 100.0));
    const int height = int(std::lround(percent * fittedHeight / 100.0));
    // A side smaller than the box is centred, a larger one starts at 0. That 800 x 400 fit at 50%
    // is 400 x 200 and sits at 200, 200; at 200% it is 1600 x 800 and starts at 0, 0.
    const int left = width < box.width() ? (box.width() - width) / 2 : 0;
    const int top = height < box.height() ? (box.height() - height) / 2 : 0;
    return {left, top, width, height};
}

namespace {

// Sets what all new elements share and returns the same pointer, so calls can be nested. The
// caption joins prefix and index: "txt " and 3 give "txt 3".
template <class T>
T* placed(T* element, const QRect& rect, const char* prefix, int index)
{
    element->left = rect.x();
    element->top = rect.y();
    element->width = rect.width();
    element->height = rect.height();
    element->caption = QString::fromLatin1(prefix) + QString::number(index);
    return element;
}

template <class T>
T* textElement(const QRect& rect, const char* prefix, int index, const QString& text)
{
    auto* element = placed(new T(), rect, prefix, index);
    element->size = 32;
    element->bold = true;
    element->italic = false;
    element->underline = false;
    element->selectable = false;
    element->color = 0;
    element->font = QStringLiteral("Tahoma");
    element->content = text;
    return element;
}

// The source is stored in a src child node of the image, not in a field as with the other
// elements.
Timg* imageElement(const QRect& rect, const char* prefix, int index, const QString& source, int filetype)
{
    auto* image = placed(new Timg(), rect, prefix, index);
    image->filetype = filetype;
    image->AddSrc()->nodevalue = source;
    return image;
}

} // namespace

TBaseElem* NewToolElement(InsertTool tool, const QRect& rect, int index, const QString& text, const QString& source,
                          const QString& style)
{
    // The caller owns the new element and can pass it on to AddElement, which takes it over. Where
    // source and style end up differs by tool, so check the case at hand before relying on a
    // field.
    switch (tool) {
    case InsertTool::PlainText:
        return textElement<Ttxt>(rect, "txt ", index, text);
    case InsertTool::DynamicText: {
        auto* element = textElement<Tdytxt>(rect, "dytxt ", index, text);
        element->src = style;
        element->srcorg = style;
        // The style takes up src and srcorg here, so the source goes to content2.
        element->content2 = source;
        return element;
    }
    case InsertTool::Bubbles: {
        auto* element = textElement<Tbutxt>(rect, "butxt ", index, text);
        element->src = style;
        element->srcorg = style;
        return element;
    }
    case InsertTool::Image:
        // The suffix is compared without regard to case, so both a.gif and A.GIF get filetype 4.
        // SWF, YouTube and Flickr elements are images as well and differ by this number.
        return imageElement(rect, "image ", index, source,
                            QFileInfo(source).suffix().compare(u"gif", Qt::CaseInsensitive) == 0 ? 4 : 0);
    case InsertTool::Swf:
        return imageElement(rect, "SWF ", index, source, 1);
    case InsertTool::YouTube: {
        Timg* image = imageElement(rect, "youtube ", index, source, 2);
        image->yt = true;
        return image;
    }
    case InsertTool::Flickr:
        return imageElement(rect, "flickr ", index, source, 3);
    case InsertTool::Gallery: {
        auto* gallery = placed(new Tgal(), rect, "gallery ", index);
        gallery->src = style;
        gallery->srcorg = style;
        gallery->xml = source;
        return gallery;
    }
    case InsertTool::Video: {
        auto* video = placed(new Tvid(), rect, "Video ", index);
        video->src = source;
        // The style goes to gui here, because src already holds the video itself.
        video->gui = style;
        video->srcorg = style;
        video->autoplay = true;
        video->loop = true;
        video->onlywhenactive = false;
        video->restart = false;
        return video;
    }
    case InsertTool::Vimeo: {
        auto* video = placed(new Tvim(), rect, "Vimeo ", index);
        video->src = source;
        return video;
    }
    case InsertTool::Music: {
        auto* music = placed(new Tsnds(), rect, "Music ", index);
        music->src = source;
        music->srcorg = style;
        return music;
    }
    case InsertTool::Shape: {
        auto* shape = placed(new Tarea(), rect, "Shape ", index);
        shape->src = style;
        shape->srcorg = style;
        shape->color = SwapRedBlue(0xBD814F);
        shape->bordercolor = SwapRedBlue(0x8A5D38);
        shape->borderside = 20;
        shape->borderalpha = 1.0;
        shape->alpha = 1.0;
        return shape;
    }
    // No element is made for a screenshot, so the caller must be ready for null.
    case InsertTool::Screenshot:
        break;
    }
    return nullptr;
}

int LayerTarget(int command, int index, int last)
{
    // The result is the new index, or -1 when nothing would move. With last = 5, index 3 gives 5,
    // 1, 4 and 2 for commands 0 to 3. MoveElement ignores a target of -1.
    if (index < 1 || index > last)
        return -1;
    switch (command) {
    case 0:
        return index == last ? -1 : last;
    case 1:
        return index == 1 ? -1 : 1;
    case 2:
        return index == last ? -1 : index + 1;
    case 3:
        return index == 1 ? -1 : index - 1;
    default:
        return -1;
    }
}

QString UniqueFileName(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    // Cut from the given text rather than asked from QFileInfo, so a relative path stays relative
    // and the separators stay as written.
    const QString folder = path.left(path.size() - info.fileName().size());
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    // Just the last suffix is split off, so the number lands before it: a.b.jpg becomes
    // a.b(1).jpg, and a name without a suffix, such as notes, becomes notes(1).
    const QString base = info.fileName().left(info.fileName().size() - suffix.size());
    // Counts up to the first free name. Nothing is created, so two calls without a write in
    // between give the same answer.
    for (int n = 1;; ++n) {
        QString candidate = QStringLiteral("%1%2(%3)%4").arg(folder, base).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QRect ScreenCropRect(const QRect& frame, QSize canvas, const QRect& movie, const QRect& screen, double ratio)
{
    if (canvas.isEmpty() || movie.isEmpty() || frame.isEmpty() || ratio <= 0)
        return {};
    // Screen pixels for one canvas unit; the two directions may differ.
    const double sx = double(movie.width()) / canvas.width();
    const double sy = double(movie.height()) / canvas.height();
    // The frame on the screen in logical pixels, then in the grab's device pixels; partly
    // covered pixels at the edges belong to it.
    const double left = (movie.x() + frame.x() * sx - screen.x()) * ratio;
    // With canvas 800 x 600, movie 400 x 300 at 100, 50, a screen at 0, 0 and ratio 2, the frame
    // 10, 20, 101 x 50 gives left 210, top 120, right 311 and bottom 170.
    const double top = (movie.y() + frame.y() * sy - screen.y()) * ratio;
    const double right = (movie.x() + (frame.x() + frame.width()) * sx - screen.x()) * ratio;
    const double bottom = (movie.y() + (frame.y() + frame.height()) * sy - screen.y()) * ratio;
    // QRect takes its second corner as the last pixel inside, hence the - 1. The example gives
    // columns 210 to 310 and rows 120 to 169, which is 101 x 50 pixels.
    const QRect region(QPoint(int(std::floor(left)), int(std::floor(top))),
                       QPoint(int(std::ceil(right)) - 1, int(std::ceil(bottom)) - 1));
    const QRect grab(0, 0, int(std::lround(screen.width() * ratio)), int(std::lround(screen.height() * ratio)));
    // Parts of the frame outside the screen are cut off; a frame wholly outside leaves an empty
    // rectangle.
    return region.intersected(grab);
}

QString ScreenshotFileName(const QString& folder, int chapter, int page)
{
    QString base = folder;
    if (!base.endsWith(u'/'))
        base += u'/';
    return UniqueFileName(base + QStringLiteral("ScreenShot_%1_%2.jpg").arg(chapter).arg(page));
}

QString SanitizeHtmlText(const QString& html)
{
    // Tags the player's HTML text knows; every other tag goes, its text stays.
    static const QRegularExpression tag(QStringLiteral(R"(<\s*(/?)\s*([a-zA-Z0-9]+)([^>]*)>)"));
    // Matches from the opening tag to the first closing tag of the same name, contents included
    // and across line breaks.
    static const QRegularExpression dropped(QStringLiteral(R"(<\s*(script|style)[^>]*>.*?<\s*/\s*\1\s*>)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    // Values have to be in double quotes. Any attribute that does not match this pattern is left
    // out of the rebuilt tag.
    static const QRegularExpression attribute(QStringLiteral(R"re(\b(align|color|size|face|href)\s*=\s*"([^"]*)")re"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression safeLink(QStringLiteral("^(https?:|mailto:)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QStringList kept = {QStringLiteral("b"),  QStringLiteral("i"),  QStringLiteral("u"),
                                     QStringLiteral("br"), QStringLiteral("p"),  QStringLiteral("font"),
                                     QStringLiteral("a"),  QStringLiteral("li"), QStringLiteral("ul")};
    QString text = html;
    // Has to run before the tag loop, which keeps the text between tags and would let a script's
    // body through as visible text.
    text.remove(dropped);
    QString out;
    qsizetype at = 0;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A "<" that did not form a tag is taken out, so "1 < 2" loses its sign. The copied text
        // then can't join up with later text into a new tag.
        out += text.mid(at, m.capturedStart() - at).remove(u'<');
        at = m.capturedEnd();
        const QString name = m.captured(2).toLower();
        if (!kept.contains(name))
            continue;
        // A closing tag is written afresh from its name, without anything else it held.
        if (!m.captured(1).isEmpty()) {
            out += QStringLiteral("</%1>").arg(name);
            continue;
        }
        QString attributes;
        auto attrs = attribute.globalMatch(m.captured(3));
        while (attrs.hasNext()) {
            const QRegularExpressionMatch a = attrs.next();
            const QString key = a.captured(1).toLower();
            const QString value = a.captured(2);
            // The link is dropped but the tag stays: an a tag with href "javascript:x" comes out
            // as a plain <a>. Spaces around the value are ignored for the test.
            if (key == u"href" && !value.trimmed().contains(safeLink))
                continue;
            attributes += QStringLiteral(" %1=\"%2\"").arg(key, value);
        }
        // The tag is built anew from the lower-case name and the chosen attributes, not copied:
        // <FONT SIZE="3" onclick="x"> becomes <font size="3">, and <br/> becomes <br>.
        out += QStringLiteral("<%1%2>").arg(name, attributes);
    }
    // The text after the last tag; without any tag this is the whole input.
    out += text.mid(at).remove(u'<');
    return out;
}

} // namespace leafline
