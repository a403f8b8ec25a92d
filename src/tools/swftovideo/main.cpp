// swftovideo: the video converter of video publications. It plays a published book with the
// HTML5 runtime off screen, turns its pages at the book's slide delay (with the runtime's own
// page-turn animation), captures the frames and pipes them into ffmpeg.
//
//   swftovideo BOOK.swf FORMAT_ID WIDTHxHEIGHT DURATION_US OUTPUT   make OUTPUT.<extension>
//   swftovideo --icons DIR [FORMAT.dat]                             draw the chooser's icons
//
// BOOK.swf is the book movie of an HTML publication (its folder holds index.html); FORMAT_ID
// names an entry of Format.dat in the installation folder; OUTPUT is the path without the
// extension. It listens on a local socket (LEAFLINE_VIDEO_SERVER, or the progress window's
// name): every client gets the progress records (length-prefixed: capture and encoding
// progress in hundredths of a percent, two little-endian 32-bit integers) and "Close" once
// the video is written. A client writing "Close" stops the conversion; the partial file is
// removed. Exit codes: 0 done, 1 failed, 2 stopped.
#include "formats/converter/ConverterSupport.h"
#include "foundation/MessageBus.h"
#include "foundation/PathGetter.h"
#include "publish/VideoFormats.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <unistd.h>

using namespace leafline;

namespace {

// Records a book as a video by running its web page on an artificial clock and feeding one picture
// per video frame to ffmpeg. main() checks the arguments and hands over to Converter, whose
// start() opens the socket, starts ffmpeg and loads the page. While the book loads, a timer moves
// its clock along; after that step() and presented() take turns through the event loop until the
// frame count is reached, and closing ffmpeg's input lets it finish the file. The exit code stays
// negative while the conversion runs, and the callbacks that drive it test it first. Drawing icons
// is a separate, short path.
int fail(const QString& message)
{
    std::fprintf(stderr, "swftovideo: %s\n", qPrintable(message));
    return 1;
}

// Runs in the page before its own scripts: time, timers and animation frames follow a clock
// the converter advances, so that every captured frame shows the book at its exact moment
// however long the capture takes. CSS transitions would follow the real clock: they are off.
const char* const clockScript = R"JS(
(() => {
  const realRaf = window.requestAnimationFrame.bind(window);
  const epoch = Date.now();
  let now = 0;
  let nextId = 1;
  const timers = new Map();
  let frames = [];
  performance.now = () => now;
  Date.now = () => epoch + now;
  window.setTimeout = (fn, ms, ...args) => {
    const id = nextId++;
    timers.set(id, { at: now + Math.max(0, Number(ms) || 0), fn, args, every: 0 });
    return id;
  };
  window.setInterval = (fn, ms, ...args) => {
    const id = nextId++;
    const every = Math.max(1, Number(ms) || 0);
    timers.set(id, { at: now + every, fn, args, every });
    return id;
  };
  window.clearTimeout = window.clearInterval = (id) => timers.delete(id);
  window.requestAnimationFrame = (fn) => {
    const id = nextId++;
    frames.push({ id, fn });
    return id;
  };
  window.cancelAnimationFrame = (id) => {
    frames = frames.filter((f) => f.id !== id);
  };
  const call = (fn, args) => {
    try {
      if (typeof fn === 'function') fn(...args);
    } catch (e) {
      console.error(e);
    }
  };
  const dueTimer = (until) => {
    let best = null;
    for (const [id, t] of timers) if (t.at <= until && (!best || t.at < best[1].at)) best = [id, t];
    return best;
  };
  let seq = 0;
  window.__leaflineClock = {
    // Moves the clock on by ms: the timers due meanwhile run at their moments, then one
    // animation frame. Answers the turning state and whether a timer ran.
    advance(ms) {
      const until = now + ms;
      let fired = 0;
      for (let guard = 0; guard < 10000; guard++) {
        const due = dueTimer(until);
        if (!due) break;
        const [id, t] = due;
        now = Math.max(now, t.at);
        if (t.every) t.at += t.every;
        else timers.delete(id);
        fired++;
        call(t.fn, t.args);
      }
      now = until;
      const run = frames;
      frames = [];
      for (const f of run) call(f.fn, [now]);
      const mark = ++seq;
      realRaf(() => realRaf(() => console.info('leafline-frame:' + mark)));
      return { fired, state: this.state(), mark };
    },
    // ms until the next timer (-1: none).
    untilNextTimer() {
      let next = -1;
      for (const t of timers.values()) if (next < 0 || t.at - now < next) next = Math.max(0, t.at - now);
      return next;
    },
    state() {
      const p = globalThis.leaflinePlayer;
      try {
        return p && p.view && p.view.flip ? String(p.view.flip.getState()) : 'none';
      } catch {
        return 'none';
      }
    },
    opened() {
      const m = globalThis.leaflineMovie;
      return !!(m && m.events && m.events.some((e) => String(e).includes('de_complete')));
    },
  };
  const style = () => {
    const s = document.createElement('style');
    // The player's buttons mean nothing in a video: hidden, their place kept.
    s.textContent =
      '*,*::before,*::after{transition:none!important;animation:none!important;caret-color:transparent!important}' +
      '.ll-toolbar{visibility:hidden!important}';
    (document.head || document.documentElement).appendChild(s);
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', style);
  else style();
})();
)JS";

// Carries the clock script's "frame drawn" notice back to C++. The script logs a numbered mark
// after two real animation frames have passed, and the console message becomes a signal here.
class CapturePage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;
signals:
    void framePresented(int mark);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        // The prefix is 15 characters long, so "leafline-frame:42" yields 42. Other console output
        // of the book is dropped, since the base class is not called.
        if (message.startsWith(QLatin1String("leafline-frame:")))
            emit framePresented(message.mid(15).toInt());
    }
};

