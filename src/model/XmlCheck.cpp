#include "model/XmlCheck.h"

#include "foundation/Errors.h"

#include <QXmlStreamReader>

namespace leafline {

namespace {

[[noreturn]] void fail(const QXmlStreamReader& reader, const QString& source, const QString& message)
{
    QString text =
        QStringLiteral("%1 (line %2, column %3)").arg(message).arg(reader.lineNumber()).arg(reader.columnNumber());
    if (!source.isEmpty())
        text = source + QStringLiteral(": ") + text;
    throw LeaflineError(text);
}

} // namespace

void CheckWellFormed(QXmlStreamReader& reader, const QString& source)
{
    int depth = 0;
    bool sawElement = false;
    // atEnd is also true after a parse error, so broken input ends the loop and is reported below
    // it.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            sawElement = true;
            if (++depth > MaxDocumentDepth)
                fail(reader, source, QStringLiteral("Elements nested too deeply"));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // The parser's own error comes first, as it says more than the missing element does.
    if (reader.hasError())
        fail(reader, source, reader.errorString());
    if (!sawElement)
        fail(reader, source, QStringLiteral("The document has no element"));
}

void CheckWellFormed(const QByteArray& data, const QString& source)
{
    QXmlStreamReader reader(data);
    CheckWellFormed(reader, source);
}

void CheckWellFormed(const QString& text, const QString& source)
{
    QXmlStreamReader reader(text);
    CheckWellFormed(reader, source);
}

void ToDocumentElement(QXmlStreamReader& reader)
{
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) { }
}

} // namespace leafline
