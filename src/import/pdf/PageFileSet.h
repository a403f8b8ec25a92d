#pragma once
// Every file an import keeps of one PDF page, made from a single drawing of the page: the
// high-quality SWF page, the low-quality SWF page, the page picture and the thumbnail (both
// scaled down from the same drawing), and the page's text. Where the files go: PageFiles.h.
//
// A job travels to the page converter (pdfpages) as one line of JSON.
#include "import/PageFiles.h"
#include "import/pdf/PageTextSettings.h"

#include <QByteArray>
#include <QString>

namespace Poppler {
class Document;
}

namespace leafline {

struct PageFileJob {
    int page = 0;     // 1-based
    int quality = 85; // JPEG quality of the high-quality page
    PdfPageFiles files;
};

// Writes the files of the job in the order high, low, picture, thumbnail, text. False (with
// a reason) when one of them could not be made; the files written before stay.
bool WritePdfPageFiles(Poppler::Document& document, const PageFileJob& job, const PageTextSettings& text,
                       QString* error);

QByteArray EncodePageFileJob(const PageFileJob& job); // one line, without line end
// False when the line is not a job (or names a file without a path).
bool DecodePageFileJob(const QByteArray& line, PageFileJob* job);

} // namespace leafline
