#pragma once
// A copy of the open project saved when the program ends on an error, and offered at the
// next start, so that an unexpected end loses no work.
//
// Copies live in the per-user folder's "recovery/" folder, one project file each; a copy
// is removed once it was opened or declined.
#include <QString>
#include <QStringList>

namespace leafline {

class TProject;

// Saves a copy of project (with its working folder's files) as a project file in the
// recovery folder, named after the project. The path written, empty when it failed.
QString SaveRecoveryCopy(const TProject& project);

// The recovery copies waiting to be offered, newest first.
QStringList RecoveryCopies();

} // namespace leafline
