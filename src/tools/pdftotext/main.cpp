// pdftotext: the text of a page range of a PDF as a UTF-8 text file.
//
//   pdftotext [-f first] [-l last] [-cfg file] [-upw password | --password-stdin] file.pdf file.txt
//
// The settings file (-cfg) holds lines "name value"; "textEOL" (unix, dos, mac) sets the line
// ends and "textPageBreaks" (yes, no) a form feed after each page. Other lines are ignored.
#include "converters/PdfPageConverter.h"
#include "converters/PdfSource.h"
#include "formats/converter/ConverterSupport.h"
#include "formats/converter/PageTextSettings.h"

#include <algorithm>

using namespace leafline;

// Turns a run of PDF pages into one text file in a single pass from arguments to output. The
// command line, page numbers and settings are read before the PDF is opened, and the range is
// checked once the page count is known. The text of the pages is then gathered in memory and
// written in one go, so a bad argument, a wrong password or an empty range ends the program before
// the text file is touched.
int main(int argc, char** argv)
{
    ToolCommandLine commandLine(QStringLiteral("pdftotext [-f first] [-l last] [-cfg file] "
                                               "[-upw password | --password-stdin] file.pdf file.txt"),
                                QStringLiteral("Writes the text of a page range of a PDF into a UTF-8 text file."));
    const QCommandLineOption firstPage(QStringLiteral("f"), QStringLiteral("The first page (default: 1)."),
                                       QStringLiteral("first"));
    const QCommandLineOption lastPage(QStringLiteral("l"), QStringLiteral("The last page (default: the last one)."),
                                      QStringLiteral("last"));
    const QCommandLineOption settingsOption(QStringLiteral("cfg"),
                                            QStringLiteral("The text settings file (line ends, page breaks)."),
                                            QStringLiteral("file"));
    const QCommandLineOption userPassword(QStringLiteral("upw"), QStringLiteral("The password that opens the PDF."),
                                          QStringLiteral("password"));
    commandLine.addOption(firstPage);
    commandLine.addOption(lastPage);
    commandLine.addOption(settingsOption);
    commandLine.addOption(userPassword);
    commandLine.addPasswordFromInputOption();
    int exitCode = ToolOk;
    if (!commandLine.parse(argc, argv, &exitCode))
        return exitCode;

    // 0 stands for "not given" here and for -l below, so an explicit 0 means the same as leaving
    // the option out.
    const std::optional<int> first = commandLine.intValue(firstPage, 0);
    if (!first)
        return commandLine.usageError(QStringLiteral("Not a page number: ") + commandLine.value(firstPage));
    const std::optional<int> last = commandLine.intValue(lastPage, 0);
    if (!last)
        return commandLine.usageError(QStringLiteral("Not a page number: ") + commandLine.value(lastPage));
    const QStringList files = commandLine.positionalArguments();
    if (files.size() != 2)
        return commandLine.usageError(QStringLiteral("A PDF file and a text file must be named"));
    const QString password = commandLine.password(userPassword);
    const QString settingsFile = commandLine.value(settingsOption);
    QString warning;
    // A problem with the settings file is not fatal: it is reported, and the conversion goes on
    // with the settings that came back.
    const PageTextSettings settings = ReadPageTextSettings(settingsFile, &warning);
    if (!warning.isEmpty())
        PrintLine(stderr, warning);

    PdfOpenResult opened = OpenPdf(files[0], password);
    if (opened.status != PdfOpenStatus::Ok) {
        PrintLine(stderr, PdfOpenMessage(opened.status, files[0]));
        return opened.status == PdfOpenStatus::WrongPassword ? ToolPasswordError : ToolOpenError;
    }
    const int pages = opened.document->numPages();
    const int from = std::max(1, *first);
    // With 10 pages, -f 3 -l 99 gives 3 to 10, and -f -2 without -l gives 1 to 10.
    const int to = *last <= 0 ? pages : std::min(*last, pages);
    // Catches -f 5 -l 3, a first page past the end and a document without pages (1 to 0). The
    // message shows the numbers as given, so -f 12 alone on 10 pages reads "12-0".
    if (from > to) {
        PrintLine(
            stderr,
            QStringLiteral("Wrong page range %1-%2 (the document has %3 pages)").arg(*first).arg(*last).arg(pages));
        return ToolOpenError;
    }

    QString text;
    // p counts from 1 like the options, while PdfPageText takes an index from 0.
    for (int p = from; p <= to; ++p)
        text += FormatPageText(PdfPageText(*opened.document, p - 1), settings);
    QString error;
    if (!WriteOutputFile(files[1], text.toUtf8(), &error)) {
        PrintLine(stderr, error);
        return ToolOutputError;
    }
    return ToolOk;
}
