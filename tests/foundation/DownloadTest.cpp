/*
 * Copies a local file through a file URL and then asks a closed local port for a file, checking
 * size, progress and the log text of the failure. The log has to be opened before the failing
 * call, because the message is read back from the current log file.
 */
#include "foundation/Download.h"
#include "foundation/QelLog.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

using namespace leafline;

class DownloadTest : public test::TempFolderTest {
protected:
    // Closes the log that the test opened inside its temporary folder.
    void TearDown() override { CloseLog(); }
};

TEST_F(DownloadTest, FetchesWithProgressAndReportsFailuresInTheLog)
{
    const QString source = root() + "source.bin";
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'd'));
    f.close();
    qint64 lastDone = 0;
    ASSERT_TRUE(
        DownloadToFile(QUrl::fromLocalFile(source).toString(), root() + "copy.bin", true, [&](qint64 done, qint64) {
            // Each report overwrites the last, so the value left at the end is the final one and
            // must equal all 100000 bytes.
            lastDone = done;
            return true;
        }));
    EXPECT_EQ(QFileInfo(root() + "copy.bin").size(), 100000);
    EXPECT_EQ(lastDone, 100000);

    OpenLog(userDir() + "Log/");
    QTcpServer closed; // a port nobody answers on
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The port is read before close(), since a QTcpServer that no longer listens reports port 0.
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_FALSE(DownloadToFile(QStringLiteral("http://127.0.0.1:%1/update.xml").arg(port), root() + "u.xml", true));
    EXPECT_FALSE(QFileInfo::exists(root() + "u.xml"));
    QFile log(CurrentLogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Please check the validity of URL and try again."));
}
