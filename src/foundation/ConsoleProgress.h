#pragma once
// The command line's progress window: follows a worker's signals as the progress window does
// and draws a text progress bar on a terminal (one line per tenth in a log file).
#include <QObject>
#include <QString>
#include <cstdio>

namespace leafline {

class Worker;

class ConsoleProgress : public QObject {
public:
    enum class Result {
        Running,
        Done,
        Cancelled
    };

    explicit ConsoleProgress(FILE* out = stderr);

    void setText(const QString& text);
    // Draws the progress of worker; its end is the result (Done when it succeeded). Call
    // before the worker starts.
    void follow(const Worker& worker);
    Result result() const { return m_result; }
    int position() const { return m_position; }

private:
    void setPosition(int position);
    void draw();
    void finish(Result result);

    FILE* m_out;
    bool m_terminal;
    QString m_text;
    int m_position = 0;
    int m_lastDrawn = -1;
    Result m_result = Result::Running;
};

} // namespace leafline