// The whole conversion: load, capture, encode, report.
class Converter : public QObject {
    Q_OBJECT
public:
    Converter(const QString& movie, const TVideoFormat& format, QSize size, qint64 durationUs, const QString& output)
        : m_movie(movie), m_format(format), m_size(size), m_output(output)
    {
        m_rate = VideoFrameRate(format);
        // Ten seconds at 25 frames a second give 250 frames, 40 ms apart. The minimum of one frame
        // also keeps the later divisions by m_total valid.
        m_total = std::max<qint64>(1, std::llround(double(durationUs) / 1e6 * m_rate));
        m_step = 1000.0 / m_rate;
    }

    int exitCode() const { return m_exitCode; }
    QString error() const { return m_error; }

    // A false result means that abort() has already stored the code and message and queued done(),
    // so the caller can enter the event loop either way.
    bool start()
    {
        const QString name = qEnvironmentVariableIsEmpty("LEAFLINE_VIDEO_SERVER")
                                 ? QString::fromLatin1(VideoToolServerName)
                                 : qEnvironmentVariable("LEAFLINE_VIDEO_SERVER");
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        // On Unix the socket file of a process that died can still occupy the name, so it is
        // removed and listening is tried once more.
        if (!m_server.listen(name)) {
            QLocalServer::removeServer(name);
            if (!m_server.listen(name))
                return finishWith(1, QStringLiteral("cannot listen on the local socket ") + name);
        }
        connect(&m_server, &QLocalServer::newConnection, this, &Converter::acceptClients);

        // The movie only has to exist and tell the folder; what gets loaded and played is
        // index.html beside it.
        const QString index = QFileInfo(m_movie).absolutePath() + QStringLiteral("/index.html");
        if (!QFileInfo::exists(m_movie) || !QFileInfo::exists(index))
            return finishWith(1, QStringLiteral("no book publication at ") + m_movie);
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty())
            return finishWith(1, QStringLiteral("ffmpeg is not installed (it encodes the video)"));

