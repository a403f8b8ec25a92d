#include "import/SourcePageSize.h"

#include "formats/MetafilePicture.h"
#include "formats/swf/SWFStreamReader.h"
#include "import/pdf/QuickPDF.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

namespace leafline {

QSize SourcePageSize(const QString& file, const QString& password, const StopToken& stop)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("pdf")) {
        TQuickPDF pdf(stop);
        pdf.SetFileName(file);
        if (pdf.ReadInfo(password) != InfoOk)
            return QSize(0, 0);
        return {pdf.PageWidth(), pdf.PageHeight()};
    }
    if (ext == QLatin1String("swf")) {
        int width = 0, height = 0;
        GetSwfSize(file, width, height);
        return {width, height};
    }
    if (IsMetafile(file)) {
        QTemporaryDir drawing(QDir::tempPath() + QStringLiteral("/leafline_picture_XXXXXX"));
        const QString png = drawing.filePath(QStringLiteral("drawing.png"));
        MetafileOptions options;
        options.stop = stop;
        if (!drawing.isValid() || !ConvertMetafileToPng(file, png, options))
            return QSize(0, 0);
        return QImageReader(png).size();
    }
    QImageReader reader(file);
    QSize size = reader.size();
    if (!size.isValid())
        return QSize(0, 0);
    // Pictures are imported upright: a quarter turn recorded in the file swaps the sides.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

} // namespace leafline
