/*
 * Works through a queue of downloads on a worker thread, checking each file against its expected
 * size and checksum and reporting by signals. The queue is filled through Add before the start,
 * and run then empties it from the front. A failed file does not stop the queue; the outcome of
 * the last one tried decides how the worker ends.
 */
#include "online/DownloadThread.h"
#include "foundation/Download.h"

#include <QCryptographicHash>
#include <QFile>

namespace leafline {

void TDownloadThread::Add(const QString& url, const QString& file, qint64 size, const QString& sha256)
{
    m_queue.append({url, file, size, sha256.trimmed().toLower()});
}

bool VerifyDownload(const QString& file, qint64 size, const QString& sha256, QString* error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(file, in.errorString());
        return false;
    }
    // A size of 0 is a real demand for an empty file; only a negative one skips the test.
    if (size >= 0 && in.size() != size) {
        *error = QStringLiteral("%1 has %2 bytes instead of %3.").arg(file).arg(in.size()).arg(size);
        return false;
    }
    if (!sha256.isEmpty()) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&in);
        if (QString::fromLatin1(hash.result().toHex()) != sha256.toLower()) {
            *error = QStringLiteral("%1 is not the file the list names (its checksum differs).").arg(file);
            return false;
        }
    }
    return true;
}

void TDownloadThread::run()
{
    bool last = false;
    QString lastError;
    while (!m_queue.isEmpty() && !stopRequested()) {
        const Item item = m_queue.takeFirst();
        emit downloadStarted(m_row);
        // Starts below any percentage, so that 0 percent is reported too.
        int shown = -1;
        last = DownloadToFile(item.url, item.file, false, [&](qint64 done, qint64 total) {
            if (done > 0 && total > 0) {
                // The product is formed in 64 bits and narrowed after the division: 512 of 2048
                // bytes gives 25. A repeated percentage sends no signal.
                const int percent = static_cast<int>(done * 100 / total);
                if (percent != shown)
                    emit downloadProgress(m_row, shown = percent);
            }
            return !stopRequested();
        });
        if (!last)
            lastError = QStringLiteral("%1 could not be downloaded.").arg(item.url);
        else if (!VerifyDownload(item.file, item.size, item.sha256, &lastError)) {
            // VerifyDownload has closed its handle by now, so the file can be deleted.
            QFile::remove(item.file);
            last = false;
        }
        emit fileDone(item.file, last);
    }
    // Stored before the end is announced, so that whoever reacts to it reads the final result.
    m_last = last;
    if (last)
        succeed();
    else if (!stopRequested())
        fail(lastError);
}

} // namespace leafline
