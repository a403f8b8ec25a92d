#pragma once
// What the user types into the online media dialog (an id or an address of a photo or clip)
// turned into the value an element stores: a Flickr photo id (looked up in Flickr.h), a
// YouTube embed address, a Vimeo clip id. Pure functions.
#include "online/OnlineSettings.h"

#include <QString>

namespace leafline {

// The photo id in a Flickr input: a whole number is the id; otherwise the address's last
// segment (one trailing "/" dropped), cut before its first "_" (picture addresses start their
// file name with the id and "_"). Empty when nothing is left.
QString FlickrPhotoId(const QString& input);

// The embed address for a YouTube input: an address of settings.YouTubeDomain gives the id
// after "?v=" (else after "/v/") up to the first "&"; a bare id of ASCII letters and digits
// is taken as it is. Empty when the input is neither.
QString ResolveYouTube(const QString& input, const OnlineSettings& settings);

// The numeric clip id of a Vimeo input: a whole number, or the last segment of an address of
// settings.VimeoDomain when that is a whole number. Empty otherwise.
QString ResolveVimeo(const QString& input, const OnlineSettings& settings);

} // namespace leafline
