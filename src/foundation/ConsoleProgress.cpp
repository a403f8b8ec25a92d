/*
 * Shows a worker's progress as text. The worker's signals change m_position or m_text and then
 * call draw, which compares the step with m_lastDrawn and prints nothing when it is the same. The
 * first end reported fixes the result.
 */
#include "foundation/ConsoleProgress.h"
#include "foundation/ProgressRules.h"
#include "foundation/Worker.h"

#include <QPointer>
#include <unistd.h>

namespace leafline {

ConsoleProgress::ConsoleProgress(FILE* out) : m_out(out), m_terminal(isatty(fileno(out)) != 0) { }

void ConsoleProgress::setText(const QString& text)
{
    m_text = text;
    // No position from 0 to 100 gives the step -1, so the new text is drawn even if the position
    // has not moved.
    m_lastDrawn = -1;
    draw();
}

void ConsoleProgress::follow(const Worker& worker)
{
    connect(&worker, &Worker::begun, this, [this] { setPosition(0); });
    connect(&worker, &Worker::progress, this, [this](qint64 done, qint64 total) {
        // Without a percentage the bar stays where it is.
        if (const auto p = progress::percent(done, total))
            setPosition(*p);
    });
    connect(&worker, &Worker::progressSecondHalf, this, [this](qint64 done, qint64 total) {
        if (const auto p = progress::percentSecondHalf(done, total))
            setPosition(*p);
    });
    connect(&worker, &Worker::textChanged, this, [this](const QString& text) {
        m_text = text;
        m_lastDrawn = -1;
        draw();
    });
    // Becomes null if the worker is destroyed, so the handler never touches a dead object and
    // reports Cancelled instead.
    const QPointer<const Worker> followed(&worker);
    connect(&worker, &Worker::finished, this, [this, followed] {
        if (followed && followed->succeeded()) {
            m_position = 100;
            draw();
            finish(Result::Done);
        } else {
            finish(Result::Cancelled);
        }
    });
}

void ConsoleProgress::setPosition(int position)
{
    m_position = position;
    draw();
}

void ConsoleProgress::draw()
{
    // On a terminal every change is drawn; in a log file one line per tenth.
    const int step = m_terminal ? m_position : m_position / 10;
    // In a log file 41 to 49 all give step 4, so they share one line.
    if (step == m_lastDrawn)
        return;
    m_lastDrawn = step;
    const QByteArray text = progress::shortenLabel(m_text).toUtf8();
    if (m_terminal) {
        // At 50 percent this is 15 of 30 marks. The "\r" returns to the start of the line, and
        // "\033[K" erases what a longer earlier text left behind.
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
    if (m_result != Result::Running)
        return;
    m_result = result;
    if (m_terminal)
        std::fprintf(m_out, "\n");
    std::fflush(m_out);
}

} // namespace leafline
