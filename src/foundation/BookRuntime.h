#pragma once
// The player's own files that every book folder carries (the working folder and every
// publication), and where each part comes from in the installation folder. The one list of
// them: the working folder, the HTML publication, the HTML5 edition and the tests use it.
#include "foundation/PathGetter.h"

#include <QList>
#include <QString>

namespace leafline {

struct RuntimePart {
    paths::AppPath source;  // below AppDir
    paths::WorkPath target; // below the book root
    bool archive;           // a ZIP archive to unpack, else a folder to copy
};

// The player's plug-ins, skin assets, interface, sounds and flags (below files/).
const QList<RuntimePart>& PlayerRuntimeParts();
// The runtime's scripts (js/), which index.html starts.
const RuntimePart& RuntimeScriptsPart();
// The HTML5 edition's reader and its pictures (below mobile/).
const RuntimePart& ReaderRuntimePart();

enum class RuntimeCopy {
    SkipExisting,    // nothing happens when the target is there already
    AddMissingFiles, // files the target lacks are added, the others kept
    Replace,         // every file of the part is written, replacing what is there
};

// Writes one part to its place below bookRoot. False (with a log line) when its source is
// missing, a file could not be written, or an archive holds entries that would leave the
// target (those are refused).
bool InstallRuntimePart(const RuntimePart& part, const QString& bookRoot, RuntimeCopy mode);
// The same into a folder of the caller's choice.
bool InstallRuntimePartInto(const RuntimePart& part, const QString& folder, RuntimeCopy mode);

} // namespace leafline
