// Runs the desktop program on a per-user folder whose files are damaged: it starts, keeps
// every damaged file as NAME.broken and says so.
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

using namespace leafline;

class DamagedStartUpTest : public test::TempFolderTest { };

TEST_F(DamagedStartUpTest, TheProgramStartsAndKeepsEveryDamagedFile)
{
    const char* const names[] = {"recentpro.xml", "recentpub.xml", "promanager.xml", "config.cfg"};
    for (const char* name : names) {
        QFile f(userDir() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // An unclosed tag is not valid XML, and the file's own name in it lets the end of the test
        // match each kept copy to its original.
        f.write(QByteArray("<cut short ") + name);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LEAFLINE_USER_DIR", userDir());
    env.insert("TMPDIR", tempDir());
    const QString runtime = root() + "runtime";
    QDir().mkpath(runtime);
    // Qt expects the runtime folder to be open to its owner alone and complains about other
    // permissions.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(binDir() + "leafline", {});
    ASSERT_TRUE(program.waitForStarted(10000));

    const auto allKept = [&] {
        for (const char* name : names)
            if (!QFileInfo::exists(userDir() + name + ".broken"))
                return false;
        return true;
    };
    QElapsedTimer timer;
    timer.start();
    // Polls ten times a second and ends early once all copies exist or the program has quit; 30
    // seconds is the limit for a slow start.
    while (!allKept() && timer.elapsed() < 30000 && program.state() == QProcess::Running)
        QThread::msleep(100);
    EXPECT_TRUE(allKept());
    // Here running out of time is the good result: the program must not exit within another
    // second.
    EXPECT_FALSE(program.waitForFinished(1000)); // still running
    for (const char* name : names) {
        QFile kept(userDir() + name + ".broken");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << name;
        // The damaged content must be kept byte for byte.
        EXPECT_EQ(kept.readAll(), QByteArray("<cut short ") + name);
    }
    QFile log(userDir() + "Log/log1.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("recentpro.xml is damaged")) << text.constData();
    EXPECT_FALSE(text.contains("[Application]: Error:"));
    program.kill();
    // Waits for the killed process to end, so that it is not still running when the QProcess
    // object is destroyed.
    program.waitForFinished(5000);
}
