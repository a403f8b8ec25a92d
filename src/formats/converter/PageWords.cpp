#include "formats/converter/PageWords.h"

#include <algorithm>
#include <cmath>

namespace leafline {

namespace {

QByteArray tenths(double points) { return QByteArray::number(qint64(std::lround(points * 10.0))); }

// Word texts are one token of the line: every white space inside becomes a plain space
// stand-in (no-break space) so that tabs and line ends stay the file's own separators.
QString cleanText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text)
        clean.append(ch.isSpace() ? QChar(0x00A0) : ch);
    return clean;
}

} // namespace

QString PageWordsPath(const QString& pageFile)
{
    const qsizetype slash = std::max(pageFile.lastIndexOf(u'/'), pageFile.lastIndexOf(u'\\'));
    const qsizetype dot = pageFile.lastIndexOf(u'.');
    return (dot > slash + 1 ? pageFile.left(dot) : pageFile) + QStringLiteral(".words");
}

QByteArray EncodePageWords(const PageWords& words)
{
    QByteArray out = "LLW1 " + tenths(words.pageSize.width()) + ' ' + tenths(words.pageSize.height()) + '\n';
    bool lineOpen = false;
    for (const PageWord& word : words.words) {
        const QString text = cleanText(word.text);
        if (text.isEmpty())
            continue;
        if (lineOpen)
            out += '\t';
        const int flags = (word.spaceAfter ? 0 : 1) | (word.vertical ? 2 : 0);
        out += tenths(word.box.x()) + ' ' + tenths(word.box.y()) + ' ' + tenths(word.box.width()) + ' ' +
               tenths(word.box.height()) + ' ' + QByteArray::number(flags) + ' ' + text.toUtf8();
        lineOpen = !word.lineEnd;
        if (word.lineEnd)
            out += '\n';
    }
    if (lineOpen)
        out += '\n';
    return out;
}

} // namespace leafline
