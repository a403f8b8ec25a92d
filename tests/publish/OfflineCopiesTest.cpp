// The one-script copies that let a book open from disk.
#include "publish/OfflineCopies.h"
#include "PublishTestSupport.h"
#include "support/TestEnv.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace leafline;

namespace {

class OfflineCopiesTest : public test::TempFolderTest {
protected:
    QJsonObject filesObject(const QString& script)
    {
        const QString prefix = QStringLiteral("var LeaflineBookFiles = ");
        EXPECT_TRUE(script.startsWith(prefix));
        EXPECT_TRUE(script.endsWith(QStringLiteral(";\n")));
        return QJsonDocument::fromJson(script.mid(prefix.size(), script.size() - prefix.size() - 2).toUtf8()).object();
    }
};

TEST_F(OfflineCopiesTest, PlayerFilesAndPagesBecomeScripts)
{
    const QString book = root() + "book/";
    const QString tricky = QStringLiteral("<book title=\"\\\" </script> ü 漢\"/>\n");
    test::writeText(book + "book.xml", tricky);
    test::writeText(book + "files/data/layout.xml", "<layout/>");
    test::writeText(book + "files/data/notes.txt", "not a description file");
    test::writeText(book + "files/langs/en/magazine.xml", "<m/>");
    test::writeText(book + "files/search_index/en.txt", "one\ftwo");
    const QByteArray swf("FWS\x08\x00\xff binary", 14);
    QDir().mkpath(book + "files/pages/en/low");
    QFile page(book + "files/pages/en/low/page1.swf");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(swf);
    page.close();

    ASSERT_TRUE(WritePlayerOfflineCopies(book));
    const QJsonObject files = filesObject(test::readText(book + "files/data/bookdata.js"));
    EXPECT_EQ(files.keys(), (QStringList{"book.xml", "files/data/layout.xml", "files/langs/en/magazine.xml",
                                         "files/search_index/en.txt"}));
    EXPECT_EQ(files.value("book.xml").toString(), tricky);
    EXPECT_EQ(files.value("files/search_index/en.txt").toString(), QStringLiteral("one\ftwo"));
    EXPECT_EQ(test::readText(book + "files/pages/en/low/page1.swf.js"),
              QStringLiteral("LeaflineOffline(\"files/pages/en/low/page1.swf\", \"%1\");\n")
                  .arg(QString::fromLatin1(swf.toBase64())));
}

TEST_F(OfflineCopiesTest, MobileFilesAreKeyedBelowTheEdition)
{
    const QString mobile = root() + "book/mobile/";
    test::writeText(mobile + "data/bookinfo.xml", "<bookinfo/>");
    test::writeText(mobile + "data/pages.xml", "<pages/>");
    ASSERT_TRUE(WriteMobileOfflineCopies(mobile));
    const QJsonObject files = filesObject(test::readText(mobile + "data/bookdata.js"));
    EXPECT_EQ(files.keys(), (QStringList{"data/bookinfo.xml", "data/pages.xml"}));
}

} // namespace
