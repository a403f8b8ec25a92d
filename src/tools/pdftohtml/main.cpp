// pdftohtml: the outline (bookmarks) of a PDF as a contents document.
//
//   pdftohtml file.pdf [-langcfg file] [-upw password | --password-stdin] -outlinexml file.xml
//
// The contents document has the root "contents" and nested "content" entries with the
// attributes "page" (1-based target page) and "title". A PDF without an outline gives a
// contents document without entries.
#include "formats/converter/ConverterSupport.h"
#include "converters/PdfPageConverter.h"
#include "converters/PdfSource.h"

using namespace leafline;

namespace {

int usage(const QString& problem)
{
    return ReportUsage(problem, QStringLiteral("Usage: pdftohtml file.pdf [-langcfg file] "
                                               "[-upw password | --password-stdin] -outlinexml file.xml"));
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList args = ToolArguments(argc, argv);
    QString file, xmlFile, password;
    bool passwordFromInput = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("-langcfg") && hasValue) {
            ++i; // the encoding settings: contents documents are always UTF-8
        } else if (a == QLatin1String("-outlinexml") && hasValue) {
            xmlFile = args[++i];
        } else if (a == QLatin1String("-upw") && hasValue) {
            password = args[++i];
        } else if (a == QLatin1String(PasswordFromInputSwitch)) {
            passwordFromInput = true;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return usage(QStringLiteral("Unknown option: ") + a);
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return usage(QStringLiteral("Too many file names"));
        }
    }
    if (file.isEmpty() || xmlFile.isEmpty())
        return usage(QStringLiteral("A PDF file and an outline file (-outlinexml) must be named"));
    if (passwordFromInput)
        password = QString::fromUtf8(ReadStandardInput());

    PdfOpenResult opened = OpenPdf(file, password);
    if (opened.status != PdfOpenStatus::Ok) {
        PrintLine(stderr, PdfOpenMessage(opened.status, file));
        return opened.status == PdfOpenStatus::WrongPassword ? ToolPasswordError : ToolOpenError;
    }
    QString error;
    if (!WriteOutputFile(xmlFile, PdfOutlineXml(*opened.document), &error)) {
        PrintLine(stderr, error);
        return ToolOutputError;
    }
    return ToolOk;
}
