/*
 * Runs one Office conversion on a worker thread and makes the caller wait for its outcome.
 * ConvertOfficeWithProgress ties a worker to the progress window, starts it and stays in the
 * window's execute call until that ends. The worker passes percentages and its stop token to the
 * conversion, and the function reads the worker's result once the thread has finished.
 */
#include "import/ui/OfficeConversionProgress.h"

#include "foundation/QelLog.h"
#include "foundation/Worker.h"
#include "foundation/ui/ProgressForm.h"

#include <QFile>
#include <QFileInfo>

namespace leafline {

namespace {

class OfficeConversionWorker : public Worker {
public:
    OfficeConversionWorker(OfficeConversion convert, QString source, QString target)
        : m_convert(std::move(convert)), m_source(std::move(source)), m_target(std::move(target))
    { }
    ~OfficeConversionWorker() override
    {
        // The thread uses this class's own members, so it must have ended before they are
        // destroyed.
        stop();
        wait();
    }

protected:
    void run() override
    {
        OfficeConversionOptions options;
        options.progress = [this](int percent) { reportProgress(percent, 100); };
        options.stop = stopToken();
        // An exception must not leave the thread function, so it is turned into the worker's error
        // text. A false return reports neither success nor an error.
        try {
            if (m_convert(m_source, m_target, options))
                succeed();
        } catch (const std::exception& e) {
            fail(QString::fromLocal8Bit(e.what()));
        }
    }

private:
    OfficeConversion m_convert;
    QString m_source;
    QString m_target;
};

} // namespace

bool ConvertOfficeWithProgress(QWidget* parent, const QString& source, const QString& target,
                               const QString& progressText, const OfficeConversion& convert)
{
    const OfficeConversion conversion =
        convert ? convert : [](const QString& from, const QString& to, const OfficeConversionOptions& options) {
            return ConvertOfficeToPdf(from, to, options);
        };
    TProgressForm progress(parent);
    progress.setDisplayText(progressText);
    OfficeConversionWorker worker(conversion, source, target);
    progress.follow(worker);
    worker.start();
    const bool cancelled = progress.execute() != TBaseForm::mrOk;
    if (cancelled)
        worker.stop();
    // Waiting comes before the result is read and the target removed, because the thread may still
    // be writing.
    worker.wait();
    // A cancel counts even if the conversion finished just before it, and a reported success still
    // needs the file on disk.
    if (cancelled || !worker.succeeded() || !QFileInfo(target).isFile()) {
        LogMessage(
            QStringLiteral("Office conversion: %1 was not converted to PDF%2")
                .arg(source, worker.errorString().isEmpty() ? QString() : QStringLiteral(": ") + worker.errorString()));
        QFile::remove(target);
        return false;
    }
    return true;
}

} // namespace leafline
