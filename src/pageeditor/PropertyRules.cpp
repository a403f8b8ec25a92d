/*
 * Translates between the stored properties of page elements and the plain values that editing
 * controls work with. The functions ending in "Of" copy an element's properties into a value
 * struct, and the matching Apply functions write such a struct back, clamping and normalising on
 * the way, so limits are enforced on writing. Small helpers convert single values, such as slider
 * positions, colours and list entries, and others change letter case or shorten labels. No state
 * is kept between calls.
 */
#include "pageeditor/PropertyRules.h"
#include "model/BookProj.h"

#include <algorithm>
#include <cmath>

namespace leafline {

namespace {

// The case helpers cover the letters A to Z only, whose two forms lie 32 apart; accented and other
// letters pass through unchanged.
bool isLower(QChar c) { return c >= u'a' && c <= u'z'; }
bool isUpper(QChar c) { return c >= u'A' && c <= u'Z'; }
QChar upper(QChar c) { return isLower(c) ? QChar(c.unicode() - 32) : c; }
QChar lower(QChar c) { return isUpper(c) ? QChar(c.unicode() + 32) : c; }

// Halves round away from zero, 2.5 to 3 and -2.5 to -3, and the limits apply after rounding.
int rounded(double value, int low, int high) { return std::clamp(int(std::lround(value)), low, high); }

} // namespace

QString ChangeCase(const QString& text, TextCase mode)
{
    QString out = text;
    switch (mode) {
    case TextCase::Upper:
        std::transform(out.begin(), out.end(), out.begin(), upper);
        return out;
    case TextCase::Lower:
        std::transform(out.begin(), out.end(), out.begin(), lower);
        return out;
    case TextCase::Toggle:
        std::transform(out.begin(), out.end(), out.begin(), [](QChar c) { return isUpper(c) ? lower(c) : upper(c); });
        return out;
    case TextCase::Sentences:
    case TextCase::Words:
        break;
    }
    // A line break (and, for words, a blank) starts a word; the breaks and blanks right
    // after it are skipped, the first character after them is the word's first.
    bool start = true;
    // "hELLO wORLD" becomes "Hello world" for sentences and "Hello World" for words. A full stop
    // does not start a sentence, only a line break does. A digit or sign counts as the first
    // character, so the letter after it is lowered.
    for (QChar& c : out) {
        const bool lineBreak = c == u'\r' || c == u'\n';
        if (lineBreak || (mode == TextCase::Words && c == u' ')) {
            start = true;
        } else if (start && c == u' ') {
            // still before the first character
        } else if (start) {
            c = upper(c);
            start = false;
        } else {
            c = lower(c);
        }
    }
    return out;
}

// The index of the value in SpacingValues, or -1 for a value that is not one of the offered
// entries.
int SpacingEntry(int value)
{
    const auto* found = std::find(SpacingValues.begin(), SpacingValues.end(), value);
    return found == SpacingValues.end() ? -1 : int(found - SpacingValues.begin());
}

QString SizeFieldText(const QString& typed)
{
    QString digits;
    for (QChar c : typed) {
        // isDigit also accepts digits of other scripts, so the second test keeps ASCII ones only.
        // "14 pt" gives "14", and text without digits falls back to "12".
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    }
    return digits.isEmpty() ? QStringLiteral("12") : digits;
}

int AlignButton(const QString& align)
{
    if (align == u"left")
        return 0;
    if (align == u"center")
        return 1;
    if (align == u"right")
        return 2;
    // "justify" and every other text, the empty one included, end here; the comparisons are
    // case-sensitive.
    return 3;
}

QString AlignValue(int button)
{
    static const char* const values[] = {"left", "center", "right", "justify"};
    return QString::fromLatin1(values[std::clamp(button, 0, 3)]);
}

TextValues TextValuesOf(const Ttxt& text)
{
    TextValues v;
    v.font = text.font();
    v.size = int(text.size());
    // Keeps the 24 colour bits and drops anything stored above them.
    v.color = quint32(text.color()) & 0xFFFFFFu;
    v.bold = text.bold();
    v.italic = text.italic();
    v.underline = text.underline();
    v.align = text.align();
    v.selectable = text.selectable();
    v.leading = text.leading();
    v.letterspacing = text.letterspacing();
    v.content = text.content();
    return v;
}

void ApplyTextValues(Ttxt& text, const TextValues& values)
{
    text.font = values.font;
    // The size is stored unsigned, so a negative value has to be raised to 1 first or it would
    // turn into a huge number.
    text.size = uint(std::max(values.size, 1));
    text.color = qint64(values.color & 0xFFFFFFu);
    text.bold = values.bold;
    text.italic = values.italic;
    text.underline = values.underline;
    // The round trip through the button number leaves only the four known words; an unknown one is
    // stored as "justify".
    text.align = AlignValue(AlignButton(values.align));
    text.selectable = values.selectable;
    text.leading = std::max(values.leading, SpacingMinimum);
    text.letterspacing = std::max(values.letterspacing, SpacingMinimum);
    text.content = values.content;
}

QString EffectLabelText(const Ttxt& text)
{
    QStringList names;
    // Entering effect first, then the leaving one. The casts give both pointers one type so that
    // they fit in one list. A missing effect, an empty value and "None" in any case add nothing,
    // so the label may be empty.
    for (const Teffenter* effect :
         {static_cast<const Teffenter*>(text.effenter.get()), static_cast<const Teffenter*>(text.effleave.get())}) {
        if (effect && !effect->value().isEmpty() && effect->value().compare(u"None", Qt::CaseInsensitive) != 0)
            names << effect->value();
    }
    return names.join(u',');
}

CommonValues CommonValuesOf(const TBaseElem& element)
{
    return {element.caption(), double(element.left()), double(element.top()), double(element.width()),
            double(element.height())};
}

// Positions may be negative down to -PositionLimit, sizes stop at 0. A left of 12.5 is stored as
// 13.
void ApplyCommonValues(TBaseElem& element, const CommonValues& values)
{
    element.caption = values.caption;
    element.left = rounded(values.left, -PositionLimit, PositionLimit);
    element.top = rounded(values.top, -PositionLimit, PositionLimit);
    element.width = rounded(values.width, 0, PositionLimit);
    element.height = rounded(values.height, 0, PositionLimit);
}

// Rounding matters: 0.29 * 100 is slightly below 29 in floating point, and cutting it off would
// move the slider to 28. Every position from 0 to 100 thus survives the way through
// AlphaOfPosition and back.
int AlphaPosition(double alpha) { return rounded(alpha * 100, 0, 100); }
double AlphaOfPosition(int position) { return std::clamp(position, 0, 100) / 100.0; }

ImageValues ImageValuesOf(const Timg& image) { return {image.kar(), AlphaPosition(image.alpha())}; }

void ApplyImageValues(Timg& image, const ImageValues& values)
{
    image.kar = values.keepAspect;
    image.alpha = AlphaOfPosition(values.alphaPosition);
}

QString ImageStyleOf(const Timg& image) { return image.srcorg().isEmpty() ? image.mask() : image.srcorg(); }

ShapeValues ShapeValuesOf(const Tarea& shape)
{
    return {shape.color(), shape.alpha(), shape.bordercolor(), shape.borderalpha(), shape.borderside()};
}

void ApplyShapeValues(Tarea& shape, const ShapeValues& values)
{
    // Opacities are kept in steps of a tenth between 0 and 1: 0.26 is stored as 0.3.
    const auto unit = [](double v) { return std::clamp(std::round(v * 10) / 10, 0.0, 1.0); };
    shape.color = values.color & 0xFFFFFFu;
    shape.alpha = unit(values.alpha);
    shape.bordercolor = values.borderColor & 0xFFFFFFu;
    shape.borderalpha = unit(values.borderAlpha);
    shape.borderside = values.borderSide;
}

QColor PickerOfRgb(quint32 rgb) { return QColor::fromRgb(QRgb(rgb & 0xFFFFFFu)); }
// QColor::rgb() sets the top byte to 255; the mask removes it so that only red, green and blue
// remain.
quint32 RgbOfPicker(const QColor& color) { return quint32(color.rgb()) & 0xFFFFFFu; }

// Rounded, so that every slider position stored comes back as itself.
int PageOpacity(qint64 bgcolor) { return int((((quint64(bgcolor) >> 24) & 0xFFu) * 100 + 127) / 255); }

// The opacity goes into bits 24 to 31 above the colour. 50 gives 50 * 255 / 100 = 127, and
// PageOpacity turns that back into (12700 + 127) / 255 = 50. The 64-bit type keeps the result
// positive even with the top byte at 255.
qint64 PageBackground(quint32 rgb, int opacity)
{
    const quint64 top = quint64(std::clamp(opacity, 0, 100)) * 255 / 100;
    return qint64((top << 24) | (rgb & 0xFFFFFFu));
}

int PagePositionEntry(const QString& position)
{
    for (size_t i = 0; i < PagePositions.size(); ++i) {
        if (position == QLatin1String(PagePositions[i]))
            return int(i);
    }
    // An unknown position shows as the first entry.
    return 0;
}

PageValues PageValuesOf(const Tpage& page)
{
    PageValues v;
    v.color = quint32(page.bgcolor()) & 0xFFFFFFu;
    v.opacity = PageOpacity(page.bgcolor());
    // The position belongs to the page's first element, not to the page; a page without elements
    // shows entry 0.
    v.positionEntry = page.Count() > 0 ? PagePositionEntry(page.Element(0)->position()) : 0;
    v.landscape = page.landscape();
    v.stiff = page.stiff();
    v.foldPosition = AlphaPosition(page.foldfx());
    v.shadowPosition = AlphaPosition(page.shadows());
    return v;
}

void ApplyPageValues(Tpage& page, const PageValues& values)
{
    TBaseElem* picture = page.Count() > 0 ? page.Element(0) : nullptr;
    // Must run before page.landscape is overwritten, because the old value tells whether the
    // orientation changes. Turning landscape takes a width of 400 to 800 and turning back halves
    // it; applying the same orientation again leaves the width alone.
    if (picture && values.landscape != page.landscape())
        picture->width = values.landscape ? picture->width() * 2 : picture->width() / 2;
    page.landscape = values.landscape;
    page.stiff = values.stiff;
    page.foldfx = AlphaOfPosition(values.foldPosition);
    page.shadows = AlphaOfPosition(values.shadowPosition);
    if (picture)
        picture->position =
            QLatin1String(PagePositions[size_t(std::clamp(values.positionEntry, 0, int(PagePositions.size()) - 1))]);
    page.bgcolor = PageBackground(values.color, values.opacity);
}

QString FitLabelText(const QString& text, int available, const std::function<int(const QString&)>& width)
{
    if (width(text) <= available)
        return text;
    const QString dots = QStringLiteral("...");
    // The longest prefix length n with width(prefix + "...") <= available, by halving.
    qsizetype low = 0;
    // The full text is already known not to fit, so the search starts one character shorter. It
    // relies on the width not shrinking as the prefix grows.
    qsizetype high = text.size() - 1;
    while (low < high) {
        // Rounded up so that each step makes progress: with low 3 and high 4 it tries 4, while
        // rounding down would try 3 again and could loop for ever.
        const qsizetype middle = (low + high + 1) / 2;
        if (width(text.left(middle) + dots) <= available)
            low = middle;
        else
            high = middle - 1;
    }
    // When not even one character fits, low is 0 and the dots alone are returned, even if they are
    // wider than the space.
    return text.left(low) + dots;
}

QString ActionKindCaption(int actionid)
{
    static const char* const captions[] = {"No Action",
                                           "Goto Page",
                                           "Open Link",
                                           "Email",
                                           "Pop-up Window",
                                           "FSCommand",
                                           "Call Javascript Function",
                                           "Play Video",
                                           "Play Music",
                                           "Play SWF",
                                           "Play Gallery"};
    // The array order is the numbering of the action ids, so 2 gives "Open Link"; ids outside 0 to
    // 10 read "No Action".
    return QString::fromLatin1(captions[actionid >= 0 && actionid <= 10 ? actionid : 0]);
}

} // namespace leafline
