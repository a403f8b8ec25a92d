#include "import/OfficeConverter.h"
#include "formats/LibreOfficeRun.h"
#include "foundation/FileUtils.h"
#include "foundation/QelLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

bool moveInto(const QString& produced, const QString& target)
{
    QFile::remove(target);
    return QFile::rename(produced, target) || (QFile::copy(produced, target) && QFile::remove(produced));
}

} // namespace

QString FindOfficeProgram() { return FindLibreOffice(); }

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
    LibreOfficeRun run;
    run.program = program;
    run.profileDir = work.filePath(QStringLiteral("profile"));
    run.stop = options.stop;
    run.timeoutSeconds = options.timeoutSeconds;
    run.logLabel = QStringLiteral("Office conversion");
    QString pdf = RunLibreOfficeConversion(run, input, QStringLiteral("pdf"), outDir);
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
    const QString odf = RunLibreOfficeConversion(run, input, intermediateFormat(source), outDir);
    if (odf.isEmpty())
        return false;
    report(50);
    pdf = RunLibreOfficeConversion(run, odf, QStringLiteral("pdf"), outDir);
    if (pdf.isEmpty())
        return false;
    report(100);
    return moveInto(pdf, target);
}

} // namespace leafline
