/*
 * Supplies the file-kind lists of the add dialogs, reads and writes gallery documents and
 * playlists, and turns media a browser cannot play into files it can. NeedsBrowserConversion
 * decides by extension alone, and ConvertForBrowser then runs ffmpeg as a child process, feeding
 * its standard output through ProgressLines to the caller's callback. BrowserConversion wraps that
 * call as a worker with a stop token, while MetafileForBrowser does the same job for drawings
 * without a child process. Readers report an unreadable file by an empty list or false; the
 * converters throw LeaflineError.
 */
#include "pageeditor/MediaFiles.h"

#include "formats/MetafilePicture.h"
#include "foundation/Errors.h"
#include "import/pdf/RunAndCapture.h"
#include "model/Gallery.h"
#include "model/Playlist.h"
#include "pageeditor/EditorRules.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace leafline {

namespace {

QStringList patterns(const char* list) { return QString::fromLatin1(list).split(u';'); }

// The text after the last dot, case kept; empty when there is no dot or nothing follows it. It
// knows nothing of folders, so a dot in an earlier part of a path or address yields text with a
// slash in it, which AddressMatches has to refuse.
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// Audio a browser plays as it is; the other music formats are converted.
const QStringList kPlayableAudio = {QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("aac"),
                                    QStringLiteral("m4a"), QStringLiteral("m4b"), QStringLiteral("mp4"),
                                    QStringLiteral("ogg"), QStringLiteral("flac")};
// Lower case, as both users lower the extension before looking it up. The list also decides in
// ConvertForBrowser whether the result is an MP4 or an MP3.
const QStringList kConvertedVideo = {QStringLiteral("flv"), QStringLiteral("f4v")};

} // namespace

const QStringList& PicturePatterns()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid; the other pattern lists work the same way.
    static const QStringList list = patterns("*.png;*.gif;*.jpg;*.jpeg;*.ico");
    return list;
}

const QStringList& VideoPatterns()
{
    static const QStringList list = patterns("*.flv;*.f4v;*.mp4");
    return list;
}

const QStringList& MusicPatterns()
{
    // Keep these entries in lower case: NeedsBrowserConversion looks up a lowered extension here
    // with a case-sensitive search, so an entry in capitals would never be found.
    static const QStringList list =
        patterns("*.m4a;*.m4b;*.m4p;*.aa;*.mp3;*.mp2;*.mp4;*.wma;*.aac;*.ac3;*.mka;*.ogg;*.aif;*.aiff;*.ra;*.ram;"
                 "*.wav;*.ape;*.cue;*.au;*.flac");
    return list;
}

const QStringList& OnlineVideoPatterns()
{
    // Mixed case does no harm here as long as the list is searched through AddressMatches, which
    // ignores case.
    static const QStringList list =
        patterns("*.3GP;*.3G2;*.ASF;*.WMB;*.AVI;*.AVM;*.AVS;*.DAT;*.FLV;*.MKV;*.MOV;*.MP4;*.MPEG;*.MPG;*.NSV;*.OGM;"
                 "*.RM;*.RMVB;*.TP;*.TS;*.VOB;*.WMV;*.F4v;*.DV;*.M4V;*.AAX;*.m2ts;*.mts;*.mjpg;*.mjpeg;*.mod;*.mpv;"
                 "*.nut;*.dpg;*.h264;*.webm");
    return list;
}

QString DialogFilter(const QString& caption, const QStringList& list)
{
    return caption + QStringLiteral(" (") + list.join(u' ') + u')';
}

bool AddressMatches(const QString& address, const QStringList& list)
{
    const QString extension = extensionOf(address.trimmed());
    if (extension.isEmpty() || extension.contains(u'/'))
        return false;
    return list.contains(QStringLiteral("*.") + extension, Qt::CaseInsensitive);
}

QString TrackName(const QString& entry)
{
    if (entry.contains(u'/')) {
        const QString last = entry.mid(entry.lastIndexOf(u'/') + 1);
        const qsizetype dot = last.lastIndexOf(u'.');
        return dot < 0 ? last : last.left(dot);
    }
    return QFileInfo(QDir::fromNativeSeparators(entry)).completeBaseName();
}

