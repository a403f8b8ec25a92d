/*
 * Runs one converter to its end, watching a stop token and a time limit, and returns what it
 * printed as text. Everything rests on QProcess's blocking waits, so the calling thread needs no
 * event loop. A failed start raises an error; every later outcome is reported in the result.
 */
#include "import/pdf/RunAndCapture.h"

#include "foundation/Errors.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace leafline {

// The info threshold keeps the debug messages below off unless logging rules turn them on.
Q_LOGGING_CATEGORY(lcConverters, "leafline.converters", QtInfoMsg)

QString NormaliseLineBreaks(const QString& text)
{
    // Everything becomes LF first, because replacing LF directly would double the CR of an
    // existing CR LF. "a\r\nb\rc" turns into "a\nb\nc" and then "a\r\nb\r\nc".
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s;
}

void DieWithThisProgram(QProcess& process)
{
    // Taken here because the lambda runs in the child, between fork and exec. The parent check has
    // to follow prctl: the signal covers only a parent that ends after that call.
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // this program ended before the child got here
            ::_exit(127);
    });
}

CapturedOutput RunAndCapture(const ConverterCommand& command, const StopToken& stop)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    if (!command.workingFolder.isEmpty())
        process.setWorkingDirectory(command.workingFolder);
    if (command.captureErrors) {
        process.setProcessChannelMode(QProcess::MergedChannels);
    } else {
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    DieWithThisProgram(process);

    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1)) {
        qCDebug(lcConverters) << "Create process error!" << command.program << process.error();
        throw LeaflineError(process.errorString());
    }
    qCDebug(lcConverters) << "started" << command.program << command.arguments.size() << "arguments";
    if (!command.input.isEmpty())
        process.write(command.input);
    // QProcess closes the channel once pending input is written, so the converter gets all of it
    // and then the end of input.
    process.closeWriteChannel();

    CapturedOutput result;
    QByteArray collected;
    QElapsedTimer clock;
    clock.start();
    const qint64 limitMs = qint64(command.timeLimitSeconds) * 1000;
    while (process.state() != QProcess::NotRunning) {
        const bool stopped = stop.stopRequested();
        if (stopped || (limitMs > 0 && clock.elapsed() > limitMs)) {
            process.kill();
            process.waitForFinished(-1);
            result.end = stopped ? CapturedOutput::End::Stopped : CapturedOutput::End::TimedOut;
            break;
        }
        process.waitForFinished(50);
        collected += process.readAllStandardOutput();
    }
    collected += process.readAllStandardOutput();
    // A killed process reports a crash exit, so Stopped and TimedOut must not be overwritten.
    // Their exitCode stays 0, but succeeded() also tests end.
    if (result.end != CapturedOutput::End::Stopped && result.end != CapturedOutput::End::TimedOut) {
        result.end =
            process.exitStatus() == QProcess::NormalExit ? CapturedOutput::End::Finished : CapturedOutput::End::Crashed;
        result.exitCode = process.exitCode();
    }
    // Decoded in one piece, since a read may split a UTF-8 character.
    result.text = NormaliseLineBreaks(QString::fromUtf8(collected));
    return result;
}

} // namespace leafline
