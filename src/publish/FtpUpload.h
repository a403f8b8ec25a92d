#pragma once
// The FTP workers: listing the folder tree of a server, and uploading a publication into one
// of its folders. Each uses one connection for all its requests.
#include "foundation/Worker.h"
#include "publish/FtpClient.h"

#include <QStringList>
#include <atomic>

namespace leafline {

// Connects and logs in once, then disconnects: the check of a login before publishing.
class FtpLoginCheck : public Worker {
    Q_OBJECT
public:
    explicit FtpLoginCheck(const FtpLogin& login) : m_login(login) { }
    // Why it failed (valid after the worker ended).
    FtpClient::Failure failure() const { return m_failure.load(); }

protected:
    void run() override;

private:
    FtpLogin m_login;
    std::atomic<FtpClient::Failure> m_failure{FtpClient::Failure::None};
};

// Lists the folders of a server below "/" (depth first, in listing order). When a listing
// fails the folders found so far stay available.
class FtpFolderTree : public Worker {
    Q_OBJECT
public:
    explicit FtpFolderTree(const FtpLogin& login, int maxFolders = 5000);

    // Absolute folder paths, each ending in "/", parents before their children; "/" is not
    // among them. Read after the worker ended.
    QStringList folders() const { return m_folders; }

protected:
    void run() override;

private:
    bool listInto(FtpClient& client, const QString& folder, int depth);

    FtpLogin m_login;
    int m_maxFolders;
    QStringList m_folders;
};

// Sends the content of a local folder (or one local file) into an existing folder of the
// server, with all subfolders. Progress: bytes sent of the bytes to send; the text names the
// file being sent. A file the server holds already, complete and newer than the local one (a
// retry after a broken connection), is not sent again; one it holds in part is completed.
// With deleteAfter the local folder is removed once everything was sent.
class FtpUpload : public Worker {
    Q_OBJECT
public:
    FtpUpload(const FtpLogin& login, const QString& local, const QString& target, bool deleteAfter);

    // Results, valid after the worker ended.
    int filesSent() const { return m_sent.load(); }
    int filesSkipped() const { return m_skipped.load(); }
    qint64 bytesSent() const { return m_bytes.load(); }
    bool usedTls() const { return m_tls.load(); }
    // Why the upload failed (None after a success or a stop).
    FtpClient::Failure failure() const { return m_failure.load(); }
    // The server path of the file the upload stopped at (empty when it did not stop at one).
    QString stoppedAt() const;

protected:
    void run() override;

private:
    struct Step {
        bool folder = false;
        QString local;
        QString remote;
        qint64 from = 0;
        qint64 size = 0;
    };
    bool plan(FtpClient& client, const QString& localFolder, const QString& remoteFolder, bool exists,
              QList<Step>* steps);

    FtpLogin m_login;
    QString m_local;
    QString m_target;
    bool m_deleteAfter;
    std::atomic<int> m_sent{0};
    std::atomic<int> m_skipped{0};
    std::atomic<qint64> m_bytes{0};
    std::atomic<bool> m_tls{false};
    std::atomic<FtpClient::Failure> m_failure{FtpClient::Failure::None};
    mutable std::mutex m_stoppedMutex;
    QString m_stoppedAt;
};

// Reads "ftp://user@host[:port]/path" into login (host, port, user; no password: an address
// that carries one is refused, it would show in process lists and shell histories) and the
// server folder. False with a message when the address cannot be used.
bool ParseFtpAddress(const QString& address, FtpLogin* login, QString* folder, QString* error);

// "/www/books/" for "www/books", "/www/books", "\www\books\" ...; "/" for an empty text.
QString FtpFolderPath(const QString& text);

} // namespace leafline
