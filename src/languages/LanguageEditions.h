#pragma once
// The language editions of an import: one source PDF per book language, each with the
// password that opens it.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace leafline {

struct LanguageEdition {
    QString code;
    QString file;
    QString password;
};

// Opens file with password; true when it opens.
using PdfOpener = std::function<bool(const QString& file, const QString& password)>;
// Asks the user for a password; nothing when the question is given up.
using PasswordQuestion = std::function<std::optional<QString>()>;

// The opener of the import (the PDF tool driver).
PdfOpener DefaultPdfOpener();

// What becomes of a row the user has finished editing: a PDF that does not exist removes
// the row; a PDF that does not open with the row's password asks for one until it opens,
// and an empty or given-up answer removes the row. A row without a code is kept as it is.
// Returns the row with the password that worked, or nothing when the row goes.
std::optional<LanguageEdition> CheckEdition(LanguageEdition row, const PdfOpener& open, const PasswordQuestion& ask);

// The codes the code editor of row offers: the offered ones that no other row uses.
QStringList FreeEditionCodes(const QStringList& offered, const QList<LanguageEdition>& rows, int row);

} // namespace leafline
