#pragma once
// The local web server of the preview: serves the preview files of the working folder
// read-only, so that the tablet and phone views of the preview window and real devices on the
// same network can open the HTML5 edition.
//
// Every address starts with a random token of this preview ("/<token>/mobile/"); a request
// without it, or for anything outside mobile/, files/pages/ and files/images/ of the folder
// (parent steps, encoded or not, absolute paths, symbolic links that lead out, folders
// without index.html) gets 404; a malformed or over-long request gets 400 or is dropped.
#include <QAbstractHttpServer>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace leafline {

// One network adapter of the machine: its IPv4 address and its description.
struct NetworkAddress {
    QString ip;
    QString description;
};

// The machine's adapters that are up, with an IPv4 address other than the loopback one.
QList<NetworkAddress> MachineAddresses();

// The addresses in adapter order, except that an adapter whose description contains "pci"
// (any case) comes first (of several such adapters, the last one).
QStringList OrderedAddresses(const QList<NetworkAddress>& adapters);

// The address offered for the preview: "http://" + ip, ":" + port unless the port is 80,
// then "/" + token + "/mobile/".
QString PreviewAddress(const QString& ip, int port, const QString& token);

// The first port from `first` on that tryListen accepts (at most `attempts` tried); -1 when
// none does.
int FirstFreePort(int first, int attempts, const std::function<bool(int)>& tryListen);

// The file a request path (as sent, percent-encoded) names below root, or an empty text when
// the path must not be served. Pure: it checks the text and the file system, nothing else.
QString ServedFile(const QString& root, const QString& token, const QByteArray& encodedPath);

class PreviewServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    // root: the working folder. The token is made here, new for every server.
    explicit PreviewServer(const QString& root, QObject* parent = nullptr);
    ~PreviewServer() override;

    // Starts listening on every address of the machine on `first` or the next free port.
    // Returns the port in use, or -1 when none could be opened.
    int Start(int first = 8000);
    // Stops listening; open connections are closed.
    void Stop();
    int port() const { return m_port; }
    const QString& token() const { return m_token; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    QString m_root;
    QString m_token;
    int m_port = -1;
};

} // namespace leafline
