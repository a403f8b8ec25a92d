// pdftotext: the text of a page range of a PDF as a UTF-8 text file.
//
//   pdftotext [-f first] [-l last] [-cfg file] [-upw password | --password-stdin] file.pdf file.txt
//
// The settings file (-cfg) holds lines "name value"; "textEOL" (unix, dos, mac) sets the line
// ends and "textPageBreaks" (yes, no) a form feed after each page. Other lines are ignored.
#include "import/pdf/ConverterSupport.h"
#include "import/pdf/PdfPageConverter.h"
#include "import/pdf/PdfSource.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

using namespace leafline;

namespace {

int usage(const QString& problem)
{
    PrintLine(stderr, problem);
    PrintLine(stderr, QStringLiteral("Usage: pdftotext [-f first] [-l last] [-cfg file] "
                                     "[-upw password | --password-stdin] file.pdf file.txt"));
    return ToolUsageError;
}

struct TextSettings {
    QString lineEnd = QStringLiteral("\n");
    bool pageBreaks = false;
};

TextSettings readSettings(const QString& path)
{
    TextSettings s;
    if (path.isEmpty())
        return s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        PrintLine(stderr, QStringLiteral("Settings file %1 not read; defaults used").arg(path));
        return s;
    }
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (parts.size() < 2)
            continue;
        if (parts[0] == QLatin1String("textEOL")) {
            if (parts[1] == QLatin1String("dos"))
                s.lineEnd = QStringLiteral("\r\n");
            else if (parts[1] == QLatin1String("mac"))
                s.lineEnd = QStringLiteral("\r");
            else
                s.lineEnd = QStringLiteral("\n");
        } else if (parts[0] == QLatin1String("textPageBreaks")) {
            s.pageBreaks = parts[1] == QLatin1String("yes");
        }
    }
    return s;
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
    const TextSettings settings = readSettings(settingsFile);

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
    for (int p = from; p <= to; ++p) {
        QString page = PdfPageText(*opened.document, p - 1);
        page.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        page.replace(u'\r', u'\n');
        if (!page.isEmpty() && !page.endsWith(u'\n'))
            page += u'\n';
        if (settings.lineEnd != QLatin1String("\n"))
            page.replace(QStringLiteral("\n"), settings.lineEnd);
        text += page;
        if (settings.pageBreaks)
            text += u'\f';
    }
    QString error;
    if (!WriteOutputFile(files[1], text.toUtf8(), &error)) {
        PrintLine(stderr, error);
        return ToolOutputError;
    }
    return ToolOk;
}
