/*
 * Stateless helpers for splitting, strict number parsing, version comparison and path or URL
 * tests; CompareVersions relies on StrToInt and passes on its exception.
 */
#include "foundation/TextUtils.h"
#include "foundation/Errors.h"

#include <QUuid>

namespace leafline {

QStringList SplitText(const QString& text, const QString& separator)
{
    QStringList result;
    if (separator.isEmpty()) {
        result << text;
        return result;
    }
    const QStringList pieces = text.split(separator);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool last = i == pieces.size() - 1;
        // "a,,b," split at "," gives "a", "b" and "": the inner empty piece goes, the last one
        // stays.
        if (last || !pieces[i].isEmpty())
            result << pieces[i];
    }
    return result;
}

qint64 StrToInt(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    qint64 value = 0;
    if (t.startsWith(u'$'))
        value = t.mid(1).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // toLongLong tolerates surrounding blanks, so comparing with the trimmed text is what rejects
    // " 5". A leading "$" means hexadecimal: "$1F" gives 31.
    if (!ok || t != text)
        throw invalidIntegerError(text);
    return value;
}

int CompareVersions(const QString& a, const QString& b)
{
    // Blanks are settled first because StrToInt throws on an empty text. Two blank versions give
    // 2.
    if (a.trimmed().isEmpty())
        return 2;
    if (b.trimmed().isEmpty())
        return 1;
    QString da = a.trimmed();
    QString db = b.trimmed();
    da.remove(u'.');
    db.remove(u'.');
    const qint64 va = StrToInt(da);
    const qint64 vb = StrToInt(db);
    if (va == vb)
        return 0;
    return vb < va ? 1 : 2;
}

QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText)
{
    // QString::replace with an empty search text would insert newText between the characters.
    if (oldText.isEmpty())
        return text;
    QString s = text;
    return s.replace(oldText, newText);
}

bool IsHttpUrl(const QString& text)
{
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

bool HasDrive(const QString& path)
{
    if (path.startsWith(u'/'))
        return true;
    return path.size() >= 2 && path[0].isLetter() && path[1] == u':';
}

QString ToUrlPath(const QString& path)
{
    if (HasDrive(path))
        return path;
    QString s = path;
    return s.replace(u'\\', u'/');
}

QString NewGuidString() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

} // namespace leafline