QStringList GalleryFiles(const QString& document)
{
    QStringList files;
    if (!QFileInfo(document).isFile())
        return files;
    try {
        TGallery gallery;
        gallery.LoadFromFile(document);
        for (int i = 0; i < gallery.Count(); ++i)
            files << gallery.Photo(i)->filename();
    } catch (const LeaflineError&) {
        // Drops the names gathered before the error, so the caller gets the whole list or nothing,
        // never a part.
        files.clear();
    }
    return files;
}

void WriteGallery(const QString& document, const QStringList& files)
{
    TGallery gallery;
    for (const QString& file : files)
        gallery.AddPhoto()->filename = file;
    gallery.SaveToFile(document);
}

PlaylistStyle NewPlaylistStyle(const QString& soundSkin)
{
    PlaylistStyle style;
    style.skin = soundSkin;
    if (!soundSkin.isEmpty()) {
        const QString native = QDir::fromNativeSeparators(soundSkin);
        const QFileInfo info(native);
        // The folder is cut from the skin's original text so that its own separators survive. This
        // works because fromNativeSeparators swaps characters one for one and leaves the length
        // alone: "skins/blue.swf" has 14 characters, less 8 for "blue.swf" leaves "skins/", and
        // the mini skin is "skins/blue_mini.swf".
        const QString folder = soundSkin.left(soundSkin.size() - info.fileName().size());
        style.miniskin = folder + info.completeBaseName() + QStringLiteral("_mini.swf");
    }
    return style;
}

// Both pointers must be valid, as they are written without a check. Nothing is written before
// LoadFromFile has returned, so after a failed load the caller's entries and style are unchanged.
bool ReadPlaylist(const QString& path, QStringList* entries, PlaylistStyle* style)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        Tplaylist list;
        list.LoadFromFile(path);
        entries->clear();
        for (int i = 0; i < list.Count(); ++i)
            *entries << list.Music(i)->src();
        style->skin = list.skin();
        style->miniskin = list.miniskin();
        style->onlywhenactive = list.onlywhenactive();
        style->playmode = list.playmode();
        style->loopmode = list.loopmode();
        return true;
    } catch (const LeaflineError&) {
        return false;
    }
}

void WritePlaylist(const QString& path, const QStringList& entries, const PlaylistStyle& style)
{
    Tplaylist list;
    for (const QString& entry : entries) {
        Tmusic* music = list.AddMusic();
        music->src = entry;
        // The title is always derived anew. ReadPlaylist hands out sources only, so a list read
        // and written back loses any other titles it had.
        music->name = TrackName(entry);
    }
    list.skin = style.skin;
    list.miniskin = style.miniskin;
    list.onlywhenactive = style.onlywhenactive;
    list.playmode = style.playmode;
    list.loopmode = style.loopmode;
    // Fixed, since PlaylistStyle has no field for it; a list that is read and written again starts
    // small whatever it said before.
    list.startmini = true;
    list.SaveToFile(path);
}

// Only the name is looked at, the file is not opened. "song.WMA" is a music kind outside the
// playable ones and gives true; "clip.mp4" is playable and "notes.txt" is no music kind, so both
// give false.
bool NeedsBrowserConversion(const QString& path)
{
    const QString extension = extensionOf(QFileInfo(QDir::fromNativeSeparators(path)).fileName()).toLower();
    if (extension.isEmpty())
        return false;
    if (kConvertedVideo.contains(extension))
        return true;
    return MusicPatterns().contains(QStringLiteral("*.") + extension) && !kPlayableAudio.contains(extension);
}

