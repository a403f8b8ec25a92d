#pragma once
// Paths read from outside input (a project file, a document in it) confined to one folder.
#include <QString>

namespace leafline {

// The folder cleaned and ending in "/": the prefix every path below it starts with.
QString FolderPrefix(const QString& folder);

// True when path (absolute) lies below root, also after following symbolic links.
bool LiesInside(const QString& root, const QString& path);

// The absolute native path a reference ("\" or "/" separated) names, only when it lies inside
// root: a relative reference that stays below root, or an absolute one below root. An
// existing file must stay below root also after following symbolic links. Empty for anything
// else (an absolute path elsewhere, "..\..\x", a link leading out) and for an empty value.
QString ConfinedPath(const QString& root, const QString& reference);

} // namespace leafline
