/*
 * Reads the links that a page's SWF file carries in its metadata tag. PageLinksOfSwf loads the
 * file, metadataOfBody walks the tags of the movie body to the first metadata tag, and
 * ParsePageLinks turns that XML into page numbers and areas. The frame size, taken from twips to
 * points, is the scale for the areas, so a frame without extent gives no links.
 */
#include "publish/PageLinks.h"

#include "formats/swf/SWFStreamReader.h"
#include "formats/swf/SwfFormat.h"

#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <exception>

namespace leafline {

namespace {

// The metadata of a movie body (the tags after the header).
QString metadataOfBody(const QByteArray& body)
{
    swf::ByteReader reader(body);
    while (!reader.atEnd() && !reader.failed()) {
        const quint16 head = reader.u16();
        const quint16 code = head >> 6;
        qsizetype length = head & 0x3f;
        // A six-bit length of 0x3f means that the real length follows in 32 bits.
        if (length == 0x3f)
            length = reader.u32();
        if (reader.failed() || length > reader.remaining())
            break;
        if (code == swf::TagEnd)
            break;
        if (code != swf::TagMetadata) {
            reader.skip(length);
            continue;
        }
        swf::ByteReader tag(reader.current(), length);
        const QByteArray text = tag.cstring();
        // Text without a closing zero byte is still used: the whole tag is then taken.
        return QString::fromUtf8(tag.failed() ? QByteArray(reader.current(), length) : text);
    }
    return {};
}

} // namespace

QList<PageLink> ParsePageLinks(const QString& metadata, double frameWidth, double frameHeight)
{
    QList<PageLink> links;
    // The negated comparisons also turn away NaN, which is neither above nor below zero.
    if (metadata.isEmpty() || !(frameWidth > 0) || !(frameHeight > 0))
        return links;
    QXmlStreamReader xml(metadata);
    const auto number = [&xml](const char* name, bool* ok) {
        return xml.attributes().value(QLatin1String(name)).toDouble(ok);
    };
    // A syntax error ends the loop too, so links read before it are kept.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("link"))
            continue;
        bool okPage = false;
        const int page = xml.attributes().value(QLatin1String("page")).toInt(&okPage);
        bool ok[4] = {};
        const double x = number("x", &ok[0]);
        const double y = number("y", &ok[1]);
        const double w = number("width", &ok[2]);
        const double h = number("height", &ok[3]);
        if (!okPage || page <= 0 || !std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
            continue;
        // Clipped to the page, in fractions rounded to a hundredth of a per cent.
        const auto fraction = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 10000.0) / 10000.0; };
        // Both edges are clipped before the size is taken. In a frame 600 wide, x = -30 and width
        // = 180 give left 0 and right 0.25, so the width is 0.25.
        const double left = fraction(x / frameWidth);
        const double top = fraction(y / frameHeight);
        const double right = fraction((x + w) / frameWidth);
        const double bottom = fraction((y + h) / frameHeight);
        // Areas wholly outside the page collapse to nothing and drop out here, as do NaN values.
        if (!(right > left) || !(bottom > top) || !std::isfinite(right) || !std::isfinite(bottom))
            continue;
        links << PageLink{page, left, top, right - left, bottom - top};
    }
    return links;
}

QList<PageLink> PageLinksOfSwf(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("swf"), Qt::CaseInsensitive) != 0)
        return {};
    TSWFStreamReader swf;
    try {
        swf.LoadFromFile(path);
    } catch (const std::exception&) {
        return {}; // an unreadable page has no links; its picture reports the damage
    }
    if (!swf.valid())
        return {};
    const QString metadata = metadataOfBody(swf.Body());
    const double width = double(swf.FrameRect().Xmax - swf.FrameRect().Xmin) / swf::TwipsPerPixel;
    const double height = double(swf.FrameRect().Ymax - swf.FrameRect().Ymin) / swf::TwipsPerPixel;
    return ParsePageLinks(metadata, width, height);
}

} // namespace leafline
