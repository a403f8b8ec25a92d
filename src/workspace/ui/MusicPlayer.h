#pragma once
// The small audio player of the music dialog, on Qt Multimedia: reads a sound file's length,
// plays a piece of it at a volume of 0 to 128, seeks, stops, and reports the position.
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;
class QTimer;

namespace leafline {

// A length or position in whole seconds as "hh:mm:ss".
QString FormatPlayTime(qint64 seconds);

class MusicPlayer : public QObject {
    Q_OBJECT
public:
    explicit MusicPlayer(QObject* parent = nullptr);
    ~MusicPlayer() override;

    // The length of a sound file in whole seconds, or -1 when it cannot be read as sound
    // (missing, not audio). Waits for the file to be read, at most timeoutMs.
    static qint64 ReadLength(const QString& path, int timeoutMs = 10000);

    // The piece to play next: start and end in seconds; fades are kept for the piece.
    void SetStartEndTime(qint64 start, qint64 end, qint64 fadeIn, qint64 fadeOut);
    // Starts playing path; false (and not playing) when it cannot be opened.
    bool OpenAudioFile(const QString& path);
    void SetAudioVolume(int volume);
    void AudioSeekTo(qint64 seconds);
    void StopAudio();
    bool playing() const;

signals:
    // The position while playing, in microseconds.
    void positionChanged(qint64 microseconds);
    // The player met an error it can describe.
    void errorOccurred(const QString& text);

private:
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    QTimer* m_silentTick = nullptr;
    QElapsedTimer m_silentClock;
    qint64 m_silentFrom = 0; // milliseconds
    qint64 m_start = 0;
    qint64 m_end = 0;
};

} // namespace leafline
