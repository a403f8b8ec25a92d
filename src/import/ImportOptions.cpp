/*
 * Turns what an import is given as text into values: file names into a source kind, a range text
 * into page numbers, a size entry into whole numbers and a caption. The functions keep no state
 * between calls beyond constant tables. Both range functions read numbers through wholeNumber, but
 * IsValidCustomRange stops at the first item that decides, while PagesOfRange goes on past items
 * it cannot read and drops pages outside the document.
 */
#include "import/ImportOptions.h"
#include "model/BookShaping.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace leafline {
namespace {

// A whole number as the range grammar reads it (leading zeros allowed), or nothing.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    // Base 10 is explicit, so "010" is ten; an empty text or one too large for int fails like a
    // word does.
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

SourceKind SourceKindOf(const QString& file)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return SourceKind::Pdf;
    static const QStringList office = {"doc", "docx", "ppt", "pptx", "xls", "xlsx"};
    if (office.contains(ext))
        return SourceKind::Office;
    static const QStringList pictures = {"png", "jpg", "jpeg", "gif", "bmp", "tif", "emf", "wmf", "ico", "swf"};
    if (pictures.contains(ext))
        return SourceKind::ImageOrSwf;
    return SourceKind::Other;
}

SourceSelection ClassifySelection(const QStringList& files)
{
    SourceSelection s;
    for (const QString& f : files)
        if (QFileInfo(f).suffix().toLower() != QLatin1String("lnk"))
            s.files << f;
    if (s.files.isEmpty())
        return s; // Empty
    if (s.files.size() == 1) {
        s.kind = SourceKindOf(s.files.first());
        s.outcome =
            s.kind == SourceKind::Other ? SourceSelection::Outcome::Unsupported : SourceSelection::Outcome::Accepted;
        return s;
    }
    // The enum values do the work here: three pictures sum to 6, which meets 2 * 3, while two
    // pictures and a PDF sum to 4 and are Mixed. Renumbering SourceKind would change this result.
    int sum = 0;
    for (const QString& f : s.files)
        sum += static_cast<int>(SourceKindOf(f));
    if (sum >= 2 * s.files.size()) {
        s.kind = SourceKind::ImageOrSwf;
        s.outcome = SourceSelection::Outcome::Accepted;
    } else {
        s.outcome = SourceSelection::Outcome::Mixed;
    }
    return s;
}

QList<int> PagesOfRange(const QString& range, int pageCount)
{
    QList<int> pages;
    const QString r = range.trimmed().toLower();
    // Every branch adds through this check, so no page repeats and the order is that of first
    // mention: "3,1-4" gives 3, 1, 2, 4.
    const auto add = [&](int p) {
        if (p >= 1 && p <= pageCount && !pages.contains(p))
            pages << p;
    };
    if (r == QLatin1String("quick")) {
        for (int p = 1; p <= std::min(pageCount, 10); ++p)
            add(p);
    } else if (r == QLatin1String("odd") || r == QLatin1String("even")) {
        for (int p = r == QLatin1String("odd") ? 1 : 2; p <= pageCount; p += 2)
            add(p);
    } else if (r.isEmpty() || r == QLatin1String("all")) {
        for (int p = 1; p <= pageCount; ++p)
            add(p);
    } else {
        for (const QString& item : r.split(u',')) {
            const qsizetype dash = item.indexOf(u'-');
            if (dash < 0) {
                if (const auto p = wholeNumber(item))
                    add(*p);
                continue;
            }
            const QString left = item.left(dash).trimmed();
            const QString right = item.mid(dash + 1).trimmed();
            // A missing end counts as 0, and a range with one zero end names just the other page:
            // "4-" and "0-4" both give page 4, not an open range.
            const auto a = left.isEmpty() ? std::optional<int>(0) : wholeNumber(left);
            const auto b = right.isEmpty() ? std::optional<int>(0) : wholeNumber(right);
            if (!a || !b)
                continue; // not a number
            if (*a == 0 && *b == 0)
                continue;
            if (*a == 0 || *b == 0) {
                add(*a == 0 ? *b : *a);
                continue;
            }
            // Ends may come in either order, so "5-3" gives 3, 4, 5. Capping the upper end at
            // pageCount keeps a huge number from running the loop far past the document.
            const int from = std::min(*a, *b);
            const int to = std::min(std::max(*a, *b), pageCount);
            for (int p = from; p <= to; ++p)
                add(p);
        }
    }
    return pages;
}

bool IsValidCustomRange(const QString& range)
{
    QString text = range;
    // With dashes turned into commas, "0-7" is read as 0, then 7, and passes. Zeros are skipped;
    // "x,5" fails at x, but "5,x" passes because 5 is met first.
    text.replace(u'-', u',');
    for (const QString& item : text.split(u',')) {
        const auto n = wholeNumber(item);
        if (!n)
            return false;
        if (*n != 0)
            return true;
    }
    return false;
}

QSize SizeOfEntry(const QString& entry, bool fromPdf)
{
    // Anchored at the start only, so a unit or paper name after the second number is ignored.
    static const QRegularExpression numbers(
        QStringLiteral("^\\s*([0-9]+(?:\\.[0-9]*)?)\\s*x\\s*([0-9]+(?:\\.[0-9]*)?)"));
    const QRegularExpressionMatch m = numbers.match(entry);
    if (!m.hasMatch())
        return {};
    const auto read = [&](const QString& t) {
        if (fromPdf)
            return RoundHalfEven(t.toDouble()); // toDouble reads "." whatever the locale
        bool ok = false;
        const int v = t.toInt(&ok);
        return ok ? v : 0;
    };
    return {read(m.captured(1)), read(m.captured(2))};
}

QString SizeEntryCaption(const QString& entry, bool fromPdf)
{
    const QSize s = SizeOfEntry(entry, fromPdf);
    // Only PDF captions keep the text from the parenthesis on; for pictures the label is empty and
    // the caption ends in a blank.
    const qsizetype paren = entry.indexOf(u'(');
    const QString label = fromPdf && paren >= 0 ? entry.mid(paren) : QString();
    return QStringLiteral("%1x%2 %3").arg(s.width()).arg(s.height()).arg(label);
}

QSize PreviewViewSize(double width, double height)
{
    if (width <= 0 || height <= 0)
        return {};
    // At exactly 1.2 both formulas give 300 x 250, so the result stays within that box. Fractions
    // are cut off: 595 x 842 gives 176 x 250.
    if (width / height <= 1.2)
        return {static_cast<int>(width * 250 / height), 250};
    return {300, static_cast<int>(height * 300 / width)};
}

} // namespace leafline
