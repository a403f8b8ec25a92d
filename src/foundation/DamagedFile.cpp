/*
 * Detects XML user files that do not parse, renames them and tells the user. SetAsideIfDamaged
 * makes the test and passes a bad file to SetAsideDamaged, which moves and logs on each call but
 * shows its notice only once per path. The set of reported paths is shared between threads and
 * guarded by a mutex.
 */
#include "foundation/DamagedFile.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QXmlStreamReader>

namespace leafline {
namespace {

QMutex& noticedMutex()
{
    static QMutex mutex;
    return mutex;
}

QSet<QString>& noticed()
{
    static QSet<QString> files;
    return files;
}

QString noticeText(const QString& file, const QString& movedTo)
{
    QString text = GetConstText(QStringLiteral("CONST_DAMAGED_USER_FILE"));
    if (text.isEmpty())
        text = QStringLiteral("The file %1 is damaged. It was kept as %2 and the defaults are used.");
    // After a failed move the file's own name stands in for the new one. Passing both to one arg
    // call keeps a "%2" inside a file name from being replaced.
    return text.arg(QFileInfo(file).fileName(),
                    movedTo.isEmpty() ? QFileInfo(file).fileName() : QFileInfo(movedTo).fileName());
}

} // namespace

bool IsDamagedXml(const QString& file)
{
    QFile f(file);
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        return false; // unreadable is not damaged: it is left alone
    // Reads to the end, since a cut-off file is well-formed until its last bytes.
    QXmlStreamReader reader(&f);
    bool root = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            root = true;
    }
    return reader.hasError() || !root;
}

QString MoveAsideBroken(const QString& file)
{
    QString target = file + QStringLiteral(".broken");
    // exists() follows links and is false for a dangling one, yet its name is taken.
    for (int n = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = file + QStringLiteral(".broken.") + QString::number(n);
    if (!QFile::rename(file, target)) {
        LogMessage(QStringLiteral("The damaged file %1 cannot be moved aside.").arg(file));
        return QString();
    }
    return target;
}

void SetAsideDamaged(const QString& file, const QString& reason)
{
    const QString moved = MoveAsideBroken(file);
    LogMessage(QStringLiteral("Damaged file %1 (%2) kept as %3").arg(file, reason, moved));
    {
        // The lock ends before the notice is shown, so a notice that leads back here cannot
        // deadlock.
        QMutexLocker lock(&noticedMutex());
        if (noticed().contains(file))
            return;
        noticed().insert(file);
    }
    showWarning(noticeText(file, moved));
}

bool SetAsideIfDamaged(const QString& file)
{
    if (!IsDamagedXml(file))
        return false;
    SetAsideDamaged(file, QStringLiteral("not well-formed"));
    return true;
}

} // namespace leafline
