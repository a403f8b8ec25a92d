#pragma once
// The FTP client of the upload: one control connection (libcurl keeps it open between the
// requests of one client), explicit TLS whenever the server offers it, plain FTP only when
// the user allowed it. Paths on the server are absolute ("/", "/www/books/"), UTF-8.
// The login lives in memory only; nothing here writes it to disk or to the log.
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace leafline {

struct FtpLogin {
    QString host;
    int port = 21;
    QString user;
    QString password;
    // The user accepted that the password travels in the clear when the server offers no TLS.
    bool allowPlain = false;
};

struct FtpEntry {
    QString name;
    bool folder = false;
    qint64 size = -1;   // -1: not known
    QDateTime modified; // UTC; invalid when the listing does not say
};

class FtpClient {
public:
    enum class Failure {
        None,
        NoTls,      // the server offers no TLS and plain FTP was not allowed
        Refused,    // connecting or logging in failed
        Missing,    // the server path does not exist or cannot be used
        Connection, // the connection broke off during a request
        Stopped,    // the stop check asked to stop
        Local,      // a local file could not be read
    };

    // Called with bytes sent of the current file; return false to stop.
    using Progress = std::function<bool(qint64 sent)>;

    explicit FtpClient(const FtpLogin& login);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Connects and logs in unless connected already.
    bool connectToServer();
    void disconnect();
    bool isConnected() const { return m_connected; }
    // The connection is encrypted (valid once connected).
    bool usesTls() const { return m_tls; }

    // The entries of folder, without "." and "..".
    bool list(const QString& folder, QList<FtpEntry>* entries);
    bool makeFolder(const QString& path);
    // Sends local as remote, replacing it; from > 0 appends the rest of local from that offset
    // to a remote file that holds its first from bytes.
    bool put(const QString& local, const QString& remote, qint64 from, const Progress& progress = {});

    Failure failure() const { return m_failure; }
    QString errorString() const { return m_error; }

    // The certificate authorities to trust instead of the system's (PEM file); without one,
    // the environment variable LEAFLINE_FTP_CA_FILE may name them.
    static void setCaFile(const QString& file);

    // One request to the server (internal).
    struct Request;

private:
    bool perform(Request& request);
    bool performOnce(Request& request, long sslMode);
    QByteArray url(const QString& path) const;
    int transfer(void* easy); // a CURLcode

    FtpLogin m_login;
    void* m_curl = nullptr;
    void* m_multi = nullptr;
    bool m_connected = false;
    bool m_tls = true;
    bool m_modeKnown = false;
    bool m_mlsd = true;
    Failure m_failure = Failure::None;
    QString m_error;
};

// Reads one line of a folder listing (MLSD facts or the usual Unix "ls -l" form).
// False for lines that name no entry, and for "." and "..".
bool ParseFtpListLine(const QString& line, bool mlsd, FtpEntry* entry);

} // namespace leafline
