#pragma once
// The modal progress window of every long task. It follows a worker's signals (follow) or
// the task records of a program outside (handleMessage); it closes with OK when the task is
// done and with Cancel when the user cancels or the task gives up. Stopping the worker is the
// caller's job.
#include "foundation/MessageBus.h"
#include "foundation/ui/BaseForm.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace leafline {

class Worker;

class TProgressForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);
    ~TProgressForm() override;

    // The task's text, set before the window is shown (shortened to 50 characters then).
    void setDisplayText(const QString& text);
    QString displayText() const;
    int position() const;

    // Shows the window modally and returns mrOk or mrCancel. A task that ended before
    // the window was shown returns at once.
    int execute();

    // Shows the progress of worker; its end closes the window (OK when it succeeded). Call
    // before the worker starts.
    void follow(const Worker& worker);
    // One task record (WM_TASK_..., the video converter's WM_COPYDATA records).
    void handleMessage(const TaskMessage& message);

    // The local socket name of the video converter program's window.
    static QString videoToolServerName();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void finish(int result);
    void handleVideoRecord(const QByteArray& data);

    QLabel* m_display;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    int m_result = mrNone;
};

} // namespace leafline
