#pragma once
// The positions of a page's words, kept beside the page's text file (same name, ".words"),
// so that a published book can lay transparent, selectable text over the page picture.
//
// The file is UTF-8 text. The first line is "LLW1 <width> <height>": the page size. Every
// further line is one line of the page's text in reading order, its words separated by a tab;
// a word is "<x> <y> <w> <h> <flags> <text>" with the box from the page's top left corner.
// All lengths are in tenths of a point. Flags: 1 = no space follows the word in its line,
// 2 = the word runs from top to bottom. Word texts never hold white space.
#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace leafline {

struct PageWord {
    QRectF box; // points, from the top left corner of the page
    QString text;
    bool spaceAfter = true; // within its line
    bool lineEnd = false;   // the last word of its line
    bool vertical = false;
};

struct PageWords {
    QSizeF pageSize; // points
    QList<PageWord> words;
};

// "a/b.txt" -> "a/b.words" (the word file of a page's text file or page picture).
QString PageWordsPath(const QString& pageFile);

QByteArray EncodePageWords(const PageWords& words);

} // namespace leafline
