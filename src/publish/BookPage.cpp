/*
 * Gathers the facts of a book from its project and writes them into the start page template.
 * BookPageFactsOf leaves the page list empty, so the caller adds the pages before FillBookPage
 * runs. The title and language are replaced inside existing elements, the rest at comment markers;
 * a template lacking one of these places is simply not filled there.
 */
#include "publish/BookPage.h"

#include "model/BookProj.h"
#include "model/MainProject.h"

#include <QRegularExpression>

namespace leafline {

namespace {

// Escaped text without the control characters page texts carry (form feeds between pages).
QString escaped(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text) {
        // Other control characters, carriage returns included, become spaces instead of vanishing,
        // so the words on either side stay apart.
        if (ch == u'\n' || ch == u'\t' || ch.category() != QChar::Other_Control)
            clean.append(ch);
        else
            clean.append(u' ');
    }
    // The apostrophe comes last: replaced earlier, the ampersand of its entity would itself be
    // escaped.
    return clean.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

QString oneLine(const QString& text) { return text.simplified(); }

QString metaTags(const BookPageFacts& facts)
{
    QString meta;
    if (!oneLine(facts.keywords).isEmpty())
        meta += QStringLiteral("<meta name=\"keywords\" content=\"%1\" />").arg(escaped(oneLine(facts.keywords)));
    if (!oneLine(facts.description).isEmpty())
        meta += QStringLiteral("<meta name=\"description\" content=\"%1\" />").arg(escaped(oneLine(facts.description)));
    return meta;
}

// Each page a section of paragraphs (the page text's blank lines part them).
QString pageTexts(const QList<PageText>& pages)
{
    // "A\n \nB" gives two paragraphs, while a single line break stays inside its paragraph.
    static const QRegularExpression blankLines(QStringLiteral("\\n\\s*\\n"));
    QString out;
    for (const PageText& page : pages) {
        QString paragraphs;
        for (const QString& paragraph : page.text.split(blankLines, Qt::SkipEmptyParts)) {
            const QString text = paragraph.trimmed();
            if (!text.isEmpty())
                paragraphs += QStringLiteral("<p>") + escaped(text) + QStringLiteral("</p>\n");
        }
        // A page without text gets no section, so the ids can skip numbers: page-1, then page-3.
        if (paragraphs.isEmpty())
            continue;
        out +=
            QStringLiteral("<section id=\"page-%1\">\n").arg(page.page) + paragraphs + QStringLiteral("</section>\n");
    }
    return out;
}

QString authorScript(const QString& script)
{
    QString text = script.trimmed();
    if (text.isEmpty())
        return {};
    // Markup the author wrote (a snippet with its own <script> element) is kept as written;
    // bare code gets its element.
    if (text.startsWith(u'<'))
        return text;
    return QStringLiteral("<script>\n") + text + QStringLiteral("\n</script>");
}

} // namespace

BookPageFacts BookPageFactsOf(const TProject& project)
{
    BookPageFacts facts;
    // "en,de" gives "en".
    facts.lang = QString(project.BookLangs()).section(u',', 0, 0).trimmed();
    facts.title = oneLine(project.HtmlTitle());
    if (facts.title.isEmpty() && project.book.get())
        facts.title = oneLine(project.book->title());
    facts.keywords = project.HtmlKeywords();
    facts.description = project.HtmlDescription();
    facts.script = project.HtmlScript();
    return facts;
}

QString FillBookPage(QString html, const BookPageFacts& facts)
{
    static const QRegularExpression title(QStringLiteral("<title>[^<]*</title>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lang(QStringLiteral("(<html\\b[^>]*\\blang=\")[^\"]*(\")"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Admits "en" or "pt_BR" (written as "pt-BR"). A code that fails, or an empty one, leaves the
    // template's language as it is. The pattern also keeps quotes and backslashes out of the
    // replacement string below.
    static const QRegularExpression plainCode(QStringLiteral("^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})*$"));
    // Replaced by position: the title is text, never a pattern with back references.
    const QRegularExpressionMatch titleMatch = title.match(html);
    if (titleMatch.hasMatch())
        html.replace(titleMatch.capturedStart(), titleMatch.capturedLength(),
                     QStringLiteral("<title>") + escaped(facts.title) + QStringLiteral("</title>"));
    if (plainCode.match(facts.lang).hasMatch())
        html.replace(lang, QStringLiteral("\\1") + QString(facts.lang).replace(u'_', u'-') + QStringLiteral("\\2"));
    // Each replacement also searches what was inserted before it. Escaped texts cannot contain a
    // marker, since their "<" is gone; the script is not escaped and goes in last, so markers
    // inside it stay as written.
    html.replace(QStringLiteral("<!--###meta###-->"), metaTags(facts));
    html.replace(QStringLiteral("<!--###text###-->"), pageTexts(facts.pages));
    html.replace(QStringLiteral("<!--###script###-->"), authorScript(facts.script));
    return html;
}

} // namespace leafline
