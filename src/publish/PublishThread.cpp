/*
 * Publishes a project in a background thread. run() first brings in outstanding documents through
 * batchImport() or quickImport(), which hand their workers to runImport(), then lets produce()
 * pick the producer for the requested format. The producers write into a staging folder, and the
 * result is moved to the output folder once they are done. The stop flag is looked at between the
 * steps, and m_mutex guards m_import so that stop() can reach a running import from another
 * thread. A stop ends run() without a message, while an error goes through fail().
 */
#include "publish/PublishThread.h"

#include "foundation/Errors.h"
#include "foundation/FileCopy.h"
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"
#include "foundation/WorkFolder.h"
#include "foundation/ZipArchive.h"
#include "import/ImportJob.h"
#include "import/QuickImportFiles.h"
#include "import/ThreadImport.h"
#include "import/ThreadImportOther.h"
#include "model/MainProject.h"
#include "model/SettingsCommit.h"
#include "publish/HtmlPublication.h"
#include "publish/PackagedOutputs.h"
#include "publish/VideoOutput.h"

#include <QDir>
#include <QFileInfo>

namespace leafline {

QString PublishFilesLogName(PublishFormat format)
{
    // There is no default label, so a compiler can warn when a new format is left out. A value
    // outside the enumeration gives an empty string.
    switch (format) {
    case PublishFormat::Html:
        return QStringLiteral("HtmlPublishFiles");
    case PublishFormat::Mobile:
        return QStringLiteral("MobilePublishFiles");
    case PublishFormat::Swf:
        return QStringLiteral("SWFPublishFiles");
    case PublishFormat::Exe:
        return QStringLiteral("EXEPublishFiles");
    case PublishFormat::App:
        return QStringLiteral("APPPublishFiles");
    case PublishFormat::Saver:
        return QStringLiteral("SCRPublishFiles");
    case PublishFormat::Video:
        return QStringLiteral("VideoPublishFiles");
    case PublishFormat::Linux:
        return QStringLiteral("LinuxPublishFiles");
    }
    return QString();
}

// The clone takes the changes made here and by the imports, so that they do not go into the
// caller's project.
TPublishThread::TPublishThread(const PublishRequest& request, const TProject& project, const QString& workDir)
    : m_request(request), m_project(CloneProject(project)), m_workDir(workDir.isEmpty() ? paths::WorkDir() : workDir)
{
    m_project->book->lang = m_project->BookLangs();
    if (!m_workDir.endsWith(u'/'))
        m_workDir += u'/';
}

// The running thread uses m_project, m_mutex and m_import, so it has to end before these members
// are destroyed. stop() alone only asks for the end; wait() makes sure of it.
TPublishThread::~TPublishThread()
{
    stop();
    wait();
}

void TPublishThread::SetVideoParameters(int formatId, int lengthSeconds, const QString& resolution)
{
    m_request.videoFormatId = formatId;
    // Widened before the multiplication: 3600 seconds give 3600000000, which no longer fits a
    // 32-bit int.
    m_request.videoDuration = qint64(lengthSeconds) * 1000000;
    m_request.videoResolution = resolution.trimmed();
}

// Sets the flag before taking the lock. runImport() registers its worker under the same lock and
// tests the flag afterwards, so a stop arriving at that moment is noticed either here, through
// m_import, or there.
void TPublishThread::stop()
{
    Worker::stop();
    std::lock_guard lock(m_mutex);
    if (m_import)
        m_import->stop();
}

void TPublishThread::fail(const QString& message)
{
    LogMessage(message);
    Worker::fail(message);
}

void TPublishThread::reportPercent(int position) { reportProgress(position, 100); }

bool TPublishThread::runImport(std::unique_ptr<Worker> worker)
{
    // The import runs on a thread of its own while this one waits: what it reports goes on
    // to whoever follows the publication.
    QObject::connect(worker.get(), &Worker::progress, this, &Worker::progress, Qt::DirectConnection);
    // Direct connections pass the signals on in the import's own thread, so no event loop has to
    // deliver them while this thread is blocked in wait().
    QObject::connect(worker.get(), &Worker::textChanged, this, &Worker::textChanged, Qt::DirectConnection);
    {
        std::lock_guard lock(m_mutex);
        m_import = worker.get();
    }
    if (!stopRequested()) {
        worker->start();
        worker->wait();
    }
    {
        // Cleared under the lock before the worker is destroyed at the end of the method;
        // otherwise stop() could call into a deleted object.
        std::lock_guard lock(m_mutex);
        m_import = nullptr;
    }
    if (!worker->succeeded() && !worker->errorString().isEmpty())
        LogMessage(QStringLiteral("[Publish]: import: ") + worker->errorString());
    // A stop counts as a failure even when the import still managed to finish.
    return !stopRequested() && worker->succeeded();
}

namespace {

// Sets BatchMode for as long as it lives.
struct BatchModeScope {
    BatchModeScope() { paths::SetBatchMode(true); }
    ~BatchModeScope() { paths::SetBatchMode(false); }
};

ImportJob publishImportJob(TProject& project)
{
    ImportJob job;
    job.project = &project;
    job.Quality = 85;
    job.Notify = false;
    return job;
}

} // namespace

// Imports the files one after the other into the same project and ends at the first failure.
// Passwords and page ranges belong to the files by index: with three files and only one range, the
// second and third file are imported with "all".
bool TPublishThread::batchImport()
{
    // BatchMode is on before the folder is asked for and goes off when the method returns.
    // m_workDir and m_batchFolder keep the path for produce() and for the clean-up in run().
    const BatchModeScope batch;
    m_workDir = paths::WorkDir();
    m_batchFolder = m_workDir;
    const QString filesDir = paths::bookPath(m_workDir, paths::WorkPath::Files);
    QDir().mkpath(paths::bookPath(m_workDir, paths::WorkPath::Data));
    CopyNewProjectDefaults(*m_project);
    for (qsizetype i = 0; i < m_request.batchFiles.size(); ++i) {
        const QString file = m_request.batchFiles[i];
        const QString extension = QFileInfo(file).suffix();
        // A file without an extension is passed over without failing the batch. The index still
        // moves on, so later files keep their own password and range.
        if (extension.isEmpty())
            continue;
        ImportJob job = publishImportJob(*m_project);
        job.Files = {file};
        job.Languages = {QStringLiteral("en")};
        job.Passwords = {m_request.batchPasswords.value(i)};
        job.PageRange = m_request.batchRanges.value(i, QStringLiteral("all"));
        job.ImportId = NewGuidString();
        std::unique_ptr<Worker> worker;
        if (extension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
            worker = std::make_unique<TImportThread>(job, filesDir);
        else
            worker = std::make_unique<TImportOtherThread>(job, filesDir);
        if (!runImport(std::move(worker)))
            return false;
    }
    // A batch that leaves the project without pages counts as failed, even when no import reported
    // an error.
    return m_project->TotalPageCount() > 0;
}

// Reads the lists from the project's own folder before m_batchFolder is set, and gives all files
// to a single worker, unlike the batch with a worker for each file. When no lists come back, the
// import counts as failed.
bool TPublishThread::quickImport()
{
    const auto lists = ReadQuickImportFiles(paths::bookPath(m_workDir, paths::WorkPath::FilesOther));
    if (!lists)
        return false;
    const BatchModeScope batch;
    m_batchFolder = paths::EnsureWorkDir();
    ImportJob job = publishImportJob(*m_project);
    job.Files = lists->files;
    job.Languages = lists->languages;
    job.Passwords = lists->passwords;
    job.PageRange = QStringLiteral("all");
    return runImport(std::make_unique<TImportThread>(job, paths::bookPath(m_batchFolder, paths::WorkPath::Files)));
}

void TPublishThread::produce(const QString& staging)
{
    LogMessage(PublishFilesLogName(m_request.format));
    // The producers of the other formats take this object too, so its stop token and progress
    // callback serve whichever format is chosen.
    HtmlPublication html(*m_project, m_request, m_workDir, stopToken(), [this](int p) { reportPercent(p); });
    const QString name = m_request.outputName;
    bool complete = false;
    switch (m_request.format) {
    case PublishFormat::Html:
        complete = html.Run(staging);
        break;
    case PublishFormat::Mobile:
        complete = html.RunMobileOnly(staging);
        break;
    case PublishFormat::Swf:
        complete = ProduceStandaloneSwf(html, staging, name);
        if (complete)
            reportPercent(90);
        break;
    case PublishFormat::Exe:
        complete = ProduceProjector(html, *m_project, staging, name, ProjectorKind::Windows);
        break;
    case PublishFormat::Saver:
        complete = ProduceProjector(html, *m_project, staging, name, ProjectorKind::ScreenSaver);
        break;
    case PublishFormat::Linux:
        complete = ProduceProjector(html, *m_project, staging, name, ProjectorKind::Linux);
        break;
    case PublishFormat::App:
        complete = ProduceMacApplication(html, *m_project, staging, name);
        break;
    case PublishFormat::Video:
        complete = ProduceVideo(
            html, *m_project, m_request, staging, stopToken(),
            {[this](const QString& text) { reportText(text); }, [this](int percent) { reportPercent(percent); }});
        break;
    }
    if (complete)
        reportPercent(99);
}

void TPublishThread::run()
{
    const QString output = QDir(m_request.PublicationFolder()).absolutePath() + u'/';
    // The new GUID gives each run a folder of its own, so publications running side by side do not
    // mix. The trailing slash is needed because file names are appended directly.
    const QString staging = QDir::tempPath() + u'/' + NewGuidString() + u'/';
    LogMessage(QStringLiteral("Output:") + QDir::toNativeSeparators(staging));
    // The staging folder (and a batch's working folder) never outlive the task, whatever its end.
    struct FolderGuard {
        QString staging;
        // A reference, because m_batchFolder gets its value only later, in batchImport() or
        // quickImport(); a copy taken here would miss it.
        const QString& batch;
        ~FolderGuard()
        {
            DeleteFolder(staging);
            DeleteFolder(batch);
        }
    } guard{staging, m_batchFolder};

    if (!IsAcceptableOutputName(m_request.outputName)) {
        fail(QStringLiteral("The name \"%1\" cannot be used for a publication").arg(m_request.outputName));
        return;
    }
    if (stopRequested())
        return;
    if (!QDir().mkpath(output) || !QFileInfo(output).isWritable()) {
        fail(QStringLiteral("Cannot write into the output folder \"%1\"").arg(QDir::toNativeSeparators(output)));
        return;
    }
    if (!QDir().mkpath(staging)) {
        fail(QStringLiteral("Cannot create the staging folder \"%1\"").arg(QDir::toNativeSeparators(staging)));
        return;
    }
    const bool imported = m_request.batch ? batchImport() : (m_project->IsQuick() ? quickImport() : true);
    if (!imported) {
        LogMessage(QStringLiteral("mutipublish or quick error"));
        // The imports return false after a stop as well, and a stop is not reported as an error.
        if (!stopRequested())
            fail(QStringLiteral("The documents to publish could not be imported"));
        return;
    }
    if (stopRequested())
        return;

    reportBegin();
    reportPercent(10);
    try {
        produce(staging);
    } catch (const LeaflineError& e) {
        fail(e.message());
        return;
    }
    // A stopped producer may have left half a publication in the staging folder; returning here
    // keeps it out of the output folder.
    if (stopRequested())
        return;
    // The staging folder goes away afterwards: its files are moved, not copied.
    if (!MoveTreeReplacing(staging, output)) {
        fail(QStringLiteral("Cannot copy the publication into \"%1\"").arg(QDir::toNativeSeparators(output)));
        return;
    }
    LogMessage(QStringLiteral("CM_PUBLISH_FINISH"));
    // The moved files stay in the output folder from here on; a stop now only leaves out the ZIP
    // and the success report.
    if (stopRequested())
        return;
    if (m_request.compress) {
        const QString zipName = m_request.outputName + QStringLiteral(".zip");
        try {
            // The archive is built in the staging folder and moved when complete, so a failed
            // write leaves no partial ZIP in the output folder. The name "Book" gives "Book.zip"
            // among the published files.
            WriteZip(staging + zipName, FolderEntries(output, false, {output + zipName}), ZipCompression::Stored);
        } catch (const LeaflineError& e) {
            fail(e.message());
            return;
        }
        if (!MoveTreeReplacing(staging, output)) {
            fail(QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(output + zipName)));
            return;
        }
    }
    succeed();
}

} // namespace leafline
