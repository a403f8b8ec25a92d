// qelswf: one PDF page as an SWF page.
//
//   qelswf [-q] [-t] [-f] [-G] [-T version] [-j quality] [-P password | --password-stdin]
//          [-s name[=value]]... -p page file.pdf file.swf
//
// The SWF's frame is the page size in points; its content is the page rendered as a JPEG
// bitmap at the quality of -j. "-s poly2bitmap" and "-s bitmap" choose the smaller rasters
// (see PageRaster); "-s internallinkfunction=true" lists the page's links to other pages in the
// SWF's metadata. -q, -t, -f, -G and -T are accepted for compatibility and change nothing.
// On failure the program ends with a non-zero code and leaves no SWF file.
#include "converters/PdfPageConverter.h"
#include "converters/PdfSource.h"
#include "formats/converter/ConverterSupport.h"

#include <QFile>

using namespace leafline;

int main(int argc, char** argv)
{
    ToolCommandLine commandLine(QStringLiteral("qelswf [-q] [-t] [-f] [-G] [-T version] [-j quality] "
                                               "[-P password | --password-stdin] [-s name[=value]]... "
                                               "-p page file.pdf file.swf"),
                                QStringLiteral("Converts one page of a PDF into an SWF page."));
    const QCommandLineOption pageOption(QStringLiteral("p"), QStringLiteral("The page to convert (default: 1)."),
                                        QStringLiteral("page"));
    const QCommandLineOption qualityOption(
        QStringLiteral("j"), QStringLiteral("JPEG quality of the page picture, 1 to 100."), QStringLiteral("quality"));
    const QCommandLineOption userPassword(QStringLiteral("P"), QStringLiteral("The password that opens the PDF."),
                                          QStringLiteral("password"));
    const QCommandLineOption settingOption(QStringLiteral("s"),
                                           QStringLiteral("poly2bitmap or bitmap: a smaller raster; "
                                                          "internallinkfunction=true: list the page's links."),
                                           QStringLiteral("name[=value]"));
    const QCommandLineOption versionOption(QStringLiteral("T"), QStringLiteral("Accepted; changes nothing."),
                                           QStringLiteral("version"));
    commandLine.addOption(pageOption);
    commandLine.addOption(qualityOption);
    commandLine.addOption(userPassword);
    commandLine.addPasswordFromInputOption();
    commandLine.addOption(settingOption);
    commandLine.addOption(versionOption);
    for (const char* flag : {"q", "t", "f", "G"})
        commandLine.addOption(
            QCommandLineOption(QString::fromLatin1(flag), QStringLiteral("Accepted; changes nothing.")));
    int exitCode = ToolOk;
    if (!commandLine.parse(argc, argv, &exitCode))
        return exitCode;

    PageSwfOptions options;
    const std::optional<int> page = commandLine.intValue(pageOption, 1);
    if (!page)
        return commandLine.usageError(QStringLiteral("Not a number: ") + commandLine.value(pageOption));
    const std::optional<int> quality = commandLine.intValue(qualityOption, options.quality);
    if (!quality)
        return commandLine.usageError(QStringLiteral("Not a number: ") + commandLine.value(qualityOption));
    options.quality = *quality;
    for (const QString& setting : commandLine.values(settingOption)) {
        if (setting == QLatin1String("poly2bitmap"))
            options.raster = PageRaster::Poly2Bitmap;
        else if (setting == QLatin1String("bitmap"))
            options.raster = PageRaster::Bitmap;
        else if (setting == QLatin1String("internallinkfunction=true"))
            options.internalLinks = true;
    }
    const QStringList files = commandLine.positionalArguments();
    if (files.size() != 2)
        return commandLine.usageError(QStringLiteral("A PDF file and an SWF file must be named"));
    if (options.quality < 1 || options.quality > 100)
        return commandLine.usageError(QStringLiteral("The JPEG quality must lie between 1 and 100"));
    const QString password = commandLine.password(userPassword);

    const QString& swfFile = files[1];
    auto failWith = [&](const QString& message, int code) {
        PrintLine(stderr, message);
        QFile::remove(swfFile); // an older file must not pass for this conversion's result
        return code;
    };

    PdfOpenResult opened = OpenPdf(files[0], password);
    if (opened.status != PdfOpenStatus::Ok)
        return failWith(PdfOpenMessage(opened.status, files[0]),
                        opened.status == PdfOpenStatus::WrongPassword ? ToolPasswordError : ToolOpenError);
    QString error;
    const QByteArray swf = ConvertPdfPageToSwf(*opened.document, *page - 1, options, &error);
    if (swf.isEmpty())
        return failWith(error, ToolOpenError);
    if (!WriteOutputFile(swfFile, swf, &error))
        return failWith(error, ToolOutputError);
    return ToolOk;
}
