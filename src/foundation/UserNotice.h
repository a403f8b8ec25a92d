#pragma once
#include <QString>

namespace leafline {

// Where logic code shows a message to the user. The desktop program installs a
// sink that opens a message box; the command line prints; tests record.
class NoticeSink {
public:
    virtual ~NoticeSink() = default;
    virtual void warning(const QString& text) = 0;
    // True for a sink that may be called on any thread (one that prints, say); a sink that
    // opens windows is called on the application's thread only.
    virtual bool anyThread() const { return false; }
};

// Installs the process-wide sink (nullptr: notices are only logged). Returns the previous one.
NoticeSink* setNoticeSink(NoticeSink* sink);
// Logs the text and hands it to the installed sink. Called from a thread other than the
// application's, the text is queued to the application's thread and handed over there.
void showWarning(const QString& text);

} // namespace leafline
