#pragma once
// The video formats offered for a video publication: "Format.dat" in the installation folder
// lists them, the chooser of the publish dialog shows them, and the converter program
// swftovideo encodes with the chosen entry's container and encoder.
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace leafline {

struct TVideoEncParam {
    int Interpolation = 0;
    int ResizeStyle = 0;
    QString VideoEncoder;
    QString Resolution;   // the resolution the publish dialog selects first
    int VideoBitrate = 0; // kbit/s; 0: the encoder's own quality rule
    QString FrameRate;
    QString AudioEncoder;
    int Channel = 0;
    int SampleRate = 0;
    int AudioBitrate = 0;
    int Norm = 0;
};

struct TVideoFormat {
    int ID = 0;
    int GroupID = 0;
    bool Skip = false;
    int FormatType = 0;
    QString Format; // container: also the file extension
    QString ICON;
    bool Enabled = true;
    QString Name;
    QString description;
    QStringList VideoEncoderList;
    QStringList ResolutionList;
    QStringList FrameRateList;
    QStringList VideoBitRateList;
    QStringList AudioEncoderlist;
    QStringList SampleRateList;
    QStringList ChannelList;
    QStringList AudioBitRateList;
    TVideoEncParam EncParam;
    QImage Icon; // AppDir skin/format/ICON.png when it exists
};

// The id of the format a video publication starts with (MP4, H.264).
constexpr int DefaultVideoFormatId = 1004;

class TVideoFormatList {
public:
    // Replaces the list with the formats of the file (icons from iconFolder). A missing file
    // leaves the list empty and succeeds; a file that is not XML, or a format lacking a required
    // element, fails with the reason in error (the list is then empty).
    bool Load(const QString& path, const QString& iconFolder, QString* error);
    // Reads the formats of a document held in memory (as Load).
    bool LoadFromData(const QByteArray& data, const QString& iconFolder, QString* error);

    const QList<TVideoFormat>& Items() const { return m_items; }
    const TVideoFormat* Find(int id) const;
    // Copies the entry with id into the current format; without such an entry the current
    // format stays as it was.
    void FindFormat(int id);
    const TVideoFormat& Current() const { return m_current; }
    void SetCurrent(const TVideoFormat& format) { m_current = format; }
    // The entries the chooser shows: those of the current format's group that are not skipped.
    QList<const TVideoFormat*> ChooserItems() const;

private:
    QList<TVideoFormat> m_items;
    TVideoFormat m_current;
};

// "640x480" -> 640 x 480, within 16..7680 x 16..4320; nothing for any other text.
std::optional<QSize> ParseVideoResolution(const QString& text);
// The publish dialog's rule: "WIDTHxHEIGHT" without blanks, 80..1920 x 80..1280, both multiples of 4.
bool IsAcceptableDialogResolution(const QString& text);
// The size a video is encoded at: both sides rounded down to even numbers (what yuv420p needs).
QSize EvenVideoSize(QSize size);
// The frame rate a format is encoded at (its FrameRate, 25 when it names none).
double VideoFrameRate(const TVideoFormat& format);
// The ffmpeg arguments that encode raw BGRA frames of size at rate, read from standard input,
// into output in the format's container and encoder.
QStringList FfmpegEncodeArguments(const TVideoFormat& format, QSize size, double rate, const QString& output);
// The hint of a chooser entry: after character 50 of each remaining text, a line ends at the
// next blank (the blank stays on the line); lines are joined with "\r".
QString WrapFormatHint(const QString& description);

} // namespace leafline
