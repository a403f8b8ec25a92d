#include "formats/MetafilePicture.h"
#include "formats/LibreOfficeRun.h"
#include "foundation/QelLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>

namespace leafline {
namespace {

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

} // namespace

bool IsMetafile(const QString& file)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    return ext == QLatin1String("emf") || ext == QLatin1String("wmf");
}

bool ConvertMetafileToPng(const QString& source, const QString& target, const MetafileOptions& options)
{
    QFile::remove(target);
    const QString program = options.officeProgram.isEmpty() ? FindLibreOffice() : options.officeProgram;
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
    LibreOfficeRun run;
    run.program = program;
    run.profileDir = work.filePath(QStringLiteral("profile"));
    run.stop = options.stop;
    run.timeoutSeconds = options.timeoutSeconds;
    run.logLabel = QStringLiteral("Metafile conversion");
    const QString produced = RunLibreOfficeConversion(run, input, QStringLiteral("png"), outDir);
    if (produced.isEmpty())
        return false;
    const QImage page(produced);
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
