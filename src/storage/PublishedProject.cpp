/*
 * Starts a project from the settings that a published book carries. The document is read from the
 * published folder, its chapters are cleared, and the remaining references are confined to the
 * working folder, with a callback copying kept files over during that check. Paths are rebuilt
 * last, when the files are in place.
 */
#include "storage/PublishedProject.h"
#include "storage/LoadProjectThread.h"
#include "storage/ReferenceGuard.h"
#include "storage/StoredPaths.h"

#include "foundation/ConfinedPath.h"
#include "foundation/Errors.h"
#include "foundation/QelLog.h"
#include "model/MainProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace leafline {

namespace {

const QString kProjectXml = QStringLiteral("files/other/project.xml");

} // namespace

bool IsPublishedBookFolder(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("book.swf"))).isFile() &&
           !ConfinedPath(folder, kProjectXml).isEmpty() && QFileInfo(ConfinedPath(folder, kProjectXml)).isFile();
}

int LoadPublishedProject(TProject& project, const QString& folder, const QString& workDir)
{
    const QString document = ConfinedPath(folder, kProjectXml);
    if (document.isEmpty() || !QFileInfo(document).isFile())
        throw LeaflineError(QStringLiteral("No published project in ") + folder);
    project.LoadFromFile(document);
    project.ProjectName = QString();
    // Cleared before the confinement, so references in the chapters are neither checked nor their
    // files copied.
    project.book->ClearItems();
    // The published folder has the working folder's layout: a file a kept reference names is
    // brought over before anything reads it below workDir.
    const auto bringOver = [&](const QString& reference) {
        const QString source = ConfinedPath(folder, reference);
        const QString target = ConfinedPath(workDir, reference);
        // An existing target wins: a file already in the working folder, or brought over for an
        // earlier reference, is not overwritten.
        if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile() || QFileInfo::exists(target))
            return;
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target))
            LogMessage(QStringLiteral("Cannot copy %1 from the published book").arg(reference));
    };
    // The empty third argument allows no second folder, so only places below workDir stay.
    const int dropped = ConfineProjectReferences(project, workDir, QString(), bringOver);
    RebuildPaths(project, workDir, RebuildHooks{});
    return dropped;
}

} // namespace leafline
