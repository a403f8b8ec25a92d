/*
 * Reads the line end and page break choices from a settings file and applies them to page text.
 * Reading starts from the defaults and changes only what a known name sets, so the last line with
 * a given name wins. FormatPageText then works on one page per call.
 */
#include "formats/converter/PageTextSettings.h"

#include <QFile>
#include <QRegularExpression>

namespace leafline {

PageTextSettings ReadPageTextSettings(const QString& path, QString* warning)
{
    PageTextSettings s;
    if (path.isEmpty())
        return s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (warning)
            *warning = QStringLiteral("Settings file %1 not read; defaults used").arg(path);
        return s;
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(blanks);
        if (parts.size() < 2)
            continue;
        // Names and values are case-sensitive. A value other than dos or mac gives "\n", and one
        // other than yes turns page breaks off.
        if (parts[0] == QLatin1String("textEOL")) {
            if (parts[1] == QLatin1String("dos"))
                s.lineEnd = QStringLiteral("\r\n");
            else if (parts[1] == QLatin1String("mac"))
                s.lineEnd = QStringLiteral("\r");
            else
                s.lineEnd = QStringLiteral("\n");
        } else if (parts[0] == QLatin1String("textPageBreaks")) {
            s.pageBreaks = parts[1] == QLatin1String("yes");
        }
    }
    return s;
}

QString FormatPageText(QString pageText, const PageTextSettings& settings)
{
    // The pairs go first: replacing "\r" alone beforehand would turn "a\r\nb" into "a\n\nb".
    pageText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    pageText.replace(u'\r', u'\n');
    // An empty page gets no line end, though it still gets its form feed below.
    if (!pageText.isEmpty() && !pageText.endsWith(u'\n'))
        pageText += u'\n';
    // Runs after the last "\n" is added so that one is converted too: "a\nb" with dos becomes
    // "a\r\nb\r\n".
    if (settings.lineEnd != QLatin1String("\n"))
        pageText.replace(QStringLiteral("\n"), settings.lineEnd);
    if (settings.pageBreaks)
        pageText += u'\f';
    return pageText;
}

} // namespace leafline
