// Foundation pieces that meet hostile or unlucky conditions: archives built to fill the disk,
// notices raised on worker threads, two starts at the same moment, a working folder other
// users could read, and a folder that cannot be deleted.
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/SingleInstance.h"
#include "foundation/UserNotice.h"
#include "foundation/WorkFolder.h"
#include "foundation/ZipArchive.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <thread>
#include <unistd.h>

namespace leafline {
namespace {

// Adds helpers that make input files below the temporary root and measure what an extraction left
// on disk.
class HostileInputsTest : public test::TempFolderTest {
protected:
    // Returns the full path of the written file. It uses EXPECT because ASSERT compiles only in
    // functions that return void, and it creates no folders, so the parent of name must exist.
    QString file(const QString& name, const QByteArray& data)
    {
        QFile f(root() + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return root() + name;
    }
    // Sums file sizes at every depth. A folder that does not exist gives 0 as well, so the check
    // after a refused archive holds whether the target was emptied, removed or never made.
    qint64 bytesBelow(const QString& folder) const
    {
        qint64 total = 0;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            total += it.fileInfo().size();
        }
        return total;
    }
};

TEST_F(HostileInputsTest, ManySmallEntriesCannotUnpackFarBeyondTheArchive)
{
    // 2000 entries of 64 KiB of zeros: each well below the single-entry ratio check, together
    // 125 MiB out of a few hundred KiB.
    const QString zeros = file("zeros.bin", QByteArray(64 * 1024, '\0'));
    // All entries share one source file, so the test needs only 64 KiB of input for 2000 * 65536 =
    // 131072000 bytes of output.
    QList<ZipEntry> entries;
    for (int i = 0; i < 2000; ++i)
        entries.append({QStringLiteral("files/z%1.bin").arg(i), zeros});
    const QString bomb = root() + "bomb.zip";
    WriteZip(bomb, entries, ZipCompression::Deflate9);
    // Secures the premise: an archive below 1 MiB that would unpack to 125 MiB grows more than 125
    // times.
    ASSERT_LT(QFileInfo(bomb).size(), 1 << 20);
    EXPECT_THROW(ExtractZip(bomb, root() + "out/"), LeaflineError);
    // The refusal must also leave nothing behind, so entries written before the limit was noticed
    // would fail this.
    EXPECT_EQ(bytesBelow(root() + "out/"), 0);

    // A sound archive of pictures and text unpacks whole.
    QByteArray noise(3 << 20, '\0');
    // The unsigned constant turns the product into unsigned arithmetic, which wraps around; a
    // signed int would overflow within the 3 MiB loop.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 2654435761u) >> 13);
    const QString picture = file("noise.jpg", noise);
    // One line of 21 bytes repeated 20000 times gives 420000 bytes that shrink very strongly. The
    // archive must still be accepted, so good compression of a single text is no reason to refuse
    // it.
    const QString text = file("book.xml", QByteArray("<book><page/></book>\n").repeated(20000));
    WriteZip(root() + "sound.zip", {{"files/a.jpg", picture}, {"book.xml", text}}, ZipCompression::Deflate9);
    EXPECT_EQ(ExtractZip(root() + "sound.zip", root() + "sound/").extracted, 2);
}

// Stores each notice with the thread it came in on. The thread of the application object counts as
// the interface thread.
struct ThreadRecordingSink : NoticeSink {
    void warning(const QString& text) override
    {
        texts << text;
        onInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    QStringList texts;
    bool onInterfaceThread = false;
};

TEST_F(HostileInputsTest, ANoticeFromAWorkerIsShownOnTheInterfaceThread)
{
    ThreadRecordingSink sink;
    // The previous sink is kept and put back at the end, because this one is a local object and
    // must not stay registered after the test.
    NoticeSink* previous = setNoticeSink(&sink);
    std::thread worker([] { showWarning(QStringLiteral("Please Register Class [Tfoo] on BookProj initialization ")); });
    worker.join();
    EXPECT_TRUE(sink.texts.isEmpty()); // not on the worker
    // The notice waits in this thread's event queue, so it reaches the sink only once events are
    // processed here.
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.texts, QStringList{QStringLiteral("Please Register Class [Tfoo] on BookProj initialization ")});
    EXPECT_TRUE(sink.onInterfaceThread);
    setNoticeSink(previous);
}

// Gives the tests a runtime folder and an instance name of their own, so that neither a running
// program nor another test can hold the lock they compete for.
class SingleInstanceRaceTest : public HostileInputsTest {
protected:
    // The variable is set after the base set-up, since it points below root(), and before any test
    // body creates a SingleInstance. The folder is limited to its owner, as the XDG rules ask of a
    // runtime folder.
    void SetUp() override
    {
        HostileInputsTest::SetUp();
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(root() + "runtime");
        QFile::setPermissions(root() + "runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", (root() + "runtime").toUtf8());
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        HostileInputsTest::TearDown();
    }
    // The random part keeps runs apart. The spaces matter as well: the lock file name turns them
    // into underscores.
    const QString key = QStringLiteral("Leafline test ") + QUuid::createUuid().toString(QUuid::Id128);
    QByteArray m_runtime;
};

TEST_F(SingleInstanceRaceTest, OfTwoStartsAtOnceOnlyOneRunsAndItsSocketStays)
{
    // A race may not show in a single try, so it is repeated; each round has its own name and
    // meets no leftovers of the one before.
    for (int round = 0; round < 5; ++round) {
        const QString name = key + QString::number(round);
        // ready releases both threads together just before tryBecomePrimary, and done keeps both
        // instances alive until both have their answer. Without the second barrier the winner
        // could end early and free the name, and the other would then rightly become primary too.
        std::atomic<int> ready{0};
        std::atomic<int> done{0};
        bool primary[2] = {false, false};
        const auto start = [&](int i) {
            SingleInstance instance(name);
            ++ready;
            while (ready.load() < 2) { }
            primary[i] = instance.tryBecomePrimary();
            ++done;
            while (done.load() < 2) // both decided before either ends
                QThread::msleep(1);
        };
        std::unique_ptr<QThread> a(QThread::create(start, 0));
        std::unique_ptr<QThread> b(QThread::create(start, 1));
        a->start();
        b->start();
        // Both threads must have ended before the locals that the lambda uses by reference go out
        // of scope, and destroying a running QThread would abort the program.
        a->wait();
        b->wait();
        // Exactly one may win: two winners fail this check just as two losers do.
        EXPECT_NE(primary[0], primary[1]) << "round " << round;
    }

    // A running instance keeps its socket: a second start hands over and ends.
    SingleInstance running(key);
    ASSERT_TRUE(running.tryBecomePrimary());
    QStringList received;
    QObject::connect(&running, &SingleInstance::received, [&](int, const QString& text) { received << text; });
    SingleInstance second(key);
    EXPECT_FALSE(second.tryBecomePrimary());
    EXPECT_TRUE(second.handOver({QStringLiteral("/books/a.ll")}));
    // The text arrives through this thread's event loop, so events are pumped for up to 100 * 10
    // ms, about a second, stopping as soon as something has come.
    for (int i = 0; i < 100 && received.isEmpty(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(received, QStringList{QStringLiteral("/books/a.ll")});
}

TEST_F(SingleInstanceRaceTest, TheLeftoversOfACrashedInstanceDoNotBlockTheNextStart)
{
    // The lock of a process that is gone and the socket file it left.
    const QString lock =
        root() + "runtime/" + QString(key).replace(u' ', u'_') + "-" + QString::number(getuid()) + ".lock";
    // A real QLockFile writes the content, which gives it the right format. Leaving the block
    // releases the lock and removes the file, so the text is kept here to be written back with
    // another process id.
    QByteArray content;
    {
        QLockFile real(lock);
        ASSERT_TRUE(real.tryLock(0));
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        content = f.readAll();
    }
    // A short-lived process supplies an id that was real and is now gone. It has to be read before
    // waitForFinished, because processId() returns 0 afterwards.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted(5000));
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(5000));
    // Replaces only the first line, which holds the process id; mid() starts at the line break, so
    // the remaining lines stay as QLockFile wrote them.
    content = QByteArray::number(pid) + content.mid(content.indexOf('\n'));
    QFile f(lock);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    // An empty plain file takes the place of the old socket. Its name keeps the spaces of the key,
    // unlike the name of the lock file.
    QFile socket(tempDir() + key + "-" + QString::number(getuid()));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();
    SingleInstance next(key);
    EXPECT_TRUE(next.tryBecomePrimary());
}

TEST_F(HostileInputsTest, OnlyTheUserMayEnterTheWorkingFolder)
{
    // Returns just the permission bits of group and others, so an empty result means that only the
    // owner has access.
    const auto open = [](const QString& folder) {
        return QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    };
    EXPECT_FALSE(QFileInfo::exists(paths::WorkDir())); // naming it makes nothing
    const QString work = paths::EnsureWorkDir();
    EXPECT_EQ(work, paths::WorkDir());
    ASSERT_TRUE(QFileInfo(work).isDir());
    EXPECT_EQ(open(work), QFileDevice::Permissions());
    // One made by someone else's mkpath with the usual mode is narrowed.
    paths::ClearWorkDir();
    // ClearWorkDir has renewed the session, so WorkDir() now names a new folder, and plain mkpath
    // creates it with the usual mode.
    ASSERT_TRUE(QDir().mkpath(paths::WorkDir() + "files"));
    // The bits are added explicitly because a strict umask may already have removed them, and the
    // ASSERT below needs a folder that is open to others.
    QFile::setPermissions(paths::WorkDir(),
                          QFile::permissions(paths::WorkDir()) | QFileDevice::ReadOther | QFileDevice::ExeOther);
    ASSERT_NE(open(paths::WorkDir()), QFileDevice::Permissions());
    paths::EnsureWorkDir();
    EXPECT_EQ(open(paths::WorkDir()), QFileDevice::Permissions());
    // Narrowing must work on the existing folder; deleting and remaking it would lose the files
    // folder inside.
    EXPECT_TRUE(QFileInfo(paths::WorkDir() + "files").isDir());
}

TEST_F(HostileInputsTest, AFolderThatStaysIsReportedAsNotDeleted)
{
    // Nothing below /proc can be deleted, not even by root.
    EXPECT_FALSE(DeleteFolder(QStringLiteral("/proc/self/fdinfo")));
    // An ordinary tree returns true from the same call, so the result above is due to the folder
    // that stays. The folders are made first because file() creates none.
    QDir().mkpath(root() + "tree/a/b");
    file("tree/a/b/c.txt", "c");
    EXPECT_TRUE(DeleteFolder(root() + "tree/"));
    EXPECT_FALSE(QFileInfo::exists(root() + "tree"));
}

} // namespace
} // namespace leafline
