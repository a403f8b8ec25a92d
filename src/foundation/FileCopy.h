#pragma once
// Copies and moves that replace what is there and report failures,
// and the check that a name from a document may be used as one path segment.
#include <QString>

namespace leafline {

// Copies file to target, creating target's folder and replacing an existing file.
bool CopyFileReplacing(const QString& file, const QString& target);
// Copies the tree below source into target, replacing existing files. False when something
// could not be copied (source missing included).
bool CopyTreeReplacing(const QString& source, const QString& target);
// Moves the tree below source into target, replacing existing files (a rename where the
// file system allows it, a copy otherwise). False when something could not be moved.
bool MoveTreeReplacing(const QString& source, const QString& target);
// True for a name that stays one path segment: letters, digits, "_", "-", "." (not "." or
// ".."); language codes, preloader names and other names read from documents are checked
// with it before they become part of a path.
bool IsPlainName(const QString& name);

} // namespace leafline
