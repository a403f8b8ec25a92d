#include "import/pdf/PdfPageService.h"

#include "formats/converter/ConverterSupport.h"
#include "import/pdf/RunAndCapture.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace leafline {

PdfPageService::PdfPageService(QString program, QString pdf, QString password, QString textSettings, StopToken stop)
    : m_program(std::move(program)), m_pdf(std::move(pdf)), m_password(std::move(password)),
      m_textSettings(std::move(textSettings)), m_stop(std::move(stop))
{ }

PdfPageService::~PdfPageService() { close(); }

void PdfPageService::close()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->closeWriteChannel(); // the end of its input ends the converter
        if (!m_process->waitForFinished(2000))
            kill();
    }
    m_process.reset();
}

void PdfPageService::kill()
{
    m_process->kill();
    m_process->waitForFinished(-1);
}

bool PdfPageService::start(QString* error)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    QStringList args;
    if (!m_textSettings.isEmpty())
        args << QStringLiteral("-cfg") << m_textSettings;
    if (!m_password.isEmpty())
        args << QLatin1String(PasswordFromInputSwitch);
    args << m_pdf;
    m_process->setArguments(args);
    m_process->setWorkingDirectory(QFileInfo(m_program).absolutePath());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    DieWithThisProgram(*m_process);
    m_process->start(QIODevice::ReadWrite);
    if (!m_process->waitForStarted(-1)) {
        *error = QStringLiteral("pdfpages does not start: ") + m_process->errorString();
        m_unusable = true;
        m_process.reset();
        return false;
    }
    if (!m_password.isEmpty())
        m_process->write(
            QJsonDocument(QJsonObject{{QStringLiteral("password"), m_password}}).toJson(QJsonDocument::Compact) + '\n');

    const QByteArray ready = readAnswer();
    if (ready.startsWith("ready "))
        return true;
    if (m_stop.stopRequested()) {
        *error = QStringLiteral("stopped");
    } else {
        // It does not open the document; every later page would fare the same.
        *error = ready.isEmpty() ? QStringLiteral("pdfpages ended at the start") : QString::fromUtf8(ready);
        m_unusable = true;
    }
    kill();
    m_process.reset();
    return false;
}

QByteArray PdfPageService::readAnswer()
{
    while (!m_process->canReadLine()) {
        if (m_stop.stopRequested() || m_process->state() == QProcess::NotRunning)
            return {};
        m_process->waitForReadyRead(50);
    }
    return m_process->readLine().trimmed();
}

bool PdfPageService::convert(const PageFileJob& job, QString* error)
{
    QString why;
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (m_unusable)
        return fail(QStringLiteral("pdfpages cannot be used"));
    if (m_stop.stopRequested())
        return fail(QStringLiteral("stopped"));
    if (!m_process && !start(&why))
        return fail(why);

    m_process->write(EncodePageFileJob(job) + '\n');
    const QByteArray answer = readAnswer();
    if (answer == "done " + QByteArray::number(job.page))
        return true;
    if (!answer.isEmpty())
        return fail(QString::fromUtf8(answer));

    // Stopped, or the converter ended in the middle of the page: nothing half-written may
    // stay, and the next page gets a fresh converter.
    const bool stopped = m_stop.stopRequested();
    kill();
    m_process.reset();
    for (const QString* file :
         {&job.files.high, &job.files.low, &job.files.picture, &job.files.thumbnail, &job.files.text})
        QFile::remove(PartialFileName(*file));
    return fail(stopped ? QStringLiteral("stopped") : QStringLiteral("pdfpages ended during page %1").arg(job.page));
}

} // namespace leafline
