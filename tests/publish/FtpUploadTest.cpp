// The FTP client and the upload workers against a real server on 127.0.0.1, with and
// without TLS.
#include "publish/FtpUpload.h"
#include "foundation/QelLog.h"
#include "publish/FtpClient.h"
#include "support/FtpServer.h"
#include "support/TestEnv.h"
#include "support/WorkerSpies.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <memory>

using namespace leafline;
using test::FtpServer;

namespace {

// Creates the folders on the way first. The assertion makes a void function necessary, and when it
// fails it leaves this helper but not the test that called it.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// The i / 251 term keeps the bytes from repeating after 256 places: with seed 1, byte 0 is 7 and
// byte 256 is 8. A shifted or doubled part is therefore likely to show in a comparison, and the
// seed tells one file from another.
QByteArray Pattern(int size, int seed)
{
    QByteArray out(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 31 + seed * 7 + i / 251) & 0xff);
    return out;
}

// Relative path -> content of every file below folder.
QMap<QString, QByteArray> FilesBelow(const QString& folder)
{
    // The map is sorted by path, so comparing two of them checks names and contents whatever order
    // the folders were read in. Empty folders leave no trace in it.
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            out.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return out;
}

// A small publication: subfolders, blanks and non-ASCII characters in names, a larger file.
void MakePublication(const QString& folder)
{
    WriteFile(folder + "/index.html", "<html>book</html>");
    WriteFile(folder + "/files/page 1.jpg", Pattern(180000, 1));
    WriteFile(folder + "/files/Übersicht ä.xml", "<book/>");
    WriteFile(folder + "/files/deep/er/leaf.txt", "leaf");
    WriteFile(folder + "/a/b/c.txt", "in a/b");
}

int Count(const QStringList& commands, const QString& command)
{
    int n = 0;
    for (const QString& line : commands)
        n += line == command ? 1 : 0;
    return n;
}

} // namespace

class FtpUploadTest : public test::TempFolderTest {
protected:
    // Runs once before the first test of the suite, so the tests share both servers and the
    // commands these have logged. Tests that count commands must allow for earlier ones.
    static void SetUpTestSuite()
    {
        s_tls = std::make_unique<FtpServer>(FtpServer::Options{});
        FtpServer::Options plain;
        plain.tls = false;
        plain.password.clear(); // an empty password is a valid login
        s_plain = std::make_unique<FtpServer>(plain);
    }
    static void TearDownTestSuite()
    {
        s_plain.reset();
        s_tls.reset();
    }
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ASSERT_TRUE(s_tls->running() && s_plain->running()) << "python3-pyftpdlib is needed";
        // The TLS server's certificate is the one trusted (the server objects share the hook).
        FtpClient::setCaFile(QFileInfo(s_tls->root()).path() + "/cert.pem");
        // Opened here for each test and closed in TearDown; the upload test reads it to look for
        // the password.
        OpenLog(root() + "log");
    }
    void TearDown() override { CloseLog(); }

    static std::unique_ptr<FtpServer> s_tls;
    static std::unique_ptr<FtpServer> s_plain;
};
std::unique_ptr<FtpServer> FtpUploadTest::s_tls;
std::unique_ptr<FtpServer> FtpUploadTest::s_plain;

TEST_F(FtpUploadTest, LoginUsesTlsWhenOfferedAndPlainFtpOnlyWhenAllowed)
{
    QTcpServer closed;
    // Without a port given, the system picks a free one. Closing the socket leaves a port number
    // that refuses connections.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int closedPort = closed.serverPort();
    closed.close(); // nobody listens there now

    struct Case {
        const char* what;
        FtpLogin login;
        bool connects;
        FtpClient::Failure failure;
        bool tls;
    };
    FtpLogin wrongPassword = s_tls->login();
    wrongPassword.password = "wrong";
    FtpLogin unreachable = s_tls->login();
    unreachable.port = closedPort;
    FtpLogin unknownHost = s_tls->login();
    // The .invalid domain is reserved and does not resolve, so the case needs no real host.
    unknownHost.host = "no-such-host.invalid";
    const std::vector<Case> cases = {
        {"TLS server", s_tls->login(), true, FtpClient::Failure::None, true},
        {"TLS server, plain allowed: TLS still used", s_tls->login(true), true, FtpClient::Failure::None, true},
        {"wrong password", wrongPassword, false, FtpClient::Failure::Refused, false},
        {"nobody listening", unreachable, false, FtpClient::Failure::Refused, false},
        {"unknown host", unknownHost, false, FtpClient::Failure::Refused, false},
        {"plain server, not allowed", s_plain->login(false), false, FtpClient::Failure::NoTls, false},
        {"plain server, allowed, empty password", s_plain->login(true), true, FtpClient::Failure::None, false},
    };
    // A new client per case, so no state carries over. Two cases use the plain server, but just
    // one may send its password; the client has to give up on the other before PASS, which is why
    // the count below is one.
    for (const Case& c : cases) {
        FtpClient client(c.login);
        EXPECT_EQ(client.connectToServer(), c.connects) << c.what << ": " << client.errorString().toStdString();
        EXPECT_EQ(client.failure(), c.failure) << c.what;
        if (c.connects) {
            EXPECT_EQ(client.usesTls(), c.tls) << c.what;
        } else {
            EXPECT_FALSE(client.errorString().isEmpty()) << c.what;
        }
    }
    // The server of the refused plain login never saw the password.
    EXPECT_EQ(Count(s_plain->commands(), "PASS ****"), 1);
}

