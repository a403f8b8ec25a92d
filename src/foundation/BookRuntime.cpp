/*
 * Describes which installation files belong where in a book folder and installs them one part at a
 * time. InstallRuntimePart only works out the target below the book root; InstallRuntimePartInto
 * checks the source, then unpacks an archive or copies a folder. Errors thrown while unpacking
 * become a log line and false.
 */
#include "foundation/BookRuntime.h"

#include "foundation/FileCopy.h"
#include "foundation/FileUtils.h"
#include "foundation/QelLog.h"
#include "foundation/ZipArchive.h"

#include <QDir>
#include <QFileInfo>

namespace leafline {

using paths::AppPath;
using paths::WorkPath;

const QList<RuntimePart>& PlayerRuntimeParts()
{
    static const QList<RuntimePart> parts{
        {AppPath::PoArchive, WorkPath::Plugins, true},  {AppPath::Assets, WorkPath::FilesAssets, false},
        {AppPath::GoArchive, WorkPath::FilesGui, true}, {AppPath::Snd, WorkPath::FilesSnd, false},
        {AppPath::Flags, WorkPath::FilesFlags, false},
    };
    return parts;
}

const RuntimePart& RuntimeScriptsPart()
{
    static const RuntimePart part{AppPath::Js, WorkPath::Js, false};
    return part;
}

const RuntimePart& ReaderRuntimePart()
{
    static const RuntimePart part{AppPath::MoArchive, WorkPath::Mobile, true};
    return part;
}

namespace {

// One refused entry is enough for false, and each is logged by name. Exceptions end here, so
// callers have a single way to see a failure.
bool unpack(const QString& archive, const QString& target)
{
    try {
        const ExtractResult result = ExtractZip(archive, target);
        for (const QString& entry : result.refused)
            LogMessage(QStringLiteral("Archive entry refused: ") + entry);
        return result.refused.isEmpty();
    } catch (const std::exception& e) {
        LogMessage(QStringLiteral("Cannot unpack %1: %2").arg(archive, QString::fromUtf8(e.what())));
        return false;
    }
}

} // namespace

bool InstallRuntimePart(const RuntimePart& part, const QString& bookRoot, RuntimeCopy mode)
{
    return InstallRuntimePartInto(part, paths::bookPath(bookRoot, part.target), mode);
}

bool InstallRuntimePartInto(const RuntimePart& part, const QString& target, RuntimeCopy mode)
{
    const QString source = paths::appPath(part.source);
    // Tested before the source, so a target that is already there counts as success even if the
    // installation lacks the part.
    if (mode == RuntimeCopy::SkipExisting && QFileInfo::exists(target))
        return true;
    // The kind must match too: a folder where an archive is expected counts as missing.
    if (part.archive ? !QFileInfo(source).isFile() : !QFileInfo(source).isDir()) {
        LogMessage(QStringLiteral("The player's files are missing: %1").arg(QDir::toNativeSeparators(source)));
        return false;
    }
    if (part.archive)
        return unpack(source, target); // an archive's entries always replace what is there
    // SkipExisting gets this far only when the target is absent, so it can share the plain copy
    // with AddMissingFiles.
    const bool copied = mode == RuntimeCopy::Replace ? CopyTreeReplacing(source, target) : CopyFolder(source, target);
    if (!copied)
        LogMessage(QStringLiteral("Cannot copy %1 to %2").arg(source, target));
    return copied;
}

} // namespace leafline
