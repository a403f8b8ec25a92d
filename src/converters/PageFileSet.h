#pragma once
// Every file an import keeps of one PDF page, made from a single drawing of the page: the
// high-quality SWF page, the low-quality SWF page, the page picture and the thumbnail (both
// scaled down from the same drawing), the page's text and its words' boxes.
#include "formats/converter/PageFileJob.h"
#include "formats/converter/PageTextSettings.h"

#include <QString>

namespace Poppler {
class Document;
}

namespace leafline {

// Writes the files of the job in the order high, low, picture, thumbnail, text, and the
// page's word boxes beside the text (PageWordsPath). False (with
// a reason) when one of them could not be made; the files written before stay. A page of
// the document that its data cannot draw gets a white placeholder page of the document's
// page size instead (placeholder set, error says why).
bool WritePdfPageFiles(Poppler::Document& document, const PageFileJob& job, const PageTextSettings& text,
                       QString* error, bool* placeholder = nullptr);

} // namespace leafline
