#include "foundation/UserNotice.h"
#include "foundation/QelLog.h"

#include <atomic>

namespace leafline {
namespace {
std::atomic<NoticeSink*> g_sink{nullptr};
}

NoticeSink* setNoticeSink(NoticeSink* sink) { return g_sink.exchange(sink); }

void showWarning(const QString& text)
{
    LogMessage(text);
    if (NoticeSink* sink = g_sink.load())
        sink->warning(text);
}

} // namespace leafline
