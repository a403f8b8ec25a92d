#include "import/PagePreview.h"

#include "formats/MetafilePicture.h"
#include "foundation/QelLog.h"
#include "import/ImportOptions.h"
#include "import/SwfPicture.h"
#include "import/pdf/QuickPDF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QUuid>

namespace leafline {

QString MakePreviewFile(const PreviewRequest& request, const StopToken& stop)
{
    if (request.source.isEmpty())
        return QString();
    if (request.target.isEmpty())
        return request.source;
    if (!QFileInfo::exists(request.target)) {
        // Each worker draws into a file of its own and renames it into place: a worker never
        // reads a preview that another one is still writing, or left half written when stopped.
        const QFileInfo target(request.target);
        const QString part = target.path() + u'/' + target.completeBaseName() + QStringLiteral(".part-") +
                             QUuid::createUuid().toString(QUuid::Id128) + u'.' + target.suffix();
        bool drawn = false;
        if (request.pdf) {
            TQuickPDF pdf(stop);
            pdf.SetFileName(request.source);
            pdf.SetPassword(request.password);
            pdf.ConvertPageToSwf(part, request.page, 10, true, SwfModePlain);
            drawn = !stop.stopRequested() && QFileInfo::exists(part);
        } else {
            drawn = MakePicturePreview(request.source, part);
        }
        if (!drawn || !QFile::rename(part, request.target))
            QFile::remove(part); // not drawn, or another worker put the same page in place first
    }
    return QFileInfo::exists(request.target) ? request.target : QString();
}

bool MakePicturePreview(const QString& file, const QString& target)
{
    QString readable = file;
    QTemporaryDir drawing(QDir::tempPath() + QStringLiteral("/leafline_preview_XXXXXX"));
    if (IsMetafile(file)) {
        readable = drawing.filePath(QStringLiteral("drawing.png"));
        if (!drawing.isValid() || !ConvertMetafileToPng(file, readable))
            return false;
    }
    QImageReader reader(readable);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        LogMessage(QStringLiteral("[Import]: cannot read the picture %1: %2").arg(file, reader.errorString()));
        return false;
    }
    return image.scaled(300, 250, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(target, "jpg");
}

TPagePreviewThread::TPagePreviewThread(PreviewRequest request) : m_request(std::move(request)) { }

TPagePreviewThread::~TPagePreviewThread()
{
    stop();
    wait();
}

void TPagePreviewThread::run()
{
    m_drawnOn = QThread::currentThreadId();
    const QString file = MakePreviewFile(m_request, stopToken());
    if (stopRequested() || file.isEmpty())
        return;
    if (QFileInfo(file).suffix().compare(QLatin1String("swf"), Qt::CaseInsensitive) == 0) {
        m_natural = SwfFrameSize(file);
        if (!m_natural.isEmpty())
            m_picture = RenderSwfPicture(file, PreviewViewSize(m_natural.width(), m_natural.height()));
    } else {
        m_picture = QImageReader(file).read();
        m_natural = m_picture.size();
        if (!m_picture.isNull())
            m_picture = m_picture.scaled(PreviewViewSize(m_natural.width(), m_natural.height()), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
    }
    if (!stopRequested() && !m_picture.isNull())
        succeed();
}

} // namespace leafline
