/*
 * Serves the preview over HTTP and works out the addresses under which it can be reached. Start
 * tries ports until a LimitedTcpServer listens and binds it; handleRequest then gives the path of
 * each GET to ServedFile, which returns a real file or an empty text, and sends that file back.
 * The token must be the first part of the path, so PreviewAddress and ServedFile have to agree on
 * its place. A byte counter kept as a socket property is raised as data arrives and set back by
 * handleRequest.
 */
#include "workspace/PreviewServer.h"

#include "foundation/QelLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMimeDatabase>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace leafline {

namespace {

// Longest request path served, and the most header text a request may carry; anything longer
// is refused outright.
constexpr qsizetype kMaxPath = 2048;
constexpr qsizetype kMaxHeaders = 16384;
constexpr const char* kPendingBytes = "leaflinePendingBytes";
constexpr int kPortAttempts = 100;

// The parts of the working folder a preview reads: the HTML5 edition and the page pictures
// with their thumbnails. Everything else of the folder (the project's own files, its
// documents) is never served.
bool insideServedPart(const QStringList& segments)
{
    if (segments.isEmpty())
        return false;
    if (segments[0] == QLatin1String("mobile"))
        return true;
    // Something below the folder must be named: files/pages/1.png passes, files/pages alone does
    // not.
    return segments.size() > 2 && segments[0] == QLatin1String("files") &&
           (segments[1] == QLatin1String("pages") || segments[1] == QLatin1String("images"));
}

// Counts what each connection sends until its request is answered, and drops a connection
// whose request grows beyond any a browser sends (the parser itself accepts headers of any
// length).
class LimitedTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        // Connected before the socket is handed on, so this slot runs ahead of the HTTP server's
        // own and sees the new bytes while they are still unread.
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            const qint64 pending = socket->property(kPendingBytes).toLongLong() + socket->bytesAvailable();
            socket->setProperty(kPendingBytes, pending);
            // The limit is 2048 + 16384 + 1024 = 19456 bytes, summed over all arrivals since the
            // last reset.
            if (pending > kMaxPath + kMaxHeaders + 1024)
                socket->abort();
        });
        // Needed because this override replaces the default one; without it the HTTP server would
        // never be given the socket.
        addPendingConnection(socket);
    }
};

} // namespace

QList<NetworkAddress> MachineAddresses()
{
    QList<NetworkAddress> adapters;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        const auto flags = adapter.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : adapter.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback())
                continue;
            // An adapter with two IPv4 addresses gives two entries with the same description.
            adapters.append({ip.toString(), adapter.humanReadableName()});
        }
    }
    return adapters;
}

QStringList OrderedAddresses(const QList<NetworkAddress>& adapters)
{
    QStringList addresses;
    for (const NetworkAddress& adapter : adapters) {
        // Each match goes to the front, so A, PCI B, PCI C comes out as C, B, A.
        if (adapter.description.toLower().contains(QLatin1String("pci")))
            addresses.prepend(adapter.ip);
        else
            addresses.append(adapter.ip);
    }
    return addresses;
}

QString PreviewAddress(const QString& ip, int port, const QString& token)
{
    QString address = QStringLiteral("http://") + ip;
    if (port != 80)
        address += u':' + QString::number(port);
    // The closing slash matters: ServedFile adds index.html only to a path that ends with one, and
    // the bare folder would get 404.
    return address + u'/' + token + QStringLiteral("/mobile/");
}

int FirstFreePort(int first, int attempts, const std::function<bool(int)>& tryListen)
{
    // Ports below 1 are not tried but still use up an attempt: first = -1 with 3 attempts tries
    // port 1 alone.
    for (int port = first; port < first + attempts && port <= 65535; ++port)
        if (port > 0 && tryListen(port))
            return port;
    return -1;
}

