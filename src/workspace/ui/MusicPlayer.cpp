#include "workspace/ui/MusicPlayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace leafline {

QString FormatPlayTime(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

MusicPlayer::MusicPlayer(QObject* parent)
    : QObject(parent), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::positionChanged, this,
            [this](qint64 milliseconds) { emit positionChanged(milliseconds * 1000); });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        if (error != QMediaPlayer::NoError)
            emit errorOccurred(text);
    });
}

MusicPlayer::~MusicPlayer() { m_player->stop(); }

qint64 MusicPlayer::ReadLength(const QString& path, int timeoutMs)
{
    if (!QFileInfo(path).isFile())
        return -1;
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
    if (probe.mediaStatus() != QMediaPlayer::LoadedMedia && probe.error() == QMediaPlayer::NoError)
        loop.exec();
    if (probe.error() != QMediaPlayer::NoError || probe.mediaStatus() == QMediaPlayer::InvalidMedia ||
        !probe.hasAudio())
        return -1;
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
    if (m_player->error() != QMediaPlayer::NoError)
        return false;
    m_player->play();
    return m_player->error() == QMediaPlayer::NoError;
}

void MusicPlayer::SetAudioVolume(int volume) { m_output->setVolume(std::clamp(volume, 0, 128) / 128.0f); }

void MusicPlayer::AudioSeekTo(qint64 seconds) { m_player->setPosition(seconds * 1000); }

void MusicPlayer::StopAudio() { m_player->stop(); }

bool MusicPlayer::playing() const { return m_player->playbackState() == QMediaPlayer::PlayingState; }

} // namespace leafline
