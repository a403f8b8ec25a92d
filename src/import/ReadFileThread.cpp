#include "import/ReadFileThread.h"

#include "import/SourcePageSize.h"
#include "import/pdf/QuickPDF.h"

namespace leafline {

TReadFileThread::TReadFileThread(SourceKind kind, QStringList files, QStringList passwords, QStringList sizes)
    : m_kind(kind), m_files(std::move(files)), m_passwords(std::move(passwords)), m_sizes(std::move(sizes))
{
    while (m_passwords.size() < m_files.size())
        m_passwords << QString();
}

TReadFileThread::~TReadFileThread()
{
    stop();
    wait();
}

QString PictureSizeText(const QString& file)
{
    const QSize size = SourcePageSize(file, QString());
    if (size.isEmpty())
        return QString();
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

void TReadFileThread::run()
{
    reportBegin();
    if (m_files.isEmpty() || stopRequested())
        return;
    if (m_kind == SourceKind::Pdf || m_kind == SourceKind::Office)
        readPdf();
    else if (m_kind == SourceKind::ImageOrSwf)
        readPictures();
    else
        return;
    if (!stopRequested())
        succeed();
}

void TReadFileThread::readPdf()
{
    TQuickPDF pdf(stopToken());
    pdf.SetFileName(m_files.first());
    const InfoResult info = pdf.ReadInfo(m_passwords.first());
    if (stopRequested())
        return;
    if (info == InfoBadFile) {
        // No password helps a file that is damaged: asking for one would mislead.
        emit sourceDamaged(m_files.first());
        fail(QStringLiteral("%1 is damaged and cannot be read").arg(m_files.first()));
        stop();
        return;
    }
    if (info != InfoOk) {
        auto request = std::make_shared<PdfPasswordRequest>(PdfPasswordRequest{m_files, m_passwords});
        emit passwordNeeded(request);
        if (!request->passwords.isEmpty())
            m_passwords[0] = request->passwords.first();
        if (m_passwords.first().isEmpty()) {
            emit passwordRefused();
            stop();
            return;
        }
    }
    pdf.ReadPageSizes(m_passwords.first());
    if (stopRequested())
        return;
    emit pageCountReady(pdf.PageCount());
    emit firstPageReady();
    emit pageSizesReady(pdf.PageSizes());
}

void TReadFileThread::readPictures()
{
    emit pageCountReady(int(m_files.size()));
    for (const QString& file : m_files) {
        if (stopRequested())
            return;
        const QString size = PictureSizeText(file);
        if (size.isEmpty() || m_sizes.contains(size))
            continue;
        if (m_sizes.isEmpty())
            m_sizes << QStringLiteral("Custom");
        m_sizes << size;
    }
    emit firstPageReady();
    emit pageSizesReady(m_sizes);
}

} // namespace leafline
