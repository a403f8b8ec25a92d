// pdfpages: the files of PDF pages on request, with the document opened once.
//
//   pdfpages [-cfg file] [--password-stdin] file.pdf
//
// With --password-stdin the first line of standard input is {"password": "..."}. The program
// then answers one line, "ready <page count>", or "error <exit code> <reason>" and ends with
// that exit code. Every further input line is a page job (JSON, see PageFileSet.h); for each
// the program writes the page's files and answers "done <page>", "placeholder <page> <reason>"
// (the document's data cannot draw the page: its files show a white page) or
// "failed <page> <reason>".
// It ends at the end of its input. The text settings file (-cfg) is pdftotext's.
//
// An import keeps one of these running per page thread instead of starting a converter for
// every file of every page.
#include "converters/PageFileSet.h"
#include "converters/PdfSource.h"
#include "formats/converter/ConverterSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <iostream>
#include <string>

using namespace leafline;

namespace {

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
    ToolCommandLine commandLine(
        QStringLiteral("pdfpages [-cfg file] [--password-stdin] file.pdf"),
        QStringLiteral("Writes the files of the PDF's pages that its input asks for, one page job a line."));
    const QCommandLineOption settingsOption(
        QStringLiteral("cfg"), QStringLiteral("The text settings file (as pdftotext's)."), QStringLiteral("file"));
    commandLine.addOption(settingsOption);
    commandLine.addPasswordFromInputOption();
    int exitCode = ToolOk;
    if (!commandLine.parse(argc, argv, &exitCode))
        return exitCode;
    const QStringList files = commandLine.positionalArguments();
    if (files.size() > 1)
        return commandLine.usageError(QStringLiteral("Too many file names"));
    if (files.isEmpty())
        return commandLine.usageError(QStringLiteral("A PDF file must be named"));
    const QString& pdf = files.first();
    const QString settingsFile = commandLine.value(settingsOption);
    const bool passwordFromInput = commandLine.passwordFromInput();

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
        bool placeholder = false;
        if (!WritePdfPageFiles(*opened.document, job, text, &error, &placeholder))
            PrintLine(stdout, QStringLiteral("failed %1 %2").arg(job.page).arg(error.simplified()));
        else if (placeholder)
            PrintLine(stdout, QStringLiteral("placeholder %1 %2").arg(job.page).arg(error.simplified()));
        else
            PrintLine(stdout, QStringLiteral("done %1").arg(job.page));
    }
    return ToolOk;
}
