#pragma once
// Storing a click action the action dialog changed into the selected element: the gallery
// document or playlist the action needs is written first (under a name of its own in the
// editor's data folder, then kept), then the element takes the action and hover effect and
// one undo step of kind Action is recorded with the action's side values. Undo and redo
// give an element copy the side values of a step back and rewrite its documents from them.
//
// Also the skin lists of the dialog: the player skins installed below the data folder.
#include "pageeditor/ActionRules.h"

#include <QString>
#include <QStringList>

namespace leafline {

class TBaseElem;
class TCareTaker;
class TEditorAdapter;
struct UndoStep;

// The gallery document and playlist names an action gets: "Aigal_<chapter>_<page>.xml" and
// "Aimusic_<chapter>_<page>.xml" in folder, made unique.
QString NewActionGalleryPath(const QString& folder, int chapter, int page);
QString NewActionPlaylistPath(const QString& folder, int chapter, int page);

// The playlist of a "Play Music" action: the files, the player skin derived from the
// action's gui, starting small, playing when the page is shown, one track looping.
void WriteActionPlaylist(const QString& path, const QStringList& files, const QString& gui);

// Stores the dialog's working action (with its side values) and hover effect into element
// index of the adapter's loaded page, writes the gallery document or playlist the action
// needs into dataDir and records one step of kind Action. Throws LeaflineError (and changes
// nothing) when a document cannot be written or the element carries no action.
void StoreActionChange(TEditorAdapter& adapter, int index, const Taction& working, const Teffmenter& effect,
                       const QString& dataDir);

// Gives the action of element (a copy taken from a step) the side values of text and
// rewrites the gallery document or playlist they describe. Nothing for an empty text or an
// element without an action.
void RestoreActionSides(TBaseElem& element, const QString& text);

// After element to was restored from the copy from: to's action takes from's side values
// (from's are forgotten).
void CopyActionSides(const TBaseElem& from, const TBaseElem& to);

// The side values of the element an Action step changed as they were before it: those the step
// kept, or else the nearest earlier Action step of that element on that page, or the base
// snapshot taken right before such a step. The history stands on the record before the undone step. Empty when unknown.
QString ActionSideTextBefore(const TCareTaker& history, const UndoStep& undone);

// The *.swf files in the sub-folders of folder (one level deep), sorted by name.
QStringList SkinFiles(const QString& folder);

} // namespace leafline
