// pdfpages: the files of PDF pages on request, with the document opened once.
//
//   pdfpages [-cfg file] [--password-stdin] file.pdf
//
// With --password-stdin the first line of standard input is {"password": "..."}. The program
// then answers one line, "ready <page count>", or "error <exit code> <reason>" and ends with
// that exit code. Every further input line is a page job (JSON, see PageFileSet.h); for each
// the program writes the page's files and answers "done <page>" or "failed <page> <reason>".
// It ends at the end of its input. The text settings file (-cfg) is pdftotext's.
//
// An import keeps one of these running per page thread instead of starting a converter for
// every file of every page.
#include "formats/converter/ConverterSupport.h"
#include "converters/PageFileSet.h"
#include "converters/PdfSource.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <iostream>
#include <string>

using namespace leafline;

namespace {

int usage(const QString& problem)
{
    return ReportUsage(problem, QStringLiteral("Usage: pdfpages [-cfg file] [--password-stdin] file.pdf"));
}

bool readLine(QByteArray* line)
{
    std::string text;
    if (!std::getline(std::cin, text))
        return false;
    *line = QByteArray::fromStdString(text);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList args = ToolArguments(argc, argv);
    QString pdf, settingsFile;
    bool passwordFromInput = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("-cfg") && i + 1 < args.size())
            settingsFile = args[++i];
        else if (a == QLatin1String(PasswordFromInputSwitch))
            passwordFromInput = true;
        else if (a.startsWith(u'-') && a.size() > 1)
            return usage(QStringLiteral("Unknown option: ") + a);
        else if (pdf.isEmpty())
            pdf = a;
        else
            return usage(QStringLiteral("Too many file names"));
    }
    if (pdf.isEmpty())
        return usage(QStringLiteral("A PDF file must be named"));

    QString password;
    QByteArray line;
    if (passwordFromInput && readLine(&line))
        password = QJsonDocument::fromJson(line).object().value(QStringLiteral("password")).toString();

    QString warning;
    const PageTextSettings text = ReadPageTextSettings(settingsFile, &warning);
    if (!warning.isEmpty())
        PrintLine(stderr, warning);

    PdfOpenResult opened = OpenPdf(pdf, password);
    if (opened.status != PdfOpenStatus::Ok) {
        const int code = opened.status == PdfOpenStatus::WrongPassword ? ToolPasswordError : ToolOpenError;
        PrintLine(stdout, QStringLiteral("error %1 %2").arg(code).arg(PdfOpenMessage(opened.status, pdf)));
        return code;
    }
    PrintLine(stdout, QStringLiteral("ready %1").arg(opened.document->numPages()));

    while (readLine(&line)) {
        if (line.trimmed().isEmpty())
            continue;
        PageFileJob job;
        if (!DecodePageFileJob(line, &job)) {
            PrintLine(stdout, QStringLiteral("failed 0 Not a page job"));
            continue;
        }
        QString error;
        if (WritePdfPageFiles(*opened.document, job, text, &error))
            PrintLine(stdout, QStringLiteral("done %1").arg(job.page));
        else
            PrintLine(stdout, QStringLiteral("failed %1 %2").arg(job.page).arg(error.simplified()));
    }
    return ToolOk;
}
