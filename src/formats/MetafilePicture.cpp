#include "formats/MetafilePicture.h"
#include "foundation/QelLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

namespace leafline {
namespace {

QString officeProgram(const MetafileOptions& options)
{
    if (!options.officeProgram.isEmpty())
        return options.officeProgram;
    for (const char* name : {"soffice", "libreoffice"}) {
        QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// The smallest rectangle holding every pixel that differs from the page around the drawing
// (the colour of the top left corner; every transparent pixel counts as the same); empty
// when nothing is drawn.
QRect drawnArea(const QImage& image)
{
    const auto normal = [](QRgb pixel) { return qAlpha(pixel) == 0 ? QRgb(0) : pixel; };
    const QRgb page = normal(image.pixel(0, 0));
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (normal(line[x]) == page)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// True when the file starts as an enhanced metafile (a header record with the " EMF"
// signature) or a Windows metafile (placeable or plain header) does; the converter would
// otherwise draw any file it can open, a text file as a page of text.
bool hasMetafileHeader(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(44);
    if (head.size() >= 44 && head.startsWith(QByteArray("\x01\x00\x00\x00", 4)) && head.mid(40, 4) == " EMF")
        return true;
    return head.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)) || head.startsWith(QByteArray("\x01\x00\x09\x00", 4)) ||
           head.startsWith(QByteArray("\x02\x00\x09\x00", 4));
}

bool runConverter(const QString& program, const QString& input, const QString& outDir, const QString& profileDir,
                  const MetafileOptions& options)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(outDir);
    process.start(program,
                  {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                   QStringLiteral("--convert-to"), QStringLiteral("png"), QStringLiteral("--outdir"), outDir, input});
    if (!process.waitForStarted(30000)) {
        LogMessage(QStringLiteral("Metafile conversion: cannot start %1: %2").arg(program, process.errorString()));
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(200)) {
        const bool stopped = options.stop.stopRequested();
        if (stopped || (options.timeoutSeconds > 0 && clock.elapsed() > options.timeoutSeconds * 1000LL)) {
            LogMessage((stopped ? QStringLiteral("Metafile conversion stopped: %1")
                                : QStringLiteral("Metafile conversion timed out: %1"))
                           .arg(input));
            process.kill();
            process.waitForFinished(5000);
            return false;
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        LogMessage(QStringLiteral("Metafile conversion of %1 failed (exit %2): %3")
                       .arg(input)
                       .arg(process.exitCode())
                       .arg(QString::fromUtf8(process.readAll()).trimmed()));
        return false;
    }
    return true;
}

} // namespace

bool IsMetafile(const QString& file)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    return ext == QLatin1String("emf") || ext == QLatin1String("wmf");
}

bool ConvertMetafileToPng(const QString& source, const QString& target, const MetafileOptions& options)
{
    QFile::remove(target);
    const QString program = officeProgram(options);
    if (program.isEmpty()) {
        LogMessage(QStringLiteral("Metafile conversion: LibreOffice is not installed."));
        return false;
    }
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/leafline_metafile_XXXXXX"));
    if (!work.isValid())
        return false;
    const QString outDir = work.filePath(QStringLiteral("out"));
    QDir().mkpath(outDir);
    // A copy with a plain name keeps the user's file name (blanks, quotes, a leading "-") out
    // of the converter's command line.
    const QString input = work.filePath(QStringLiteral("picture.") + QFileInfo(source).suffix().toLower());
    if (!QFileInfo(source).isFile() || !hasMetafileHeader(source) || !QFile::copy(source, input)) {
        LogMessage(QStringLiteral("Metafile conversion: cannot read %1").arg(source));
        return false;
    }
    if (!runConverter(program, input, outDir, work.filePath(QStringLiteral("profile")), options))
        return false;
    const QImage page(QDir(outDir).filePath(QStringLiteral("picture.png")));
    const QRect area = page.isNull() ? QRect() : drawnArea(page.convertToFormat(QImage::Format_ARGB32));
    if (area.isEmpty()) {
        LogMessage(QStringLiteral("Metafile conversion of %1 drew nothing").arg(source));
        return false;
    }
    if (!page.copy(area).save(target, "png")) {
        LogMessage(QStringLiteral("Metafile conversion: cannot write %1").arg(target));
        QFile::remove(target);
        return false;
    }
    return true;
}

} // namespace leafline
