/*
 * Reads the list of video formats from XML and turns a chosen format into encoder settings.
 * LoadFromData() makes a Node tree of each format element with readNode(), and a FormatReader
 * fills a TVideoFormat from it; the list is taken over only when every format was read without a
 * problem. FindFormat() sets the current format, whose group decides what ChooserItems() offers.
 * The free functions check resolutions, pick a frame rate and build the ffmpeg command line for
 * raw frames arriving on its standard input.
 */
#include "publish/VideoFormats.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace leafline {

namespace {

// One element as read: its attributes, its text and its child elements by name (the first of
// each name counts).
struct Node {
    QHash<QString, QString> attributes;
    QString text;
    QHash<QString, Node> children;
};

// Expects the reader on a start element and returns with the matching end element consumed, so the
// caller can go straight on to the next sibling. Each child is read by a recursive call, which is
// why the first end element seen in the loop is this element's own.
Node readNode(QXmlStreamReader& xml)
{
    Node node;
    for (const QXmlStreamAttribute& a : xml.attributes())
        node.attributes.insert(a.name().toString(), a.value().toString());
    // Invalid comes with malformed or truncated XML; the loop then ends with what was read so far,
    // and the caller has to ask the reader for its error.
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement())
            break;
        if (xml.isCharacters())
            node.text += xml.text();
        else if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            // Read even when the name is already present, because the reader has to move past the
            // element in any case.
            Node child = readNode(xml);
            if (!node.children.contains(name))
                node.children.insert(name, child);
        }
    }
    return node;
}

// Case and outer blanks do not matter: " True " and "1" both give true. A missing attribute or a
// word such as "yes" gives the fallback.
bool boolAttribute(const QString& text, bool fallback)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return fallback;
}

// Empty and blank items are dropped, so "a, ,b," gives "a" and "b".
QStringList splitList(const QString& text)
{
    QStringList items;
    for (const QString& item : text.split(u',', Qt::SkipEmptyParts)) {
        const QString t = item.trimmed();
        if (!t.isEmpty())
            items << t;
    }
    return items;
}

// Fills one format from its node and keeps the first problem in error. Reading goes on after a
// problem with empty or zero values, so the caller must test error before using the result. The
// node is held by reference and has to outlive the reader.
class FormatReader {
public:
    FormatReader(const Node& node, int index) : m_node(node), m_index(index) { }

    TVideoFormat read()
    {
        TVideoFormat f;
        f.ID = attributeInt(QStringLiteral("ID"));
        f.GroupID = attributeInt(QStringLiteral("GroupID"));
        f.Skip = boolAttribute(m_node.attributes.value(QStringLiteral("Skip")), false);
        f.FormatType = m_node.attributes.value(QStringLiteral("FormatType")).toInt();
        f.Format = m_node.attributes.value(QStringLiteral("Format")).trimmed();
        f.ICON = m_node.attributes.value(QStringLiteral("ICON")).trimmed();
        f.Enabled = boolAttribute(m_node.attributes.value(QStringLiteral("Enabled")), true);
        f.Name = required(m_node, QStringLiteral("Name")).text.trimmed();
        f.description = required(m_node, QStringLiteral("description")).text.trimmed();
        // Without a video encoder list the three lists after it stay empty as well.
        if (m_node.children.contains(QStringLiteral("VideoEncoderList"))) {
            f.VideoEncoderList = splitList(required(m_node, QStringLiteral("VideoEncoderList")).text);
            f.ResolutionList = splitList(required(m_node, QStringLiteral("ResolutionList")).text);
            f.FrameRateList = splitList(required(m_node, QStringLiteral("FrameRateList")).text);
            f.VideoBitRateList = splitList(required(m_node, QStringLiteral("VideoBitRateList")).text);
        }
        f.AudioEncoderlist = splitList(required(m_node, QStringLiteral("AudioEncoderlist")).text);
        f.SampleRateList = splitList(required(m_node, QStringLiteral("SampleRateList")).text);
        f.ChannelList = splitList(required(m_node, QStringLiteral("ChannelList")).text);
        f.AudioBitRateList = splitList(required(m_node, QStringLiteral("AudioBitRateList")).text);
        const Node& p = required(m_node, QStringLiteral("EncParam"));
        f.EncParam.Interpolation = requiredInt(p, QStringLiteral("Interpolation"));
        f.EncParam.ResizeStyle = requiredInt(p, QStringLiteral("ResizeStyle"));
        // These values are fetched without required(), so the element may be missing. An empty
        // encoder later becomes libx264 in FfmpegEncodeArguments(), and an empty frame rate
        // becomes 25 in VideoFrameRate().
        f.EncParam.VideoEncoder = p.children.value(QStringLiteral("VideoEncoder")).text.trimmed();
        f.EncParam.Resolution = p.children.value(QStringLiteral("Resolution")).text.trimmed();
        f.EncParam.VideoBitrate = requiredInt(p, QStringLiteral("VideoBitrate"));
        f.EncParam.FrameRate = p.children.value(QStringLiteral("FrameRate")).text.trimmed();
        f.EncParam.AudioEncoder = required(p, QStringLiteral("AudioEncoder")).text.trimmed();
        f.EncParam.Channel = requiredInt(p, QStringLiteral("Channel"));
        f.EncParam.SampleRate = requiredInt(p, QStringLiteral("SampleRate"));
        f.EncParam.AudioBitrate = requiredInt(p, QStringLiteral("AudioBitrate"));
        f.EncParam.Norm = requiredInt(p, QStringLiteral("Norm"));
        return f;
    }

