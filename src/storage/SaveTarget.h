#pragma once
// Where a project file goes: the rules of the save dialog without the window.
#include <QString>

namespace leafline {

struct SaveChoice {
    QString name; // as typed
    bool toProjectManager = true;
    QString directory; // when not to the project manager
};

struct SaveTarget {
    enum class Outcome {
        Ready,
        Refused,
        Exists
    };
    Outcome outcome = Outcome::Refused;
    QString name; // trimmed, any extension removed
    QString file; // <folder>/<name>/<name>.ll
    bool inProjectManager = false;
};

// The name box holds at most this many characters.
constexpr int kMaxProjectNameLength = 30;

// Refused for an empty name or (to a directory) an empty path; Exists when the file is
// there already (the dialog then asks before overwriting). Names that would leave their
// folder ("..", separators) are refused.
SaveTarget ResolveSaveTarget(const SaveChoice& choice);
// UserDataDir + "project/"
QString ProjectManagerFolder();
// The cover thumbnail beside a project file: the same path with ".jpg".
QString CoverPictureOf(const QString& projectFile);

} // namespace leafline
