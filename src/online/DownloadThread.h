#pragma once
// Downloads a queue of files one after the other for a row of the download window (or, with
// row -1, the resource list itself). Progress reaches the window as typed signals.
#include "foundation/Worker.h"

#include <QList>
#include <QString>
#include <atomic>

namespace leafline {

class TDownloadThread : public Worker {
    Q_OBJECT
public:
    explicit TDownloadThread(int row) : m_row(row) { }

    // Queues a download; call before start(). With a size (>= 0) or a SHA-256 (hexadecimal)
    // the file must match them, or it is removed and the download counts as failed.
    void Add(const QString& url, const QString& file, qint64 size = -1, const QString& sha256 = {});

    int row() const { return m_row; }
    // Whether the last download of the queue succeeded (valid after the worker ended).
    bool lastSucceeded() const { return m_last.load(); }

signals:
    void downloadStarted(int row);
    void downloadProgress(int row, int percent);
    // After each download, whether it succeeded or not.
    void fileDone(const QString& file, bool ok);

protected:
    void run() override;

private:
    struct Item {
        QString url;
        QString file;
        qint64 size = -1;
        QString sha256;
    };
    int m_row;
    QList<Item> m_queue;
    std::atomic<bool> m_last{false};
};

// True when file has the given size (ignored when negative) and SHA-256 (ignored when empty);
// otherwise false with the reason in *error.
bool VerifyDownload(const QString& file, qint64 size, const QString& sha256, QString* error);

} // namespace leafline
