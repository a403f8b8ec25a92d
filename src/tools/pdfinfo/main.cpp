// pdfinfo: page count, encryption and page sizes of a PDF.
//
//   pdfinfo [-f first] [-l last] [-upw password | --password-stdin] file.pdf
//
// Without -f/-l it prints the size of the first page ("Page size: W x H pts"); with them one
// "Page N size: W x H pts" line per page of the range, where a first page of 0 (or below)
// stands for the whole document. Sizes are the visible page (crop box) as the page's rotation
// shows it. Failures print one of "Error: May not be a PDF file", "Error: PDF file is
// damaged" or "Error: Incorrect password" on standard output and end with a non-zero code.
#include "formats/converter/ConverterSupport.h"
#include "converters/PdfSource.h"

#include <QSizeF>

using namespace leafline;

namespace {

int usage(const QString& problem)
{
    return ReportUsage(problem, QStringLiteral("Usage: pdfinfo [-f first] [-l last] [-upw password | --password-stdin] file.pdf"));
}

QString sizeText(const QSizeF& s)
{
    return QStringLiteral("%1 x %2 pts").arg(QString::number(s.width(), 'g', 6), QString::number(s.height(), 'g', 6));
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList args = ToolArguments(argc, argv);
    QString file, password;
    bool ranged = false, passwordFromInput = false;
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
            ranged = true;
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
    if (file.isEmpty())
        return usage(QStringLiteral("No PDF file named"));
    if (passwordFromInput)
        password = QString::fromUtf8(ReadStandardInput());

    PdfOpenResult opened = OpenPdf(file, password);
    if (opened.status != PdfOpenStatus::Ok) {
        PrintLine(stdout, PdfOpenMessage(opened.status, file));
        return opened.status == PdfOpenStatus::WrongPassword ? ToolPasswordError : ToolOpenError;
    }
    Poppler::Document& doc = *opened.document;
    const int pages = doc.numPages();
    QList<QSizeF> sizes;
    sizes.reserve(pages);
    for (int i = 0; i < pages; ++i) {
        const std::unique_ptr<Poppler::Page> page = doc.page(i);
        if (!page) {
            PrintLine(stdout, PdfOpenMessage(PdfOpenStatus::Damaged, file));
            return ToolOpenError;
        }
        sizes.append(page->pageSizeF());
    }

    QString out;
    out += QStringLiteral("Pages:          %1\n").arg(pages);
    out += QStringLiteral("Encrypted:      %1\n").arg(doc.isEncrypted() ? QStringLiteral("yes") : QStringLiteral("no"));
    if (!ranged) {
        out += QStringLiteral("Page size:      %1\n").arg(sizeText(sizes.first()));
    } else {
        const int from = first <= 0 ? 1 : first;
        const int to = first <= 0 ? pages : std::min(last, pages);
        for (int p = from; p <= to; ++p)
            out += QStringLiteral("Page %1 size: %2\n").arg(p, 4).arg(sizeText(sizes[p - 1]));
    }
    out.chop(1);
    PrintLine(stdout, out);
    return ToolOk;
}
