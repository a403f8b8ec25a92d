/*
 * Turns a PageFileJob into one line of JSON and back. Both functions spell out the same seven
 * keys, so a key renamed in one has to be renamed in the other. The encoder checks nothing; the
 * decoder is where empty paths and numbers out of range are refused.
 */
#include "formats/converter/PageFileJob.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace leafline {

QByteArray EncodePageFileJob(const PageFileJob& job)
{
    const QJsonObject o{
        {QStringLiteral("page"), job.page},
        {QStringLiteral("quality"), job.quality},
        {QStringLiteral("high"), job.files.high},
        {QStringLiteral("low"), job.files.low},
        {QStringLiteral("picture"), job.files.picture},
        {QStringLiteral("text"), job.files.text},
        {QStringLiteral("thumbnail"), job.files.thumbnail},
    };
    // Compact form adds no line breaks, and JSON escapes those inside a path, so the job stays on
    // one line.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool DecodePageFileJob(const QByteArray& line, PageFileJob* job)
{
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &parsed);
    if (parsed.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    // Filled separately so that *job is untouched when the line is refused.
    PageFileJob j;
    // A missing or non-numeric value becomes 0, which the range check below refuses; the default
    // quality of 85 does not stand in for it.
    j.page = o.value(QStringLiteral("page")).toInt(0);
    j.quality = o.value(QStringLiteral("quality")).toInt(0);
    j.files.high = o.value(QStringLiteral("high")).toString();
    j.files.low = o.value(QStringLiteral("low")).toString();
    j.files.picture = o.value(QStringLiteral("picture")).toString();
    j.files.text = o.value(QStringLiteral("text")).toString();
    j.files.thumbnail = o.value(QStringLiteral("thumbnail")).toString();
    for (const QString* f : {&j.files.high, &j.files.low, &j.files.picture, &j.files.text, &j.files.thumbnail})
        if (f->isEmpty())
            return false;
    if (j.page < 1 || j.quality < 1 || j.quality > 100)
        return false;
    *job = j;
    return true;
}

} // namespace leafline
