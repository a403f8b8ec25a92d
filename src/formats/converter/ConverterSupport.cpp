/*
 * Gives the converter programs their command line, their messages and their way of putting a
 * result file in place. A ToolCommandLine is first told its options, each of which goes both to
 * the parser and to the help rows; then parse() runs, and the option values are meaningful once it
 * has returned true. Nothing here ends the process: parse() and usageError() only hand back an
 * exit code, which the caller has to return.
 */
#include "formats/converter/ConverterSupport.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace leafline {

QString PartialFileName(const QString& path) { return path + QStringLiteral(".part"); }

// The partial file sits in the same directory as path, so the final rename stays within one file
// system and swaps the new file in as a single step.
bool WriteOutputFile(const QString& path, const QByteArray& data, QString* error)
{
    const QString partial = PartialFileName(path);
    QFile f(partial);
    // The message passed in is built before this body runs, so errorString() and errno are read
    // before close() and remove() can change them.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        f.close();
        QFile::remove(partial);
        return false;
    };
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("Cannot create %1: %2").arg(partial, f.errorString()));
    // QFile buffers its writes, so a full disk may show only at flush(); checking write() alone
    // could let a short file be renamed into place.
    if (f.write(data) != data.size() || !f.flush())
        return fail(QStringLiteral("Cannot write %1: %2").arg(partial, f.errorString()));
    f.close();
    // The POSIX rename() replaces an existing file, which QFile::rename() refuses to do.
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QStringLiteral("Cannot rename %1: %2").arg(partial, QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}

QByteArray ReadStandardInput()
{
    QByteArray data;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, n);
            continue;
        }
        // A signal that interrupts read() is not the end of the input. End of input (0) and other
        // errors leave the loop with what has arrived so far.
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return data;
}

QStringList ToolArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

void PrintLine(std::FILE* stream, const QString& text)
{
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stream);
    // Flushed at once so that a program reading the other end of a pipe gets the line without
    // waiting for a full buffer.
    std::fflush(stream);
}

// QCommandLineOption takes names without dashes, so mid(2) turns "--password-stdin" into
// "password-stdin".
ToolCommandLine::ToolCommandLine(QString synopsis, QString about)
    : m_synopsis(std::move(synopsis)), m_about(std::move(about)),
      m_passwordFromInput(QString::fromLatin1(PasswordFromInputSwitch).mid(2),
                          QStringLiteral("Read the password from standard input."))
{ }

// The dashes shape only the help row; the parser gets the option itself. A name f with value name
// n gives "-f <n>", and one-letter names keep the single dash even when "--" is passed.
void ToolCommandLine::remember(const QCommandLineOption& option, const QString& dashes)
{
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : dashes) + name;
    QString written = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        written += QStringLiteral(" <%1>").arg(option.valueName());
    m_optionHelp.append({written, option.description()});
    m_commandLine.addOption(option);
}

void ToolCommandLine::addOption(const QCommandLineOption& option) { remember(option, QStringLiteral("-")); }

void ToolCommandLine::addLongOption(const QCommandLineOption& option) { remember(option, QStringLiteral("--")); }

void ToolCommandLine::addPasswordFromInputOption() { addLongOption(m_passwordFromInput); }

bool ToolCommandLine::parse(int argc, char** argv, int* exitCode)
{
    const bool parsed = m_commandLine.parse(ToolArguments(argc, argv));
    // Help is looked at before the parse result, so a help request the parser has noticed wins
    // over an error elsewhere in the line.
    if (m_commandLine.helpRequested()) {
        PrintLine(stdout, helpText());
        *exitCode = ToolOk;
        return false;
    }
    if (!parsed) {
        const QString unknown = m_commandLine.unknownOption();
        *exitCode =
            usageError(unknown.isEmpty() ? m_commandLine.errorText() : QStringLiteral("Unknown option: ") + unknown);
        return false;
    }
    return true;
}

// A value such as "2x" gives nothing rather than fallback, so the caller can tell a bad number
// from an absent option.
std::optional<int> ToolCommandLine::intValue(const QCommandLineOption& option, int fallback) const
{
    if (!m_commandLine.isSet(option))
        return fallback;
    bool ok = false;
    const int v = m_commandLine.value(option).toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

bool ToolCommandLine::passwordFromInput() const { return m_commandLine.isSet(m_passwordFromInput); }

// Reading standard input uses it up, so call this once and keep the result.
QString ToolCommandLine::password(const QCommandLineOption& passwordOption) const
{
    return passwordFromInput() ? QString::fromUtf8(ReadStandardInput()) : m_commandLine.value(passwordOption);
}

int ReportUsage(const QString& problem, const QString& usageLine)
{
    PrintLine(stderr, problem);
    PrintLine(stderr, usageLine);
    return ToolUsageError;
}

int ToolCommandLine::usageError(const QString& problem) const
{
    return ReportUsage(problem, QStringLiteral("Usage: ") + m_synopsis);
}

QString ToolCommandLine::helpText() const
{
    // The help row joins a copy, so repeated calls do not add it to m_optionHelp again.
    QList<QPair<QString, QString>> rows = m_optionHelp;
    rows.append({QStringLiteral("-h, --help"), QStringLiteral("Show this help and exit.")});
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    QString text = QStringLiteral("Usage: %1\n%2\n\nOptions:").arg(m_synopsis, m_about);
    for (const auto& row : rows)
        text += QStringLiteral("\n  %1  %2").arg(row.first.leftJustified(width), row.second);
    return text;
}

} // namespace leafline
