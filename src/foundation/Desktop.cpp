/*
 * Hands paths and URLs over to the desktop: the file manager shows an item, a browser opens an
 * address, and the default browser's name is looked up. Showing an item and naming the browser
 * both work through a chain of sources in which the first answer ends the search. The functions
 * share no state.
 */
#include "foundation/Desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace leafline {

void ShowInExplorer(const QString& path, bool select)
{
    const QFileInfo info(path);
    // With select, or when path is not a folder, the parent is shown: /a/b.pdf gives /a.
    const QString folder = select || !info.isDir() ? info.absolutePath() : info.absoluteFilePath();
    if (select) {
        // Ask the file manager over D-Bus to select the item; fall back to opening the folder.
        const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
        // A started process counts as success; the fallback below serves a missing dbus-send or
        // one that does not start.
        if (!dbus.isEmpty() &&
            QProcess::startDetached(
                dbus,
                {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
                 QStringLiteral("--dest=org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                 QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                 QStringLiteral("array:string:") + QUrl::fromLocalFile(info.absoluteFilePath()).toString(),
                 QStringLiteral("string:")}))
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool OpenUrl(const QString& url)
{
    const QUrl u = QUrl::fromUserInput(url);
    if (!u.isValid())
        return false;
    return QDesktopServices::openUrl(u);
}

QString DefaultBrowserName()
{
    const QString env = qEnvironmentVariable("BROWSER");
    // BROWSER may hold a list split at colons; "/usr/bin/firefox:chromium" gives "firefox".
    if (!env.isEmpty())
        return QFileInfo(env.section(u':', 0, 0)).completeBaseName();
    // The freedesktop association list names a .desktop file for http links.
    const QStringList configDirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString& dir : configDirs) {
        QFile f(dir + QStringLiteral("/mimeapps.list"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            // The "=" in the prefix keeps https entries out.
            // "x-scheme-handler/http=firefox.desktop;chromium.desktop" gives "firefox".
            if (line.startsWith(QLatin1String("x-scheme-handler/http=")))
                return line.section(u'=', 1).section(u';', 0, 0).remove(QStringLiteral(".desktop"));
        }
    }
    for (const char* candidate : {"chromium", "firefox", "firefox-esr", "google-chrome"})
        if (!QStandardPaths::findExecutable(QLatin1String(candidate)).isEmpty())
            return QLatin1String(candidate);
    return QString();
}

} // namespace leafline
