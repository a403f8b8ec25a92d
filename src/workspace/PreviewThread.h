#pragma once
// Prepares the HTML5 edition of the open project in the working folder's mobile/ for the
// preview: the reader (unpacked only when it is missing), the page list and search texts,
// the items of the page elements, book information, bookmarks, contents and check tokens.
//
// Unlike a publication it draws no page renditions: the page list names the page pictures of
// the working folder itself, relative to mobile/ ("../files/pages/..."), which the preview's
// web server serves. When nothing the preview reads has changed since the last preparation,
// nothing is written again.
#include "foundation/Worker.h"

#include <QByteArray>
#include <QString>
#include <atomic>

namespace leafline {

class TProject;

class TPreviewThread : public Worker {
    Q_OBJECT
public:
    // workDir: the project's working folder. The project must not change while the worker runs.
    TPreviewThread(const TProject& project, const QString& workDir);
    ~TPreviewThread() override;

    // After the end: the reader was unpacked by this preparation.
    bool unpackedReader() const { return m_unpacked.load(); }
    // After the end: the previous preparation was still current and nothing was written.
    bool reusedPrevious() const { return m_reused.load(); }

protected:
    void run() override;

private:
    QByteArray stamp() const;
    bool preparePages();
    bool prepareItems();

    const TProject& m_project;
    QString m_workDir;
    QString m_root;
    std::atomic<bool> m_unpacked{false};
    std::atomic<bool> m_reused{false};
};

} // namespace leafline

namespace leafline {

// The page that opens the book of the working folder in a browser (index.html): written from
// the installation folder's page with the book's page size when the folder has none, together
// with the runtime's scripts when they are missing. False when it cannot be written.
bool EnsurePreviewPage(const TProject& project, const QString& workDir);

} // namespace leafline
