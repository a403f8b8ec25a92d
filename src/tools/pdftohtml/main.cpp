// pdftohtml: the outline (bookmarks) of a PDF as a contents document.
//
//   pdftohtml file.pdf [-langcfg file] [-upw password | --password-stdin] -outlinexml file.xml
//
// The contents document has the root "contents" and nested "content" entries with the
// attributes "page" (1-based target page) and "title". A PDF without an outline gives a
// contents document without entries.
#include "converters/PdfPageConverter.h"
#include "converters/PdfSource.h"
#include "formats/converter/ConverterSupport.h"

using namespace leafline;

int main(int argc, char** argv)
{
    ToolCommandLine commandLine(QStringLiteral("pdftohtml file.pdf [-langcfg file] [-upw password | --password-stdin] "
                                               "-outlinexml file.xml"),
                                QStringLiteral("Writes the outline (bookmarks) of a PDF as a contents document."));
    const QCommandLineOption settingsOption(
        QStringLiteral("langcfg"), QStringLiteral("The text settings file (accepted; contents documents are UTF-8)."),
        QStringLiteral("file"));
    const QCommandLineOption userPassword(QStringLiteral("upw"), QStringLiteral("The password that opens the PDF."),
                                          QStringLiteral("password"));
    const QCommandLineOption outlineOption(
        QStringLiteral("outlinexml"), QStringLiteral("The contents document to write."), QStringLiteral("file.xml"));
    commandLine.addOption(settingsOption);
    commandLine.addOption(userPassword);
    commandLine.addPasswordFromInputOption();
    commandLine.addOption(outlineOption);
    int exitCode = ToolOk;
    if (!commandLine.parse(argc, argv, &exitCode))
        return exitCode;

    const QStringList files = commandLine.positionalArguments();
    if (files.size() > 1)
        return commandLine.usageError(QStringLiteral("Too many file names"));
    const QString file = files.value(0);
    const QString xmlFile = commandLine.value(outlineOption);
    if (file.isEmpty() || xmlFile.isEmpty())
        return commandLine.usageError(QStringLiteral("A PDF file and an outline file (-outlinexml) must be named"));
    const QString password = commandLine.password(userPassword);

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
