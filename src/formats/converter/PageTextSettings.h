#pragma once
// How the converters write a page's text: line ends and page breaks, read from the text
// settings file the driver names (AppDir/enc/pdfenc).
#include <QString>

namespace leafline {

struct PageTextSettings {
    QString lineEnd = QStringLiteral("\n");
    bool pageBreaks = false;
};

// The file holds lines "name value"; "textEOL" (unix, dos, mac) sets the line ends and
// "textPageBreaks" (yes, no) a form feed after each page. Other lines are ignored. An empty
// path gives the defaults; a file that cannot be read too, with a warning.
PageTextSettings ReadPageTextSettings(const QString& path, QString* warning = nullptr);

// A page's text as the text file holds it: line ends of the settings, a line end after the
// last line, the page break when asked for.
QString FormatPageText(QString pageText, const PageTextSettings& settings);

} // namespace leafline
