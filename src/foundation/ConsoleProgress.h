#pragma once
// The command line's progress window: receives the same worker messages as the progress
// window and draws a text progress bar on a terminal.
#include "foundation/MessageBus.h"

#include <QString>
#include <cstdio>

namespace leafline {

class ConsoleProgress : public MessageTarget {
public:
    enum class Result { Running, Done, Cancelled };

    explicit ConsoleProgress(FILE* out = stderr);
    ~ConsoleProgress() override;

    void setText(const QString& text);
    // Runs the event loop until the task reports done or cancelled.
    Result wait();
    Result result() const { return m_result; }
    int position() const { return m_position; }

    void handleMessage(const TaskMessage& message) override;

private:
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
