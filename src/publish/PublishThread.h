#pragma once
// The publish worker: turns its own copy of the project into a finished publication. It
// builds the publication in a staging folder below the temporary folder, copies the result
// into the output folder, optionally adds a ZIP of it, and removes the staging folder.
#include "foundation/Worker.h"
#include "publish/PublishRequest.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

namespace leafline {

class TProject;

class TPublishThread : public Worker {
    Q_OBJECT
public:
    // Takes a copy of project; the book's languages are the project's BookLangs. workDir:
    // the folder the project's files live in (the working folder when empty).
    TPublishThread(const PublishRequest& request, const TProject& project, const QString& workDir = QString());
    ~TPublishThread() override;

    // Video output: format id, expected length in seconds, resolution text.
    void SetVideoParameters(int formatId, int lengthSeconds, const QString& resolution);
    // Marks the worker stopped and stops a running import.
    void stop() override;

    // The publication folder (output folder + name + "/").
    QString OutputPath() const { return m_request.PublicationFolder(); }

    const PublishRequest& Request() const { return m_request; }

protected:
    void run() override;
    // The imports of a batch (into the batch working folder) and the rest of a quick
    // project's documents; they run the import workers and wait for them. False when they
    // failed or were stopped.
    bool batchImport();
    bool quickImport();

    TProject& project() { return *m_project; }
    QString workDir() const { return m_workDir; }

private:
    // Runs an import worker to its end, its progress shown as this worker's; false when the
    // publication was stopped meanwhile.
    bool runImport(std::unique_ptr<Worker> worker);
    void produce(const QString& staging);
    void fail(const QString& message);
    void reportPercent(int position);

    PublishRequest m_request;
    std::unique_ptr<TProject> m_project;
    QString m_workDir;
    std::mutex m_mutex;
    Worker* m_import = nullptr; // the running import (guarded by m_mutex)
    QString m_batchFolder;      // the working folder of a batch, removed at the end
};

// The log line naming the producer of a format ("HtmlPublishFiles" ...).
QString PublishFilesLogName(PublishFormat format);

} // namespace leafline
