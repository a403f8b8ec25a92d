#pragma once
// A plain HTTP(S) GET whose answer is kept in memory: the small answers of the online
// services (a Flickr size list, the resource list).
#include <QByteArray>
#include <QString>

namespace leafline {

struct HttpTextLimits {
    qint64 maxBytes = 4LL * 1024 * 1024; // a longer answer is refused, not cut
    long timeoutSeconds = 20;            // the whole request, connecting included
};

// The answer's body on success (HTTP status below 400). On failure an empty array and the
// reason in *error (network, time-out, HTTP status, an answer over the limit).
QByteArray HttpGetText(const QString& url, QString* error, const HttpTextLimits& limits = {});

} // namespace leafline
