#include "foundation/SingleInstance.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace leafline {

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_name(key + QStringLiteral("-") + QString::number(getuid()))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::tryBecomePrimary()
{
    {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(1000))
            return false; // someone is listening: that is the running instance
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // Nobody answered, so the socket file is a leftover of a crashed instance.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return true; // cannot guard against a second instance; run anyway
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readConnection);
    return true;
}

bool SingleInstance::handOver(const QStringList& arguments)
{
    const QString text = arguments.join(u' ').trimmed();
    if (arguments.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(3000))
        return false;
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
