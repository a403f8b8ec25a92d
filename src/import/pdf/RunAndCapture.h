#pragma once
// Starts one converter program and collects what it prints.
#include "foundation/Worker.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

namespace leafline {

struct ConverterCommand {
    QString program;            // full path of the program file
    QStringList arguments;      // one entry per argument; no shell is involved
    bool captureErrors = false; // also collect standard error (otherwise it is discarded)
    QString workingFolder;      // empty: the program's own current folder
    QByteArray input;           // written to the converter's standard input, which is then closed
    int timeLimitSeconds = 0;   // killed after that long (TimedOut); 0: no limit
};

struct CapturedOutput {
    enum class End {
        Finished,
        Crashed,
        Stopped,
        TimedOut
    };
    End end = End::Finished;
    int exitCode = 0;
    QString text; // line breaks normalised to CR LF

    bool succeeded() const { return end == End::Finished && exitCode == 0; }
};

// Runs the command and waits for its end, at most its time limit (then it is killed and the
// result says TimedOut). When stop is requested while it runs, the converter is killed and
// the result says Stopped. A converter never outlives
// the thread that started it. Raises LeaflineError (with the system's reason) when the
// program cannot be started.
CapturedOutput RunAndCapture(const ConverterCommand& command, const StopToken& stop = StopToken());

// Makes the process's program die when the thread that starts it ends, and so with this
// program however it ends: no converter keeps running behind it. Call before starting it.
void DieWithThisProgram(QProcess& process);

// Line breaks of text as CR LF.
QString NormaliseLineBreaks(const QString& text);

} // namespace leafline
