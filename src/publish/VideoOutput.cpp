/*
 * Makes a video of a book by building its HTML publication into a temporary folder and giving that
 * folder's book.swf to a separate converter process. ProduceVideo settles format and resolution
 * first, then builds, computes the duration, starts the converter and leaves it to
 * ConverterSession. The session connects to a local socket whose name the converter gets through
 * its environment: progress records come in, a stop request goes out. Two scope objects restore
 * the project's play settings and delete the temporary folder on return and on exception alike.
 * The free functions at the top turn project and request into the converter's arguments.
 */
#include "publish/VideoOutput.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/MessageBus.h"
#include "foundation/PathGetter.h"
#include "foundation/ProgressRules.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"
#include "foundation/UILang.h"
#include "foundation/Worker.h"
#include "model/MainProject.h"
#include "publish/HtmlPublication.h"
#include "publish/PublishRequest.h"
#include "publish/VideoFormats.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>
#include <cmath>

namespace leafline {

qint64 VideoDurationMicroseconds(int pageCount, double slideDelay)
{
    // Negative inputs count as zero. Rounding comes before the conversion to microseconds, so the
    // result is a whole number of seconds: 5 pages at 2.5 s are 12.5, which becomes 12 and gives
    // 12000000. One page at 0.5 s rounds to 0, which ProduceVideo refuses.
    return qint64(std::nearbyint(double(std::max(0, pageCount)) * std::max(0.0, slideDelay))) * 1000000;
}

QSize OriginalVideoSize(const TProject& project)
{
    // An open spread is two pages side by side, so only the width doubles: 595 x 842 pages give
    // 1190 x 842.
    QSize size(std::max(1, int(project.PageWidth())) * 2, std::max(1, int(project.PageHeight())));
    if (project.PageWidth() <= 0 || project.PageHeight() <= 0)
        size = QSize(1280, 720);
    // Scaling keeps the proportions, so one side may end well below its limit: 3000 x 2000 pages
    // make a spread of 6000 x 2000, which becomes 3840 x 1280.
    if (size.width() > 3840 || size.height() > 2160)
        size = size.scaled(3840, 2160, Qt::KeepAspectRatio);
    // The minimum is applied after scaling, which can make a very flat or narrow spread smaller
    // than 16. As 16 is even, rounding down cannot undercut it again, and the result stays within
    // what ParseVideoResolution accepts.
    return EvenVideoSize(size.expandedTo(QSize(16, 16)));
}

QString VideoResolutionText(const TProject& project, const QString& requested)
{
    const QString text = requested.trimmed();
    QSize size;
    if (text.isEmpty() || text.compare(QLatin1String("Keep original"), Qt::CaseInsensitive) == 0)
        size = OriginalVideoSize(project);
    else if (const auto parsed = ParseVideoResolution(text))
        size = *parsed;
    else
        return QString();
    // The text is rebuilt from the numbers, so the converter gets one plain form whether the size
    // was typed or derived from the pages.
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString VideoConverterProgram() { return paths::AppDir() + QStringLiteral("swftovideo"); }

QStringList VideoConverterArguments(const QString& movie, int formatId, const QString& resolution, qint64 durationUs,
                                    const QString& output)
{
    // The order is the converter's calling convention. As a list, the arguments need no quoting
    // when a path contains blanks.
    return {movie, QString::number(formatId), resolution, QString::number(durationUs), output};
}

namespace {

// Sets a value for as long as it lives.
struct ProjectPlayScope {
    // The old values are saved in the initializers, before the body overwrites them. The project
    // is held by reference and must outlive this object.
    explicit ProjectPlayScope(TProject& p) : project(p), autoPlay(p.IsAutoPlay()), repeat(p.IsRepeat())
    {
        project.IsAutoPlay = true;
        project.IsRepeat = false;
    }
    ~ProjectPlayScope()
    {
        project.IsAutoPlay = autoPlay;
        project.IsRepeat = repeat;
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    ProjectPlayScope(const ProjectPlayScope&) = delete;
    ProjectPlayScope& operator=(const ProjectPlayScope&) = delete;
    TProject& project;
    bool autoPlay;
    bool repeat;
};

// Deletes the folder with its contents when the scope ends, also when an exception leaves it.
struct FolderScope {
    QString folder;
    ~FolderScope() { DeleteFolder(folder); }
};

// Follows the converter's records until it ends; stop sends it "Close".
class ConverterSession {
public:
    // The process, the stop token and the sink are kept as references, so they must outlive the
    // session.
    ConverterSession(QProcess& process, QString server, const StopToken& stop, const VideoProgressSink& sink)
        : m_process(process), m_server(std::move(server)), m_stop(stop), m_sink(sink)
    { }

    // True when the converter ended with success.
    bool run()
    {
        bool closeSent = false;
        QElapsedTimer sinceClose;
        // No event loop runs here; the waitFor calls are what move the socket and the process
        // state forward.
        while (m_process.state() != QProcess::NotRunning) {
            if (m_socket.state() != QLocalSocket::ConnectedState) {
                // The converter may not be listening yet, so each pass drops the failed attempt
                // and tries again, waiting up to 100 ms.
                m_socket.abort();
                m_socket.connectToServer(m_server);
                m_socket.waitForConnected(100);
            }
            if (m_stop.stopRequested() && !closeSent) {
                if (m_socket.state() == QLocalSocket::ConnectedState) {
                    // Six bytes: the five letters and the terminating zero, sent without the
                    // length prefix that incoming records carry.
                    m_socket.write(QByteArray("Close", 6));
                    m_socket.waitForBytesWritten(1000);
                } else {
                    // Without a connection the request cannot be delivered, so the process is
                    // asked to end by the system's own means.
                    m_process.terminate();
                }
                closeSent = true;
                sinceClose.start();
            }
            // A converter that has not ended 15 seconds after the stop request is killed, so that
            // a stop cannot wait forever.
            if (closeSent && sinceClose.elapsed() > 15000) {
                m_process.kill();
                m_process.waitForFinished(5000);
                break;
            }
            if (m_socket.state() == QLocalSocket::ConnectedState && m_socket.waitForReadyRead(50))
                readRecords();
            // When connected, the wait for data above already paces the loop, so a short look is
            // enough; otherwise this wait does the pacing.
            m_process.waitForFinished(m_socket.state() == QLocalSocket::ConnectedState ? 1 : 50);
        }
        // What arrived before the converter ended is still in the socket.
        if (m_socket.state() == QLocalSocket::ConnectedState)
            m_socket.waitForReadyRead(100);
        readRecords();
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    // Splits the byte stream into records: a little-endian 32-bit length, then that many bytes.
    // Data may arrive in pieces; a progress record with 8 bytes of content takes 12, so with 10
    // received it stays in m_buffer until the next call.
    void readRecords()
    {
        if (m_socket.isOpen())
            m_buffer += m_socket.readAll();
        while (m_buffer.size() >= 4) {
            const auto length = qFromLittleEndian<quint32>(m_buffer.constData());
            // After an implausible length the start of the next record cannot be found, so
            // everything buffered is dropped.
            if (length > 1024) {
                m_buffer.clear();
                return;
            }
            if (m_buffer.size() < 4 + qsizetype(length))
                return;
            const QByteArray record = m_buffer.mid(4, length);
            m_buffer.remove(0, 4 + length);
            handle(record);
        }
    }

    void handle(const QByteArray& record)
    {
        // "Close" (the video is written) needs no answer: the converter's end follows.
        if (record.size() < 8)
            return;
        const auto p = progress::videoProgress(qFromLittleEndian<qint32>(record.constData()),
                                               qFromLittleEndian<qint32>(record.constData() + 4));
        // m_encoding starts as false, so m_textShown is needed to show the text for a first record
        // that is not encoding. Later the text changes only with the phase.
        if (p.encoding != m_encoding || !m_textShown) {
            m_encoding = p.encoding;
            m_textShown = true;
            if (m_sink.text)
                m_sink.text(GetConstText(p.encoding ? QStringLiteral("LANG_VIDEO_ENCODE")
                                                    : QStringLiteral("LANG_VIDEO_CAPTURE")));
        }
        if (m_sink.percent)
            m_sink.percent(p.percent);
    }

    QProcess& m_process;
    QString m_server;
    const StopToken& m_stop;
    const VideoProgressSink& m_sink;
    QLocalSocket m_socket;
    QByteArray m_buffer;
    bool m_encoding = false;
    bool m_textShown = false;
};

} // namespace

bool ProduceVideo(HtmlPublication& html, TProject& project, const PublishRequest& request, const QString& staging,
                  const StopToken& stop, const VideoProgressSink& sink)
{
    const QString text = GetConstText(QStringLiteral("LANG_VIDEO_CONVERT"));
    TVideoFormatList formats;
    QString error;
    if (!formats.Load(paths::AppDir() + QStringLiteral("Format.dat"), QString(), &error))
        throw LeaflineError(error);
    // Points into the list held by formats, so formats must stay alive and unchanged while format
    // is used. A missing Format.dat loads as an empty list and ends in the error below.
    const TVideoFormat* format = formats.Find(request.videoFormatId);
    if (!format)
        throw LeaflineError(QStringLiteral("There is no video format %1").arg(request.videoFormatId));
    // Without a resolution the format's own is used.
    const QString resolution = VideoResolutionText(
        project, request.videoResolution.isEmpty() ? format->EncParam.Resolution : request.videoResolution);
    if (resolution.isEmpty())
        throw LeaflineError(QStringLiteral("The video resolution \"%1\" is not between 16x16 and 7680x4320")
                                .arg(request.videoResolution));
    // Must exist before html.Run, so that the publication is built with automatic play on and
    // repeat off.
    const ProjectPlayScope play(project);
    const QString root = staging.endsWith(u'/') ? staging : staging + u'/';
    const FolderScope temporary{root + NewGuidString() + u'/'};
    if (!html.Run(temporary.folder))
        return false;
    if (sink.percent)
        sink.percent(100);
    if (sink.text)
        sink.text(text);
    const qint64 duration = VideoDurationMicroseconds(project.TotalPageCount(), project.book->slidedelay());
    if (duration <= 0)
        throw LeaflineError(QStringLiteral("The book has no pages to show in a video"));

    const QString program = VideoConverterProgram();
    if (!QFileInfo(program).isExecutable())
        throw LeaflineError(QStringLiteral("File do not exist, please check:") + QDir::toNativeSeparators(program));
    const QString output = root + request.outputName;
    // Declared after the temporary folder and therefore destroyed before it: the process has ended
    // by the time its input is deleted.
    QProcess converter;
    // A name of this run's own (short: local socket paths are limited).
    const QString server =
        QString::fromLatin1(VideoToolServerName) + u'-' + QString::number(QRandomGenerator::global()->generate(), 16);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LEAFLINE_VIDEO_SERVER"), server);
    converter.setProcessEnvironment(env);
    converter.setProgram(program);
    converter.setArguments(VideoConverterArguments(temporary.folder + QStringLiteral("book.swf"), request.videoFormatId,
                                                   resolution, duration, output));
    // Standard error stays separate because its text becomes the reason in the exception below;
    // standard output is discarded.
    converter.setProcessChannelMode(QProcess::SeparateChannels);
    converter.setStandardOutputFile(QProcess::nullDevice());
    LogMessage(QStringLiteral("[Publish]: video: ") + program + u' ' + converter.arguments().join(u' '));
    converter.start();
    if (!converter.waitForStarted(10000))
        throw LeaflineError(QStringLiteral("The video converter could not be started: ") + converter.errorString());
    ConverterSession session(converter, server, stop, sink);
    bool made = session.run();
    // Whatever the converter left (a stop, a failure) is no video: the staging folder holds
    // only a finished one.
    const auto removePartial = [&] {
        for (const QFileInfo& f : QDir(root).entryInfoList({request.outputName + QStringLiteral(".*")}, QDir::Files))
            QFile::remove(f.absoluteFilePath());
    };
    // Checked before the result: a stop discards even a finished video and is reported as false,
    // not as an error.
    if (stop.stopRequested()) {
        removePartial();
        return false;
    }
    // Exit code 0 is not enough, the file must be there too. A format "MP4" with the output "book"
    // is looked for as "book.mp4".
    if (made && !QFileInfo::exists(output + u'.' + format->Format.toLower()))
        made = false;
    if (!made) {
        removePartial();
        QString reason = QString::fromLocal8Bit(converter.readAllStandardError()).trimmed();
        // The prefix is 12 characters long, counting the colon and the blank; it is cut so that
        // the message holds only the reason.
        if (reason.startsWith(QLatin1String("swftovideo: ")))
            reason = reason.mid(12);
        throw LeaflineError(QStringLiteral("The video could not be made: %1")
                                .arg(reason.isEmpty() ? QStringLiteral("the converter ended early") : reason));
    }
    return true;
}

} // namespace leafline