TEST_F(FtpUploadTest, FolderTreeListsEveryServerFolder)
{
    // mkpath makes the folders in between too, so these four paths give six folders below /tree.
    for (const char* folder : {"www/books/2026", "www/a b", "Fotos ä", "empty"})
        QDir().mkpath(s_tls->root() + "/tree/" + folder);
    WriteFile(s_tls->root() + "/tree/www/not a folder.txt", "x");
    FtpFolderTree tree(s_tls->login());
    runToEnd(tree);
    ASSERT_TRUE(tree.succeeded()) << tree.errorString().toStdString();
    // The server is shared, so folders of other tests may be listed as well; the filter keeps
    // those below /tree/.
    QStringList found;
    for (const QString& folder : tree.folders())
        if (folder.startsWith("/tree/") && folder != "/tree/")
            found << folder;
    const QStringList expected = {"/tree/Fotos ä/", "/tree/empty/",     "/tree/www/",
                                  "/tree/www/a b/", "/tree/www/books/", "/tree/www/books/2026/"};
    // The order of siblings is left open, so a sorted copy is compared. found keeps the order of
    // arrival, which the checks on parents and children need.
    QStringList sorted = found;
    sorted.sort();
    EXPECT_EQ(sorted, expected);
    // Parents come before their children.
    EXPECT_LT(found.indexOf("/tree/www/"), found.indexOf("/tree/www/books/"));
    EXPECT_LT(found.indexOf("/tree/www/books/"), found.indexOf("/tree/www/books/2026/"));
}

TEST_F(FtpUploadTest, UploadSendsEveryFileOverOneConnectionAndKeepsTheLocalCopy)
{
    const QString local = root() + "Book ä";
    MakePublication(local);
    QDir().mkpath(s_tls->root() + "/site/a"); // an existing folder is reused
    // The server's list covers earlier tests as well, so the logins of this upload are the
    // difference.
    const int loginsBefore = Count(s_tls->commands(), "PASS ****");

    FtpUpload upload(s_tls->login(), local, "site", false);
    test::WorkerSpies spies(upload);
    runToEnd(upload);
    ASSERT_TRUE(upload.succeeded()) << upload.errorString().toStdString();
    EXPECT_TRUE(upload.usedTls());
    EXPECT_EQ(FilesBelow(s_tls->root() + "/site"), FilesBelow(local));
    EXPECT_EQ(upload.filesSent(), 5);
    EXPECT_TRUE(QFileInfo::exists(local + "/index.html")) << "kept without delete-after";
    EXPECT_EQ(Count(s_tls->commands(), "PASS ****") - loginsBefore, 1) << "one connection for everything";
    EXPECT_EQ(Count(s_tls->commands(), "MKD /site/a"), 0);
    const auto steps = spies.steps();
    ASSERT_FALSE(steps.isEmpty());
    // The last progress report must have done equal to total, and that total must be the number of
    // bytes sent.
    EXPECT_EQ(steps.last().first, steps.last().second);
    EXPECT_EQ(steps.last().second, upload.bytesSent());
    EXPECT_TRUE(spies.texts().contains(QDir::toNativeSeparators("files/Übersicht ä.xml")));

    // Nothing of the login reaches the log.
    QFile log(CurrentLogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(log.readAll()).contains(s_tls->login().password));
}

