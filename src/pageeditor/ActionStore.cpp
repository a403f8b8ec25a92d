/*
 * Carries a click action from the dialog into the loaded page and brings it back on undo and redo.
 * StoreActionChange works in a fixed order: it writes the documents, takes the base snapshot,
 * changes the element and then records the step, so a failed write leaves the element as it was.
 * What the documents were built from travels as side values, which are kept beside the action and
 * turned into text for the undo records. RestoreActionSides reads that text back, and
 * ActionSideTextBefore looks for it in older records when a step holds none of its own.
 */
#include "pageeditor/ActionStore.h"
#include "foundation/Errors.h"
#include "model/BookProj.h"
#include "pageeditor/EditorAdapter.h"
#include "pageeditor/EditorRules.h"
#include "pageeditor/MediaFiles.h"
#include "pageeditor/UndoHistory.h"

#include <QDir>
#include <QFileInfo>

namespace leafline {

namespace {

// Splitting an empty string would give one empty entry, so it is caught first: "a|b" gives two
// files and "" gives none. The checks for an empty list further down rely on this.
QStringList listOf(const QString& joined) { return joined.isEmpty() ? QStringList() : joined.split(u'|'); }

QString local(const QString& path) { return QDir::fromNativeSeparators(path); }

// The playlist's skin: gui names the small player ("..._mini.swf"), the playlist the full
// one. A gui of another name is the skin itself.
QString playlistSkin(const QString& gui)
{
    if (gui.isEmpty())
        return QString();
    return gui.endsWith(QLatin1String("_mini.swf"), Qt::CaseInsensitive) ? PlaylistSkinOf(gui) : gui;
}

} // namespace

QString NewActionGalleryPath(const QString& folder, int chapter, int page)
{
    // If Aigal_1_4.xml is already on disk, the result is Aigal_1_4(1).xml. The name is not
    // reserved until a document is written under it.
    return UniqueFileName(QDir(folder).filePath(QStringLiteral("Aigal_%1_%2.xml").arg(chapter).arg(page)));
}

QString NewActionPlaylistPath(const QString& folder, int chapter, int page)
{
    return UniqueFileName(QDir(folder).filePath(QStringLiteral("Aimusic_%1_%2.xml").arg(chapter).arg(page)));
}

void WriteActionPlaylist(const QString& path, const QStringList& files, const QString& gui)
{
    PlaylistStyle style = NewPlaylistStyle(playlistSkin(gui));
    style.onlywhenactive = true;
    style.playmode = 1;
    style.loopmode = 2;
    WritePlaylist(local(path), files, style);
}

void StoreActionChange(TEditorAdapter& adapter, int index, const Taction& working, const Teffmenter& effect,
                       const QString& dataDir)
{
    // Index 0 is refused along with indexes past the end. The cast gives null for an element class
    // without an action, so all these cases end in the one error below.
    Tpage* page = adapter.LoadedPage();
    auto* element =
        page && index >= 1 && index < page->Count() ? dynamic_cast<TActionElem*>(page->Element(index)) : nullptr;
    if (!element)
        throw LeaflineError(QStringLiteral("The selected element carries no action."));
    Taction& action = *element->action;
    // Read before anything changes: these values become the "before" text of both the base
    // snapshot and the undo record.
    const ActionSideValues oldSide = SideValuesOf(action);
    const QString oldGallery = action.galxml();
    const QString oldSource = action.src();
    // After the project was opened again the side values are empty: a music action's
    // playlist is its source then.
    QString oldPlaylist = oldSide[SideValue::MusicXml];
    if (oldPlaylist.isEmpty() && ActionKind(action.actionid()) == ActionKind::Music)
        oldPlaylist = oldSource;

    // The new action, complete with its documents, before the element changes.
    Taction next;
    // The paths in the dialog's copy are not taken over. The element's own galxml, and for music
    // its src, are put back, so a document keeps its place unless a new one is written below. For
    // other kinds the src of the working action stands.
    next.AssignContent(working);
    next.galxml = oldGallery;
    if (ActionKind(next.actionid()) == ActionKind::Music)
        next.src = oldSource;
    ActionSideValues side = SideValuesOf(working);
    const int chapter = adapter.CurrentChapter();
    const int pageIndex = adapter.CurrentPage();
    // An unchanged list causes no write, and neither does an empty one; galxml then keeps its old
    // value.
    if (ActionKind(next.actionid()) == ActionKind::Gallery && !side[SideValue::GalleryList].isEmpty() &&
        side[SideValue::GalleryList] != oldSide[SideValue::GalleryList]) {
        // An existing document is overwritten under its old name. A new name is made just for an
        // action that had none. The stored path has native separators and is turned back to
        // slashes for writing.
        const QString path = oldGallery.isEmpty()
                                 ? QDir::toNativeSeparators(NewActionGalleryPath(dataDir, chapter, pageIndex))
                                 : oldGallery;
        WriteGallery(local(path), listOf(side[SideValue::GalleryList]));
        next.galxml = path;
    }
    if (ActionKind(next.actionid()) == ActionKind::Music && !side[SideValue::MusicList].isEmpty() &&
        side[SideValue::MusicList] != oldSide[SideValue::MusicList]) {
        const QString path = oldPlaylist.isEmpty()
                                 ? QDir::toNativeSeparators(NewActionPlaylistPath(dataDir, chapter, pageIndex))
                                 : oldPlaylist;
        WriteActionPlaylist(path, listOf(side[SideValue::MusicList]), next.gui());
        // The path goes to two places: src belongs to the action and is the fallback once the side
        // values are gone, while MusicXml is what RestoreActionSides reads.
        next.src = path;
        side[SideValue::MusicXml] = path;
    }

    // The snapshot copies the loaded page, so it has to come before the two assignments below;
    // taken later it would already show the new action.
    adapter.EnsureBaseSnapshot(ActionSideText(oldSide));
    element->effmenter->Assign(effect);
    action.AssignContent(next);
    SetSideValues(action, side);
    adapter.ModifyElementAs(index, UndoKind::Action, ActionSideText(side), ActionSideText(oldSide));
}

void CopyActionSides(const TBaseElem& from, const TBaseElem& to)
{
    const auto* source = dynamic_cast<const TActionElem*>(&from);
    const auto* target = dynamic_cast<const TActionElem*>(&to);
    if (!source || !target)
        return;
    // The values are handed over before the source forgets them. Passing the same element twice
    // would lose them.
    SetSideValues(*target->action, SideValuesOf(*source->action));
    ForgetSideValues(*source->action);
}

void RestoreActionSides(TBaseElem& element, const QString& text)
{
    auto* carrier = dynamic_cast<TActionElem*>(&element);
    if (!carrier || text.isEmpty())
        return;
    Taction& action = *carrier->action;
    ActionSideValues side = SideValuesOf(action);
    ApplyActionSideText(side, text);
    SetSideValues(action, side);
    // A gallery is rewritten to the action's own galxml, a playlist to the MusicXml side value.
    // Without a path or with an empty list the file on disk stays as it is.
    const QStringList photos = listOf(side[SideValue::GalleryList]);
    if (ActionKind(action.actionid()) == ActionKind::Gallery && !action.galxml().isEmpty() && !photos.isEmpty())
        WriteGallery(local(action.galxml()), photos);
    const QStringList music = listOf(side[SideValue::MusicList]);
    if (ActionKind(action.actionid()) == ActionKind::Music && !side[SideValue::MusicXml].isEmpty() && !music.isEmpty())
        WriteActionPlaylist(side[SideValue::MusicXml], music, action.gui());
}

QString ActionSideTextBefore(const TCareTaker& history, const UndoStep& undone)
{
    if (!undone.dataBefore.isEmpty())
        return undone.dataBefore;
    // Searches backwards from the current record, skipping other pages. Elements are matched by
    // their index on the page.
    for (int i = history.HistoryPosition(); i >= 0; --i) {
        const UndoStep step = history.Record(i).Step();
        if (step.chapter != undone.chapter || step.pageIndex != undone.pageIndex)
            continue;
        if (step.kind == UndoKind::Action && step.element == undone.element)
            return step.data;
        // A base snapshot's text belongs to the element whose change followed it, so the next
        // record is checked too. With record 0 a Base and record 1 an Action on element 3, undoing
        // record 1 starts at 0, finds element 3 in record 1 and returns the text of record 0.
        if (step.kind == UndoKind::Base && !step.data.isEmpty() && i + 1 < history.Count()) {
            const UndoStep next = history.Record(i + 1).Step();
            if (next.kind == UndoKind::Action && next.element == undone.element)
                return step.data;
        }
    }
    return QString();
}

QStringList SkinFiles(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    // Sorting happens within a folder, so a/z.swf comes before b/a.swf. Files lying directly in
    // the given folder are not listed.
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(root.filePath(sub));
        for (const QString& name : dir.entryList({QStringLiteral("*.swf")}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

} // namespace leafline
