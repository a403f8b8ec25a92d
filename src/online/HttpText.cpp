/*
 * Fetches a small text over HTTP or HTTPS with libcurl and keeps it in memory. libcurl hands each
 * received block to collect, which adds it to an Answer or ends the transfer once the limit would
 * be passed. HttpGetText then turns the outcome into either the body and a cleared error, or an
 * empty array and a reason.
 */
#include "online/HttpText.h"

#include <curl/curl.h>

namespace leafline {
namespace {

struct Answer {
    QByteArray body;
    qint64 maxBytes = 0;
    bool tooLong = false;
};

size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* answer = static_cast<Answer*>(user);
    const qint64 n = static_cast<qint64>(size) * static_cast<qint64>(count);
    // Tested before appending, so the body never grows past the limit; an answer of exactly
    // maxBytes is accepted.
    if (answer->body.size() + n > answer->maxBytes) {
        answer->tooLong = true;
        return 0; // ends the transfer
    }
    answer->body.append(data, n);
    return size * count;
}

} // namespace

QByteArray HttpGetText(const QString& url, QString* error, const HttpTextLimits& limits)
{
    // A static local, so the global set-up runs once, even when several threads make their first
    // call together.
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialized) {
        *error = QStringLiteral("The network library could not be initialised.");
        return {};
    }
    CURL* curl = curl_easy_init();
    Answer answer;
    answer.maxBytes = limits.maxBytes;
    const QByteArray address = url.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // The first address may be plain http, but a redirect is followed only to https.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Makes a status of 400 or above an error, so that an error page is not returned as the
    // answer.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for time-outs, which do not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Must come before the test of rc: the stopped transfer also sets rc, but only to a general
    // write error.
    if (answer.tooLong) {
        *error = QStringLiteral("The answer of %1 is longer than %2 bytes.").arg(url).arg(limits.maxBytes);
        return {};
    }
    if (rc != CURLE_OK) {
        *error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
        return {};
    }
    error->clear();
    return answer.body;
}

} // namespace leafline
