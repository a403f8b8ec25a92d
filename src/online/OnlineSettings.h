#pragma once
// The addresses and keys of the online services, kept in one place. Each has a default here
// and can be overridden by an element of the same name in config.cfg.
#include <QString>

namespace leafline {

struct OnlineSettings {
    // The Flickr REST service needs an API key of the user's own: without one the Flickr choice
    // says that a key is needed and sends nothing.
    QString FlickrApiKey;
    QString FlickrSharedSecret; // only for signed requests, which the program does not make
    QString FlickrRestEndpoint = QStringLiteral("https://api.flickr.com/services/rest/");
    QString YouTubeEmbedPrefix = QStringLiteral("https://www.youtube.com/v/");
    QString YouTubeDomain = QStringLiteral("youtube.com");
    QString VimeoDomain = QStringLiteral("vimeo.com");
    // The resource list of downloadable template packages; empty: no network call at all.
    QString UpdateListUrl;

    // The defaults, overridden by what configFile (config.cfg) holds. A missing or unreadable
    // file leaves the defaults.
    static OnlineSettings Load(const QString& configFile);
};

} // namespace leafline
