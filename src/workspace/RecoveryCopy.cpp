/*
 * Saves the open project by running the ordinary save worker on a clone and waiting for it, and
 * finds such copies again by their extension and file time.
 */
#include "workspace/RecoveryCopy.h"

#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "model/MainProject.h"
#include "storage/SaveProjectThread.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace leafline {

QString SaveRecoveryCopy(const TProject& project)
{
    const QString folder = paths::userPath(paths::UserPath::Recovery);
    if (!QDir().mkpath(folder))
        return {};
    QString name = QFileInfo(project.ProjectName()).completeBaseName();
    if (name.isEmpty())
        name = project.DefaultName();
    // The name comes from the user's files: only letters, digits, blanks, '-' and '_' stay.
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_'))
            c = u'_';
    // By now "Atlas: v1.2" has become "Atlas_ v1_2". Trimming can leave nothing of a name made of
    // blanks, so the fixed name is chosen after it.
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Project");
    // The time keeps an older copy that was not offered yet.
    QString file = folder + name + QDateTime::currentDateTime().toString(QStringLiteral("'-'yyyyMMdd-HHmmss")) +
                   QStringLiteral(".ll");
    TSaveProjectThread saver(CloneProject(project), file);
    saver.start();
    saver.wait();
    if (!saver.succeeded()) {
        LogMessage(QStringLiteral("[Recovery]: no copy saved: ") + saver.errorString());
        // A failed save can leave part of a file behind, which RecoveryCopies would otherwise list
        // as a copy to offer.
        QFile::remove(file);
        return {};
    }
    LogMessage(QStringLiteral("[Recovery]: copy saved as ") + file);
    return file;
}

QStringList RecoveryCopies()
{
    const QDir folder(paths::userPath(paths::UserPath::Recovery));
    QStringList copies;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.ll")}, QDir::Files, QDir::Time))
        copies << file.absoluteFilePath();
    return copies;
}

} // namespace leafline
