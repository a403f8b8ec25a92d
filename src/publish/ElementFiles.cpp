/*
 * Brings the files that page elements refer to into the publication and points the elements at the
 * copies. Publish chooses the work by the element's type, then handles its action if it can carry
 * one. The helpers take a reference and return the one to store: a path relative to the target
 * folder, or the old reference when it names no existing file. Galleries and playlists are files
 * that list further files, so they are loaded, their entries copied and the changed list saved in
 * the publication. A failed copy throws and ends the work on that element.
 */
#include "publish/ElementFiles.h"

#include "foundation/ConfinedPath.h"
#include "foundation/Download.h"
#include "foundation/Errors.h"
#include "foundation/FileCopy.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "model/BookProj.h"
#include "model/Gallery.h"
#include "model/Playlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace leafline {
namespace {

const QString kElements = paths::bookRelative(paths::WorkPath::Elements);

// The dot is included, so the result can be appended directly: "photo.JPG" gives ".JPG", a name
// without a suffix gives an empty string.
QString suffixOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

// Element pictures fetched from the web at publish (Flickr photos) are at most this large.
constexpr qint64 kMaxWebPicture = qint64(32) * 1024 * 1024;
constexpr int kFlickrPicture = 3;

// Action kinds whose files travel with the book.
enum ActionKind {
    PlayVideo = 7,
    PlayMusic = 8,
    PlaySwf = 9,
    PhotoGallery = 10
};

} // namespace

ElementFiles::ElementFiles(const QString& target, const QString& bookRoot) : m_target(target), m_bookRoot(bookRoot)
{
    // File names are appended to m_target directly, so it has to end with a slash.
    if (!m_target.endsWith(u'/'))
        m_target += u'/';
}

// An absolute path is a file the user added on this machine; a relative one is read below the
// book root only (it may not climb out of it, nor lead out through a link).
QString ElementFiles::resolve(const QString& reference) const
{
    QString path = paths::resolveStored(m_bookRoot, reference);
    if (QDir::isAbsolutePath(paths::toNativeRelative(reference)))
        return path;
    return ConfinedPath(m_bookRoot, reference);
}

// The copying helpers ask this first, so an empty reference, a folder or a missing file is passed
// through unchanged instead of raising an error.
bool ElementFiles::exists(const QString& reference) const
{
    return !reference.isEmpty() && QFileInfo(resolve(reference)).isFile();
}

// Renames the copy after its element: "cat.png" with base name "Image_2_5" becomes "Image_2_5.png"
// in the elements folder. A file already there under that name is replaced.
QString ElementFiles::copyAs(const QString& reference, const QString& baseName) const
{
    if (!exists(reference))
        return reference;
    QString name = kElements + baseName + suffixOf(reference);
    if (!CopyFileReplacing(resolve(reference), m_target + name))
        throw LeaflineError(QStringLiteral("Cannot copy \"%1\" into the publication")
                                .arg(QDir::toNativeSeparators(resolve(reference))));
    return name;
}

// For files that several elements may share, such as player skins. The file name is kept, and a
// file already present under it is taken as copied, so the work is done once.
QString ElementFiles::copyUnderOwnName(const QString& reference, const QString& prefix) const
{
    if (!exists(reference))
        return reference;
    QString name = kElements + prefix + QFileInfo(resolve(reference)).fileName();
    if (!QFileInfo::exists(m_target + name) && !CopyFileReplacing(resolve(reference), m_target + name))
        throw LeaflineError(QStringLiteral("Cannot copy \"%1\" into the publication")
                                .arg(QDir::toNativeSeparators(resolve(reference))));
    return name;
}

// A picture the element names by its web address (a Flickr photo), fetched into the
// publication so that the book shows it offline. Only http and https addresses are fetched,
// and only a picture is kept; otherwise the address stays (the reader's browser may still load it).
QString ElementFiles::fetchPicture(const QString& address, const QString& baseName) const
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty())
        return address;
    QDir().mkpath(m_target + kElements);
    // The suffix is not known until the data has been read, so the download gets a temporary name
    // first.
    const QString partial = m_target + kElements + baseName + QStringLiteral(".part");
    // Turns false once the bytes received or the announced total pass 33,554,432.
    const bool fetched = DownloadToFile(url.toString(QUrl::FullyEncoded), partial, true, [](qint64 done, qint64 total) {
        return done <= kMaxWebPicture && total <= kMaxWebPicture;
    });
    QString format;
    if (fetched) {
        // The reader lives only in this block, so that the file is closed again before it is
        // renamed or removed; Windows refuses both on an open file.
        QImageReader reader(partial);
        if (reader.canRead())
            format = QString::fromLatin1(reader.format()).toLower();
    }
    // Qt reports "jpeg" where the file is to end in "jpg".
    const QString suffix = format == QLatin1String("jpeg") ? QStringLiteral("jpg") : format;
    // The format is still empty after a failed download or unreadable data, so those cases end
    // here too. The partial file is removed and the element keeps its web address.
    if (!QStringList{"jpg", "png", "gif", "webp", "bmp"}.contains(suffix)) {
        QFile::remove(partial);
        LogMessage(QStringLiteral("Picture not fetched: ") + url.toDisplayString());
        return address;
    }
    QString name = kElements + baseName + u'.' + suffix;
    // QFile::rename does not overwrite, so a picture left from an earlier publication must go
    // first.
    QFile::remove(m_target + name);
    if (!QFile::rename(partial, m_target + name))
        throw LeaflineError(QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(m_target + name)));
    return name;
}

