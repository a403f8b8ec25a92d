/*
 * Shows how far a long task has come and turns its end into one dialog result. Worker signals and
 * outside records both pass through handleMessage, which moves the bar, changes the text or calls
 * finish; the two buttons call finish directly. The first result is kept in m_result, which
 * execute tests before it opens the window, so a task may end before the window is shown.
 */
#include "foundation/ui/ProgressForm.h"
#include "foundation/ProgressRules.h"
#include "foundation/UILang.h"
#include "foundation/Worker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocalSocket>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtEndian>

namespace leafline {

TProgressForm::TProgressForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("TProgressForm"));
    setFixedSize(477, 146);
    setWindowTitle(QStringLiteral("Progress"));

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(30, 10, 30, 12);
    m_display = new QLabel(body());
    // finishCreation translates by object name, so the names given to these controls are keys of
    // the language file; a renamed control would keep its English text.
    m_display->setObjectName(QStringLiteral("lb_display"));
    m_display->setFixedWidth(410);
    m_bar = new QProgressBar(body());
    m_bar->setObjectName(QStringLiteral("rpb_display"));
    m_bar->setFixedSize(415, 20);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), body());
    m_cancel->setObjectName(QStringLiteral("rbt_cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    layout->addWidget(m_display);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(mrCancel); });
    // The button's existing connections to this window are cut first, so that a click runs finish
    // alone. Done after the connect, this call would remove the new handler too, as it has the
    // same receiver.
    disconnect(closeButton(), nullptr, this, nullptr);
    connect(closeButton(), &QPushButton::clicked, this, [this] { finish(mrCancel); });
    finishCreation();
}

TProgressForm::~TProgressForm() = default;

void TProgressForm::follow(const Worker& worker)
{
    // The worker's signals become the records of the same meaning, so that both follow one set
    // of rules.
    connect(&worker, &Worker::begun, this, [this] { handleMessage({WM_TASK_BEGIN, 0, 0, {}}); });
    connect(&worker, &Worker::progress, this, [this](qint64 done, qint64 total) {
        handleMessage({WM_TASK_PROGRESS, done, total, {}});
    });
    connect(&worker, &Worker::progressSecondHalf, this, [this](qint64 done, qint64 total) {
        handleMessage({WM_TASK_PROGRESS_HALF2, done, total, {}});
    });
    connect(&worker, &Worker::textChanged, this, [this](const QString& text) {
        handleMessage({WM_TASK_TEXT, 0, 0, text});
    });
    // The end may be handled after the worker has been destroyed; the pointer is then null and the
    // task counts as cancelled.
    const QPointer<const Worker> followed(&worker);
    connect(&worker, &Worker::finished, this, [this, followed] {
        handleMessage({followed && followed->succeeded() ? WM_TASK_DONE : WM_TASK_CANCELLED, 0, 0, {}});
    });
}

void TProgressForm::setDisplayText(const QString& text) { m_display->setText(text); }
QString TProgressForm::displayText() const { return m_display->text(); }
int TProgressForm::position() const { return m_bar->value(); }

QString TProgressForm::videoToolServerName() { return QString::fromLatin1(VideoToolServerName); }

int TProgressForm::execute()
{
    if (m_result == mrNone)
        exec();
    // Closing by another route, such as Escape, ends exec without a result from finish; that
    // counts as Cancel.
    return m_result == mrNone ? mrCancel : m_result;
}

void TProgressForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    m_display->setText(progress::shortenLabel(m_display->text()));
}

// The first result wins: a worker that reports its end after the user pressed Cancel changes
// nothing. While the window is hidden the result is just stored, and execute returns it without
// opening.
void TProgressForm::finish(int result)
{
    if (m_result != mrNone)
        return;
    m_result = result;
    if (isVisible())
        done(result);
}

void TProgressForm::handleMessage(const TaskMessage& message)
{
    switch (message.id) {
    case WM_TASK_BEGIN:
        m_bar->setValue(0);
        break;
    case WM_TASK_PROGRESS:
        // An empty result means there is no usable percentage, and the bar keeps its position.
        if (const auto p = progress::percent(message.wParam, message.lParam))
            m_bar->setValue(*p);
        break;
    case WM_TASK_PROGRESS_HALF2:
        if (const auto p = progress::percentSecondHalf(message.wParam, message.lParam))
            m_bar->setValue(*p);
        break;
    case WM_TASK_DONE:
        m_bar->setValue(100);
        finish(mrOk);
        break;
    case WM_TASK_CANCELLED:
        m_bar->setValue(0);
        finish(mrCancel);
        break;
    case WM_TASK_TEXT:
        m_display->setText(message.payload.toString());
        break;
    case WM_COPYDATA:
        handleVideoRecord(message.payload.toByteArray());
        break;
    case WM_CLOSE_VIDEO_TOOL: {
        QLocalSocket socket;
        socket.connectToServer(videoToolServerName());
        if (socket.waitForConnected(500)) {
            // The six bytes are the five letters and the closing zero byte.
            socket.write(QByteArray("Close", 6));
            socket.waitForBytesWritten(500);
        }
        break;
    }
    default:
        break;
    }
}

void TProgressForm::handleVideoRecord(const QByteArray& data)
{
    // Tested before the length, as a bare "Close" has five bytes and would fail the eight-byte
    // minimum below.
    if (data.startsWith("Close")) {
        finish(mrOk);
        return;
    }
    if (data.size() < 8)
        return;
    // Two little-endian 32-bit numbers: the bytes 50 0 0 0 25 0 0 0 read as capture 50 and encode
    // 25.
    const auto capture = qFromLittleEndian<qint32>(data.constData());
    const auto encode = qFromLittleEndian<qint32>(data.constData() + 4);
    const progress::VideoProgress p = progress::videoProgress(capture, encode);
    m_display->setText(
        GetConstText(p.encoding ? QStringLiteral("LANG_VIDEO_ENCODE") : QStringLiteral("LANG_VIDEO_CAPTURE")));
    m_bar->setValue(p.percent);
}

} // namespace leafline
