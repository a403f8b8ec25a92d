#pragma once
// Check values that the page-flip runtime verifies before it shows a book: the book's "abc"
// attribute and the "ab" tokens of the HTML5 edition. The runtime (web/) computes the same
// values; both sides must change together.
#include <QString>

namespace leafline {

// The decimal digits of width + height, each replaced by a letter of a fixed table.
// 1236 x 1600 -> sum 2836 -> "WYXP".
QString BookCheckValue(int pageWidth, int pageHeight);

// The "ab" token of the HTML5 edition's documents: FNV-1a (32-bit) of
// "leafline|<width>|<height>|<kind>" as eight lower-case hex digits; kind names the document
// ("bookinfo", "pages", "sounds").
QString MobileCheckToken(int pageWidth, int pageHeight, const QString& kind);

} // namespace leafline
