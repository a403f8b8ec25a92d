/*
 * Appends time-stamped lines to one current log file and composes the system block written to it.
 * OpenLog rotates the old files and then publishes a new TQelLog through a shared pointer.
 * LogMessage copies that pointer under the mutex and writes after releasing it, so closing or
 * replacing the log on another thread cannot destroy it during a write. While no log is open,
 * messages are dropped.
 */
#include "foundation/QelLog.h"
#include "foundation/Desktop.h"
#include "foundation/PathGetter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace leafline {
namespace {

std::mutex g_logMutex; // guards the pointer, not the writes
std::shared_ptr<TQelLog> g_log;

std::shared_ptr<TQelLog> currentLog()
{
    std::lock_guard lock(g_logMutex);
    return g_log;
}

} // namespace

TQelLog::TQelLog(const QString& filePath) : m_fileName(filePath)
{
    if (!QFileInfo::exists(m_fileName)) {
        QFile f(m_fileName);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
}

QByteArray TQelLog::formatLine(const QString& message)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return (stamp + QStringLiteral("    ") + message).toUtf8() + "\r\n";
}

void TQelLog::Write(const QString& message) const
{
    // Opened for each line and closed on return, so no handle stays open between lines and each
    // line is handed to the system at once.
    QFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(formatLine(message));
}

void OpenLog(const QString& logDir)
{
    QDir dir(logDir);
    if (!dir.exists())
        QDir().mkpath(logDir);
    // mkpath may have failed. Returning here leaves a log opened earlier as the current one.
    if (!dir.exists())
        return;
    // Runs from the oldest down, so log9 moves to log10 before log8 needs the name log9. Counting
    // upwards would delete log2 before it had been moved. Missing numbers are skipped and their
    // gaps move along.
    for (int n = 10; n >= 1; --n) {
        const QString name = dir.filePath(QStringLiteral("log%1.txt").arg(n));
        if (!QFileInfo::exists(name))
            continue;
        if (n == 10) {
            QFile::remove(name);
        } else {
            const QString next = dir.filePath(QStringLiteral("log%1.txt").arg(n + 1));
            // QFile::rename does not overwrite, so a file left under the next number by a failed
            // rename has to go first.
            QFile::remove(next);
            QFile::rename(name, next);
        }
    }
    auto log = std::make_shared<TQelLog>(dir.filePath(QStringLiteral("log1.txt")));
    std::lock_guard lock(g_logMutex);
    g_log = std::move(log);
}

void CloseLog()
{
    std::lock_guard lock(g_logMutex);
    g_log.reset();
}

QString CurrentLogFile()
{
    const auto log = currentLog();
    return log ? log->fileName() : QString();
}

void LogMessage(const QString& message)
{
    if (const auto log = currentLog())
        log->Write(message);
}

QStringList SystemInformationLines()
{
    const QString separator(69, u'=');
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 for an unknown value, which yields 0 MB here. The product is formed in 64
    // bits: 4194304 pages of 4096 bytes give 16384 MB, too much for a 32-bit long.
    const qint64 memoryMb = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize / (qint64{1024} * 1024) : 0;
    const QLocale locale = QLocale::system();
    QString metrics = QStringLiteral("0 X 0");
    // A command-line run may have a plain QCoreApplication or no application object; the cast is
    // then null and the metrics stay "0 X 0".
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen()) {
        const QSize s = QGuiApplication::primaryScreen()->size();
        metrics = QStringLiteral("%1 X %2").arg(s.width()).arg(s.height());
    }
    return {
        separator,
        QStringLiteral("System Version:  ") + QSysInfo::prettyProductName() + QStringLiteral(" (") +
            QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() + u')',
        QStringLiteral("Memory:          %1 MB").arg(memoryMb),
        QStringLiteral("Language:        ") + QLocale::languageToString(locale.language()),
        QStringLiteral("Country:         ") + QLocale::territoryToString(locale.territory()),
        QStringLiteral("Metrics:         ") + metrics,
        QStringLiteral("Browser:         ") + DefaultBrowserName() + QStringLiteral("  "),
        QStringLiteral("Flash Player:    none"),
        QStringLiteral("Program Version: ") + paths::ProgramVersionLong(),
        separator,
        QString(),
    };
}

void WriteSystemInformation()
{
    // The lines get their time stamps here, the empty last one included.
    for (const QString& line : SystemInformationLines())
        LogMessage(line);
}

} // namespace leafline
