/*
 * Walks a loaded project and empties the file references that lead out of its folder. One Guard
 * carries the allowed folders, the callback and the running count through the walk. Single fields
 * go through check(), and gallery and music documents are opened, checked entry by entry and
 * written back if something was dropped. A reference is checked before the document it names is
 * opened, so the callback can put that file in place first.
 */
#include "storage/ReferenceGuard.h"
#include "storage/StoredPaths.h"

#include "foundation/Errors.h"
#include "foundation/QelLog.h"
#include "model/Gallery.h"
#include "model/MainProject.h"
#include "model/Playlist.h"

#include <QDir>
#include <QFileInfo>

namespace leafline {

using namespace storage;

namespace {

class Guard {
public:
    Guard(const QString& root, const QString& alsoAllowed, const std::function<void(const QString&)>& kept)
        : m_root(root), m_alsoAllowed(alsoAllowed), m_kept(kept)
    { }

    int dropped() const { return m_dropped; }

    // The value when it is empty, a web address or a place inside the allowed folders; else
    // empty (logged and counted).
    QString check(const QString& value)
    {
        if (value.trimmed().isEmpty() || IsWebAddress(value))
            return value;
        // The second folder counts only for absolute values, so a relative one is measured against
        // root alone. The separators are changed on a copy, which leaves the value itself as it
        // was stored.
        if (!ConfinedReference(m_root, value).isEmpty() ||
            (!m_alsoAllowed.isEmpty() && QDir::isAbsolutePath(QString(value).replace(u'\\', u'/')) &&
             !ConfinedReference(m_alsoAllowed, value).isEmpty())) {
            // The callback gets the value as stored, not the resolved path, and can resolve it
            // against another folder.
            if (m_kept)
                m_kept(value);
            return value;
        }
        LogMessage(QStringLiteral("A reference leads out of the project folder and is dropped: ") + value);
        ++m_dropped;
        return QString();
    }

    // Works on a field that is read by calling it and written by assignment. It is assigned only
    // when the check emptied it, so a kept value stays untouched.
    template <typename Field>
    void field(Field& f)
    {
        const QString value = f();
        const QString kept = check(value);
        if (kept != value)
            f = kept;
    }

    void sources(TBaseObjList& list)
    {
        // Items of another type give null from TryItemAs and are passed over.
        for (int s = 0; s < list.Count(); ++s)
            if (auto* source = list.TryItemAs<Tsrc>(s))
                field(source->nodevalue);
    }

    // The first matching type decides which fields hold files. The test for Tvim stands before the
    // one for Tvid and does nothing, so an identifier is not mistaken for a path and emptied.
    void element(TBaseElem& element)
    {
        if (auto* picture = dynamic_cast<Timg*>(&element)) {
            sources(*picture);
            field(picture->mask);
        } else if (auto* gif = dynamic_cast<Tgif*>(&element)) {
            sources(*gif);
            field(gif->mask);
        } else if (auto* gal = dynamic_cast<Tgal*>(&element)) {
            field(gal->src);
            field(gal->xml);
            // Read again after the check: a dropped reference is empty by now and opens no
            // document.
            gallery(gal->xml());
        } else if (auto* area = dynamic_cast<Tarea*>(&element)) {
            field(area->src);
        } else if (dynamic_cast<Tvim*>(&element)) {
            // src holds the hosted video's identifier
        } else if (auto* video = dynamic_cast<Tvid*>(&element)) {
            field(video->src);
            field(video->gui);
            field(video->preview);
        } else if (auto* music = dynamic_cast<Tsnds*>(&element)) {
            field(music->src);
            playlist(music->src());
        } else if (auto* dynamicText = dynamic_cast<Tdytxt*>(&element)) {
            field(dynamicText->src);
        } else if (auto* bubbleText = dynamic_cast<Tbutxt*>(&element)) {
            field(bubbleText->src);
        }
        // Tested apart from the chain above, because an element of those types can carry a click
        // action as well.
        if (auto* withAction = dynamic_cast<TActionElem*>(&element)) {
            Taction& action = *withAction->action;
            field(action.gui);
            field(action.galxml);
            gallery(action.galxml());
            // Only for these four action kinds is src treated as a file. For others it is left as
            // it is.
            if (action.actionid() == kActionMusic || action.actionid() == kActionVideo ||
                action.actionid() == kActionSwf || action.actionid() == kActionGallery)
                field(action.src);
            if (action.actionid() == kActionMusic)
                playlist(action.src());
        }
    }

    // A gallery or music document inside root: its entries leading out are dropped and the
    // document is written back when one was.
    void gallery(const QString& reference)
    {
        // Only root is asked here, not the second allowed folder: a document kept there is neither
        // read nor rewritten.
        const QString file = ConfinedReference(m_root, reference);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        try {
            TGallery document;
            document.LoadFromFile(file);
            // The count shows whether this document changed: with 2 drops before and 3 after, it
            // is saved. A document named twice has its entries already emptied on the second pass,
            // so they are not counted again.
            const int before = m_dropped;
            for (int k = 0; k < document.Count(); ++k)
                field(document.Photo(k)->filename);
            if (m_dropped != before)
                document.SaveToFile(file);
        } catch (const LeaflineError& e) {
            LogMessage(QStringLiteral("The gallery %1 cannot be read: %2").arg(file, e.message()));
        }
    }

    void playlist(const QString& reference)
    {
        const QString file = ConfinedReference(m_root, reference);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        try {
            Tplaylist document;
            document.LoadFromFile(file);
            const int before = m_dropped;
            // A playlist names its two skins besides its tracks, and a drop among them also causes
            // the save below.
            field(document.skin);
            field(document.miniskin);
            for (int k = 0; k < document.Count(); ++k)
                field(document.Music(k)->src);
            if (m_dropped != before)
                document.SaveToFile(file);
        } catch (const LeaflineError& e) {
            LogMessage(QStringLiteral("The playlist %1 cannot be read: %2").arg(file, e.message()));
        }
    }

private:
    QString m_root;
    QString m_alsoAllowed;
    // Refers to the caller's function without copying it, so that function must outlive the guard.
    const std::function<void(const QString&)>& m_kept;
    int m_dropped = 0;
};

} // namespace

int ConfineProjectReferences(TProject& project, const QString& root, const QString& alsoAllowed,
                             const std::function<void(const QString&)>& kept)
{
    Guard guard(root, alsoAllowed, kept);
    TBook& book = *project.book;
    for (int c = 0; c < book.Count(); ++c) {
        Tchapter* chapter = book.Chapter(c);
        guard.field(chapter->bgsound);
        // After the field check, so that the callback has been told of the file and a dropped one
        // is not opened.
        guard.playlist(chapter->bgsound());
        for (int p = 0; p < chapter->Count(); ++p) {
            Tpage* page = chapter->Page(p);
            for (int e = 0; e < page->Count(); ++e)
                if (auto* element = page->TryItemAs<TBaseElem>(e))
                    guard.element(*element);
        }
    }
    guard.field(project.Backgd->ImagePath);
    guard.field(project.Logo->ImagePath);
    guard.field(project.QuickFile);
    for (int n = 0; n < project.Playlist->Count(); ++n)
        guard.field(project.Playlist->Music(n)->src);
    for (int i = 0; i < project.BookCase->Count(); ++i)
        guard.field(project.BookCase->Entry(i)->thumbnail);
    // This list is opened by its fixed place, whether or not a chapter names it.
    guard.playlist(QStringLiteral("files/data/sounds.xml"));
    return guard.dropped();
}

} // namespace leafline
