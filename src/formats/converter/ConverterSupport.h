#pragma once
// Small pieces shared by the converter programs and the driver that runs them.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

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

} // namespace leafline
