#include "foundation/ConsoleProgress.h"
#include "foundation/ProgressRules.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <unistd.h>

namespace leafline {

ConsoleProgress::ConsoleProgress(FILE* out)
    : m_out(out), m_terminal(isatty(fileno(out)) != 0)
{
}

ConsoleProgress::~ConsoleProgress() { detachFromBus(); }

void ConsoleProgress::setText(const QString& text)
{
    m_text = text;
    m_lastDrawn = -1;
    draw();
}

ConsoleProgress::Result ConsoleProgress::wait()
{
    while (m_result == Result::Running)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return m_result;
}

void ConsoleProgress::handleMessage(const TaskMessage& message)
{
    switch (message.id) {
    case WM_TASK_BEGIN:
        m_position = 0;
        break;
    case WM_TASK_PROGRESS:
        if (const auto p = progress::percent(message.wParam, message.lParam))
            m_position = *p;
        break;
    case WM_TASK_PROGRESS_HALF2:
        if (const auto p = progress::percentSecondHalf(message.wParam, message.lParam))
            m_position = *p;
        break;
    case WM_TASK_TEXT:
        m_text = message.payload.toString();
        m_lastDrawn = -1;
        break;
    case WM_TASK_DONE:
        m_position = 100;
        draw();
        finish(Result::Done);
        return;
    case WM_TASK_CANCELLED:
        finish(Result::Cancelled);
        return;
    default:
        return;
    }
    draw();
}

void ConsoleProgress::draw()
{
    // On a terminal every change is drawn; in a log file one line per tenth.
    const int step = m_terminal ? m_position : m_position / 10;
    if (step == m_lastDrawn)
        return;
    m_lastDrawn = step;
    const QByteArray text = progress::shortenLabel(m_text).toUtf8();
    if (m_terminal) {
        const int filled = m_position * 30 / 100;
        std::fprintf(m_out, "\r[%s%s] %3d%% %s\033[K", QByteArray(filled, '#').constData(),
                     QByteArray(30 - filled, '.').constData(), m_position, text.constData());
    } else {
        std::fprintf(m_out, "%3d%% %s\n", m_position, text.constData());
    }
    std::fflush(m_out);
}

void ConsoleProgress::finish(Result result)
{
    m_result = result;
    if (m_terminal)
        std::fprintf(m_out, "\n");
    std::fflush(m_out);
}

} // namespace leafline
