#pragma once
// The lists a quick import leaves for the publisher, which imports the remaining pages
// later: files/other/name.dat (source paths), range.dat (language codes) and psw.dat
// (passwords, sealed for this user), one entry per line in source order.
#include <QString>
#include <QStringList>
#include <optional>

namespace leafline {

struct QuickImportLists {
    QStringList files;
    QStringList languages;
    QStringList passwords;
};

// Writes the three files into otherFolder. Throws LeaflineError when one cannot be written.
void WriteQuickImportFiles(const QString& otherFolder, const QuickImportLists& lists);
// Reads them back; nothing when one of the files is missing. A password line stored in the
// clear is taken as it is; one that cannot be unsealed becomes empty (and is logged).
std::optional<QuickImportLists> ReadQuickImportFiles(const QString& otherFolder);

} // namespace leafline
