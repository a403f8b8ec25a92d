/*
 * Looks up attributes and child elements of an older project's XML without regard to letter case
 * and converts attribute text to typed values. Text, Has and SetText share findAttribute, and the
 * typed readers build on Text, so to them a missing, an empty and a blank attribute are the same:
 * the fallback is used and nothing is logged. Has tells missing from empty. Returned elements
 * share their nodes with the document, so SetText and SetBlob change the document itself.
 */
#include "storage/LegacyDocument.h"

#include "foundation/Errors.h"
#include "foundation/QelLog.h"
#include "model/XmlCheck.h"

#include <QDomNamedNodeMap>

namespace leafline::legacy {
namespace {

// Scans the attributes because QDomElement's own lookup by name is case-sensitive. The result
// refers to the node in the document, which lets SetText write through it. If two names differ
// just in case, either may be found, as QDomNamedNodeMap keeps no particular order.
QDomAttr findAttribute(const QDomElement& element, const QString& name)
{
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr a = attributes.item(i).toAttr();
        if (a.name().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    }
    return QDomAttr();
}

void logBadValue(const QString& message, const QString& name, const QString& value)
{
    LogMessage(QStringLiteral("Error on LoadXMLAttr:") + message + QStringLiteral("  PropName:") + name +
               QStringLiteral("  PropValue:") + value);
}

quint32 unsignedValue(const QDomElement& element, const QString& name)
{
    const QString text = Text(element, name).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    // Read as 64 bits so that the full unsigned range passes: 4294967295 is accepted, which toInt
    // would refuse, while 4294967296 and -1 are logged and give 0.
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 0 || value > 0xFFFFFFFFll) {
        logBadValue(QStringLiteral("'%1' is not a valid integer value").arg(text), name, text);
        return 0;
    }
    return static_cast<quint32>(value);
}

qint64 digitsValue(const QString& version)
{
    QString digits;
    for (const QChar c : version)
        if (c.isDigit())
            digits += c;
    // 18 digits fit a qint64, so the conversion can't overflow; further digits are cut off.
    // "3.5.1" gives 351, and a text without digits gives 0.
    return digits.left(18).toLongLong();
}

} // namespace

QDomDocument ParseDocument(const QByteArray& data, const QString& source)
{
    CheckWellFormed(data, source);
    QDomDocument document;
    QString message;
    if (!document.setContent(data, &message))
        throw LeaflineError(QStringLiteral("%1: %2").arg(source, message));
    return document;
}

QString Text(const QDomElement& element, const QString& name) { return findAttribute(element, name).value(); }

bool Has(const QDomElement& element, const QString& name) { return !findAttribute(element, name).isNull(); }

void SetText(QDomElement& element, const QString& name, const QString& value)
{
    // An existing attribute is changed in place, because setAttribute with another letter case
    // would add a second one beside it.
    QDomAttr a = findAttribute(element, name);
    if (a.isNull())
        element.setAttribute(name, value);
    else
        a.setValue(value);
}

int Integer(const QDomElement& element, const QString& name, int fallback)
{
    const QString text = Text(element, name).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    // The whole text must be a decimal int: "12px", "3.0" and "3000000000" are logged and give the
    // fallback.
    const int value = text.toInt(&ok);
    if (!ok) {
        logBadValue(QStringLiteral("'%1' is not a valid integer value").arg(text), name, text);
        return fallback;
    }
    return value;
}

double Number(const QDomElement& element, const QString& name, double fallback)
{
    const QString text = Text(element, name).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) {
        logBadValue(QStringLiteral("'%1' is not a valid floating point value").arg(text), name, text);
        return fallback;
    }
    return value;
}

bool Boolean(const QDomElement& element, const QString& name, bool fallback)
{
    const QString text = Text(element, name).trimmed();
    if (text.isEmpty())
        return fallback;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    logBadValue(QStringLiteral("Invalid property element: %1").arg(text), name, text);
    return fallback;
}

// Each half is read by itself, so a missing or bad size gives 0 while pos keeps its value.
BlobRef Blob(const QDomElement& element, const QString& suffix)
{
    return BlobRef{unsignedValue(element, QStringLiteral("pos_") + suffix),
                   unsignedValue(element, QStringLiteral("size_") + suffix)};
}

void SetBlob(QDomElement& element, const QString& suffix, const BlobRef& blob)
{
    SetText(element, QStringLiteral("pos_") + suffix, QString::number(blob.pos));
    SetText(element, QStringLiteral("size_") + suffix, QString::number(blob.size));
}

// Looks at direct children, not deeper. The null element returned when none matches can be
// searched in turn and yields nothing.
QDomElement Child(const QDomElement& element, const QString& name)
{
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (c.tagName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return QDomElement();
}

QList<QDomElement> Children(const QDomElement& element, const QString& name)
{
    QList<QDomElement> result;
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (c.tagName().compare(name, Qt::CaseInsensitive) == 0)
            result << c;
    return result;
}

QList<QDomElement> Elements(const QDomElement& element)
{
    QList<QDomElement> result;
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        result << c;
    return result;
}

QList<QDomElement> Chapters(const QDomElement& book)
{
    const QDomElement list = Child(book, QStringLiteral("Chapters"));
    // A list element takes precedence even when it is empty; chapters directly under book are then
    // ignored.
    return Children(list.isNull() ? book : list, QStringLiteral("chapter"));
}

QList<QDomElement> Pages(const QDomElement& chapter)
{
    const QDomElement list = Child(chapter, QStringLiteral("Pages"));
    return Children(list.isNull() ? chapter : list, QStringLiteral("page"));
}

QList<QDomElement> PageElements(const QDomElement& page)
{
    static const QStringList kinds = {QStringLiteral("txt"), QStringLiteral("img"), QStringLiteral("gif"),
                                      QStringLiteral("snd"), QStringLiteral("vid"), QStringLiteral("area")};
    const QDomElement list = Child(page, QStringLiteral("elem"));
    QList<QDomElement> result;
    for (const QDomElement& e : Elements(list.isNull() ? page : list))
        if (kinds.contains(e.tagName(), Qt::CaseInsensitive))
            result << e;
    return result;
}

// Tests for anything but txt, so the answer fits elements that came through PageElements, where
// other tags are filtered out.
bool IsFileElement(const QDomElement& element)
{
    return element.tagName().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0;
}

int CompareVersionDigits(const QString& a, const QString& b)
{
    // Emptiness is settled before the digits, because a text without digits also counts as 0: an
    // empty version is lower than "beta".
    const bool aEmpty = a.trimmed().isEmpty();
    const bool bEmpty = b.trimmed().isEmpty();
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty ? 0 : (aEmpty ? -1 : 1);
    const qint64 x = digitsValue(a);
    const qint64 y = digitsValue(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace leafline::legacy
