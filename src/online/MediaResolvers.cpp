/*
 * Turns typed ids and addresses of photos and clips into stored values by text operations alone,
 * without any network access. Each resolver trims its input, accepts a bare id and otherwise cuts
 * the id out of the address. The YouTube and Vimeo domains come from the settings, and an empty
 * one switches off address recognition for its service.
 */
#include "online/MediaResolvers.h"

namespace leafline {
namespace {

bool isWholeNumber(const QString& text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// The limit of 127 is needed because isLetterOrNumber also accepts letters outside ASCII, such as
// "é".
bool isPlainId(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    return true;
}

} // namespace

QString FlickrPhotoId(const QString& input)
{
    QString text = input.trimmed();
    if (isWholeNumber(text))
        return text;
    QString address = text;
    if (address.endsWith(u'/'))
        address.chop(1);
    // Without a slash lastIndexOf gives -1, so the whole text is kept. "photos/me/123/" and
    // "123_ab_b.jpg" both end as "123".
    QString last = address.mid(address.lastIndexOf(u'/') + 1);
    const qsizetype underscore = last.indexOf(u'_');
    if (underscore >= 0)
        last.truncate(underscore);
    return last;
}

QString ResolveYouTube(const QString& input, const OnlineSettings& settings)
{
    QString text = input.trimmed();
    if (!settings.YouTubeDomain.isEmpty() && text.contains(settings.YouTubeDomain, Qt::CaseInsensitive)) {
        // Both markers are three characters long, hence the same step past them.
        // "watch?v=Ab_1&t=5" gives the id "Ab_1".
        qsizetype start = text.indexOf(QLatin1String("?v="));
        if (start >= 0) {
            start += 3;
        } else {
            start = text.indexOf(QLatin1String("/v/"));
            if (start < 0)
                return {};
            start += 3;
        }
        QString id = text.mid(start);
        const qsizetype amp = id.indexOf(u'&');
        if (amp >= 0)
            id.truncate(amp);
        // The id goes into an address the player opens: only the characters ids are made of.
        for (const QChar c : std::as_const(id))
            if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == u'-' || c == u'_'))
                return {};
        return id.isEmpty() ? QString() : settings.YouTubeEmbedPrefix + id;
    }
    return isPlainId(text) ? settings.YouTubeEmbedPrefix + text : QString();
}

QString ResolveVimeo(const QString& input, const OnlineSettings& settings)
{
    QString text = input.trimmed();
    if (isWholeNumber(text))
        return text;
    if (settings.VimeoDomain.isEmpty())
        return {};
    const qsizetype at = text.indexOf(settings.VimeoDomain, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    // Only the part after the domain is searched: "/channels/x/123" gives "123", while a last
    // segment that is no number gives an empty result.
    const QString rest = text.mid(at + settings.VimeoDomain.size());
    const QString last = rest.mid(rest.lastIndexOf(u'/') + 1);
    return isWholeNumber(last) ? last : QString();
}

} // namespace leafline
