/*
 * Installs a zipped template package as a folder named after the package file. The content is
 * unpacked into a temporary folder and checked there, and only then swapped in for an installed
 * package of the same name. Until that swap a failure leaves the installed package alone, and the
 * temporary folder is removed when the function returns.
 */
#include "online/TemplatePackage.h"
#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/ZipArchive.h"
#include "model/TemplateXml.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace leafline {

QString UserTemplatesFolder() { return TemplatePackagesFolder(); }

bool InstallTemplatePackage(const QString& package, const QString& userTemplates, QString* error)
{
    const QString name = QFileInfo(package).completeBaseName();
    // An empty name would make the templates folder itself the target, and "...zip" would give
    // ".." and point above it.
    if (name.isEmpty() || name.startsWith(u'.')) {
        *error = QStringLiteral("%1 is not a template package name.").arg(package);
        return false;
    }
    if (!QDir().mkpath(userTemplates)) {
        *error = QStringLiteral("Cannot create %1.").arg(userTemplates);
        return false;
    }
    // Unpacked beside its place, so that moving it in is one rename on the same disk.
    QTemporaryDir incoming(QDir(userTemplates).filePath(QStringLiteral(".incoming-XXXXXX")));
    if (!incoming.isValid()) {
        *error = QStringLiteral("Cannot write below %1.").arg(userTemplates);
        return false;
    }
    try {
        const ExtractResult result = ExtractZip(package, incoming.path());
        // One refused entry rejects the whole package; what was already unpacked goes away with
        // the temporary folder.
        if (!result.refused.isEmpty()) {
            *error = QStringLiteral("The template package %1 was refused: it holds entries that leave its folder or "
                                    "are too large (%2).")
                         .arg(QFileInfo(package).fileName(), result.refused.first());
            return false;
        }
    } catch (const LeaflineError& e) {
        *error = QStringLiteral("The template package %1 cannot be read: %2")
                     .arg(QFileInfo(package).fileName(), e.message());
        return false;
    }
    if (!QFileInfo(QDir(incoming.path()).filePath(QStringLiteral("templates.xml"))).isFile()) {
        *error = QStringLiteral("The template package %1 holds no templates.xml.").arg(QFileInfo(package).fileName());
        return false;
    }
    const QString target = QDir(userTemplates).filePath(name);
    const QString old = target + QStringLiteral(".old");
    // Clears what an earlier run may have left, since a rename does not replace an existing
    // folder.
    QDir(old).removeRecursively();
    if (QFileInfo::exists(target) && !QDir().rename(target, old)) {
        *error = QStringLiteral("Cannot replace %1.").arg(target);
        return false;
    }
    if (!QDir().rename(incoming.path(), target)) {
        // Puts the previous package back, for example "blue.old" to "blue". On a first install
        // there is none and this does nothing.
        QDir().rename(old, target);
        *error = QStringLiteral("Cannot move the templates into %1.").arg(target);
        return false;
    }
    // The folder now lives under its final name, so the temporary object must no longer clean up.
    incoming.setAutoRemove(false);
    QDir(old).removeRecursively();
    return true;
}

} // namespace leafline