namespace {

// The media's length in milliseconds as ffprobe tells it; 0 when it cannot.
qint64 mediaLengthMs(const QString& input, const StopToken& stop)
{
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    // ffprobe is optional: without it the length is 0, meaning unknown, and the conversion still
    // runs.
    if (ffprobe.isEmpty())
        return 0;
    ConverterCommand command;
    command.program = ffprobe;
    // These options make ffprobe print the bare number of seconds with no key or section around
    // it, so the whole output can be parsed as one double.
    command.arguments = {QStringLiteral("-v"),
                         QStringLiteral("error"),
                         QStringLiteral("-show_entries"),
                         QStringLiteral("format=duration"),
                         QStringLiteral("-of"),
                         QStringLiteral("default=noprint_wrappers=1:nokey=1"),
                         QStringLiteral("file:") + input};
    command.timeLimitSeconds = 60;
    try {
        const CapturedOutput result = RunAndCapture(command, stop);
        bool ok = false;
        const double seconds = result.text.trimmed().toDouble(&ok);
        // "12.5" gives 12500. Text that is no number, a failed run and a length of zero or less
        // all count as unknown.
        return result.succeeded() && ok && seconds > 0 ? qint64(seconds * 1000) : 0;
    } catch (const LeaflineError&) {
        return 0;
    }
}

// Reads ffmpeg's "-progress" records ("out_time_us=…" lines) as they come.
class ProgressLines {
public:
    explicit ProgressLines(ConversionProgress progress, qint64 total) : m_progress(std::move(progress)), m_total(total)
    { }
    // Bytes arrive in arbitrary pieces, so a line may be cut anywhere; the unfinished rest waits
    // in m_pending for the next call. Lines are removed even when nobody listens, which keeps the
    // buffer from growing.
    void take(const QByteArray& bytes)
    {
        m_pending += bytes;
        qsizetype end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            static const QByteArray key = QByteArrayLiteral("out_time_us=");
            if (!line.startsWith(key) || !m_progress)
                continue;
            bool ok = false;
            const qint64 us = line.mid(key.size()).toLongLong(&ok);
            // Microseconds become milliseconds, held at the total because ffmpeg's time may run
            // past the probed length. With a total of 10000, "out_time_us=2500000" reports 2500 of
            // 10000.
            if (ok && us >= 0)
                m_progress(m_total > 0 ? std::min(us / 1000, m_total) : us / 1000, m_total);
        }
    }

private:
    ConversionProgress m_progress;
    qint64 m_total;
    QByteArray m_pending;
};

} // namespace

