#include "import/QuickImportFiles.h"

#include "foundation/DataProtection.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/QelLog.h"

#include <QDir>
#include <QFile>

namespace leafline {
namespace {

const QString NameFile = QStringLiteral("name.dat");
const QString RangeFile = QStringLiteral("range.dat");
const QString PasswordFile = QStringLiteral("psw.dat");

void writeLines(const QString& folder, const QString& name, const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines)
        data += line.toUtf8() + "\r\n";
    const QString path = QDir(folder).filePath(name);
    if (!QDir().mkpath(folder) || !WriteFileAtomically(path, data))
        throw LeaflineError(QStringLiteral("Cannot create file \"%1\"").arg(path));
}

std::optional<QStringList> readLines(const QString& folder, const QString& name)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void WriteQuickImportFiles(const QString& otherFolder, const QuickImportLists& lists)
{
    QStringList sealed;
    for (const QString& password : lists.passwords)
        sealed << ProtectText(password);
    writeLines(otherFolder, NameFile, lists.files);
    writeLines(otherFolder, RangeFile, lists.languages);
    writeLines(otherFolder, PasswordFile, sealed);
}

std::optional<QuickImportLists> ReadQuickImportFiles(const QString& otherFolder)
{
    auto files = readLines(otherFolder, NameFile);
    auto languages = readLines(otherFolder, RangeFile);
    auto stored = readLines(otherFolder, PasswordFile);
    if (!files || !languages || !stored)
        return std::nullopt;
    QuickImportLists lists{*files, *languages, {}};
    for (const QString& line : *stored) {
        const auto clear = UnprotectText(line);
        if (!clear)
            LogMessage(QStringLiteral("A stored PDF password could not be unsealed: %1")
                           .arg(QDir(otherFolder).filePath(PasswordFile)));
        lists.passwords << clear.value_or(QString());
    }
    return lists;
}

} // namespace leafline
