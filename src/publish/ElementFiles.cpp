#include "publish/ElementFiles.h"

#include "foundation/ConfinedPath.h"
#include "foundation/Errors.h"
#include "foundation/FileCopy.h"
#include "foundation/PathGetter.h"
#include "model/BookProj.h"
#include "model/Gallery.h"
#include "model/Playlist.h"

#include <QDir>
#include <QFileInfo>

namespace leafline {
namespace {

const QString kElements = paths::bookRelative(paths::WorkPath::Elements);

QString suffixOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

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
    if (!m_target.endsWith(u'/'))
        m_target += u'/';
}

// An absolute path is a file the user added on this machine; a relative one is read below the
// book root only (it may not climb out of it, nor lead out through a link).
QString ElementFiles::resolve(const QString& reference) const
{
    const QString path = paths::resolveStored(m_bookRoot, reference);
    if (QDir::isAbsolutePath(paths::toNativeRelative(reference)))
        return path;
    return ConfinedPath(m_bookRoot, reference);
}

bool ElementFiles::exists(const QString& reference) const
{
    return !reference.isEmpty() && QFileInfo(resolve(reference)).isFile();
}

QString ElementFiles::copyAs(const QString& reference, const QString& baseName) const
{
    if (!exists(reference))
        return reference;
    const QString name = kElements + baseName + suffixOf(reference);
    if (!CopyFileReplacing(resolve(reference), m_target + name))
        throw LeaflineError(QStringLiteral("Cannot copy \"%1\" into the publication")
                                .arg(QDir::toNativeSeparators(resolve(reference))));
    return name;
}

QString ElementFiles::copyUnderOwnName(const QString& reference, const QString& prefix) const
{
    if (!exists(reference))
        return reference;
    const QString name = kElements + prefix + QFileInfo(resolve(reference)).fileName();
    if (!QFileInfo::exists(m_target + name) && !CopyFileReplacing(resolve(reference), m_target + name))
        throw LeaflineError(QStringLiteral("Cannot copy \"%1\" into the publication")
                                .arg(QDir::toNativeSeparators(resolve(reference))));
    return name;
}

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
    const QString name = kElements + baseName + suffixOf(reference);
    gallery.SaveToFile(m_target + name);
    return name;
}

QString ElementFiles::publishPlaylist(const QString& reference, const QString& baseName) const
{
    if (!exists(reference))
        return reference;
    Tplaylist playlist;
    playlist.LoadFromFile(resolve(reference));
    playlist.skin = copyUnderOwnName(playlist.skin(), QStringLiteral("Skin_"));
    playlist.miniskin = copyUnderOwnName(playlist.miniskin(), QStringLiteral("MiniSkin_"));
    for (int n = 0; n < playlist.Count(); ++n) {
        Tmusic* track = playlist.Music(n);
        track->src = copyAs(track->src(), QStringLiteral("%1_%2").arg(baseName).arg(n));
    }
    const QString name = kElements + baseName + suffixOf(reference);
    playlist.SaveToFile(m_target + name);
    return name;
}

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

void ElementFiles::Publish(TBaseElem& element, int r, int s)
{
    const QString rs = QStringLiteral("%1_%2").arg(r).arg(s);
    if (auto* img = dynamic_cast<Timg*>(&element)) {
        if (img->Count() > 0 && !img->yt())
            img->Src(0)->nodevalue = copyAs(img->Src(0)->nodevalue(), QStringLiteral("Image_") + rs);
        img->mask = copyAs(img->mask(), QStringLiteral("Mask_") + rs);
    } else if (auto* gif = dynamic_cast<Tgif*>(&element)) {
        if (gif->Count() > 0)
            gif->Src(0)->nodevalue = copyAs(gif->Src(0)->nodevalue(), QStringLiteral("Gif_") + rs);
        gif->mask = copyAs(gif->mask(), QStringLiteral("Mask_") + rs);
    } else if (auto* gal = dynamic_cast<Tgal*>(&element)) {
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
    if (auto* withAction = dynamic_cast<TActionElem*>(&element))
        publishAction(*withAction->action, rs);
}

} // namespace leafline
