/*
 * Builds the publication's path and checks output names.
 */
#include "publish/PublishRequest.h"

#include <QDir>

namespace leafline {

QString PublishRequest::PublicationFolder() const
{
    QString folder = QDir::fromNativeSeparators(outputFolder);
    // Adds the slash only when missing: "C:\books" and "C:/books/" on Windows both lead to
    // "C:/books/".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + outputName + u'/';
}

bool IsAcceptableOutputName(const QString& name)
{
    if (name.trimmed().isEmpty() || name == u"." || name == u".." || name.size() > 200)
        return false;
    // Windows drops trailing blanks and dots from names.
    if (name.endsWith(u' ') || name.endsWith(u'.'))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

} // namespace leafline