// Photo n of "Gallery_2_5" is copied as "Gallery_2_5_n" with its own suffix. The list is saved
// under the target folder, so the user's gallery file keeps its original paths.
QString ElementFiles::publishGallery(const QString& reference, const QString& baseName) const
{
    if (!exists(reference))
        return reference;
    TGallery gallery;
    gallery.LoadFromFile(resolve(reference));
    for (int n = 0; n < gallery.Count(); ++n) {
        Tphoto* photo = gallery.Photo(n);
        photo->filename = copyAs(photo->filename(), QStringLiteral("%1_%2").arg(baseName).arg(n));
    }
    QString name = kElements + baseName + suffixOf(reference);
    gallery.SaveToFile(m_target + name);
    return name;
}

QString ElementFiles::publishPlaylist(const QString& reference, const QString& baseName) const
{
    if (!exists(reference))
        return reference;
    Tplaylist playlist;
    playlist.LoadFromFile(resolve(reference));
    // The prefixes keep the two skins apart when both files have the same name.
    playlist.skin = copyUnderOwnName(playlist.skin(), QStringLiteral("Skin_"));
    playlist.miniskin = copyUnderOwnName(playlist.miniskin(), QStringLiteral("MiniSkin_"));
    for (int n = 0; n < playlist.Count(); ++n) {
        Tmusic* track = playlist.Music(n);
        track->src = copyAs(track->src(), QStringLiteral("%1_%2").arg(baseName).arg(n));
    }
    QString name = kElements + baseName + suffixOf(reference);
    playlist.SaveToFile(m_target + name);
    return name;
}

// What src refers to depends on the action: one file for video and SWF, a playlist for music. A
// photo gallery also has its list in galxml. Other kinds keep src, but gui is handled for every
// kind.
void ElementFiles::publishAction(Taction& action, const QString& rs) const
{
    if (!action.gui().isEmpty())
        action.gui = copyUnderOwnName(action.gui());
    switch (action.actionid()) {
    case PlayVideo:
        action.src = copyAs(action.src(), QStringLiteral("Vid_") + rs);
        break;
    case PlayMusic:
        action.src = publishPlaylist(action.src(), QStringLiteral("Snd_") + rs);
        break;
    case PlaySwf:
        action.src = copyAs(action.src(), QStringLiteral("Swf_") + rs);
        break;
    case PhotoGallery:
        action.src = copyUnderOwnName(action.src());
        action.galxml = publishGallery(action.galxml(), QStringLiteral("Gallery_") + rs);
        break;
    default:
        break;
    }
}

// Changes the element in place. r and s become part of the file names (2 and 5 give "2_5"), so
// each element needs its own pair, or a later copy would replace an earlier one.
void ElementFiles::Publish(TBaseElem& element, int r, int s)
{
    const QString rs = QStringLiteral("%1_%2").arg(r).arg(s);
    if (auto* img = dynamic_cast<Timg*>(&element)) {
        // Only a source that is not already a file is fetched. A Flickr picture that exists on
        // disk takes the next branch and is copied like other images, unless yt is set.
        if (img->Count() > 0 && img->filetype() == kFlickrPicture && !exists(img->Src(0)->nodevalue()))
            img->Src(0)->nodevalue = fetchPicture(img->Src(0)->nodevalue(), QStringLiteral("Flickr_") + rs);
        else if (img->Count() > 0 && !img->yt())
            img->Src(0)->nodevalue = copyAs(img->Src(0)->nodevalue(), QStringLiteral("Image_") + rs);
        img->mask = copyAs(img->mask(), QStringLiteral("Mask_") + rs);
    } else if (auto* gif = dynamic_cast<Tgif*>(&element)) {
        if (gif->Count() > 0)
            gif->Src(0)->nodevalue = copyAs(gif->Src(0)->nodevalue(), QStringLiteral("Gif_") + rs);
        gif->mask = copyAs(gif->mask(), QStringLiteral("Mask_") + rs);
    } else if (auto* gal = dynamic_cast<Tgal*>(&element)) {
        // Picture and list share a base name and are told apart by their suffixes.
        gal->src = copyAs(gal->src(), QStringLiteral("Gallery_") + rs);
        gal->xml = publishGallery(gal->xml(), QStringLiteral("Gallery_") + rs);
    } else if (auto* area = dynamic_cast<Tarea*>(&element)) {
        area->src = copyAs(area->src(), QStringLiteral("Area_") + rs);
    } else if (auto* vid = dynamic_cast<Tvid*>(&element)) {
        vid->src = copyAs(vid->src(), QStringLiteral("Vid_") + rs);
        vid->gui = copyUnderOwnName(vid->gui());
        vid->preview = copyAs(vid->preview(), QStringLiteral("Preview_") + rs);
    } else if (auto* snds = dynamic_cast<Tsnds*>(&element)) {
        snds->src = publishPlaylist(snds->src(), QStringLiteral("Snd_") + rs);
    } else if (auto* dytxt = dynamic_cast<Tdytxt*>(&element)) {
        dytxt->src = copyAs(dytxt->src(), QStringLiteral("Dytxt_") + rs);
    } else if (auto* butxt = dynamic_cast<Tbutxt*>(&element)) {
        butxt->src = copyAs(butxt->src(), QStringLiteral("Butxt_") + rs);
    }
    // Tested separately from the chain above, because an element can have files of its own and an
    // action as well.
    if (auto* withAction = dynamic_cast<TActionElem*>(&element))
        publishAction(*withAction->action, rs);
}

} // namespace leafline
