/*
 * Runs a Python FTP server as a child process and gives a test the port, the login and the list of
 * received commands. The constructor builds the arguments, makes a certificate if TLS is wanted,
 * starts the process and waits for the port on its standard output. A failed start does not throw:
 * the port stays 0, so a test asks running() before it connects. The certificate, the served files
 * and the command list share one temporary folder.
 */
#pragma once
// A real FTP server on 127.0.0.1 for a test (tests/support/ftp_server.py on Debian's pyftpdlib),
// with explicit TLS on a throwaway certificate or without TLS. Stopped when destroyed.
#include "publish/FtpClient.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace leafline::test {

class FtpServer {
public:
    struct Options {
        bool tls = true;
        QString user = QStringLiteral("uploader");
        QString password = QStringLiteral("s3cret pässword");
        qint64 dropAfter = 0; // once: break the connection after this many bytes of file data
    };

    explicit FtpServer(const Options& options) : m_options(options)
    {
        // The root folder exists before the server starts, since its path is passed as an
        // argument.
        QDir().mkpath(root());
        QStringList args = {QStringLiteral(LEAFLINE_SOURCE_DIR "/tests/support/ftp_server.py"),
                            QStringLiteral("--root"),
                            root(),
                            QStringLiteral("--user"),
                            options.user,
                            QStringLiteral("--password"),
                            options.password,
                            QStringLiteral("--commands"),
                            commandsFile()};
        if (options.tls) {
            makeCertificate();
            args << QStringLiteral("--cert") << m_dir.filePath(QStringLiteral("server.pem"));
            // The CA file is set on the FtpClient class, not on one client, so it holds for
            // clients made later in the test until the destructor takes it back.
            FtpClient::setCaFile(m_dir.filePath(QStringLiteral("cert.pem")));
        }
        if (options.dropAfter > 0)
            args << QStringLiteral("--drop-after") << QString::number(options.dropAfter);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        // The first output line is the port. Text that is no number gives 0, which counts as not
        // running.
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(30000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~FtpServer()
    {
        FtpClient::setCaFile(QString());
        // The process is killed and waited for here, before the members go and the temporary
        // folder is deleted.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    bool running() const { return m_port > 0; }
    int port() const { return m_port; }
    // The server's root folder on disk.
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    FtpLogin login(bool allowPlain = false) const
    {
        FtpLogin login;
        login.host = QStringLiteral("127.0.0.1");
        login.port = m_port;
        login.user = m_options.user;
        login.password = m_options.password;
        login.allowPlain = allowPlain;
        return login;
    }
    // Every command the server received so far, one a line (the password left out).
    QStringList commands() const
    {
        QFile file(commandsFile());
        // No command file yet reads as no commands.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString commandsFile() const { return m_dir.filePath(QStringLiteral("commands.txt")); }
    void makeCertificate()
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), m_dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                       m_dir.filePath(QStringLiteral("cert.pem"))});
        openssl.waitForFinished(60000);
        // The server gets a single --cert file, so certificate and key are joined in it. The
        // client is given cert.pem alone, without the key.
        QFile both(m_dir.filePath(QStringLiteral("server.pem")));
        if (!both.open(QIODevice::WriteOnly))
            return;
        for (const char* part : {"cert.pem", "key.pem"}) {
            QFile in(m_dir.filePath(QLatin1String(part)));
            if (in.open(QIODevice::ReadOnly))
                both.write(in.readAll());
        }
    }

    Options m_options;
    // Declared before the process, so it is destroyed after it.
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace leafline::test
