#pragma once
// A real HTTP server on 127.0.0.1 for a test (tests/support/http_server.py) serving the files
// a test writes below root(). Stopped when destroyed.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace leafline::test {

class HttpServer {
public:
    HttpServer()
    {
        QDir().mkpath(root());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(LEAFLINE_SOURCE_DIR "/tests/support/http_server.py"), QStringLiteral("--root"),
                         root(), QStringLiteral("--log"), m_dir.filePath(QStringLiteral("requests.log"))});
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(30000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~HttpServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool running() const { return m_port > 0; }
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    // The address of a path below root ("/rest/").
    QString address(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }
    // Writes an answer below root.
    void put(const QString& path, const QByteArray& body) const
    {
        const QString file = root() + u'/' + path;
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(body);
    }
    // Every path requested so far, with its query.
    QStringList requests() const
    {
        QFile log(m_dir.filePath(QStringLiteral("requests.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace leafline::test