        QDir().mkpath(QFileInfo(m_output).absolutePath());
        m_encoder.setProgram(ffmpeg);
        m_encoder.setArguments(FfmpegEncodeArguments(m_format, m_size, m_rate, m_output));
        // The two channels must stay apart: standard output is parsed for progress, and standard
        // error supplies the text of failure messages.
        m_encoder.setProcessChannelMode(QProcess::SeparateChannels);
        connect(&m_encoder, &QProcess::readyReadStandardOutput, this, &Converter::readEncoderProgress);
        m_encoder.start();
        if (!m_encoder.waitForStarted(10000))
            return finishWith(1, QStringLiteral("ffmpeg could not be started: ") + m_encoder.errorString());
        connect(&m_encoder, &QProcess::finished, this, &Converter::encoderFinished);

        m_page = new CapturePage(&m_profile, &m_view);
        QWebEngineScript clock;
        clock.setName(QStringLiteral("leafline-clock"));
        clock.setSourceCode(QString::fromUtf8(clockScript));
        clock.setInjectionPoint(QWebEngineScript::DocumentCreation);
        // The script has to replace the timer functions that the book's own scripts see. In an
        // isolated world it would change a private copy and the book would keep running on real
        // time.
        clock.setWorldId(QWebEngineScript::MainWorld);
        clock.setRunsOnSubFrames(false);
        m_page->scripts().insert(clock);
        m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        m_page->setAudioMuted(true);
        m_view.setPage(m_page);
        m_view.resize(m_size);
        // Needed even though nothing appears on a display: a hidden page gets no animation frames,
        // and the capture waits for them.
        m_view.show();
        connect(m_page, &CapturePage::framePresented, this, &Converter::presented);
        m_view.load(QUrl::fromLocalFile(index));

        // Until the book has opened the clock follows the real one.
        m_loadTimer.setInterval(16);
        connect(&m_loadTimer, &QTimer::timeout, this, &Converter::pumpWhileLoading);
        m_realClock.start();
        m_loadTimer.start();
        // Gives up after 90 seconds of loading. Once the capture has begun or the conversion has
        // ended, this does nothing.
        QTimer::singleShot(90000, this, [this] {
            if (!m_capturing && m_exitCode < 0)
                abort(1, QStringLiteral("the book did not open"));
        });
        m_presentTimeout.setSingleShot(true);
        m_presentTimeout.setInterval(250);
        // Stands in for a mark that does not arrive within 250 ms, or that came before step() had
        // noted its number; the picture is then taken as it is.
        connect(&m_presentTimeout, &QTimer::timeout, this, [this] { presented(m_awaitedMark); });
        return true;
    }

signals:
    void done();

