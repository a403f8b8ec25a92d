#include "import/ReadFileThread.h"

#include "import/SourcePageSize.h"
#include "import/pdf/QuickPDF.h"

#include <QVariant>

namespace leafline {

TReadFileThread::TReadFileThread(MessageTargetId dialog, SourceKind kind, QStringList files,
                                 QStringList passwords, QStringList sizes)
    : TaskWorker(dialog, NoTarget), m_dialog(dialog), m_kind(kind), m_files(std::move(files)),
      m_passwords(std::move(passwords)), m_sizes(std::move(sizes))
{
    while (m_passwords.size() < m_files.size())
        m_passwords << QString();
}

TReadFileThread::~TReadFileThread()
{
    requestStop();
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
    MessageBus::send(m_dialog, WM_TASK_BEGIN);
    if (m_files.isEmpty() || stopRequested())
        return;
    if (m_kind == SourceKind::Pdf || m_kind == SourceKind::Office)
        readPdf();
    else if (m_kind == SourceKind::ImageOrSwf)
        readPictures();
    else
        return;
    if (!stopRequested())
        MessageBus::send(m_dialog, WM_TASK_DONE);
}

void TReadFileThread::readPdf()
{
    TQuickPDF pdf(stopToken());
    pdf.SetPassword(m_passwords.first());
    if (!pdf.Open(m_files.first())) {
        if (stopRequested())
            return;
        auto request = std::make_shared<PdfPasswordRequest>(PdfPasswordRequest{m_files, m_passwords});
        MessageBus::send(m_dialog, WM_NEED_PDF_PASSWORD, 0, 0, QVariant::fromValue(request));
        if (!request->passwords.isEmpty())
            m_passwords[0] = request->passwords.first();
        if (m_passwords.first().isEmpty()) {
            MessageBus::post(m_dialog, WM_PASSWORD_REFUSED);
            requestStop();
            return;
        }
    }
    pdf.ReadPageSizes(m_passwords.first());
    if (stopRequested())
        return;
    MessageBus::send(m_dialog, WM_PAGE_COUNT_READY, pdf.PageCount());
    MessageBus::send(m_dialog, WM_TASK_PROGRESS);
    MessageBus::send(m_dialog, WM_PAGE_SIZES_READY, 0, 0, pdf.PageSizes());
}

void TReadFileThread::readPictures()
{
    MessageBus::send(m_dialog, WM_PAGE_COUNT_READY, m_files.size());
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
    MessageBus::send(m_dialog, WM_TASK_PROGRESS);
    MessageBus::send(m_dialog, WM_PAGE_SIZES_READY, 0, 0, m_sizes);
}

} // namespace leafline
