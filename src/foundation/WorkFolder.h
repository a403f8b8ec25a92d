#pragma once
// Making the working folder (see WorkDir in PathGetter.h).
#include <QString>

namespace leafline::paths {

// Creates WorkDir with mode 0700 (only the user may enter it), or narrows an existing one of
// the user's to that mode, and returns it. Called where a session's working folder is first
// filled, before anything is made below it.
QString EnsureWorkDir();

} // namespace leafline::paths
