// Uploads a folder shaped like a 100-page publication (per page a page picture, a sharp and a
// reduced SWF, a thumbnail and the page text; the player's files beside them) to an FTP
// server on 127.0.0.1 and prints the time as a ratio to lftp's "mirror -R" of the same folder
// to the same server, measured in the same run, with TLS and without. Each side runs three
// times into a fresh server folder; the medians are compared.
#include "foundation/Worker.h"
#include "publish/FtpClient.h"
#include "publish/FtpUpload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace leafline;

namespace {

// Each page yields five files and 42 more are added once, so a run moves 542 files. main works
// that count out again as kPages * 5 + 42, which has to follow any change in makePublication.
constexpr int kPages = 100;

// The content is generator output, which hardly compresses, and the same seed gives the same
// bytes, so separate runs of the bench upload equal data.
void writeFile(const QString& path, qint64 size, quint32 seed)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QRandomGenerator random(seed);
    QByteArray data(static_cast<qsizetype>(size), Qt::Uninitialized);
    // The buffer starts uninitialized and is filled in whole 32-bit words, so size must be a
    // multiple of 4: 3000 bytes take 750 words, while 3002 would leave the last two bytes unset.
    random.fillRange(reinterpret_cast<quint32*>(data.data()), static_cast<qsizetype>(size / 4));
    file.write(data);
}

// Returns the sum of the sizes asked for. A page comes to 281000 bytes, 100 pages to 28.1 MB, and
// the shared files add 1.104 MB, so main prints 29.2 MB.
qint64 makePublication(const QString& folder)
{
    qint64 bytes = 0;
    const auto add = [&](const QString& name, qint64 size, quint32 seed) {
        writeFile(folder + u'/' + name, size, seed);
        bytes += size;
    };
    for (int p = 1; p <= kPages; ++p) {
        // With 100 pages the thousands keep the seeds of the file kinds apart, so no two files are
        // made from the same seed.
        add(QStringLiteral("files/page/%1.jpg").arg(p), 140000, p);
        add(QStringLiteral("files/page/%1.swf").arg(p), 90000, 1000 + p);
        add(QStringLiteral("files/page/%1_s.swf").arg(p), 40000, 2000 + p);
        add(QStringLiteral("files/thumb/%1.jpg").arg(p), 8000, 3000 + p);
        add(QStringLiteral("files/text/%1.txt").arg(p), 3000, 4000 + p);
    }
    // These names hold a space, so both uploaders have to cope with such paths too.
    for (int i = 0; i < 40; ++i)
        add(QStringLiteral("files/gui/part %1.js").arg(i), 20000, 5000 + i);
    add(QStringLiteral("index.html"), 4000, 9000);
    add(QStringLiteral("book.swf"), 300000, 9001);
    return bytes;
}

// QProcess kills a process still running when it is destroyed, so an early return from main ends
// the server as well.
struct Server {
    QProcess process;
    int port = 0;
};

bool startServer(Server& server, const QString& root, const QString& cert)
{
    QStringList args = {QStringLiteral(LEAFLINE_SOURCE_DIR "/tests/support/ftp_server.py"),
                        QStringLiteral("--root"),
                        root,
                        QStringLiteral("--user"),
                        QStringLiteral("bench"),
                        QStringLiteral("--password"),
                        QStringLiteral("bench")};
    if (!cert.isEmpty())
        args << QStringLiteral("--cert") << cert;
    // Nothing here reads the server's error output, which would otherwise pile up in QProcess's
    // buffer during the uploads.
    server.process.setStandardErrorFile(QProcess::nullDevice());
    server.process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!server.process.waitForStarted(10000) || !server.process.waitForReadyRead(60000))
        return false;
    // The server reports its port on its first line of output, so no fixed port has to be free.
    // Text that is not a number turns into 0, which counts as a failed start.
    server.port = server.process.readLine().trimmed().toInt();
    return server.port > 0;
}

// Takes a copy, so sorting leaves the caller's order alone. Times of 2.1, 1.8 and 2.4 sort to 1.8,
// 2.1, 2.4, and index 3 / 2 = 1 gives 2.1. The list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ours(const FtpLogin& login, const QString& local, const QString& target)
{
    QElapsedTimer clock;
    clock.start();
    FtpUpload upload(login, local, target, false);
    runToEnd(upload);
    // Read before the result is checked, so that printing an error is not part of the time.
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!upload.succeeded())
        std::fprintf(stderr, "upload failed: %s\n", qPrintable(upload.errorString()));
    return seconds;
}

