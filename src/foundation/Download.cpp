/*
 * Fetches a URL with libcurl straight into a QSaveFile, so the target name changes only when the
 * whole transfer has succeeded. DownloadToFile sets up the transfer and curl calls the two
 * callbacks while it runs, both reaching the same Transfer through their user pointer. Each step
 * puts its reason into one failure text; an empty text means success.
 */
#include "foundation/Download.h"
#include "foundation/QelLog.h"

#include <QFile>
#include <QSaveFile>
#include <curl/curl.h>

namespace leafline {
namespace {

struct Transfer {
    QSaveFile* out = nullptr;
    const DownloadProgress* progress = nullptr;
    bool writeFailed = false;
};

size_t writeChunk(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const qint64 n = static_cast<qint64>(size) * static_cast<qint64>(count);
    // Any count other than the one offered makes curl end the transfer, so a short write returns
    // 0.
    if (t->out->write(data, n) != n) {
        t->writeFailed = true;
        return 0;
    }
    return size * count;
}

int reportProgress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    // The callback may be an empty std::function, which would throw when called, hence the second
    // test.
    if (t->progress && *t->progress && !(*t->progress)(done, total))
        return 1; // abort
    return 0;
}

} // namespace

bool DownloadToFile(const QString& url, const QString& file, bool logErrors, const DownloadProgress& progress)
{
    // A function-local static runs the global set-up once, even with several threads calling; its
    // result holds for all later downloads.
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    QString failure;
    if (!initialized)
        failure = QStringLiteral("The network library could not be initialised.");

    // Leaving the function without commit() discards the temporary file and keeps an existing
    // target as it was.
    QSaveFile out(file);
    if (failure.isEmpty() && !out.open(QIODevice::WriteOnly))
        failure = QStringLiteral("Cannot write %1: %2").arg(file, out.errorString());

    if (failure.isEmpty()) {
        CURL* curl = curl_easy_init();
        Transfer transfer{&out, &progress, false};
        const QByteArray u = url.toUtf8();
        char errorText[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, u.constData());
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps,file");
        // An HTTP status of 400 or above becomes an error instead of an error page saved as the
        // file.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
        // Gives up after 60 seconds below 1 byte per second; a slow but moving download has no
        // overall time limit.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeChunk);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, reportProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        // curl calls the progress function only when this is 0.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        const CURLcode rc = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        // curl may leave the buffer empty, so its general text for the code steps in. A stop
        // requested by progress also ends up here as a failure.
        if (rc != CURLE_OK)
            failure = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
        else if (transfer.writeFailed)
            failure = QStringLiteral("Cannot write %1").arg(file);
        else if (!out.commit())
            failure = QStringLiteral("Cannot write %1: %2").arg(file, out.errorString());
    }

    if (failure.isEmpty())
        return true;
    if (logErrors)
        LogMessage(failure + QStringLiteral("\r\nPlease check the validity of URL and try again."));
    return false;
}

} // namespace leafline
