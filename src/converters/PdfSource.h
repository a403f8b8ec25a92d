#pragma once
// Opening a PDF for the converter programs, with the outcome they report.
#include <QString>
#include <memory>

#include <poppler-qt6.h>

namespace leafline {

enum class PdfOpenStatus {
    Ok,
    Unreadable,    // the file cannot be read at all
    NotPdf,        // no PDF header
    Damaged,       // a PDF header, but no usable document
    WrongPassword, // the password does not open it
};

struct PdfOpenResult {
    PdfOpenStatus status = PdfOpenStatus::Unreadable;
    std::unique_ptr<Poppler::Document> document;
};

// Tries the password as user and owner password (as UTF-8, then as Latin-1 for the older
// encryption schemes). Poppler's own diagnostics are silenced.
PdfOpenResult OpenPdf(const QString& path, const QString& password);

// The message a converter prints for a failed opening (the driver recognises them).
QString PdfOpenMessage(PdfOpenStatus status, const QString& path);

} // namespace leafline
