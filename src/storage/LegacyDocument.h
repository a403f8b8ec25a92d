#pragma once
// Reading the two XML documents of an older project: elements whose attributes carry the
// properties of the older classes under their own names. Names are matched without regard
// to letter case; a value that does not convert is logged and its default used.
#include "formats/LegacyContainer.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

namespace leafline::legacy {

// Parses an older document. Throws LeaflineError when it is not well-formed XML.
QDomDocument ParseDocument(const QByteArray& data, const QString& source);

// The attribute's text ("" when missing).
QString Text(const QDomElement& element, const QString& name);
bool Has(const QDomElement& element, const QString& name);
// Sets the attribute (an existing one of any letter case keeps its name).
void SetText(QDomElement& element, const QString& name, const QString& value);

// Typed values; a text that does not convert is logged as
// "Error on LoadXMLAttr:" + message + "  PropName:" + name + "  PropValue:" + value.
int Integer(const QDomElement& element, const QString& name, int fallback = 0);
double Number(const QDomElement& element, const QString& name, double fallback = 0.0);
bool Boolean(const QDomElement& element, const QString& name, bool fallback = false);

// pos_ + suffix and size_ + suffix ("search_" -> pos_search_ / size_search_).
BlobRef Blob(const QDomElement& element, const QString& suffix);
void SetBlob(QDomElement& element, const QString& suffix, const BlobRef& blob);

// The first child element with the name, and all of them (letter case ignored).
QDomElement Child(const QDomElement& element, const QString& name);
QList<QDomElement> Children(const QDomElement& element, const QString& name);
// The child elements of element, in order.
QList<QDomElement> Elements(const QDomElement& element);

// The chapters of an older book, the pages of a chapter and the elements of a page, found
// whether or not they are wrapped in a list element ("Chapters", "Pages", "elem").
QList<QDomElement> Chapters(const QDomElement& book);
QList<QDomElement> Pages(const QDomElement& chapter);
QList<QDomElement> PageElements(const QDomElement& page);

// True for the elements that carry a file (img, gif, snd, vid, area).
bool IsFileElement(const QDomElement& element);

// Version texts compared as the whole numbers formed by their digits; an empty version is
// lower than any other. Negative, 0 or positive like a comparison.
int CompareVersionDigits(const QString& a, const QString& b);

} // namespace leafline::legacy
