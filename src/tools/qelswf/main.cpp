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
#include "formats/converter/ConverterSupport.h"
#include "converters/PdfPageConverter.h"
#include "converters/PdfSource.h"

#include <QFile>

using namespace leafline;

namespace {

int usage(const QString& problem)
{
    return ReportUsage(problem, QStringLiteral("Usage: qelswf [-q] [-t] [-f] [-G] [-T version] [-j quality] "
                                               "[-P password | --password-stdin] [-s name[=value]]... "
                                               "-p page file.pdf file.swf"));
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList args = ToolArguments(argc, argv);
    QStringList files;
    QString password;
    bool passwordFromInput = false;
    int page = 1;
    PageSwfOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("-q") || a == QLatin1String("-t") || a == QLatin1String("-f")
            || a == QLatin1String("-G")) {
            continue;
        } else if (a == QLatin1String("-T") && hasValue) {
            ++i;
        } else if ((a == QLatin1String("-j") || a == QLatin1String("-p")) && hasValue) {
            bool ok = false;
            const int v = args[++i].toInt(&ok);
            if (!ok)
                return usage(QStringLiteral("Not a number: ") + args[i]);
            (a == QLatin1String("-j") ? options.quality : page) = v;
        } else if (a == QLatin1String("-P") && hasValue) {
            password = args[++i];
        } else if (a == QLatin1String(PasswordFromInputSwitch)) {
            passwordFromInput = true;
        } else if (a == QLatin1String("-s") && hasValue) {
            const QString setting = args[++i];
            if (setting == QLatin1String("poly2bitmap"))
                options.raster = PageRaster::Poly2Bitmap;
            else if (setting == QLatin1String("bitmap"))
                options.raster = PageRaster::Bitmap;
            else if (setting == QLatin1String("internallinkfunction=true"))
                options.internalLinks = true;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return usage(QStringLiteral("Unknown option: ") + a);
        } else {
            files.append(a);
        }
    }
    if (files.size() != 2)
        return usage(QStringLiteral("A PDF file and an SWF file must be named"));
    if (options.quality < 1 || options.quality > 100)
        return usage(QStringLiteral("The JPEG quality must lie between 1 and 100"));
    if (passwordFromInput)
        password = QString::fromUtf8(ReadStandardInput());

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
    const QByteArray swf = ConvertPdfPageToSwf(*opened.document, page - 1, options, &error);
    if (swf.isEmpty())
        return failWith(error, ToolOpenError);
    if (!WriteOutputFile(swfFile, swf, &error))
        return failWith(error, ToolOutputError);
    return ToolOk;
}