QString ConvertForBrowser(const QString& source, const QString& folder, const StopToken& stop,
                          const ConversionProgress& progress)
{
    const QString input = QFileInfo(QDir::fromNativeSeparators(source)).absoluteFilePath();
    const QString name = QFileInfo(input).fileName();
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // Checked before the folder is made, so a missing ffmpeg leaves no trace on disk.
    if (ffmpeg.isEmpty())
        throw LeaflineError(QStringLiteral("ffmpeg is not installed; it converts ") + name);
    const bool video = kConvertedVideo.contains(QFileInfo(input).suffix().toLower());
    // The extra ffprobe run is spared when there is no callback to use the length.
    const qint64 total = progress ? mediaLengthMs(input, stop) : 0;
    QDir().mkpath(folder);
    QString output = UniqueFileName(QDir(folder).filePath(QFileInfo(input).completeBaseName() +
                                                          (video ? QStringLiteral(".mp4") : QStringLiteral(".mp3"))));
    // "file:" keeps ffmpeg from reading a name as a protocol or an option.
    QStringList arguments = {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                             QStringLiteral("-nostats"),     QStringLiteral("-loglevel"),
                             QStringLiteral("error"),        QStringLiteral("-progress"),
                             QStringLiteral("pipe:1"),       QStringLiteral("-stats_period"),
                             QStringLiteral("0.2"),          QStringLiteral("-n"),
                             QStringLiteral("-i"),           QStringLiteral("file:") + input};
    // The question mark in "0:a:0?" makes the sound track optional, so a silent video converts,
    // whereas the audio branch requires one. The scale filter cuts odd sizes to even ones, 641 x
    // 359 to 640 x 358, as H.264 in yuv420p needs them. "+faststart" puts the index at the front,
    // so playback can begin before the whole file has loaded.
    if (video)
        arguments << QStringLiteral("-map") << QStringLiteral("0:v:0") << QStringLiteral("-map")
                  << QStringLiteral("0:a:0?") << QStringLiteral("-c:v") << QStringLiteral("libx264")
                  << QStringLiteral("-preset") << QStringLiteral("veryfast") << QStringLiteral("-pix_fmt")
                  << QStringLiteral("yuv420p") << QStringLiteral("-vf")
                  << QStringLiteral("scale=trunc(iw/2)*2:trunc(ih/2)*2") << QStringLiteral("-c:a")
                  << QStringLiteral("aac") << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    else
        arguments << QStringLiteral("-map") << QStringLiteral("0:a:0") << QStringLiteral("-c:a")
                  << QStringLiteral("libmp3lame") << QStringLiteral("-q:a") << QStringLiteral("4");
    // Must stay last: ffmpeg applies options to the file named after them.
    arguments << QStringLiteral("file:") + output;

    QProcess process;
    process.setProgram(ffmpeg);
    process.setArguments(arguments);
    DieWithThisProgram(process);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        throw LeaflineError(name + QStringLiteral(": ") + process.errorString());
    ProgressLines lines(progress, total);
    QElapsedTimer clock;
    clock.start();
    constexpr qint64 kTimeLimitMs = qint64(1800) * 1000;
    QString reason;
    while (process.state() != QProcess::NotRunning) {
        // Tested on each pass, and a pass waits at most 50 ms for output, so a stop takes effect
        // quickly. The time limit is 1800 seconds, half an hour.
        if (stop.stopRequested() || clock.elapsed() > kTimeLimitMs) {
            reason = stop.stopRequested() ? QStringLiteral("stopped") : QStringLiteral("it took too long");
            process.kill();
            // The process must be gone before its partial output is removed below, as it may still
            // hold the file open.
            process.waitForFinished(-1);
            break;
        }
        // Besides waiting for output, this lets QProcess notice that ffmpeg has ended, so the loop
        // finishes without an event loop.
        process.waitForReadyRead(50);
        lines.take(process.readAllStandardOutput());
    }
    // Picks up what arrived between the last read and the end of the process.
    lines.take(process.readAllStandardOutput());
    const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // An exit code of 0 is not enough: an empty or absent output also counts as a failure.
    const bool converted = reason.isEmpty() && process.exitStatus() == QProcess::NormalExit &&
                           process.exitCode() == 0 && QFileInfo(output).size() > 0;
    if (!converted) {
        QFile::remove(output);
        // A stop or timeout keeps its own reason; otherwise ffmpeg's error text is used, and the
        // exit code only when it wrote none.
        if (reason.isEmpty())
            reason = errors.isEmpty() ? QStringLiteral("ffmpeg ended with code %1").arg(process.exitCode())
                                      : NormaliseLineBreaks(errors);
        throw LeaflineError(name + QStringLiteral(": ") + reason);
    }
    // Ends the display at full, as the last record may fall short of the total. With an unknown
    // length this reports 0 of 0.
    if (progress)
        progress(total, total);
    return output;
}

BrowserConversion::BrowserConversion(QString source, QString folder)
    : m_source(std::move(source)), m_folder(std::move(folder))
{ }

// Has to happen here and not in the base class: run() uses this class's members, which are
// destroyed before the base destructor starts.
BrowserConversion::~BrowserConversion()
{
    stop();
    wait();
}

void BrowserConversion::run()
{
    reportBegin();
    try {
        m_output = ConvertForBrowser(m_source, m_folder, stopToken(), [this](qint64 done, qint64 total) {
            // An unknown length reports nothing, which also avoids a division by zero. 2500 of
            // 10000 ms becomes 250 of 1000.
            if (total > 0)
                reportProgress(done * 1000 / total, 1000);
        });
        succeed();
    } catch (const LeaflineError& e) {
        // A stop is no failure to explain.
        if (!stopRequested())
            fail(e.message());
    }
}

// The folder is made first, then a free name is chosen in it: "chart.wmf" becomes "chart.png", or
// a numbered name when that is taken.
QString MetafileForBrowser(const QString& source, const QString& folder)
{
    const QString input = QFileInfo(QDir::fromNativeSeparators(source)).absoluteFilePath();
    QDir().mkpath(folder);
    QString output =
        UniqueFileName(QDir(folder).filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".png")));
    if (!ConvertMetafileToPng(input, output))
        throw LeaflineError(QFileInfo(input).fileName() + QStringLiteral(": the drawing cannot be read"));
    return output;
}

} // namespace leafline
