#pragma once
// Small pieces shared by the converter programs and the driver that runs them.
#include "foundation/CommandLine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace leafline {

// The converter programs write their output under this name first and rename it into place,
// so a killed converter never leaves a half-written file under the real name.
QString PartialFileName(const QString& path);
// Writes data to PartialFileName(path), then renames it to path. False (with a reason) on
// failure; nothing is left behind then.
bool WriteOutputFile(const QString& path, const QByteArray& data, QString* error);

// Switch that makes a converter read the PDF password from its standard input instead of
// taking it as an argument (arguments are visible to every user of the machine).
inline constexpr const char* PasswordFromInputSwitch = "--password-stdin";
// Everything on standard input up to its end.
QByteArray ReadStandardInput();

// The program's arguments (without the program name) as texts.
QStringList ToolArguments(int argc, char** argv);
// One line of text (UTF-8, LF) to stdout or stderr.
void PrintLine(std::FILE* stream, const QString& text);
// Prints what is wrong with the command line and the program's usage line to stderr, and
// gives the exit code for it (ToolUsageError).
int ReportUsage(const QString& problem, const QString& usageLine);

// Exit codes of the converter programs.
enum ToolExit : int {
    ToolOk = 0,
    ToolOpenError = 1,     // the input cannot be read or used
    ToolOutputError = 2,   // the output cannot be made or written
    ToolPasswordError = 3, // the password does not open the PDF
    ToolUsageError = 99,   // the command line is wrong
};

// The command line of a converter program (and of the projector). Options are written as the
// driver writes them, a word after a single dash (-f 1, -upw password, -outlinexml file.xml),
// plus --password-stdin; -h or --help prints the usage and ends the program with ToolOk, a
// command line that cannot be used prints what is wrong and the usage line and ends it with
// ToolUsageError.
class ToolCommandLine {
public:
    // synopsis: the usage line after "Usage: "; about: what the program does.
    ToolCommandLine(QString synopsis, QString about);

    // An option written with a single dash (-upw password).
    void addOption(const QCommandLineOption& option);
    // An option written with two dashes (--extract DIR).
    void addLongOption(const QCommandLineOption& option);
    // --password-stdin: the password comes from standard input (see password()).
    void addPasswordFromInputOption();

    // Reads the program's arguments. False when the program is to end here with *exitCode.
    bool parse(int argc, char** argv, int* exitCode);

    bool isSet(const QCommandLineOption& option) const { return m_commandLine.isSet(option); }
    QString value(const QCommandLineOption& option) const { return m_commandLine.value(option); }
    QStringList values(const QCommandLineOption& option) const { return m_commandLine.values(option); }
    QStringList positionalArguments() const { return m_commandLine.positionalArguments(); }
    // The whole number given with option, fallback when the option is absent; nothing when
    // its value is not a whole number.
    std::optional<int> intValue(const QCommandLineOption& option, int fallback) const;
    bool passwordFromInput() const;
    // The PDF's password: everything on standard input with --password-stdin, otherwise the
    // value of passwordOption.
    QString password(const QCommandLineOption& passwordOption) const;

    // Prints problem and the usage line to stderr; gives ToolUsageError.
    int usageError(const QString& problem) const;

private:
    // What --help prints: the usage line, what the program does, the options.
    QString helpText() const;
    void remember(const QCommandLineOption& option, const QString& dashes);

    CommandLine m_commandLine;
    QString m_synopsis;
    QString m_about;
    QCommandLineOption m_passwordFromInput;
    QList<QPair<QString, QString>> m_optionHelp; // the option as written, what it does
};

} // namespace leafline