    QString error;

private:
    const Node& required(const Node& parent, const QString& name)
    {
        // Static, because a reference to it is returned and has to stay valid after the call.
        static const Node empty;
        const auto it = parent.children.constFind(name);
        if (it != parent.children.constEnd())
            return *it;
        if (error.isEmpty())
            error = QStringLiteral("Format %1 lacks the element %2").arg(m_index + 1).arg(name);
        return empty;
    }
    int requiredInt(const Node& parent, const QString& name)
    {
        const Node& node = required(parent, name);
        bool ok = false;
        const int value = node.text.trimmed().toInt(&ok);
        // A missing element also fails the conversion, but required() has then set error already,
        // so its more exact message stays. The index counts from 0 and the message from 1.
        if (!ok && error.isEmpty())
            error = QStringLiteral("Format %1: %2 is not a number").arg(m_index + 1).arg(name);
        return value;
    }
    int attributeInt(const QString& name)
    {
        bool ok = false;
        const int value = m_node.attributes.value(name).trimmed().toInt(&ok);
        if (!ok && error.isEmpty())
            error = QStringLiteral("Format %1: the attribute %2 is not a number").arg(m_index + 1).arg(name);
        return value;
    }

    const Node& m_node;
    int m_index;
};

} // namespace

bool TVideoFormatList::Load(const QString& path, const QString& iconFolder, QString* error)
{
    m_items.clear();
    // A missing file is no error: the list is simply empty. Only a file that exists but cannot be
    // opened gives false.
    if (!QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read \"%1\"").arg(path);
        return false;
    }
    return LoadFromData(file.readAll(), iconFolder, error);
}

// Goes through the data twice, first to check that the root element is well-formed, then to read
// its children as formats. After a failure the list is empty, not the former one, since it is
// cleared at the start. error may be null.
bool TVideoFormatList::LoadFromData(const QByteArray& data, const QString& iconFolder, QString* error)
{
    m_items.clear();
    QXmlStreamReader xml(data);
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    QList<TVideoFormat> items;
    QString problem;
    if (!xml.isStartElement()) {
        problem = QStringLiteral("The format list holds no XML document");
    } else {
        const Node root = readNode(xml);
        if (xml.hasError())
            problem = QStringLiteral("The format list is not well-formed XML: %1 (line %2)")
                          .arg(xml.errorString())
                          .arg(xml.lineNumber());
        // The children are kept in document order: read them again in order (the tree above
        // only checked the document).
        QXmlStreamReader again(data);
        while (problem.isEmpty() && !again.atEnd() && !again.isStartElement())
            again.readNext();
        int index = 0;
        // Each call moves to the next child of the root, which works because readNode() leaves the
        // reader at the end of the child before it.
        while (problem.isEmpty() && again.readNextStartElement()) {
            const Node node = readNode(again);
            FormatReader reader(node, index++);
            TVideoFormat format = reader.read();
            if (!reader.error.isEmpty()) {
                problem = reader.error;
                break;
            }
            if (!format.ICON.isEmpty() && !iconFolder.isEmpty()) {
                // The name is appended directly, so iconFolder has to end with a slash: "icons/"
                // and "film" give "icons/film.png". A format without a picture file is still
                // accepted.
                const QString icon = iconFolder + format.ICON + QStringLiteral(".png");
                if (QFileInfo::exists(icon))
                    format.Icon.load(icon);
            }
            items.append(std::move(format));
        }
        Q_UNUSED(root);
    }
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // The formats are gathered in a local list until here, so a problem in the third one does not
    // leave the first two behind.
    m_items = std::move(items);
    return true;
}

// With a repeated ID the first format wins. The pointer leads into m_items and is no longer valid
// after the next load.
const TVideoFormat* TVideoFormatList::Find(int id) const
{
    for (const TVideoFormat& f : m_items)
        if (f.ID == id)
            return &f;
    return nullptr;
}

void TVideoFormatList::FindFormat(int id)
{
    // An unknown id leaves the current format unchanged. A copy is stored, so it does not depend
    // on m_items staying as it is.
    if (const TVideoFormat* f = Find(id))
        m_current = *f;
}

// Depends on the group of m_current, so FindFormat() has to be called first for the offer to
// follow a choice. The pointers lead into m_items, as with Find().
QList<const TVideoFormat*> TVideoFormatList::ChooserItems() const
{
    QList<const TVideoFormat*> shown;
    for (const TVideoFormat& f : m_items)
        if (f.GroupID == m_current.GroupID && !f.Skip)
            shown.append(&f);
    return shown;
}

