// Runs the desktop program itself: the log at start-up, the hand-over of a second start,
// and the last-chance handler on a broken language list.
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

using namespace leafline;

class StartUpTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
        m_env.insert("LEAFLINE_USER_DIR", userDir());
        m_env.insert("TMPDIR", tempDir());
        // A private runtime folder keeps the single-instance socket of this test to itself.
        const QString runtime = root() + "runtime";
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_env.insert("XDG_RUNTIME_DIR", runtime);
    }
    void TearDown() override
    {
        for (QProcess* p : m_processes) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
    }
    QProcess* start(const QStringList& args)
    {
        auto* p = new QProcess;
        p->setProcessEnvironment(m_env);
        p->start(binDir() + "leafline", args);
        m_processes << p;
        return p;
    }
    QString log() const
    {
        QFile f(userDir() + "Log/log1.txt");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    bool waitForLog(const QString& text, int ms = 20000) const
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (log().contains(text))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    QProcessEnvironment m_env;
    QList<QProcess*> m_processes;
};

TEST_F(StartUpTest, TheLogGetsTheSystemBlockAndASecondStartHandsItsArgumentsOver)
{
    QProcess* first = start({});
    ASSERT_TRUE(first->waitForStarted(10000));
    ASSERT_TRUE(waitForLog("Program Version: ")) << log().toStdString();
    EXPECT_TRUE(log().contains("System Version:  "));
    QThread::msleep(300); // the main window is up and listening

    QProcess* second = start({"/books/a b.pdf", "--x"});
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(waitForLog("Command line handed over (1688): /books/a b.pdf --x")) << log().toStdString();

    QProcess* third = start({}); // no arguments: nothing is sent, the start still ends
    ASSERT_TRUE(third->waitForFinished(15000));
    EXPECT_FALSE(first->waitForFinished(200)); // the first instance goes on
    EXPECT_EQ(log().count("Command line handed over"), 1);
}

TEST_F(StartUpTest, ABrokenLanguageListEndsInTheLastChanceHandler)
{
    // A copy of the installation folder whose language list names no file for its default
    // language (a malformed list is set aside instead: DamagedUserFilesTest).
    const QString appDir = root() + "appdir/";
    QDir().mkpath(appDir + "UILanguages");
    QFile list(appDir + "UILanguages/UILangCFG.xml");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("<UILanguages default=\"German\"><Language id=\"English\">en.xml</Language></UILanguages>");
    list.close();
    m_env.insert("LEAFLINE_APPDIR", appDir);
    start({});
    ASSERT_TRUE(waitForLog("[Application]: Error:")) << log().toStdString();
    EXPECT_TRUE(log().contains("is not listed"));
}