private:
    void acceptClients()
    {
        while (QLocalSocket* client = m_server.nextPendingConnection()) {
            m_clients.append(client);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                // The word is looked for anywhere in the received bytes, so a length prefix or a
                // closing zero does no harm. Once the conversion has ended, abort() ignores the
                // request.
                if (client->readAll().contains("Close"))
                    abort(2, QString());
            });
            // Deleting the socket clears its QPointer in m_clients, which is why the loops over
            // that list test for null.
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    }

    void send(const QByteArray& payload)
    {
        // The length counts the payload without these four bytes: a progress record is sent as 8
        // followed by 8 bytes, 12 in all.
        QByteArray frame(4, '\0');
        qToLittleEndian<quint32>(quint32(payload.size()), frame.data());
        frame += payload;
        for (const QPointer<QLocalSocket>& c : std::as_const(m_clients))
            if (c && c->state() == QLocalSocket::ConnectedState) {
                c->write(frame);
                c->flush();
            }
    }

    void reportProgress(int capture, int encode)
    {
        QByteArray record(8, '\0');
        qToLittleEndian<qint32>(capture, record.data());
        qToLittleEndian<qint32>(encode, record.data() + 4);
        send(record);
    }

    void pumpWhileLoading()
    {
        // restart() returns the time since the previous call, so the book's clock advances by the
        // real time that passed between two ticks.
        const qint64 elapsed = m_realClock.restart();
        m_page->runJavaScript(
            QStringLiteral(
                "window.__leaflineClock ? [__leaflineClock.advance(%1).state, __leaflineClock.opened()] : []")
                .arg(elapsed),
            [this](const QVariant& answer) {
                const QVariantList a = answer.toList();
                // Several of these calls can be under way at once. The m_capturing test lets just
                // the first "opened" answer start the capture; a second one would run two step()
                // chains side by side. An empty list means that the clock script is not there yet.
                if (m_capturing || m_exitCode >= 0 || a.size() < 2 || !a[1].toBool())
                    return;
                // Opened: let the first pictures arrive (a settled picture ends the wait), then capture.
                m_loadTimer.stop();
                m_capturing = true;
                step();
            });
    }

    // One frame: move the clock, wait until the page has drawn it, take it.
    void step()
    {
        if (m_exitCode >= 0)
            return;
        if (m_frame >= m_total) {
            finishCapture();
            return;
        }
        // Three settled pictures in a row are taken as standing still. The gap up to the next
        // timer can then be filled with copies of m_last, which saves drawing and grabbing the
        // page for each frame.
        if (m_settled >= 3) {
            // Nothing moves: the last frame stands until the next timer is due.
            m_page->runJavaScript(QStringLiteral("__leaflineClock.untilNextTimer()"), [this](const QVariant& v) {
                const double until = v.toDouble();
                // Stops one frame short of the timer. With 3000 ms to go and 40 ms steps this
                // gives 75 - 1 = 74 frames, or 2960 ms, so the timer fires in a normally captured
                // step. Without a timer the picture lasts to the end of the video.
                qint64 frames = until < 0 ? m_total - m_frame : qint64(std::floor(until / m_step)) - 1;
                frames = std::min(frames, m_total - m_frame);
                // The timer is too close to skip anything: 60 ms at 40 ms steps gives 1 - 1 = 0.
                // Resetting m_settled sends step() down the ordinary path instead of back here.
                if (frames <= 0) {
                    m_settled = 0;
                    step();
                    return;
                }
                // writeFrame() can abort the conversion, so the exit code is tested on every
                // round.
                for (qint64 i = 0; i < frames && m_exitCode < 0; ++i)
                    writeFrame(m_last);
                m_frame += frames;
                // The page's clock must move by exactly the time of the copies written, or the
                // book would fall behind the video.
                m_page->runJavaScript(QStringLiteral("__leaflineClock.advance(%1).mark").arg(double(frames) * m_step),
                                      [this](const QVariant&) {
                                          m_settled = 0;
                                          step();
                                      });
            });
            return;
        }
        m_page->runJavaScript(QStringLiteral("(() => { const r = __leaflineClock.advance(%1); return [r.mark, r.state, "
                                             "r.fired]; })()")
                                  .arg(m_step),
                              [this](const QVariant& answer) {
                                  const QVariantList a = answer.toList();
                                  // A page that has crashed or gone away answers with an empty
                                  // value, not with the three fields.
                                  if (a.size() < 3) {
                                      abort(1, QStringLiteral("the book stopped answering"));
                                      return;
                                  }
                                  m_awaitedMark = a[0].toInt();
                                  // Equal pictures alone do not prove rest. The book must also be
                                  // in its "read" state, with no timer having run in this step.
                                  m_idle = a[1].toString() == QLatin1String("read") && a[2].toInt() == 0;
                                  m_presentTimeout.start();
                              });
    }

    void presented(int mark)
    {
        // The mark and the timeout can both arrive for the same frame. Whichever comes first sets
        // m_awaitedMark to 0, so the other is ignored and no frame is written twice. Marks left
        // over from loading fail the comparison.
        if (mark != m_awaitedMark || m_awaitedMark == 0 || m_exitCode >= 0)
            return;
        m_awaitedMark = 0;
        m_presentTimeout.stop();
        // This format fixes four bytes per pixel, which writeFrame() relies on and the raw input
        // that ffmpeg is told to expect has to match.
        QImage image = m_view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // ffmpeg cuts the raw stream into frames by size alone, so one picture of another size
        // would shift all that follow.
        if (image.size() != m_size)
            image = image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const bool same = image == m_last;
        m_settled = (same && m_idle) ? m_settled + 1 : 0;
        m_last = image;
        writeFrame(m_last);
        ++m_frame;
        const int capture = int(m_frame * 10000 / m_total);
        // Clients hear about whole percents only: at 125 of 250 frames capture is 5000 and 50 is
        // compared. The cap of 9999 leaves 10000 to finishCapture().
        if (capture / 100 != m_reported) {
            m_reported = capture / 100;
            reportProgress(std::min(capture, 9999), 0);
        }
        // Going through the event loop keeps the call stack flat and gives client requests and
        // ffmpeg's signals their turn between frames.
        QTimer::singleShot(0, this, &Converter::step);
    }

    void writeFrame(const QImage& image)
    {
        if (m_encoder.state() != QProcess::Running) {
            abort(1, QStringLiteral("ffmpeg ended early: ") + QString::fromLocal8Bit(m_encoder.readAllStandardError()));
            return;
        }
        for (int y = 0; y < image.height(); ++y)
            m_encoder.write(reinterpret_cast<const char*>(image.constScanLine(y)), qint64(image.width()) * 4);
        // QProcess keeps unsent data in memory without a limit, so a slow encoder has to hold the
        // capture back. 16 MiB is about two frames of 1920x1080 at 8,294,400 bytes each. If
        // nothing can be written within 30 seconds, the loop is left.
        while (m_encoder.bytesToWrite() > qint64{16} * 1024 * 1024)
            if (!m_encoder.waitForBytesWritten(30000))
                break;
    }

    void readEncoderProgress()
    {
        const QList<QByteArray> lines = m_encoder.readAllStandardOutput().split('\n');
        // ffmpeg reports its progress as name=value lines; the last "frame=" line of the batch
        // counts.
        for (const QByteArray& line : lines)
            if (line.startsWith("frame="))
                m_encoded = line.mid(6).trimmed().toLongLong();
        // Encoding progress stays at 0 for the clients until all frames are captured. 10000 is
        // held back until ffmpeg has ended successfully.
        if (m_captureDone)
            reportProgress(10000, int(std::min<qint64>(9999, m_encoded * 10000 / m_total)));
    }

    void finishCapture()
    {
        // Set before the input is closed, because encoderFinished() treats an end of ffmpeg
        // without this flag as a failure.
        m_captureDone = true;
        reportProgress(10000, 0);
        // The channel closes after the buffered frames are written. The end of input is what makes
        // ffmpeg complete the file and exit.
        m_encoder.closeWriteChannel();
    }

    void encoderFinished(int code, QProcess::ExitStatus status)
    {
        if (m_exitCode >= 0)
            return;
        if (!m_captureDone || status != QProcess::NormalExit || code != 0) {
            abort(1, QStringLiteral("ffmpeg failed: ") +
                         QString::fromLocal8Bit(m_encoder.readAllStandardError()).trimmed());
            return;
        }
        reportProgress(10000, 10000);
        // Six bytes: the five letters and the terminating zero. It is sent after ffmpeg has exited
        // with 0, so the file is complete when a client reads it.
        send(QByteArray("Close", 6));
        finishWith(0, QString());
    }

    // Ends without a video: ffmpeg stopped, the partial file removed.
    void abort(int code, const QString& error)
    {
        // The first ending wins; later failures or stop requests change neither code nor message.
        // Unlike the C function of this name it returns, so callers have to leave by themselves.
        if (m_exitCode >= 0)
            return;
        m_exitCode = code;
        m_error = error;
        m_loadTimer.stop();
        m_presentTimeout.stop();
        // Without this, killing ffmpeg would call encoderFinished() from within waitForFinished().
        disconnect(&m_encoder, nullptr, this, nullptr);
        if (m_encoder.state() != QProcess::NotRunning) {
            m_encoder.kill();
            m_encoder.waitForFinished(5000);
        }
        // Comes after the kill, so that ffmpeg is no longer writing to the file being removed.
        QFile::remove(m_output);
        // Queued rather than emitted directly: start() can fail before app.exec() runs, and a quit
        // at that moment would be lost.
        QTimer::singleShot(0, this, &Converter::done);
    }

    bool finishWith(int code, const QString& error)
    {
        if (code != 0) {
            abort(code, error);
            return false;
        }
        m_exitCode = 0;
        // Gives each client up to a second to receive the last records, since the process ends
        // soon afterwards.
        for (const QPointer<QLocalSocket>& c : std::as_const(m_clients))
            if (c)
                c->waitForBytesWritten(1000);
        QTimer::singleShot(0, this, &Converter::done);
        return true;
    }

    QString m_movie;
    TVideoFormat m_format;
    QSize m_size;
    QString m_output;
    double m_rate = 25;
    double m_step = 40;
    qint64 m_total = 1;
    // Frames handed to ffmpeg so far, copies included. The book's clock since the capture began
    // matches this count times m_step.
    qint64 m_frame = 0;
    qint64 m_encoded = 0;
    // Last whole percent sent; -1 makes the very first frame report, even at 0 percent.
    int m_reported = -1;
    // Negative while the conversion runs. Setting it is the signal for pending callbacks to do
    // nothing.
    int m_exitCode = -1;
    QString m_error;
    QLocalServer m_server;
    QList<QPointer<QLocalSocket>> m_clients;
    QProcess m_encoder;
    QWebEngineProfile m_profile; // off the record: nothing of the book stays behind
    // Declared after m_profile so that it is destroyed first, together with its child m_page: a
    // web page must not outlive its profile.
    QWebEngineView m_view;
    CapturePage* m_page = nullptr;
    QTimer m_loadTimer;
    QTimer m_presentTimeout;
    QElapsedTimer m_realClock;
    bool m_capturing = false;
    bool m_captureDone = false;
    bool m_idle = false;
    int m_settled = 0;
    // The mark step() is waiting for, 0 for none; the script's marks start at 1.
    int m_awaitedMark = 0;
    QImage m_last;
};

