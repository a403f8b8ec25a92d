/*
 * Derives two short check texts from a page size; both functions are pure and share no state.
 */
#include "model/BookCheck.h"

namespace leafline {

QString BookCheckValue(int pageWidth, int pageHeight)
{
    static const char table[] = "KQWXZJPVYM"; // digit d -> table[d]
    // Widening before the addition keeps two large sizes from overflowing int. A negative sum
    // keeps its minus sign, because only digits are replaced.
    const QString digits = QString::number(static_cast<qint64>(pageWidth) + pageHeight);
    QString value;
    for (const QChar c : digits)
        value += c.isDigit() ? QChar::fromLatin1(table[c.digitValue()]) : c;
    return value;
}

QString MobileCheckToken(int pageWidth, int pageHeight, const QString& kind)
{
    const QByteArray text = QStringLiteral("leafline|%1|%2|%3").arg(pageWidth).arg(pageHeight).arg(kind).toUtf8();
    quint32 hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<quint8>(c);
        hash *= 16777619u;
    }
    return QStringLiteral("%1").arg(hash, 8, 16, QLatin1Char('0'));
}

} // namespace leafline
