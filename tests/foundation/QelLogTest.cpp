/*
 * Checks the rotation of numbered log files, the format of a line, the behaviour when nothing can
 * be written, and the system block. OpenLog shifts the old files up by one number and starts an
 * empty log1.txt, which LogMessage then fills. The open log is shared by the whole program, so
 * each test closes it on the way out.
 */
#include "foundation/QelLog.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace leafline;

class QelLogTest : public test::TempFolderTest {
protected:
    QString logDir() const { return userDir() + "Log/"; }
    void touch(int n, const QByteArray& text)
    {
        QDir().mkpath(logDir());
        QFile f(logDir() + QStringLiteral("log%1.txt").arg(n));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    // A missing file reads as "<missing>", which keeps it apart from the empty log1.txt that a
    // rotation leaves.
    QByteArray read(int n) const
    {
        QFile f(logDir() + QStringLiteral("log%1.txt").arg(n));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void TearDown() override { CloseLog(); }
};

TEST_F(QelLogTest, RotationOfTenFiles)
{
    // Each file holds its own number, so its content shows where it went: log2 ends with "1",
    // log10 with "9", and the old tenth file is dropped.
    for (int n = 1; n <= 10; ++n)
        touch(n, QByteArray::number(n));
    OpenLog(logDir());
    EXPECT_EQ(read(1), "");
    for (int n = 2; n <= 10; ++n)
        EXPECT_EQ(read(n), QByteArray::number(n - 1));
    EXPECT_FALSE(QFileInfo::exists(logDir() + "log11.txt"));
}

TEST_F(QelLogTest, RotationWithAGap)
{
    touch(3, "three");
    OpenLog(logDir());
    // Only existing files move, each by one number: log3 becomes log4 and the gap at log2 stays
    // open.
    EXPECT_EQ(read(4), "three");
    EXPECT_EQ(read(1), "");
    EXPECT_FALSE(QFileInfo::exists(logDir() + "log2.txt"));
    EXPECT_FALSE(QFileInfo::exists(logDir() + "log3.txt"));
}

TEST_F(QelLogTest, LineFormatAndLostLines)
{
    OpenLog(logDir()); // creates the missing folder
    LogMessage(QStringLiteral("first\r\nsecond"));
    LogMessage(QString());
    const QString text = QString::fromUtf8(read(1));
    // Date, time and four spaces precede the message, and a line break inside the message is kept
    // without a new time stamp. The empty message still gets its own line.
    const QRegularExpression line(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d    first\r\nsecond\r\n\\d{4}-\\d\\d-\\d\\d "
                       "\\d\\d:\\d\\d:\\d\\d    \r\n$"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();

    QFile::remove(logDir() + "log1.txt");
    ASSERT_TRUE(QDir().mkpath(logDir() + "log1.txt")); // a folder in the way: writes fail silently
    // Passes if the call returns at all; a log that cannot be written must not stop the program.
    LogMessage(QStringLiteral("lost"));
    SUCCEED();
}

TEST_F(QelLogTest, NoFolderMeansNoLog)
{
    QFile blocker(userDir() + "blocked");
    blocker.open(QIODevice::WriteOnly); // a file where the folder should be
    blocker.close();
    OpenLog(userDir() + "blocked/Log/");
    // An empty name stands for "no log", and a later LogMessage has to cope with that state.
    EXPECT_TRUE(CurrentLogFile().isEmpty());
    LogMessage(QStringLiteral("ignored"));
}

TEST_F(QelLogTest, SystemBlockHasItsLinesInOrder)
{
    const QStringList lines = SystemInformationLines();
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QString(69, u'='));
    const char* prefixes[] = {"System Version:  ", "Memory:          ", "Language:        ", "Country:         ",
                              "Metrics:         ", "Browser:         ", "Flash Player:    ", "Program Version: "};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(QLatin1String(prefixes[i]))) << lines[i + 1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QLatin1String(" MB")));
    EXPECT_EQ(lines[10], QString());
}
