#pragma once
// The files behind the elements the add dialogs make: the file kinds each dialog offers, the
// check of typed web addresses, the gallery documents and playlists the dialogs write, and
// the conversion of audio and video a browser cannot play into formats it plays.
#include "foundation/Worker.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace leafline {

// File name patterns ("*.png", ...) of the pictures, videos and music files the dialogs take.
// Pictures leave out the Windows metafiles: they are not offered here.
const QStringList& PicturePatterns();
const QStringList& VideoPatterns();
const QStringList& MusicPatterns();
// The extensions of video addresses on the web that the online video choice takes.
const QStringList& OnlineVideoPatterns();
// A file dialog filter of one caption and patterns: "Caption (*.a *.b)".
QString DialogFilter(const QString& caption, const QStringList& patterns);

// Whether a web address names a file of one of the patterns: "*." + the text after its last
// ".", ignoring case.
bool AddressMatches(const QString& address, const QStringList& patterns);

// A music entry's title in a playlist: for an address (it contains "/") the part after its
// last "/" less its extension, else the file name without extension.
QString TrackName(const QString& entry);

// The photo files of a gallery document, in order; empty when it cannot be read.
QStringList GalleryFiles(const QString& document);
// Writes a gallery document with one photo per file. Throws LeaflineError when it cannot.
void WriteGallery(const QString& document, const QStringList& files);

// The player settings of a new playlist and of one read back.
struct PlaylistStyle {
    QString skin;
    QString miniskin;
    bool onlywhenactive = true;
    int playmode = 1;
    int loopmode = 1;
};
// The style of a new list from the sound skin chosen: the mini skin is the skin's folder + its
// name without extension + "_mini.swf".
PlaylistStyle NewPlaylistStyle(const QString& soundSkin);
// The entries (sources) and settings of a playlist; false when it cannot be read.
bool ReadPlaylist(const QString& path, QStringList* entries, PlaylistStyle* style);
// Writes a playlist of the entries (titles by TrackName, no lyrics, starting small). Throws
// LeaflineError when it cannot.
void WritePlaylist(const QString& path, const QStringList& entries, const PlaylistStyle& style);

// True for a local audio or video file that a browser does not play (Windows Media, Real,
// Monkey's Audio, Flash video, ...): it is converted when added.
bool NeedsBrowserConversion(const QString& path);
// How far a conversion is: done of total milliseconds of the media (total 0 when its length
// is not known).
using ConversionProgress = std::function<void(qint64 done, qint64 total)>;
// Converts such a file with ffmpeg into folder (MP3 for audio, MP4 with H.264 and AAC for
// video), under a file name not yet taken there, and returns the new file's path. Throws
// LeaflineError with the reason when ffmpeg is missing, the file cannot be converted or stop
// was requested (ffmpeg is ended then); nothing is left behind then.
QString ConvertForBrowser(const QString& source, const QString& folder, const StopToken& stop = StopToken(),
                          const ConversionProgress& progress = {});

// ConvertForBrowser as a worker: progress in per mille of the media's length; after a success
// output() is the new file. A stop ends ffmpeg and removes the partial file; the worker then
// fails without a reason.
class BrowserConversion : public Worker {
    Q_OBJECT
public:
    BrowserConversion(QString source, QString folder);
    ~BrowserConversion() override;
    QString output() const { return m_output; }

protected:
    void run() override;

private:
    QString m_source;
    QString m_folder;
    QString m_output;
};

// A metafile picture (.emf, .wmf) drawn into a PNG of its own name in folder (a free name), for
// browsers cannot show metafiles. Returns the PNG's path; throws LeaflineError when the
// picture cannot be drawn.
QString MetafileForBrowser(const QString& source, const QString& folder);

} // namespace leafline
