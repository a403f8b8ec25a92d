#include "import/OfficeConverter.h"
#include "foundation/FileUtils.h"
#include "foundation/QelLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace leafline {
namespace {

// The OpenDocument format a source goes through on the second route.
QString intermediateFormat(const QString& source)
{
    const QString ext = QFileInfo(source).suffix().toLower();
    if (ext.startsWith(QLatin1String("ppt")))
        return QStringLiteral("odp");
    if (ext.startsWith(QLatin1String("xls")))
        return QStringLiteral("ods");
    return QStringLiteral("odt");
}

// Runs one LibreOffice conversion of input into outDir; the result is outDir/<base>.<format>.
QString runConversion(const QString& program, const QString& input, const QString& format, const QString& outDir,
                      const QString& profileDir, const OfficeConversionOptions& options)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(outDir);
    process.start(program,
                  {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                   QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir, input});
    if (!process.waitForStarted(30000)) {
        LogMessage(QStringLiteral("Office conversion: cannot start %1: %2").arg(program, process.errorString()));
        return QString();
    }
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(200)) {
        if (options.stop.stopRequested() ||
            (options.timeoutSeconds > 0 && clock.elapsed() > options.timeoutSeconds * 1000LL)) {
            LogMessage(options.stop.stopRequested() ? QStringLiteral("Office conversion stopped: %1").arg(input)
                                                    : QStringLiteral("Office conversion timed out: %1").arg(input));
            process.kill();
            process.waitForFinished(5000);
            return QString();
        }
    }
    QString produced = QDir(outDir).filePath(QFileInfo(input).completeBaseName() + u'.' + format.section(u':', 0, 0));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo::exists(produced)) {
        LogMessage(QStringLiteral("Office conversion of %1 to %2 failed (exit %3): %4")
                       .arg(input, format)
                       .arg(process.exitCode())
                       .arg(QString::fromUtf8(process.readAll()).trimmed()));
        return QString();
    }
    return produced;
}

bool moveInto(const QString& produced, const QString& target)
{
    QFile::remove(target);
    return QFile::rename(produced, target) || (QFile::copy(produced, target) && QFile::remove(produced));
}

} // namespace

QString FindOfficeProgram()
{
    for (const char* name : {"soffice", "libreoffice"}) {
        QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool ConvertOfficeToPdf(const QString& source, const QString& target, const OfficeConversionOptions& options)
{
    const QString program = options.officeProgram.isEmpty() ? FindOfficeProgram() : options.officeProgram;
    if (program.isEmpty()) {
        LogMessage(QStringLiteral("Office conversion: LibreOffice is not installed."));
        return false;
    }
    if (!QFileInfo(source).isFile()) {
        LogMessage(QStringLiteral("Office conversion: %1 does not exist.").arg(source));
        return false;
    }
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/leafline_office_XXXXXX"));
    if (!work.isValid())
        return false;
    const QString profile = work.filePath(QStringLiteral("profile"));
    const QString outDir = work.filePath(QStringLiteral("out"));
    QDir().mkpath(outDir);
    // LibreOffice names its output after the input; a copy with a plain name keeps blanks,
    // quotes and other characters of the user's file name out of its way.
    const QString input = work.filePath(QStringLiteral("document.") + QFileInfo(source).suffix().toLower());
    if (!QFile::copy(source, input)) {
        LogMessage(QStringLiteral("Office conversion: cannot read %1").arg(source));
        return false;
    }

    // First route: straight to PDF.
    QString pdf = runConversion(program, input, QStringLiteral("pdf"), outDir, profile, options);
    if (!pdf.isEmpty()) {
        return moveInto(pdf, target);
    }
    if (options.stop.stopRequested())
        return false;

    // Second route: through the OpenDocument format, reporting like a printer would.
    const auto report = [&options](int percent) {
        if (options.progress)
            options.progress(percent);
    };
    report(10);
    const QString odf = runConversion(program, input, intermediateFormat(source), outDir, profile, options);
    if (odf.isEmpty())
        return false;
    report(50);
    pdf = runConversion(program, odf, QStringLiteral("pdf"), outDir, profile, options);
    if (pdf.isEmpty())
        return false;
    report(100);
    return moveInto(pdf, target);
}

} // namespace leafline
