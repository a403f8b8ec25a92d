// pdftotext: the text of a page range of a PDF as a UTF-8 text file.
//
//   pdftotext [-f first] [-l last] [-cfg file] [-upw password | --password-stdin] file.pdf file.txt
//
// The settings file (-cfg) holds lines "name value"; "textEOL" (unix, dos, mac) sets the line
// ends and "textPageBreaks" (yes, no) a form feed after each page. Other lines are ignored.
#include "formats/converter/ConverterSupport.h"
#include "converters/PdfPageConverter.h"
#include "converters/PdfSource.h"
#include "formats/converter/PageTextSettings.h"

#include <algorithm>

using namespace leafline;

namespace {

int usage(const QString& problem)
{
    return ReportUsage(problem, QStringLiteral("Usage: pdftotext [-f first] [-l last] [-cfg file] "
                                               "[-upw password | --password-stdin] file.pdf file.txt"));
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList args = ToolArguments(argc, argv);
    QStringList files;
    QString password, settingsFile;
    bool passwordFromInput = false;
    int first = 0, last = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((a == QLatin1String("-f") || a == QLatin1String("-l")) && hasValue) {
            bool ok = false;
            const int v = args[++i].toInt(&ok);
            if (!ok)
                return usage(QStringLiteral("Not a page number: ") + args[i]);
            (a == QLatin1String("-f") ? first : last) = v;
        } else if (a == QLatin1String("-cfg") && hasValue) {
            settingsFile = args[++i];
        } else if (a == QLatin1String("-upw") && hasValue) {
            password = args[++i];
        } else if (a == QLatin1String(PasswordFromInputSwitch)) {
            passwordFromInput = true;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return usage(QStringLiteral("Unknown option: ") + a);
        } else {
            files.append(a);
        }
    }
    if (files.size() != 2)
        return usage(QStringLiteral("A PDF file and a text file must be named"));
    if (passwordFromInput)
        password = QString::fromUtf8(ReadStandardInput());
    QString warning;
    const PageTextSettings settings = ReadPageTextSettings(settingsFile, &warning);
    if (!warning.isEmpty())
        PrintLine(stderr, warning);

    PdfOpenResult opened = OpenPdf(files[0], password);
    if (opened.status != PdfOpenStatus::Ok) {
        PrintLine(stderr, PdfOpenMessage(opened.status, files[0]));
        return opened.status == PdfOpenStatus::WrongPassword ? ToolPasswordError : ToolOpenError;
    }
    const int pages = opened.document->numPages();
    const int from = std::max(1, first);
    const int to = last <= 0 ? pages : std::min(last, pages);
    if (from > to) {
        PrintLine(stderr, QStringLiteral("Wrong page range %1-%2 (the document has %3 pages)").arg(first).arg(last).arg(pages));
        return ToolOpenError;
    }

    QString text;
    for (int p = from; p <= to; ++p)
        text += FormatPageText(PdfPageText(*opened.document, p - 1), settings);
    QString error;
    if (!WriteOutputFile(files[1], text.toUtf8(), &error)) {
        PrintLine(stderr, error);
        return ToolOutputError;
    }
    return ToolOk;
}