TEST_F(FtpUploadTest, ARetryAfterABrokenConnectionSendsOnlyWhatIsMissingThenDeletesTheLocalCopy)
{
    FtpServer::Options options;
    // Part 1 takes 150000 of the 250000 bytes, so the connection breaks with at most 100000 bytes
    // of part 2 sent, and part 3 is not begun.
    options.dropAfter = 250000; // inside the second of three files
    FtpServer server(options);
    ASSERT_TRUE(server.running());
    const QString local = root() + "pub";
    for (int i = 1; i <= 3; ++i)
        WriteFile(local + QString("/part %1.bin").arg(i), Pattern(150000, i));
    QDir().mkpath(server.root() + "/up");

    FtpUpload first(server.login(), local, "/up/", true);
    runToEnd(first);
    ASSERT_FALSE(first.succeeded());
    EXPECT_EQ(first.stoppedAt(), "/up/part 2.bin");
    EXPECT_TRUE(first.errorString().contains("/up/part 2.bin")) << first.errorString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(local)) << "a failed upload keeps the local copy";
    // How much of part 2 reached the disk depends on the moment of the break, so the size is read
    // and not assumed.
    const qint64 partial = QFileInfo(server.root() + "/up/part 2.bin").size();
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, 150000);

    // Read before the retry, which deletes the local folder when it succeeds.
    const QMap<QString, QByteArray> expected = FilesBelow(local);
    FtpUpload retry(server.login(), local, "/up/", true);
    runToEnd(retry);
    ASSERT_TRUE(retry.succeeded()) << retry.errorString().toStdString();
    EXPECT_EQ(FilesBelow(server.root() + "/up"), expected);
    EXPECT_EQ(retry.filesSkipped(), 1);
    // The rest of part 2 and the whole of part 3: with 100000 bytes already there, 50000 + 150000
    // = 200000. Part 1 is complete on the server and counts as skipped.
    EXPECT_EQ(retry.bytesSent(), 150000 - partial + 150000);
    // The list spans both attempts, so one STOR of part 1 means that the retry left it alone, and
    // APPE means that part 2 was continued at its end.
    const QStringList commands = server.commands();
    EXPECT_EQ(Count(commands, "STOR /up/part 1.bin"), 1) << "sent once, in the first attempt";
    EXPECT_EQ(Count(commands, "APPE /up/part 2.bin"), 1) << "completed, not sent again";
    EXPECT_EQ(Count(commands, "STOR /up/part 3.bin"), 1);
    EXPECT_FALSE(QFileInfo::exists(local)) << "deleted after the finished upload";
}

TEST_F(FtpUploadTest, AMissingServerFolderOrAStopSendsNothingAndKeepsTheLocalCopy)
{
    const QString local = root() + "pub";
    WriteFile(local + "/big.bin", Pattern(4000000, 3));

    // A target folder that does not exist ends the upload with its path in the error, before a
    // file is sent.
    FtpUpload missing(s_tls->login(), local, "/no such folder/", true);
    runToEnd(missing);
    EXPECT_FALSE(missing.succeeded());
    EXPECT_TRUE(missing.errorString().contains("/no such folder/")) << missing.errorString().toStdString();
    EXPECT_EQ(missing.filesSent(), 0);

    QDir().mkpath(s_tls->root() + "/stop");
    FtpUpload stopped(s_tls->login(), local, "/stop/", true);
    // The direct connection runs the lambda inside the emitting call, so the stop is requested
    // during the transfer. A queued one would wait for an event loop and could come after the file
    // is done.
    QObject::connect(
        &stopped, &Worker::progress, &stopped,
        [&](qint64 done, qint64) {
            if (done > 0)
                stopped.stop();
        },
        Qt::DirectConnection);
    runToEnd(stopped);
    EXPECT_FALSE(stopped.succeeded());
    EXPECT_TRUE(stopped.errorString().isEmpty()) << "a stop gives no reason";
    EXPECT_EQ(stopped.filesSent(), 0);
    // Kept although delete-after was asked for in both uploads.
    EXPECT_TRUE(QFileInfo::exists(local + "/big.bin"));
}

