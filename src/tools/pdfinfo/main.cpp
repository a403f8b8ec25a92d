// pdfinfo: page count, encryption and page sizes of a PDF.
//
//   pdfinfo [-f first] [-l last] [-upw password | --password-stdin] file.pdf
//
// Without -f/-l it prints the size of the first page ("Page size: W x H pts"); with them one
// "Page N size: W x H pts" line per page of the range, where a first page of 0 (or below)
// stands for the whole document. Sizes are the visible page (crop box) as the page's rotation
// shows it. Failures print one of "Error: May not be a PDF file", "Error: PDF file is
// damaged" or "Error: Incorrect password" on standard output and end with a non-zero code.
#include "converters/PdfPageConverter.h"
#include "converters/PdfSource.h"
#include "formats/converter/ConverterSupport.h"

#include <QSizeF>

#include <optional>

using namespace leafline;

namespace {

QString sizeText(const QSizeF& s)
{
    return QStringLiteral("%1 x %2 pts").arg(QString::number(s.width(), 'g', 6), QString::number(s.height(), 'g', 6));
}

} // namespace

int main(int argc, char** argv)
{
    ToolCommandLine commandLine(
        QStringLiteral("pdfinfo [-f first] [-l last] [-upw password | --password-stdin] file.pdf"),
        QStringLiteral("Prints the page count, the encryption and page sizes of a PDF."));
    const QCommandLineOption firstPage(QStringLiteral("f"),
                                       QStringLiteral("List the size of every page from this one on "
                                                      "(0 or below: of every page)."),
                                       QStringLiteral("first"));
    const QCommandLineOption lastPage(QStringLiteral("l"), QStringLiteral("List the sizes up to this page."),
                                      QStringLiteral("last"));
    const QCommandLineOption userPassword(QStringLiteral("upw"), QStringLiteral("The password that opens the PDF."),
                                          QStringLiteral("password"));
    commandLine.addOption(firstPage);
    commandLine.addOption(lastPage);
    commandLine.addOption(userPassword);
    commandLine.addPasswordFromInputOption();
    int exitCode = ToolOk;
    if (!commandLine.parse(argc, argv, &exitCode))
        return exitCode;

    const bool ranged = commandLine.isSet(firstPage) || commandLine.isSet(lastPage);
    const std::optional<int> first = commandLine.intValue(firstPage, 0);
    if (!first)
        return commandLine.usageError(QStringLiteral("Not a page number: ") + commandLine.value(firstPage));
    const std::optional<int> last = commandLine.intValue(lastPage, 0);
    if (!last)
        return commandLine.usageError(QStringLiteral("Not a page number: ") + commandLine.value(lastPage));
    const QStringList files = commandLine.positionalArguments();
    if (files.isEmpty())
        return commandLine.usageError(QStringLiteral("No PDF file named"));
    if (files.size() > 1)
        return commandLine.usageError(QStringLiteral("Too many file names"));
    const QString& file = files.first();
    const QString password = commandLine.password(userPassword);

    PdfOpenResult opened = OpenPdf(file, password);
    if (opened.status != PdfOpenStatus::Ok) {
        PrintLine(stdout, PdfOpenMessage(opened.status, file));
        return opened.status == PdfOpenStatus::WrongPassword ? ToolPasswordError : ToolOpenError;
    }
    Poppler::Document& doc = *opened.document;
    const int pages = doc.numPages();
    QList<QSizeF> sizes;
    sizes.reserve(pages);
    // A page the document's data cannot describe is imported as a placeholder of the
    // document's page size, so it is listed with that size.
    std::optional<QSizeF> fallback;
    for (int i = 0; i < pages; ++i) {
        const std::unique_ptr<Poppler::Page> page = doc.page(i);
        if (page) {
            sizes.append(page->pageSizeF());
            continue;
        }
        if (!fallback)
            fallback = FallbackPageSize(doc);
        sizes.append(*fallback);
    }

    QString out;
    out += QStringLiteral("Pages:          %1\n").arg(pages);
    out += QStringLiteral("Encrypted:      %1\n").arg(doc.isEncrypted() ? QStringLiteral("yes") : QStringLiteral("no"));
    if (!ranged) {
        out += QStringLiteral("Page size:      %1\n").arg(sizeText(sizes.first()));
    } else {
        const int from = *first <= 0 ? 1 : *first;
        const int to = *first <= 0 ? pages : std::min(*last, pages);
        for (int p = from; p <= to; ++p)
            out += QStringLiteral("Page %1 size: %2\n").arg(p, 4).arg(sizeText(sizes[p - 1]));
    }
    out.chop(1);
    PrintLine(stdout, out);
    return ToolOk;
}
