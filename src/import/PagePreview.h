#pragma once
// The import dialog's page preview: the preview file of one page (a PDF page converted, a
// picture made smaller) and its drawing, made on a worker so that the window stays free
// while a converter runs; a newer page or closing the dialog stops it.
#include "foundation/Worker.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QThread>

namespace leafline {

// What a preview needs, taken from the dialog's state on the dialog's thread.
struct PreviewRequest {
    QString source;   // the PDF, the picture or the SWF movie
    QString password; // the PDF's
    int page = 1;     // the PDF page (1-based)
    bool pdf = false;
    // The preview file to make from source; empty when source is shown itself (an SWF movie).
    QString target;
};

// The preview file of request, made when missing (a stop ends the converter); empty when
// none can be made.
QString MakePreviewFile(const PreviewRequest& request, const StopToken& stop = {});

// A picture made smaller for the preview (at most 300 x 250, JPEG), metafiles drawn first.
bool MakePicturePreview(const QString& file, const QString& target);

class TPagePreviewThread : public Worker {
    Q_OBJECT
public:
    explicit TPagePreviewThread(PreviewRequest request);
    ~TPagePreviewThread() override;

    const PreviewRequest& request() const { return m_request; }
    // After a success: the page drawn to fit the preview, and its own size in pixels.
    const QImage& picture() const { return m_picture; }
    QSize naturalSize() const { return m_natural; }
    // The thread the drawing was made on.
    Qt::HANDLE drawnOn() const { return m_drawnOn; }

protected:
    void run() override;

private:
    PreviewRequest m_request;
    QImage m_picture;
    QSize m_natural;
    Qt::HANDLE m_drawnOn = nullptr;
};

} // namespace leafline