TEST(FtpListLineTest, ReadsUnixAndMachineListings)
{
    struct Case {
        const char* line;
        bool mlsd;
        bool entry;
        const char* name;
        bool folder;
        qint64 size;
    };
    // A name may hold blanks, and the column before it a time or a year. A link gives its own name
    // without the target, and is not a folder: html -> www becomes html. The total line and the
    // entries for the folder itself and its parent give nothing, and size is -1 where a machine
    // listing names none.
    const std::vector<Case> cases = {
        {"drwxr-xr-x    2 web  web      4096 Dec 15 14:00 my books", false, true, "my books", true, 4096},
        {"-rw-r--r--    1 web  web     12345 Jan  3  2025 Übersicht.xml", false, true, "Übersicht.xml", false, 12345},
        {"lrwxrwxrwx    1 web  web        10 Jan  3  2025 html -> www", false, true, "html", false, 10},
        {"drwxr-xr-x    2 web  web      4096 Dec 15 14:00 ..", false, false, "", false, -1},
        {"total 12", false, false, "", false, -1},
        {"type=dir;modify=20261215140000;perm=el; a b", true, true, "a b", true, -1},
        {"type=file;size=17;modify=20261215140000; index.html", true, true, "index.html", false, 17},
        {"type=cdir;modify=20261215140000; .", true, false, "", false, -1},
    };
    for (const Case& c : cases) {
        FtpEntry entry;
        EXPECT_EQ(ParseFtpListLine(QString::fromUtf8(c.line), c.mlsd, &entry), c.entry) << c.line;
        if (c.entry) {
            EXPECT_EQ(entry.name, QString::fromUtf8(c.name)) << c.line;
            EXPECT_EQ(entry.folder, c.folder) << c.line;
            EXPECT_EQ(entry.size, c.size) << c.line;
        }
    }
}

TEST(FtpFolderPathTest, MakesAbsoluteFolderPaths)
{
    // A result starts and ends with a slash and backslashes become slashes; blanks stay. Empty
    // text means the root.
    for (const auto& [text, path] : std::vector<std::pair<QString, QString>>{{"", "/"},
                                                                             {"/", "/"},
                                                                             {"www/books", "/www/books/"},
                                                                             {"\\www\\books\\", "/www/books/"},
                                                                             {"/a b/", "/a b/"}})
        EXPECT_EQ(FtpFolderPath(text), path) << text.toStdString();
}

TEST(FtpAddressTest, ReadsUserHostPortAndFolder)
{
    struct Case {
        const char* address;
        const char* host;
        int port;
        const char* user;
        const char* folder;
    };
    // Without a port the address means 21. Percent codes are decoded, so an @ written as %40
    // belongs to the user: web%40site gives web@site. C3 BC is ü in UTF-8.
    const std::vector<Case> cases = {
        {"ftp://web@example.com/www/books", "example.com", 21, "web", "/www/books/"},
        {"ftp://web@127.0.0.1:2121/", "127.0.0.1", 2121, "web", "/"},
        {"ftp://web%40site@example.com/B%C3%BCcher%20neu/", "example.com", 21, "web@site", "/Bücher neu/"},
    };
    for (const Case& c : cases) {
        FtpLogin login;
        QString folder;
        QString error;
        ASSERT_TRUE(ParseFtpAddress(c.address, &login, &folder, &error)) << c.address << ": " << error.toStdString();
        EXPECT_EQ(login.host, c.host);
        EXPECT_EQ(login.port, c.port);
        EXPECT_EQ(login.user, QString::fromUtf8(c.user));
        EXPECT_EQ(folder, QString::fromUtf8(c.folder));
        EXPECT_TRUE(login.password.isEmpty());
    }
}

TEST_F(FtpUploadTest, CommandLinePublishesAndUploadsWithThePasswordFromStandardInput)
{
    QDir().mkpath(s_tls->root() + "/cli");
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A password from the environment could hide that standard input is not read.
    env.remove("LEAFLINE_FTP_PASSWORD");
    // The program is a process of its own, so the CA file set in SetUp does not reach it and goes
    // in through the environment.
    env.insert("LEAFLINE_FTP_CA_FILE", QFileInfo(s_tls->root()).path() + "/cert.pem");
    cli.setProcessEnvironment(env);
    const QString address = QString("ftp://%1@127.0.0.1:%2/cli").arg(s_tls->login().user).arg(s_tls->port());
    cli.start(binDir() + "leafline-cli", {"publish", sourceDir() + "appdata/data/samples/sample.pdf", "-o",
                                          root() + "out/Book", "--upload", address});
    ASSERT_TRUE(cli.waitForStarted());
    cli.write(s_tls->login().password.toUtf8() + "\n");
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(300000));
    const QString messages = QString::fromUtf8(cli.readAllStandardError() + cli.readAllStandardOutput());
    ASSERT_EQ(cli.exitCode(), 0) << messages.toStdString();
    EXPECT_TRUE(messages.contains("(TLS)")) << messages.toStdString();
    EXPECT_FALSE(messages.contains(s_tls->login().password));
    const QMap<QString, QByteArray> published = FilesBelow(root() + "out/Book");
    // Guards the comparison below, which two empty maps would pass as well.
    EXPECT_TRUE(published.contains("book.xml"));
    EXPECT_EQ(FilesBelow(s_tls->root() + "/cli"), published);
}
