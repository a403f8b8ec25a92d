#include "online/UpdateList.h"
#include "foundation/Errors.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace leafline {

int TUpdate::listedCount() const
{
    int n = 0;
    for (const TUpdateItem& item : items)
        n += item.listed() ? 1 : 0;
    return n;
}

bool ReadUpdateList(const QString& file, TUpdate* list, QString* error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(file, in.errorString());
        return false;
    }
    QDomDocument doc;
    QString why;
    if (!doc.setContent(&in, &why)) {
        *error = QStringLiteral("%1 is not a resource list: %2").arg(file, why);
        return false;
    }
    const QDomElement root = doc.documentElement();
    *list = TUpdate();
    list->version = root.attribute(QStringLiteral("version"));
    for (QDomElement e = root.firstChildElement(QStringLiteral("UpdateItem")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("UpdateItem"))) {
        TUpdateItem item;
        item.version = e.attribute(QStringLiteral("version"));
        item.value = e.attribute(QStringLiteral("value"));
        item.url = e.attribute(QStringLiteral("url"));
        item.state = e.attribute(QStringLiteral("state")).toInt();
        bool ok = false;
        const qint64 size = e.attribute(QStringLiteral("size")).toLongLong(&ok);
        item.size = ok ? size : -1;
        item.sha256 = e.attribute(QStringLiteral("sha256")).trimmed().toLower();
        list->items.append(item);
    }
    return true;
}

ResourceListComparison CompareResourceLists(const QString& localFile, const QString& downloadedFile)
{
    TUpdate local;
    TUpdate downloaded;
    QString error;
    const bool firstRun = !QFileInfo::exists(localFile);
    if (firstRun && ReadUpdateList(downloadedFile, &downloaded, &error))
        return {true, static_cast<int>(downloaded.items.size())};
    if (!ReadUpdateList(localFile, &local, &error) || !ReadUpdateList(downloadedFile, &downloaded, &error)) {
        LogMessage(QStringLiteral("the file update.xml is wrong!"));
        LogMessage(error);
        return {};
    }
    try {
        if (CompareVersions(local.version, downloaded.version) == 2)
            return {true, static_cast<int>(downloaded.items.size())};
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("the file update.xml is wrong!"));
        LogMessage(e.message());
        return {};
    }
    return {false, local.listedCount()};
}

QString DownloadFileFor(const QString& url, const QString& downloadFolder)
{
    const QString path = QUrl(url).path(QUrl::FullyDecoded);
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'\\') ||
        name.startsWith(u'.'))
        return {};
    return QDir(downloadFolder).filePath(name);
}

} // namespace leafline
