#pragma once
// What the import asks of the page converter (pdfpages) for one PDF page: the page, the JPEG
// quality and the five files to make. A job travels to the converter as one line of JSON.
#include <QByteArray>
#include <QString>

namespace leafline {

// Every file an import keeps of one PDF page. Where they go: import/PageFiles.h.
struct PdfPageFiles {
    QString high;      // high-quality SWF
    QString low;       // low-quality SWF
    QString picture;   // PNG rendered from the low-quality SWF
    QString text;      // the page's text
    QString thumbnail; // JPEG that fits 200 x 200
};

struct PageFileJob {
    int page = 0;     // 1-based
    int quality = 85; // JPEG quality of the high-quality page
    PdfPageFiles files;
};

QByteArray EncodePageFileJob(const PageFileJob& job); // one line, without line end
// False when the line is not a job (or names a file without a path).
bool DecodePageFileJob(const QByteArray& line, PageFileJob* job);

} // namespace leafline
