/*
 * Keeps one converter process running and talks to it in single lines: convert() starts it when
 * needed, writes an encoded job and waits for one answer line. A null m_process means that no
 * converter runs, and this is what makes the next convert() start one. A start that fails for any
 * reason but a stop sets m_unusable, which turns away later pages at once. A stop, a time-out or
 * an end during a page only drops the process.
 */
#include "import/pdf/PdfPageService.h"

#include "formats/converter/ConverterSupport.h"
#include "import/pdf/RunAndCapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <utility>

namespace leafline {

PdfPageService::PdfPageService(QString program, QString pdf, QString password, QString textSettings, StopToken stop,
                               int timeLimitSeconds)
    : m_program(std::move(program)), m_pdf(std::move(pdf)), m_password(std::move(password)),
      m_textSettings(std::move(textSettings)), m_stop(std::move(stop)), m_timeLimitSeconds(timeLimitSeconds)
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

// Needs a non-null m_process and leaves the pointer set, so callers reset it themselves. The wait
// has no limit, so the process has ended when this returns.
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
    // This switch and the password line written after the start belong together: both depend on
    // the same test, so the converter is told to expect a password just when one is sent.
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
    // As JSON the password stays on one line: a line break inside it is escaped, so it cannot end
    // the line early.
    if (!m_password.isEmpty())
        m_process->write(
            QJsonDocument(QJsonObject{{QStringLiteral("password"), m_password}}).toJson(QJsonDocument::Compact) + '\n');

    // The first answer comes under the same time limit as a page.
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
    // Waits in slices of 50 ms so that a stop is noticed soon. A complete line is looked for
    // before the process state, so an answer printed just before the converter ended still counts.
    // An empty result has several causes; only the time limit sets m_timedOut to tell it apart.
    QElapsedTimer clock;
    clock.start();
    const qint64 limitMs = qint64(m_timeLimitSeconds) * 1000;
    while (!m_process->canReadLine()) {
        if (m_stop.stopRequested() || m_process->state() == QProcess::NotRunning)
            return {};
        if (limitMs > 0 && clock.elapsed() > limitMs) {
            m_timedOut = true;
            return {};
        }
        m_process->waitForReadyRead(50);
    }
    return m_process->readLine().trimmed();
}

bool PdfPageService::convert(const PageFileJob& job, QString* error, bool* placeholder)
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
    const QByteArray page = QByteArray::number(job.page);
    if (answer == "done " + page)
        return true;
    // The space after the number keeps page 1 from matching an answer for page 12. The 13 is
    // "placeholder " (12 characters) plus the space after the number: for "placeholder 12 no data"
    // the reason starts at 13 + 2 = 15.
    if (answer.startsWith("placeholder " + page + ' ')) {
        if (placeholder)
            *placeholder = true;
        if (error)
            *error = QString::fromUtf8(answer.mid(13 + page.size()));
        return true;
    }
    // Other text is the converter's reason for this page alone; the process stays and takes the
    // next job.
    if (!answer.isEmpty())
        return fail(QString::fromUtf8(answer));

    // Stopped, the converter ended in the middle of the page or took too long on it: nothing
    // half-written may stay, and the next page gets a fresh converter.
    const bool stopped = m_stop.stopRequested();
    // Reading the flag also clears it, so the next page does not inherit this time-out. The kill
    // comes before the removal because a live converter could still write to the partial files.
    const bool timedOut = std::exchange(m_timedOut, false);
    kill();
    m_process.reset();
    for (const QString* file :
         {&job.files.high, &job.files.low, &job.files.picture, &job.files.thumbnail, &job.files.text})
        QFile::remove(PartialFileName(*file));
    if (stopped)
        return fail(QStringLiteral("stopped"));
    return fail(timedOut
                    ? QStringLiteral("pdfpages took longer than %1 s on page %2").arg(m_timeLimitSeconds).arg(job.page)
                    : QStringLiteral("pdfpages ended during page %1").arg(job.page));
}

} // namespace leafline