std::optional<QSize> ParseVideoResolution(const QString& text)
{
    // Blanks and a capital X are accepted, as in " 1280 X 720 ". At most five digits keep toInt()
    // within range.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,5})\\s*[xX]\\s*(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    // Width may run from 16 to 7680 and height from 16 to 4320, so "8000x600" is refused.
    if (w < 16 || h < 16 || w > 7680 || h > 4320)
        return std::nullopt;
    return QSize(w, h);
}

// Stricter than ParseVideoResolution(): no blanks, a small x, and both sides multiples of 4.
// "1920x1080" passes, while "1366x768" fails because 1366 leaves a remainder of 2.
bool IsAcceptableDialogResolution(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})x(\\d{1,4})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    return w >= 80 && w <= 1920 && h >= 80 && h <= 1280 && w % 4 == 0 && h % 4 == 0;
}

// Clearing the lowest bit rounds down to an even number: 1281x721 becomes 1280x720. The yuv420p
// output halves the colour planes in both directions and so needs even sides.
QSize EvenVideoSize(QSize size) { return {size.width() & ~1, size.height() & ~1}; }

double VideoFrameRate(const TVideoFormat& format)
{
    bool ok = false;
    const double rate = format.EncParam.FrameRate.toDouble(&ok);
    return ok && rate >= 1 && rate <= 120 ? rate : 25.0;
}

QStringList FfmpegEncodeArguments(const TVideoFormat& format, QSize size, double rate, const QString& output)
{
    // Raw video has no header, so pixel format, size and rate must stand before -i and match the
    // frames sent: at 1280x720 each frame takes 1280 * 720 * 4 = 3686400 bytes. Progress goes to
    // standard output, and -y replaces an existing output file without asking.
    QStringList args{QStringLiteral("-hide_banner"),
                     QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-nostats"),
                     QStringLiteral("-progress"),
                     QStringLiteral("pipe:1"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("rawvideo"),
                     QStringLiteral("-pix_fmt"),
                     QStringLiteral("bgra"),
                     QStringLiteral("-s"),
                     QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                     QStringLiteral("-r"),
                     QString::number(rate),
                     QStringLiteral("-i"),
                     QStringLiteral("pipe:0"),
                     QStringLiteral("-an")};
    const QString encoder =
        format.EncParam.VideoEncoder.isEmpty() ? QStringLiteral("libx264") : format.EncParam.VideoEncoder;
    // The frames are needed twice, once to build the palette and once to be drawn with it, hence
    // the split. A loop value of 0 repeats the animation without end.
    if (encoder == QLatin1String("gif")) {
        // One palette for the whole animation keeps the pages' colours.
        args << QStringLiteral("-vf") << QStringLiteral("split[a][b];[a]palettegen[p];[b][p]paletteuse")
             << QStringLiteral("-loop") << QStringLiteral("0");
    } else {
        // This second -pix_fmt comes after -i and so describes the output, not the incoming bgra
        // frames.
        args << QStringLiteral("-c:v") << encoder << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
        if (encoder == QLatin1String("libx264"))
            args << QStringLiteral("-preset") << QStringLiteral("veryfast") << QStringLiteral("-tune")
                 << QStringLiteral("stillimage");
        if (encoder == QLatin1String("libvpx-vp9"))
            args << QStringLiteral("-deadline") << QStringLiteral("realtime") << QStringLiteral("-cpu-used")
                 << QStringLiteral("8") << QStringLiteral("-row-mt") << QStringLiteral("1");
        // The bit rate is given in thousands, so 2000 becomes "2000k". Without one, VP9 gets a
        // rate of 0 together with -crf, which selects constant quality; other encoders keep their
        // own default.
        if (format.EncParam.VideoBitrate > 0)
            args << QStringLiteral("-b:v") << QStringLiteral("%1k").arg(format.EncParam.VideoBitrate);
        else if (encoder == QLatin1String("libvpx-vp9"))
            args << QStringLiteral("-b:v") << QStringLiteral("0") << QStringLiteral("-crf") << QStringLiteral("33");
        // Puts the index at the front of the file, so that playback can start before the whole
        // file has been loaded.
        if (format.Format.compare(QLatin1String("mp4"), Qt::CaseInsensitive) == 0 ||
            format.Format.compare(QLatin1String("mov"), Qt::CaseInsensitive) == 0)
            args << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    }
    // ffmpeg applies options to the file named after them, so the output has to come last.
    args << output;
    return args;
}

// Breaks after the first blank at index 50 or later, so a broken line has at least 51 characters,
// the blank included. With blanks at 48 and 55 the first line takes 56 characters. A rest without
// such a blank stays whole, however long it is.
QString WrapFormatHint(const QString& description)
{
    QStringList lines;
    QString rest = description;
    while (rest.size() > 50) {
        const qsizetype blank = rest.indexOf(u' ', 50);
        if (blank < 0)
            break;
        lines << rest.left(blank + 1);
        rest = rest.mid(blank + 1);
    }
    lines << rest;
    return lines.join(u'\r');
}

} // namespace leafline
