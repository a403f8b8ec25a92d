#pragma once
// Checks a document before it is read into a tree, so that a broken file leaves the tree
// as it was. External entities are never resolved (the stream reader does not fetch them).
#include <QByteArray>
#include <QString>

class QXmlStreamReader;

namespace leafline {

// Limits that keep a hostile or broken file from exhausting the reader.
inline constexpr qint64 MaxDocumentBytes = 256ll * 1024 * 1024;
inline constexpr int MaxDocumentDepth = 256;

// Runs reader over the whole document. Throws LeaflineError with the parser's message,
// line and column (prefixed by source when given) when the document is not well-formed,
// has no element, or nests deeper than MaxDocumentDepth.
void CheckWellFormed(QXmlStreamReader& reader, const QString& source);
void CheckWellFormed(const QByteArray& data, const QString& source);
void CheckWellFormed(const QString& text, const QString& source);

// Moves reader to the document element (a reader on a checked document).
void ToDocumentElement(QXmlStreamReader& reader);

} // namespace leafline
