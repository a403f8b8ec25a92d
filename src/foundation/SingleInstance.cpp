#include "foundation/SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

namespace leafline {

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_name(key + QStringLiteral("-") + QString::number(getuid()))
{ }

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::tryBecomePrimary()
{
    // Whoever holds the lock file is the running instance: creating it is atomic, so of two
    // starts at the same moment only one wins, and the lock of a crashed instance is taken
    // over (its process is gone). Only the holder touches the socket, so the socket of a
    // running instance is never removed.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(folder + u'/' + QString(m_name).replace(u' ', u'_') + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            m_lock.reset();
            return false;
        }
        m_lock.reset(); // the lock cannot be written here: fall back to the socket alone
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(1000))
            return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // We hold the lock, so the socket file is a leftover of a crashed instance.
        if (m_lock)
            QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return true; // cannot take hand-overs; run anyway
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readConnection);
    return true;
}

bool SingleInstance::handOver(const QStringList& arguments)
{
    const QString text = arguments.join(u' ').trimmed();
    if (arguments.isEmpty())
        return false;
    // A first instance started at the same moment may not listen yet: it is given a moment.
    QLocalSocket socket;
    QDeadlineTimer deadline(5000);
    while (true) {
        socket.connectToServer(m_name);
        if (socket.waitForConnected(1000))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    QByteArray data = text.toUtf8();
    data.append('\0'); // the terminating NUL is counted in the length
    QDataStream out(&socket);
    out << qint32(kHandOverId) << data;
    socket.flush();
    const bool ok = socket.waitForBytesWritten(3000) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return ok;
}

void SingleInstance::readConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            qint32 identifier = 0;
            QByteArray data;
            in >> identifier >> data;
            if (!in.commitTransaction())
                return; // wait for the rest
            if (data.endsWith('\0'))
                data.chop(1);
            emit received(identifier, QString::fromUtf8(data));
        });
    }
}

} // namespace leafline