// The chooser's icons: a film frame with the container's name.
int drawIcons(const QString& folder, const QString& formatFile)
{
    QDir().mkpath(folder);
    TVideoFormatList list;
    QString error;
    if (!list.Load(formatFile, QString(), &error))
        return fail(error);
    for (const TVideoFormat& f : list.Items()) {
        if (f.ICON.isEmpty())
            continue;
        QImage icon(80, 80, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        // The hue is derived from the name, 0 to 359, so equal names share a colour and new
        // formats need no colour table.
        const QColor color = QColor::fromHsv(int(qHash(f.ICON) % 360), 150, 170);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(6, 14, 68, 52), 8, 8);
        p.fillPath(frame, color);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        // The film's perforation: six holes at x = 10, 21, up to 65, each 6 wide, so the last ends
        // at 71, inside the frame's right edge at 74.
        for (int i = 0; i < 6; ++i) {
            p.drawRect(QRectF(10 + i * 11, 17, 6, 5));
            p.drawRect(QRectF(10 + i * 11, 58, 6, 5));
        }
        QFont font;
        // Names of four letters or more get the smaller type: "mpeg" 15 pixels, "mp4" 18.
        font.setPixelSize(f.ICON.size() > 3 ? 15 : 18);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(6, 24, 68, 32), Qt::AlignCenter, f.ICON.toUpper());
        p.end();
        if (!icon.save(folder + u'/' + f.ICON + QStringLiteral(".png")))
            return fail(QStringLiteral("cannot write the icon ") + f.ICON);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    ToolCommandLine commandLine(
        QStringLiteral("swftovideo BOOK.swf FORMAT_ID WIDTHxHEIGHT DURATION_US OUTPUT | --icons DIR"),
        QStringLiteral("Plays a published book off screen and records it as a video (OUTPUT without "
                       "the extension)."));
    const QCommandLineOption iconsOption(QStringLiteral("icons"), QStringLiteral("Draw the format icons into DIR."),
                                         QStringLiteral("DIR"));
    commandLine.addLongOption(iconsOption);
    int exitCode = 0;
    if (!commandLine.parse(argc, argv, &exitCode))
        return exitCode;

    // Always off screen: the video needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium refuses to start as root with its sandbox on, so it is switched off for that user
    // alone. Both variables must be set before the application object and the web engine read
    // them.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("swftovideo"));
    if (commandLine.isSet(iconsOption))
        return drawIcons(commandLine.value(iconsOption),
                         commandLine.positionalArguments().value(0, QCoreApplication::applicationDirPath() +
                                                                        QStringLiteral("/Format.dat")));

    const QStringList args = commandLine.positionalArguments();
    if (args.size() != 5)
        return fail(QStringLiteral("five arguments expected: BOOK.swf FORMAT_ID WIDTHxHEIGHT DURATION_US OUTPUT"));
    bool ok = false;
    const int formatId = args[1].toInt(&ok);
    if (!ok)
        return fail(QStringLiteral("not a format id: ") + args[1]);
    const auto resolution = ParseVideoResolution(args[2]);
    if (!resolution)
        return fail(QStringLiteral("not a resolution between 16x16 and 7680x4320: ") + args[2]);
    const qint64 duration = args[3].toLongLong(&ok);
    // The upper limit is 24 hours, 86,400,000,000 microseconds, which does not fit into 32 bits;
    // hence the 64-bit parsing.
    if (!ok || duration <= 0 || duration > qint64(24) * 3600 * 1000000)
        return fail(QStringLiteral("not a duration in microseconds: ") + args[3]);

    TVideoFormatList formats;
    QString error;
    if (!formats.Load(QCoreApplication::applicationDirPath() + QStringLiteral("/Format.dat"), QString(), &error))
        return fail(error);
    const TVideoFormat* format = formats.Find(formatId);
    if (!format)
        return fail(QStringLiteral("no format %1 in Format.dat").arg(formatId));
    const QString extension = format->Format.toLower();
    // The name becomes the end of a path that is written and, on failure, removed. A slash or a
    // dot in it would change which file that is.
    if (extension.isEmpty() || extension.contains(u'/') || extension.contains(u'.'))
        return fail(QStringLiteral("the format %1 names no container").arg(formatId));

    const QString movie = QFileInfo(args[0]).absoluteFilePath();
    const QString output = QFileInfo(args[4]).absoluteFilePath() + u'.' + extension;
    Converter converter{movie, *format, EvenVideoSize(*resolution), duration, output};
    QObject::connect(&converter, &Converter::done, &app, &QApplication::quit);
    // The result can be ignored: a failed start also reaches the event loop as done() and leaves
    // its code in the converter.
    converter.start();
    app.exec();
    // Code 1 is printed with its reason, while a stop asked for by a client returns 2 without a
    // message. A code still negative means that the event loop ended before the conversion did,
    // and counts as a failure.
    if (converter.exitCode() == 1)
        return fail(converter.error());
    return converter.exitCode() < 0 ? 1 : converter.exitCode();
}

#include "main.moc"
