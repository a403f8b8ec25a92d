#pragma once
// The picture and movie import worker: each picture, animated GIF or SWF movie becomes one
// book page with a contents entry. Large pictures keep a full-size copy beside the page
// picture; shortcut files are skipped. A stop (or a picture that cannot be stored) ends the
// import after the pages made so far, as TImportThread's stop does.
#include "foundation/Worker.h"
#include "import/ImportJob.h"
#include "import/PageFiles.h"

#include <QSize>

namespace leafline {

// What one picture or movie became.
struct ImportedPicture {
    int filetype = 0; // element filetype: 0 picture, 1 SWF, 4 GIF
    QString low;      // the page picture (or the movie's copy)
    QString high;     // full-size copy of a large picture, else empty
    QString thumbnail;
    QSize size; // pixels (an SWF: its frame)
};

// Pictures wider or taller than this get a full-size high file and a reduced page picture.
constexpr int LargePictureSide = 800;

class TImportOtherThread : public BookWorker {
    Q_OBJECT
public:
    // Uses Files, Languages, Notify, the windows and the project of the job. Sets the book's
    // page size from the project's cover (or page) size at once.
    explicit TImportOtherThread(ImportJob job, const QString& filesDir = QString());
    ~TImportOtherThread() override;

    const QString& guid() const { return m_guid; }

    // Stores one file as a page picture (and a thumbnail) for lang under storedName (empty:
    // UniqueImportName). Throws LeaflineError when the file cannot be read or converted.
    ImportedPicture StorePicture(const QString& file, const QString& lang, const QString& storedName = {}) const;

    void setPageThreads(int threads) { m_pageThreads = threads; }

protected:
    void run() override;

private:
    void finishStopped();
    void finishStoppedByUser();

    ImportJob m_job;
    PageFolders m_folders;
    QString m_guid;
    int m_pageThreads = 0;
};

// Draws source onto a 32-bit canvas of size and saves it in the format of target's
// extension. Throws LeaflineError when it cannot be written.
void ReencodePicture(const QImage& source, QSize size, const QString& target);
// The reduced size of a large picture: it fits 800 x 800 (whole-number division).
QSize ReducedPictureSize(QSize size);

} // namespace leafline
