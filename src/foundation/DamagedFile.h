#pragma once
// User files that are not well-formed (a power cut during a write is enough): they are kept
// beside the original name as NAME.broken and the program goes on with its defaults.
#include <QString>

namespace leafline {

// True when file exists and is not well-formed XML.
bool IsDamagedXml(const QString& file);

// Renames file to NAME.broken, or NAME.broken.1, NAME.broken.2 ... when that name is taken
// (an earlier damaged copy is never overwritten). Returns the new path, empty when the file
// could not be moved (it then stays where it is).
QString MoveAsideBroken(const QString& file);

// Moves a damaged file aside and tells the user once per file and run (through the notice
// sink) that its defaults are used. Returns true when file was damaged.
bool SetAsideIfDamaged(const QString& file);
// The same for a file already found damaged (well-formed, but not what it should hold).
void SetAsideDamaged(const QString& file, const QString& reason);

} // namespace leafline
