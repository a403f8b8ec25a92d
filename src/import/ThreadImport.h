#pragma once
// The PDF import worker: every selected page of one or more PDFs (versions of the same
// document in several book languages) becomes page files in the working folder and a page
// of the book; the PDF outline joins the table of contents.
//
// Page conversions run on several threads at once, but pages are added to the book,
// thumbnails announced and progress reported strictly in page order. A stop ends the import
// after the pages made so far: they get their chapter sizes and turning rules, and the
// working folder is completed (designFilesNeeded); the worker does not succeed then.
//
// A source that does not open, or an import that adds no page, fails with the reason. Pages
// the document's data cannot draw become white pages, and the user is told how many.
#include "foundation/Worker.h"
#include "import/ImportJob.h"
#include "import/PageFiles.h"

#include <QList>

#include <atomic>

namespace leafline {

class TQuickPDF;

class TImportThread : public BookWorker {
    Q_OBJECT
public:
    // filesDir: the book's files folder (empty: that of the current working folder).
    explicit TImportThread(ImportJob job, const QString& filesDir = QString());
    ~TImportThread() override;

    const ImportJob& job() const { return m_job; }

    // Page conversion threads (0: one per core). For measurements.
    void setPageThreads(int threads) { m_pageThreads = threads; }

protected:
    void run() override;

private:
    // False when a stop ended it.
    bool importSource(TQuickPDF& pdf, int source, int pagesBefore);
    void convertPage(TQuickPDF& pdf, const PdfPageFiles& files, int page);
    void mergeOutline(TQuickPDF& pdf, const QList<int>& pages);
    void finishStopped();

    ImportJob m_job;
    PageFolders m_folders;
    int m_pageThreads = 0;
    std::atomic<int> m_placeholderPages{0}; // pages the document's data could not draw
};

} // namespace leafline