double lftp(int port, const QString& local, const QString& target, const QString& caFile)
{
    // With TLS, lftp must encrypt the data connections as well as the control connection, and it
    // needs the bench's own certificate as its authority. Without TLS it is kept from trying
    // encryption by itself.
    QString script = caFile.isEmpty() ? QStringLiteral("set ftp:ssl-allow no; ")
                                      : QStringLiteral("set ftp:ssl-force true; set ftp:ssl-protect-data true; "
                                                       "set ssl:ca-file \"%1\"; ")
                                            .arg(caFile);
    // The closing quit matters: after the commands given with -e, lftp would otherwise stay open
    // for more, and the wait below would run to its ten-minute limit.
    script += QStringLiteral("set ftp:passive-mode true; mirror -R \"%1\" \"%2\"; quit").arg(local, target);
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(QStringLiteral("lftp"),
                  {QStringLiteral("-u"), QStringLiteral("bench,bench"), QStringLiteral("-p"), QString::number(port),
                   QStringLiteral("-e"), script, QStringLiteral("127.0.0.1")});
    process.waitForFinished(600000);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (process.exitCode() != 0)
        std::fprintf(stderr, "lftp failed: %s\n", process.readAllStandardError().constData());
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("Book"));
    const qint64 bytes = makePublication(local);
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    // The certificate is self-signed, so it also serves as the CA file for both clients. It names
    // the IP address they connect to, and -nodes leaves the key without a passphrase that the
    // server would have to ask for.
    QProcess::execute(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    // The server gets certificate and key in one file, while the clients get cert.pem alone.
    QFile both(dir.filePath(QStringLiteral("server.pem")));
    if (both.open(QIODevice::WriteOnly)) {
        for (const QString& part : {cert, key}) {
            QFile in(part);
            if (in.open(QIODevice::ReadOnly))
                both.write(in.readAll());
        }
        both.close();
    }
    std::printf("publication: %d pages, %lld files, %.1f MB\n", kPages, static_cast<long long>(kPages * 5 + 42),
                double(bytes) / 1e6);

    for (const bool tls : {false, true}) {
        const QString root = dir.filePath(tls ? QStringLiteral("root-tls") : QStringLiteral("root-plain"));
        QDir().mkpath(root);
        Server server;
        if (!startServer(server, root, tls ? both.fileName() : QString())) {
            std::fprintf(stderr, "the FTP server did not start (python3-pyftpdlib)\n");
            return 1;
        }
        // Set on the class and not on a login or an upload, so it is renewed for each mode before
        // the first upload of that mode.
        FtpClient::setCaFile(tls ? cert : QString());
        FtpLogin login;
        login.host = QStringLiteral("127.0.0.1");
        login.port = server.port;
        login.user = QStringLiteral("bench");
        login.password = QStringLiteral("bench");
        login.allowPlain = !tls;
        std::vector<double> ourTimes;
        std::vector<double> lftpTimes;
        for (int run = 0; run < 3; ++run) {
            const QString a = QStringLiteral("/ours%1").arg(run);
            const QString b = QStringLiteral("/lftp%1").arg(run);
            // Made directly on disk under the server's root, so the path an upload sees as /ours0
            // already exists and is empty.
            QDir().mkpath(root + a);
            // Alternate the order so that neither side always runs on a warmer machine.
            if (run % 2 == 0) {
                ourTimes.push_back(ours(login, local, a));
                lftpTimes.push_back(lftp(server.port, local, b, tls ? cert : QString()));
            } else {
                lftpTimes.push_back(lftp(server.port, local, b, tls ? cert : QString()));
                ourTimes.push_back(ours(login, local, a));
            }
        }
        // Each mode has its own server and root. Waiting after the kill makes sure the old process
        // is gone before the next one starts.
        server.process.kill();
        server.process.waitForFinished();
        const double o = median(ourTimes);
        const double l = median(lftpTimes);
        std::printf("%-8s leafline %.2f s, lftp mirror -R %.2f s, ratio %.2f (goal <= 1.20)\n", tls ? "TLS" : "plain",
                    o, l, o / l);
    }
    return 0;
}
