#pragma once
#include <QString>

namespace leafline {

// Where logic code shows a message to the user. The desktop program installs a
// sink that opens a message box; the command line prints; tests record.
class NoticeSink {
public:
    virtual ~NoticeSink() = default;
    virtual void warning(const QString& text) = 0;
};

// Installs the process-wide sink (nullptr: notices are only logged). Returns the previous one.
NoticeSink* setNoticeSink(NoticeSink* sink);
// Logs the text and hands it to the installed sink.
void showWarning(const QString& text);

} // namespace leafline
