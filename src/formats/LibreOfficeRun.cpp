/*
 * Finds the converter on the PATH and runs it as a child process while the calling thread waits.
 * The wait is cut into short slices so that a stop request or the time limit can end it. Success
 * is judged by the exit status and by the expected file being there.
 */
#include "formats/LibreOfficeRun.h"
#include "foundation/QelLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace leafline {

QString FindLibreOffice()
{
    for (const char* name : {"soffice", "libreoffice"}) {
        QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString RunLibreOfficeConversion(const LibreOfficeRun& run, const QString& input, const QString& format,
                                 const QString& outDir)
{
    QProcess process;
    // Error output joins standard output, so the readAll() in the failure message contains both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(outDir);
    process.start(run.program,
                  {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(run.profileDir).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                   QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir, input});
    if (!process.waitForStarted(30000)) {
        LogMessage(QStringLiteral("%1: cannot start %2: %3").arg(run.logLabel, run.program, process.errorString()));
        return QString();
    }
    QElapsedTimer clock;
    clock.start();
    // Each round waits at most 200 ms, which bounds how long a stop request goes unnoticed.
    while (!process.waitForFinished(200)) {
        const bool stopped = run.stop.stopRequested();
        if (stopped || (run.timeoutSeconds > 0 && clock.elapsed() > run.timeoutSeconds * 1000LL)) {
            LogMessage(
                QStringLiteral("%1 %2: %3")
                    .arg(run.logLabel, stopped ? QStringLiteral("stopped") : QStringLiteral("timed out"), input));
            process.kill();
            // Gives the killed process up to five seconds to end before the QProcess object is
            // destroyed.
            process.waitForFinished(5000);
            return QString();
        }
    }
    // Input a.b.docx with format "pdf:options" gives a.b.pdf: only the last suffix is dropped, and
    // the part after the colon is not used.
    QString produced = QDir(outDir).filePath(QFileInfo(input).completeBaseName() + u'.' + format.section(u':', 0, 0));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo::exists(produced)) {
        LogMessage(QStringLiteral("%1 of %2 to %3 failed (exit %4): %5")
                       .arg(run.logLabel, input, format)
                       .arg(process.exitCode())
                       .arg(QString::fromUtf8(process.readAll()).trimmed()));
        return QString();
    }
    return produced;
}

} // namespace leafline
