// The preview's web server: the order of the machine's addresses, the port it takes, and what
// it serves to anyone on the network (only the preview files of the working folder, only with
// the preview's token).
#include "workspace/PreviewServer.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <future>
#include <gtest/gtest.h>
#include <set>

using namespace leafline;
using test::writeFile;

namespace {

// True once data holds a whole answer (its headers and as much body as they announce).
bool complete(const QByteArray& data)
{
    // Position of the blank line that ends the headers, or -1 while they are still arriving.
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    // Header names may come in any case, so the search runs on a lower-case copy. The copy stops
    // before the final line break, so its last header has no '\r' after it.
    const QByteArray headers = data.left(end).toLower();
    const qsizetype at = headers.indexOf("content-length:");
    // Without an announced length the headers alone count as complete; exchange() then adds
    // whatever else has already arrived.
    if (at < 0)
        return true;
    qsizetype lineEnd = headers.indexOf('\r', at);
    // Content-Length is the last header here, so its value runs to the end of the copy.
    if (lineEnd < 0)
        lineEnd = headers.size();
    // 15 is the length of "content-length:". A value that is not a number converts to 0, and the
    // answer then counts as complete.
    const qsizetype length = headers.mid(at + 15, lineEnd - at - 15).trimmed().toLongLong();
    // The 4 stands for the blank line's own bytes. With end at 60 and a length of 19, the answer
    // is whole from 60 + 4 + 19 = 83 bytes on.
    return data.size() - end - 4 >= length;
}

// Sends raw bytes to the server from another thread (the server answers on this one) and
// returns everything it sent back before closing or falling silent.
QByteArray exchange(int port, const QByteArray& request)
{
    // The async policy is required: a deferred task would never become ready and the loop below
    // would not end. The socket is created inside the task because a QTcpSocket has to be used in
    // the thread it belongs to.
    auto answer = std::async(std::launch::async, [port, request] {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        // A marker rather than a failure, since one test expects it after Stop(). status() turns
        // it into 0.
        if (!socket.waitForConnected(5000))
            return QByteArray("no connection");
        socket.write(request);
        socket.waitForBytesWritten(5000);
        QByteArray data;
        // Ends when the answer is whole, when the server closes the connection, or after 1.5
        // seconds without new data. The last case keeps a request that gets no answer from hanging
        // the test.
        while (!complete(data) && socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(1500))
            data += socket.readAll();
        // Picks up bytes that arrived together with the close, after the loop had stopped reading.
        return data + socket.readAll();
    });
    // Calling get() straight away would block the thread whose events the server needs in order to
    // answer, so events are handled in turn with short waits.
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return answer.get();
}

// The path goes out exactly as given. A client that tidies addresses would resolve "../" or change
// escapes before the server saw them.
QByteArray get(int port, const QByteArray& path)
{
    return exchange(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

int status(const QByteArray& answer)
{
    if (!answer.startsWith("HTTP/1.1 "))
        return 0; // no answer: the connection was dropped
    // The code follows the nine characters of "HTTP/1.1 ": "HTTP/1.1 404 Not Found" gives 404.
    return answer.mid(9, 3).toInt();
}

// Every file that must stay private holds this same text, so one search of an answer shows whether
// any of them got out.
const QByteArray kSecret = "the user's secret";

class PreviewServerTest : public test::TempFolderTest {
protected:
    // A working folder with the preview files, the project's own files beside them, and a
    // secret outside it that links inside try to reach.
    QString makeWorkingFolder()
    {
        QString work = root() + QStringLiteral("work/");
        writeFile(work + "mobile/index.html", "<html>reader</html>");
        writeFile(work + "mobile/data/pages.xml", "<pages/>");
        writeFile(work + "files/pages/en/low/p1.png", "PNG page");
        writeFile(work + "files/images/en/low/p1.jpg", "JPG thumb");
        // The secret is placed in a folder beside the served ones, at the top of the working
        // folder and outside it, to cover each way out of the preview.
        writeFile(work + "files/other/psw.dat", kSecret);
        writeFile(work + "project.xml", kSecret);
        writeFile(root() + "secret.txt", kSecret);
        // The first argument is the target. link.txt leads to a file outside and "outside" to the
        // whole parent folder, while inside.html stays within mobile; only the last may be served.
        QFile::link(root() + "secret.txt", work + "mobile/link.txt");
        QFile::link(root(), work + "mobile/outside");
        QFile::link(work + "mobile/index.html", work + "mobile/inside.html");
        return work;
    }
};

} // namespace

TEST_F(PreviewServerTest, AdaptersWithPciInTheirDescriptionComeFirst)
{
    const struct {
        QList<NetworkAddress> adapters;
        QStringList expected;
    } cases[] = {
        {{}, {}},
        {{{"10.0.0.1", "eth0"}, {"10.0.0.2", "wlan0"}}, {"10.0.0.1", "10.0.0.2"}},
        {{{"10.0.0.1", "Virtual adapter"}, {"192.168.1.5", "Realtek PCI GbE Family Controller"}},
         {"192.168.1.5", "10.0.0.1"}},
        // Of several, the last one ends up first.
        {{{"10.0.0.1", "pci one"}, {"10.0.0.2", "wlan"}, {"10.0.0.3", "Intel(R) PCIe"}},
         {"10.0.0.3", "10.0.0.1", "10.0.0.2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrderedAddresses(c.adapters), c.expected);
}

TEST_F(PreviewServerTest, AddressesCarryThePortUnlessItIs80AndTheToken)
{
    EXPECT_EQ(PreviewAddress("192.168.1.5", 8000, "t0k"), QStringLiteral("http://192.168.1.5:8000/t0k/mobile/"));
    EXPECT_EQ(PreviewAddress("192.168.1.5", 8003, "t0k"), QStringLiteral("http://192.168.1.5:8003/t0k/mobile/"));
    // 80 is the default port of http, so the address leaves it out.
    EXPECT_EQ(PreviewAddress("10.0.0.1", 80, "t0k"), QStringLiteral("http://10.0.0.1/t0k/mobile/"));
}

TEST_F(PreviewServerTest, ThePortIsTheFirstFreeFromTheRequestedOne)
{
    // In the third case 8002 is the third and last attempt, so 8003 plays no part. In the fourth
    // all three attempts fail and the result is -1, even though 8003 would be free.
    const struct {
        std::set<int> taken;
        int expected;
    } cases[] = {
        {{}, 8000}, {{8000}, 8001}, {{8000, 8001, 8003}, 8002}, {{8000, 8001, 8002}, -1}, // three attempts only
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstFreePort(8000, 3, [&](int port) { return !c.taken.count(port); }), c.expected);

    // The real server next to a port in use.
    QTcpServer busy;
    // Port 0 lets the system pick a free port, so the test does not depend on a fixed number being
    // available.
    ASSERT_TRUE(busy.listen(QHostAddress::Any, 0));
    const int taken = busy.serverPort();
    PreviewServer server(makeWorkingFolder());
    const int port = server.Start(taken);
    EXPECT_GT(port, taken);
    EXPECT_EQ(status(get(port, '/' + server.token().toLatin1() + "/mobile/")), 200);
    server.Stop();
    // The token can still be read after Stop(); it is the connection itself that fails.
    EXPECT_EQ(get(port, '/' + server.token().toLatin1() + "/mobile/"), QByteArray("no connection"));
}

TEST_F(PreviewServerTest, OnlyThePreviewFilesAreServedAndOnlyWithTheToken)
{
    PreviewServer server(makeWorkingFolder());
    // 8000 is only where the search begins. The requests must use the returned port, as another
    // program may hold 8000.
    const int port = server.Start(8000);
    ASSERT_GT(port, 0);
    const QByteArray t = server.token().toLatin1();
    ASSERT_GE(t.size(), 16);
    // Escapes are decoded before a path is judged: %69 is "i" and gives index.html, while %2e, %2f
    // and %5c are a dot, a slash and a backslash and must not lead out of the folder. Refusals are
    // 404 whether the token is wrong, the file is private or nothing is there; only the path with
    // 5000 extra characters gets 400.
    const struct {
        QByteArray path;
        int expected;
        QByteArray body;
    } cases[] = {
        {'/' + t + "/mobile/", 200, "<html>reader</html>"},
        {'/' + t + "/mobile/index.html", 200, "<html>reader</html>"},
        {'/' + t + "/mobile/data/pages.xml", 200, "<pages/>"},
        {'/' + t + "/files/pages/en/low/p1.png", 200, "PNG page"},
        {'/' + t + "/mobile/%69ndex.html", 200, "<html>reader</html>"},
        {'/' + t + "/mobile/inside.html", 200, "<html>reader</html>"}, // a link that stays inside
        {"/mobile/", 404, {}},
        {"/mobile/index.html", 404, {}},
        {"/" + t.left(t.size() - 1) + "/mobile/", 404, {}},
        {'/' + t + "/files/other/psw.dat", 404, {}},
        {'/' + t + "/project.xml", 404, {}},
        {'/' + t + "/mobile/../files/other/psw.dat", 404, {}},
        {'/' + t + "/mobile/%2e%2e/files/other/psw.dat", 404, {}},
        {'/' + t + "/mobile/%2E%2E/%2E%2E/secret.txt", 404, {}},
        {'/' + t + "/mobile/..%2f..%2fsecret.txt", 404, {}},
        {'/' + t + "/mobile/..%5c..%5csecret.txt", 404, {}},
        {'/' + t + "/files/pages/../other/psw.dat", 404, {}},
        {'/' + t + "//etc/passwd", 404, {}},
        {'/' + t + "/mobile//etc/passwd", 404, {}},
        {'/' + t + "/mobile/%2fetc%2fpasswd", 404, {}},
        {'/' + t + "/mobile/link.txt", 404, {}},
        {'/' + t + "/mobile/outside/secret.txt", 404, {}},
        {'/' + t + "/mobile/data", 404, {}},
        {'/' + t + "/mobile/data/", 404, {}}, // no listing of a folder without index.html
        {'/' + t + "/files/pages/", 404, {}},
        {'/' + t + "/mobile/index.html%00.png", 404, {}},
        {'/' + t + "/mobile/%ff%fe.html", 404, {}},
        {'/' + t + "/mobile/" + QByteArray(5000, 'a'), 400, {}},
        {'/' + t + "/mobile/../../../../../../../../etc/passwd", 404, {}},
        {"/" + t + "/C:%5cwindows%5cwin.ini", 404, {}},
    };
    for (const auto& c : cases) {
        const QByteArray answer = get(port, c.path);
        EXPECT_EQ(status(answer), c.expected) << c.path.left(120).constData();
        EXPECT_FALSE(answer.contains(kSecret)) << c.path.left(120).constData();
        // An empty body in the table means that only the status and the absence of the secret are
        // checked.
        if (!c.body.isEmpty()) {
            EXPECT_TRUE(answer.endsWith(c.body)) << c.path.constData();
        }
    }
}

TEST_F(PreviewServerTest, MalformedRequestsGetNoFileAndTheServerGoesOn)
{
    PreviewServer server(makeWorkingFolder());
    const int port = server.Start(8000);
    ASSERT_GT(port, 0);
    const QByteArray t = server.token().toLatin1();
    // Several requests name a real file with the right token, so it is their form or method that
    // must keep the file back. The TLS bytes need an explicit length of 11, because they contain a
    // zero at which a plain string would end.
    const QByteArray requests[] = {
        "GARBAGE\r\n\r\n",
        "GET\r\n\r\n",
        "GET /" + t + "/mobile/index.html\r\n\r\n",
        "GET /" + t + "/mobile/index.html HTTP/1.1\r\nHost: x\r\nX-Long: " + QByteArray(200000, 'x') + "\r\n\r\n",
        QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), // a TLS hello
        QByteArray(4096, '\0'),
        "POST /" + t + "/mobile/index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc",
        "DELETE /" + t + "/mobile/index.html HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET http://127.0.0.1/" + t + "/files/other/psw.dat HTTP/1.1\r\nHost: x\r\n\r\n",
    };
    for (const QByteArray& request : requests) {
        const QByteArray answer = exchange(port, request);
        // No particular code is required: a dropped connection gives 0 and is fine too.
        EXPECT_NE(status(answer), 200) << request.left(60).toHex().constData();
        // Looked for separately, because an answer without a proper status line also gives status
        // 0 and could still carry the page.
        EXPECT_FALSE(answer.contains("<html>reader</html>")) << request.left(60).toHex().constData();
        EXPECT_FALSE(answer.contains(kSecret));
    }
    EXPECT_EQ(status(get(port, '/' + t + "/mobile/")), 200) << "the server still answers";
    EXPECT_TRUE(QFileInfo::exists(root() + "work/mobile/index.html")) << "nothing was changed";
}

// Another program on another address of this machine: the preview is there with the token and
// nowhere without it.
TEST_F(PreviewServerTest, CurlFetchesThePreviewThroughANetworkAddress)
{
    const QStringList addresses = OrderedAddresses(MachineAddresses());
    if (addresses.isEmpty())
        GTEST_SKIP() << "this machine has no network address besides the loopback one";
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    // A missing curl fails the test, whereas a machine without a network address only skips it.
    ASSERT_FALSE(curl.isEmpty()) << "curl is not installed";
    PreviewServer server(makeWorkingFolder());
    const int port = server.Start(8000);
    ASSERT_GT(port, 0);
    const auto fetch = [&](const QString& url) {
        QProcess process;
        // -s silences the progress, --noproxy * goes straight to the server, and -w adds a line
        // break and the status code after the body, so a good answer ends in "\n200".
        process.start(curl, {QStringLiteral("-s"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                             QStringLiteral("-w"), QStringLiteral("\n%{http_code}"), url});
        EXPECT_TRUE(process.waitForStarted());
        // As in exchange(), the server lives on this thread, so events are handled until curl ends
        // instead of waiting in one blocking call.
        while (process.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    const QString address = PreviewAddress(addresses.first(), port, server.token());
    EXPECT_EQ(fetch(address), QStringLiteral("<html>reader</html>\n200")) << address.toStdString();
    EXPECT_TRUE(fetch(address + QStringLiteral("data/pages.xml")).endsWith(QStringLiteral("\n200")));
    // The slash goes with the token, so ":8000/t0k/mobile/" becomes ":8000/mobile/".
    const QString withoutToken = QString(address).replace(u'/' + server.token(), QString());
    EXPECT_TRUE(fetch(withoutToken).endsWith(QStringLiteral("\n404"))) << withoutToken.toStdString();
}
