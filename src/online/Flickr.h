#pragma once
// The small Flickr client: one unsigned REST request, the reading of its answers, and the
// lookup of a photo's picture address for the online media dialog.
#include "foundation/Errors.h"
#include "online/OnlineSettings.h"

#include <QList>
#include <QPair>
#include <QString>

namespace leafline {

// The last failure a Flickr answer reported.
struct TFlickrError {
    QString response; // the answer text, line feeds as CR LF
    QString code;
    QString message;
};

// A failed Flickr answer; the message is code + "=" + message.
class EFlickrError : public LeaflineError {
public:
    explicit EFlickrError(const TFlickrError& error) : LeaflineError(error.code + u'=' + error.message), m_error(error)
    { }
    const TFlickrError& error() const { return m_error; }

private:
    TFlickrError m_error;
};

struct TFlickrSize {
    QString label;
    QString source; // the picture's address
    QString url;    // the Flickr page of this size
    int width = -1; // -1 when the attribute is not a number
    int height = -1;
};
using TFlickrSizeList = QList<TFlickrSize>;

// The access a request needs; a session without that permission is refused before sending.
enum class FlickrAccess {
    None,
    Read,
    Write,
    Delete
};

using FlickrParams = QList<QPair<QString, QString>>;

class TFlickr {
public:
    explicit TFlickr(OnlineSettings settings) : m_settings(std::move(settings)) { }

    // The address of an unsigned request: endpoint, method, api key and the parameters in
    // their order (values percent-encoded).
    QString RequestAddress(const QString& method, const FlickrParams& params) const;
    // Sends the request and returns the answer text. Throws LeaflineError on network and
    // HTTP errors and when access needs a permission the session does not have.
    QString Request(const QString& method, const FlickrParams& params, FlickrAccess access = FlickrAccess::None);

    // The permission level of an authenticated session ("read", "write", "delete"); the
    // program never signs in, so it stays empty.
    QString Perms;
    TFlickrError LastError;

private:
    OnlineSettings m_settings;
};

// Reads a Flickr answer: raises EFlickrError (and fills *error) for <rsp stat="fail"> and
// <status>fail answers, LeaflineError for malformed XML; otherwise the sizes it lists.
TFlickrSizeList ReadFlickrSizes(const QString& answer, TFlickrError* error);

// The size to use: the first of "Large", "Medium 640", "Medium" that occurs; empty when none.
QString PreferredFlickrSource(const TFlickrSizeList& sizes);

// The picture address for a Flickr input (a photo id or an address), looked up with
// "flickr.photos.getSizes". False with a reason in *error on any failure; true with an empty
// address when the photo has none of the preferred sizes.
bool ResolveFlickr(const QString& input, const OnlineSettings& settings, QString* source, QString* error);

} // namespace leafline
