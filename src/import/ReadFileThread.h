#pragma once
// Reads the page count and the page sizes of the sources chosen in the import dialog, so
// that the dialog can offer them, asking the dialog for a password when a PDF does not open.
//
// Signals, in this order:
//   begun               reading started
//   passwordNeeded      the first file does not open; the receiver stores the password that
//                       opens it as the request's first password (empty: none). The reader
//                       waits for the answer: connect it with Qt::BlockingQueuedConnection to
//                       a receiver on another thread (a receiver that goes away meanwhile
//                       frees the reader, which takes that as no password)
//   passwordRefused     no password was given; the reader has stopped (it fails)
//   sourceDamaged       the first file is not a PDF or too damaged to be read, whatever
//                       the password; the reader has stopped (it fails)
//   pageCountReady      page count (pictures: file count)
//   firstPageReady      the first page can be previewed
//   pageSizesReady      the size list, "Custom" first
//   finished            succeeded() when reading finished
#include "foundation/Worker.h"
#include "import/ImportOptions.h"

#include <QMetaType>
#include <QStringList>
#include <memory>

namespace leafline {

struct PdfPasswordRequest {
    QStringList files;
    QStringList passwords;
};
using PdfPasswordRequestPtr = std::shared_ptr<PdfPasswordRequest>;

class TReadFileThread : public Worker {
    Q_OBJECT
public:
    TReadFileThread(SourceKind kind, QStringList files, QStringList passwords, QStringList sizes);
    ~TReadFileThread() override;

    // The passwords after the reader ran (the first one possibly given by the dialog).
    const QStringList& passwords() const { return m_passwords; }

signals:
    void passwordNeeded(const leafline::PdfPasswordRequestPtr& request);
    void passwordRefused();
    void sourceDamaged(const QString& file);
    void pageCountReady(int pages);
    void firstPageReady();
    void pageSizesReady(const QStringList& sizes);

protected:
    void run() override;

private:
    void readPdf();
    void readPictures();

    SourceKind m_kind;
    QStringList m_files;
    QStringList m_passwords;
    QStringList m_sizes;
};

// "w x h" of a picture or an SWF movie's frame; empty when it cannot be read.
QString PictureSizeText(const QString& file);

} // namespace leafline

Q_DECLARE_METATYPE(leafline::PdfPasswordRequestPtr)
