#pragma once
// References in saved project documents and their files in a working folder.
//
// A saved project refers to its files relative to the book root ("files\pages\en\low\a.swf",
// or with "/" in action resources). The folder a project is opened into is the root. Relative
// references are confined to that root: one that climbs out of it ("..\..\x") does not name a
// file of the project and is treated like a missing one.
#include <QString>

namespace leafline::storage {

// Click actions whose resources are files of the project (action ids of page elements).
constexpr int kActionVideo = 7;
constexpr int kActionMusic = 8;
constexpr int kActionSwf = 9;
constexpr int kActionGallery = 10;

// True for a web address ("http://...", "ftp://..."): such values are never files.
bool IsWebAddress(const QString& value);

// The absolute native path a reference names: an absolute reference as it is, a relative
// one below root. Empty when a relative reference leaves root or the value is empty.
QString ResolveReference(const QString& root, const QString& reference);

// The absolute native path of a reference read from a project (ConfinedPath), only when it names a place
// inside root: a relative reference that stays below root, or an absolute one below root.
// An existing file must stay below root also after following symbolic links. Empty for
// anything else (an absolute path elsewhere, "..\..\x", a link leading out) and for an
// empty value.
QString ConfinedReference(const QString& root, const QString& reference);

// Tells the user once, after a project was loaded, that count references leading out of
// the project's folder were dropped.
void NoticeDroppedReferences(int count);

// The part of an absolute path after root, in the stored form with "\" ("files\data\a.xml"),
// or empty when the path does not lie below root.
QString RelativeToRoot(const QString& root, const QString& absolutePath);

// The last name of a reference written with either separator ("a\b\c.mp3" -> "c.mp3").
// Empty when there is none or it is "." or "..".
QString ReferenceFileName(const QString& reference);

// Name without extension and extension with its dot: "clip.flv" -> ("clip", ".flv").
QString BaseNameOf(const QString& fileName);
QString ExtensionOf(const QString& fileName);

} // namespace leafline::storage
