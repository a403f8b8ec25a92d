#pragma once
// Reads the page count and the page sizes of the sources chosen in the import dialog, so
// that the dialog can offer them, asking the dialog for a password when a PDF does not open.
//
// Messages to the dialog (all sent, except WM_PASSWORD_REFUSED, which is posted):
//   WM_TASK_BEGIN          reading started
//   WM_NEED_PDF_PASSWORD   payload PdfPasswordRequestPtr; the dialog stores the password that
//                          opens the first file as the request's first password (empty: none)
//   WM_PASSWORD_REFUSED    no password was given; the reader has stopped
//   WM_PAGE_COUNT_READY    wParam: page count (pictures: file count)
//   WM_TASK_PROGRESS       the first page can be previewed
//   WM_PAGE_SIZES_READY    payload QStringList: the size list, "Custom" first
//   WM_TASK_DONE           reading finished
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

class TReadFileThread : public TaskWorker {
public:
    TReadFileThread(MessageTargetId dialog, SourceKind kind, QStringList files, QStringList passwords,
                    QStringList sizes);
    ~TReadFileThread() override;

    // The passwords after the reader ran (the first one possibly given by the dialog).
    const QStringList& passwords() const { return m_passwords; }

protected:
    void run() override;

private:
    void readPdf();
    void readPictures();

    MessageTargetId m_dialog;
    SourceKind m_kind;
    QStringList m_files;
    QStringList m_passwords;
    QStringList m_sizes;
};

// "w x h" of a picture or an SWF movie's frame; empty when it cannot be read.
QString PictureSizeText(const QString& file);

} // namespace leafline

Q_DECLARE_METATYPE(leafline::PdfPasswordRequestPtr)
