/*
 * Wraps a QMediaPlayer and turns its milliseconds into the units of its callers: seconds for
 * lengths and seeks, microseconds for position reports. Where no sound device exists, a timer and
 * an elapsed clock send the reports in addition, so opening, seeking and stopping each have to
 * keep that clock in step with the player. Lengths are read by a separate, short-lived player,
 * which leaves the piece being played undisturbed.
 */
#include "workspace/ui/MusicPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace leafline {
namespace {

// Qt's GStreamer media backend ends the program when the GStreamer plug-ins it needs are not
// installed; the FFmpeg backend reads every format FFmpeg knows. It is chosen once, before
// the first player is made, unless the user chose a backend.
void chooseMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

} // namespace

// Negative input counts as 0. 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so
// "01:02:05".
QString FormatPlayTime(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

MusicPlayer::MusicPlayer(QObject* parent) : QObject(parent)
{
    chooseMediaBackend();
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    // Without a sound device the piece is read but not heard, and a clock of its own moves the
    // position on, so that the dialog behaves the same.
    if (!QMediaDevices::defaultAudioOutput().isNull())
        m_player->setAudioOutput(m_output);
    m_silentTick = new QTimer(this);
    m_silentTick->setInterval(200);
    // Position of the last seek plus the time since then: 400 ms after a seek to 12 s this is
    // (12000 + 400) * 1000 = 12400000 microseconds.
    connect(m_silentTick, &QTimer::timeout, this,
            [this] { emit positionChanged((m_silentFrom + m_silentClock.elapsed()) * 1000); });
    connect(m_player, &QMediaPlayer::positionChanged, this,
            [this](qint64 milliseconds) { emit positionChanged(milliseconds * 1000); });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        if (error != QMediaPlayer::NoError)
            emit errorOccurred(text);
    });
}

MusicPlayer::~MusicPlayer() { StopAudio(); }

qint64 MusicPlayer::ReadLength(const QString& path, int timeoutMs)
{
    if (!QFileInfo(path).isFile())
        return -1;
    // Needed here as well, because this static method can run before any MusicPlayer has been
    // made.
    chooseMediaBackend();
    QMediaPlayer probe;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    connect(&probe, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia ||
            status == QMediaPlayer::BufferedMedia)
            loop.quit();
    });
    connect(&probe, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
    probe.setSource(QUrl::fromLocalFile(path));
    // A quit() before exec() has no effect, so the loop is entered only if the file is neither
    // loaded nor refused yet. A timeout merely ends the waiting; the checks below decide then too.
    if (probe.mediaStatus() != QMediaPlayer::LoadedMedia && probe.error() == QMediaPlayer::NoError)
        loop.exec();
    if (probe.error() != QMediaPlayer::NoError || probe.mediaStatus() == QMediaPlayer::InvalidMedia ||
        !probe.hasAudio())
        return -1;
    // Rounds to the nearest second: 2499 ms give 2, 2500 ms give 3.
    return (probe.duration() + 500) / 1000;
}

void MusicPlayer::SetStartEndTime(qint64 start, qint64 end, qint64 fadeIn, qint64 fadeOut)
{
    (void)fadeIn;
    (void)fadeOut;
    m_start = start;
    m_end = end;
}

bool MusicPlayer::OpenAudioFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    m_player->setSource(QUrl::fromLocalFile(path));
    // Catches only errors known at once; later ones reach the user through errorOccurred.
    if (m_player->error() != QMediaPlayer::NoError)
        return false;
    m_player->play();
    if (m_player->error() != QMediaPlayer::NoError)
        return false;
    if (!m_player->audioOutput()) {
        // The silent clock begins at 0 with each file, so a seek to another start has to follow
        // the opening.
        m_silentFrom = 0;
        m_silentClock.start();
        m_silentTick->start();
    }
    return true;
}

// 64 becomes 0.5. The output object exists even when no device is attached, so this needs no
// check.
void MusicPlayer::SetAudioVolume(int volume) { m_output->setVolume(std::clamp(volume, 0, 128) / 128.0f); }

void MusicPlayer::AudioSeekTo(qint64 seconds)
{
    m_player->setPosition(seconds * 1000);
    // The clock is moved along with the player, or its next report would continue from the old
    // position.
    m_silentFrom = seconds * 1000;
    m_silentClock.restart();
}

void MusicPlayer::StopAudio()
{
    m_player->stop();
    // Without this the silent clock would go on reporting positions after the stop.
    m_silentTick->stop();
}

bool MusicPlayer::playing() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState || m_silentTick->isActive();
}

} // namespace leafline
