#pragma once
// Answers the next modal window (a message box or a dialog) from a timer, so that code that
// asks the user can run inside a test.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace leafline::test {

// Calls answer with the next modal widget that appears within half a minute. The window is long
// because a cold start of the web engine on a busy machine can delay the dialog by many seconds,
// and a dialog nobody answers blocks the test until it is killed.
inline void AnswerNextModal(std::function<void(QWidget*)> answer, int attempts = 1500)
{
    QTimer::singleShot(20, qApp, [answer = std::move(answer), attempts]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            answer(modal);
        } else if (attempts > 0) {
            AnswerNextModal(std::move(answer), attempts - 1);
        }
    });
}

// Presses a standard button of the next message box and records its text. Other modal windows
// on the way (a progress window before the message, say) are left alone.
inline void PressInNextMessageBox(QMessageBox::StandardButton button, QString* text = nullptr, int attempts = 1500)
{
    QTimer::singleShot(20, qApp, [button, text, attempts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (attempts > 0)
                PressInNextMessageBox(button, text, attempts - 1);
            return;
        }
        if (text)
            *text = box->text();
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->reject();
    });
}

} // namespace leafline::test
