#pragma once
// The rules of the import dialog that are not drawing: what kind of source a selection is,
// which pages a range text names, and how the size list is shown. The dialog and the
// command line both use them.
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace leafline {

enum class SourceKind : int {
    Pdf = 0,
    Office = 1,
    ImageOrSwf = 2,
    Other = 255
};

// By lower-case extension: .pdf; .doc .docx .ppt .pptx .xls .xlsx; pictures and .swf.
SourceKind SourceKindOf(const QString& file);

struct SourceSelection {
    enum class Outcome {
        Accepted,
        Empty,
        Mixed,
        Unsupported
    };
    Outcome outcome = Outcome::Empty;
    SourceKind kind = SourceKind::Other;
    QStringList files; // shortcut files removed
};
// Shortcut files (".lnk") are dropped; one file is its own kind; several files count as
// pictures/SWF when the sum of their kinds is at least twice their number, else Mixed.
SourceSelection ClassifySelection(const QStringList& files);

// The pages a range text names for a document of pageCount pages, in order, no repeats:
// "quick" (first ten), "odd", "even", "" or "all", or a comma list of pages and ranges.
QList<int> PagesOfRange(const QString& range, int pageCount);
// What Start accepts as a custom range: a non-zero number comes before any item that is
// not a number ("-" counts as ",").
bool IsValidCustomRange(const QString& range);
// The range text of a quick import.
inline QString QuickImportRange() { return QStringLiteral("1-10"); }

// A size-list entry as the dialog shows it: "595x842 (A4)" from "595.276 x 841.89 pts (A4)"
// (PDF sizes: decimals rounded half to even) or "640x480 " from "640 x 480" (pictures).
QString SizeEntryCaption(const QString& entry, bool fromPdf);
// Width and height read from an entry (0 where a number cannot be read).
QSize SizeOfEntry(const QString& entry, bool fromPdf);
// The preview view's size for a page of width x height: 250 high when width/height <= 1.2,
// otherwise 300 wide.
QSize PreviewViewSize(double width, double height);

} // namespace leafline
