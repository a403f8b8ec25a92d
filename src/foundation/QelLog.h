#pragma once
// The diagnostic log: UserDataDir/Log/log1.txt (current) .. log10.txt (oldest).
#include <QString>
#include <QStringList>

namespace leafline {

class TQelLog {
public:
    // Remembers the path and creates the file empty when it does not exist (failures ignored).
    explicit TQelLog(const QString& filePath);
    // Appends "YYYY-MM-DD HH:NN:SS" + four blanks + message + CR LF. Failures are swallowed.
    void Write(const QString& message) const;
    const QString& fileName() const { return m_fileName; }

    // "2026-12-15 10:04:05    text\r\n"
    static QByteArray formatLine(const QString& message);

private:
    QString m_fileName;
};

// Creates logDir when missing, rotates log1..log10 and opens a new log1.txt there.
// Without a usable folder no log is open and LogMessage does nothing.
void OpenLog(const QString& logDir);
void CloseLog();
// Path of the current log file, empty when none is open.
QString CurrentLogFile();
// The global entry point: one time-stamped line in the current log.
void LogMessage(const QString& message);

// The system-information block written at start-up (lines without time stamps).
QStringList SystemInformationLines();
void WriteSystemInformation();

} // namespace leafline
