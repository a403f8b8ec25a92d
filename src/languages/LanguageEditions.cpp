/*
 * Decides whether an edited edition row may stay and which language codes a row can still take;
 * opening the PDF and asking for a password are passed in as functions.
 */
#include "languages/LanguageEditions.h"

#include "import/pdf/QuickPDF.h"

#include <QFileInfo>

namespace leafline {

PdfOpener DefaultPdfOpener()
{
    return [](const QString& file, const QString& password) {
        TQuickPDF pdf;
        pdf.SetPassword(password);
        return pdf.Open(file);
    };
}

std::optional<LanguageEdition> CheckEdition(LanguageEdition row, const PdfOpener& open, const PasswordQuestion& ask)
{
    if (row.file.isEmpty() || !QFileInfo(row.file).isFile())
        return std::nullopt;
    if (row.code.isEmpty())
        return row;
    // The stored password is tried first, so the user is asked only after it fails; without an ask
    // function the first failure drops the row.
    while (!open(row.file, row.password)) {
        const std::optional<QString> typed = ask ? ask() : std::nullopt;
        if (!typed || typed->isEmpty())
            return std::nullopt;
        row.password = *typed;
    }
    return row;
}

QStringList FreeEditionCodes(const QStringList& offered, const QList<LanguageEdition>& rows, int row)
{
    QStringList free;
    for (const QString& code : offered) {
        bool used = false;
        // The row itself is skipped so its own code stays on offer: rows en, de with en, de, fr
        // offered give row 1 de and fr.
        for (int i = 0; i < rows.size(); ++i)
            used = used || (i != row && rows[i].code == code);
        if (!used && !free.contains(code))
            free << code;
    }
    return free;
}

} // namespace leafline