// The text is checked completely before the disk is touched: token, then each segment, then the
// served part. Only a path that passes all three is looked up.
QString ServedFile(const QString& root, const QString& token, const QByteArray& encodedPath)
{
    if (token.isEmpty() || encodedPath.size() > kMaxPath || !encodedPath.startsWith('/'))
        return QString();
    // Split before decoding, so that an encoded slash stays inside its segment and is refused
    // below instead of acting as a separator.
    const QList<QByteArray> raw = encodedPath.mid(1).split('/');
    if (raw.size() < 2 || QString::fromLatin1(raw[0]) != token)
        return QString();
    QStringList segments;
    for (qsizetype i = 1; i < raw.size(); ++i) {
        const QByteArray decoded = QByteArray::fromPercentEncoding(raw[i]);
        const bool last = i == raw.size() - 1;
        if (decoded.isEmpty()) {
            if (last)
                break; // a trailing slash: the folder's default document
            return QString();
        }
        // Tested after decoding, so "%2e%2e" is caught like "..". On Windows a colon could name a
        // drive or an alternate stream.
        if (decoded == "." || decoded == ".." || decoded.contains('/') || decoded.contains('\\') ||
            decoded.contains('\0') || decoded.contains(':'))
            return QString();
        const QString segment = QString::fromUtf8(decoded);
        // fromUtf8 puts a replacement character in place of invalid bytes, so converting back then
        // gives different bytes.
        if (segment.toUtf8() != decoded) // not valid UTF-8
            return QString();
        segments << segment;
    }
    if (!insideServedPart(segments))
        return QString();

    // Links in root itself are resolved too, so that the prefix test below compares two real
    // paths; the result is empty when root does not exist.
    const QString base = QFileInfo(root).canonicalFilePath();
    if (base.isEmpty())
        return QString();
    QString file = base + u'/' + segments.join(u'/');
    if (encodedPath.endsWith('/'))
        file += QStringLiteral("/index.html");
    const QFileInfo info(file);
    // The real place of the file, after every symbolic link, must still be inside the folder.
    QString real = info.canonicalFilePath();
    // The added slash keeps a neighbour out: without it, base "/a/work" would also match
    // "/a/work2/x".
    if (real.isEmpty() || !real.startsWith(base + u'/') || !QFileInfo(real).isFile() || !info.isReadable())
        return QString();
    return real;
}

// The token is two random 64-bit numbers in base 36, at most 13 characters each. Digits and
// lower-case letters need no percent-encoding, which ServedFile relies on when it compares the
// token undecoded.
PreviewServer::PreviewServer(const QString& root, QObject* parent)
    : QAbstractHttpServer(parent), m_root(root), m_token(QString::number(QRandomGenerator::system()->generate64(), 36) +
                                                         QString::number(QRandomGenerator::system()->generate64(), 36))
{ }

PreviewServer::~PreviewServer() { Stop(); }

int PreviewServer::Start(int first)
{
    Stop();
    // Each port is tried by really listening on it, so the port found is already held and nobody
    // can take it in between.
    m_port = FirstFreePort(first, kPortAttempts, [this](int port) {
        auto* server = new LimitedTcpServer(this);
        if (!server->listen(QHostAddress::Any, quint16(port))) {
            delete server;
            return false;
        }
        bind(server);
        return true;
    });
    if (m_port < 0)
        LogMessage(QStringLiteral("init port error!"));
    return m_port;
}

void PreviewServer::Stop()
{
    for (QTcpServer* server : servers()) {
        server->close();
        // Deleted later, not here, so that the sockets that are its children can still be found
        // and aborted below; close() alone only ends the listening.
        server->deleteLater();
    }
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->abort();
    m_port = -1;
}

bool PreviewServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    socket->setProperty(kPendingBytes, 0); // the next request on this connection counts anew
    QHttpServerResponder responder = makeResponder(request, socket);
    if (request.method() != QHttpServerRequest::Method::Get) {
        responder.write(QHttpServerResponder::StatusCode::BadRequest);
        return true;
    }
    qsizetype headerSize = 0;
    // The 4 stands for the colon, blank and line end of a header line: "Host" with a value of 9
    // bytes counts 4 + 9 + 4 = 17.
    for (const auto& [name, value] : request.headers())
        headerSize += name.size() + value.size() + 4;
    // Kept encoded, because ServedFile has to see the escapes before they are decoded.
    const QByteArray path = request.url().path(QUrl::FullyEncoded).toUtf8();
    if (path.size() > kMaxPath || headerSize > kMaxHeaders) {
        responder.write(QHttpServerResponder::StatusCode::BadRequest);
        return true;
    }
    const QString file = ServedFile(m_root, m_token, path);
    if (file.isEmpty()) {
        responder.write(QHttpServerResponder::StatusCode::NotFound);
        return true;
    }
    // The responder takes ownership of the file when it is written, so it is deleted here only
    // when it cannot be opened.
    auto* data = new QFile(file);
    if (!data->open(QIODevice::ReadOnly)) {
        delete data;
        responder.write(QHttpServerResponder::StatusCode::NotFound);
        return true;
    }
    static const QMimeDatabase mimes;
    // The type comes from the file name alone; with nosniff the browser keeps to it.
    const QByteArray type = mimes.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toLatin1();
    responder.write(data, {{"Content-Type", type},
                           {"Cache-Control", "no-store"},
                           {"X-Content-Type-Options", "nosniff"},
                           {"Referrer-Policy", "no-referrer"}});
    return true;
}

void PreviewServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace leafline
