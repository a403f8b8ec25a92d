/*
 * Fills the service settings from an XML file on top of their built-in defaults. A table pairs
 * each element name with a pointer to its field, so a new setting needs a row there to be read.
 */
#include "online/OnlineSettings.h"

#include <QDomDocument>
#include <QFile>

namespace leafline {

OnlineSettings OnlineSettings::Load(const QString& configFile)
{
    OnlineSettings settings;
    QFile file(configFile);
    QDomDocument doc;
    // A file that cannot be opened or parsed changes nothing, as no field has been touched yet.
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return settings;
    const QDomElement root = doc.documentElement();
    const struct {
        const char* name;
        QString OnlineSettings::*field;
    } fields[] = {
        {"FlickrApiKey", &OnlineSettings::FlickrApiKey},
        {"FlickrSharedSecret", &OnlineSettings::FlickrSharedSecret},
        {"FlickrRestEndpoint", &OnlineSettings::FlickrRestEndpoint},
        {"YouTubeEmbedPrefix", &OnlineSettings::YouTubeEmbedPrefix},
        {"YouTubeDomain", &OnlineSettings::YouTubeDomain},
        {"VimeoDomain", &OnlineSettings::VimeoDomain},
        {"UpdateListUrl", &OnlineSettings::UpdateListUrl},
    };
    for (const auto& f : fields) {
        // Looks only at direct children of the root, and the first of several equal names counts.
        // An element that is present but empty replaces the default with empty text.
        const QDomElement element = root.firstChildElement(QLatin1String(f.name));
        if (!element.isNull())
            settings.*f.field = element.text().trimmed();
    }
    return settings;
}

} // namespace leafline
