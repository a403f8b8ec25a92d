#include "foundation/UserNotice.h"
#include "foundation/QelLog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>

namespace leafline {
namespace {
std::atomic<NoticeSink*> g_sink{nullptr};

void deliver(const QString& text)
{
    if (NoticeSink* sink = g_sink.load())
        sink->warning(text);
}
} // namespace

NoticeSink* setNoticeSink(NoticeSink* sink) { return g_sink.exchange(sink); }

void showWarning(const QString& text)
{
    LogMessage(text);
    NoticeSink* sink = g_sink.load();
    if (!sink)
        return;
    if (sink->anyThread()) {
        sink->warning(text);
        return;
    }
    // A sink opens windows: it runs on the interface thread only. From a worker the notice
    // is queued there and shown once the interface thread's event loop takes it; the sink
    // installed at that moment receives it.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [text] { deliver(text); }, Qt::QueuedConnection);
        return;
    }
    deliver(text);
}

} // namespace leafline
