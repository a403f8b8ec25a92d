// The template downloads as a user meets them: the counter fed by the start-up fetch, the
// download window fetching the list, a package downloaded and installed, a tampered one
// refused, and "Check For Update" against a real local HTTP server.
#include "online/ui/DownloadForm.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "online/TemplatePackage.h"
#include "online/ui/UpdateCheck.h"
#include "storage/StorageTestSupport.h"
#include "support/HttpServer.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Checks the path from a published list to an installed template package, with real requests and
// real files. SetUp publishes two packages and a list naming them on m_server, then stores the
// list's address in m_settings; ResourceListCheck, TDownloadForm and CheckForUpdate find the rest
// from that one address. Both packages are listed with the digest of the good one, which is what
// separates success from refusal. Message boxes are modal, so their answer is set up before the
// call that opens them.
class DownloadFormTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        ASSERT_TRUE(m_server.running());
        const QString package = root() + "ocean.zip";
        test::writeRawZip(package, {{"templates.xml", "<data><Template category=\"ocean\" value=\"deep\"/></data>"},
                                    {"style/ocean/deep.jpg", "jpeg"}});
        QFile in(package);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const QString sha = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        m_server.put("packs/ocean.zip", bytes);
        QByteArray tampered = bytes;
        // XOR with a non-zero value is sure to change the byte, for example 0x00 becomes 0x5a. The
        // length still equals the size given in the list, so only the digest can expose this
        // package.
        tampered[tampered.size() - 1] = char(tampered.back() ^ 0x5a); // same size, other content
        m_server.put("packs/forest.zip", tampered);
        // The single-value arg calls fill %1 and %2 wherever they occur, then the two-value call
        // fills %3 and %4 in one pass. The entry with state 2 gives no size or digest; the
        // start-up check counts it, but the form gives it no row.
        m_server.put("list.xml", QStringLiteral(R"(<resources version="9.0.0">
  <UpdateItem value="Ocean templates" version="1.0.0.0" url="%1" size="%2" sha256="%3" state="0"/>
  <UpdateItem value="Forest templates" version="1.0.0.0" url="%4" size="%2" sha256="%3" state="1"/>
  <UpdateItem value="Withdrawn" version="1.0.0.0" url="%1" state="2"/>
</resources>)")
                                     .arg(m_server.address("/packs/ocean.zip"))
                                     .arg(bytes.size())
                                     .arg(sha, m_server.address("/packs/forest.zip"))
                                     .toUtf8());
        m_settings.UpdateListUrl = m_server.address("/list.xml");
    }

    test::HttpServer m_server;
    OnlineSettings m_settings;
};

} // namespace

TEST_F(DownloadFormTest, TheStartUpFetchFeedsTheCounterAndKeepsTheList)
{
    ResourceListCheck check;
    QSignalSpy counted(&check, &ResourceListCheck::counted);
    check.start(m_settings);
    // wait() only notices a signal emitted while it runs, so the result has to arrive from the
    // event loop after start() has returned.
    ASSERT_TRUE(counted.wait(20000));
    EXPECT_EQ(counted.at(0).at(0).toBool(), true);
    EXPECT_EQ(counted.at(0).at(1).toInt(), 3) << "every entry of a newer list";
    EXPECT_TRUE(QFileInfo(paths::userPath(paths::UserPath::UpdateList)).isFile()) << "the first list is adopted";
    EXPECT_FALSE(check.pending());

    ResourceListCheck unset;
    QSignalSpy none(&unset, &ResourceListCheck::counted);
    unset.start(OnlineSettings());
    EXPECT_FALSE(unset.pending()) << "no address, no network call";
}

TEST_F(DownloadFormTest, APackageIsDownloadedAndInstalledATamperedOneIsRefused)
{
    TDownloadForm form(m_settings, false);
    QSignalSpy filled(&form, &TDownloadForm::listFilled);
    form.show();
    ASSERT_TRUE(filled.wait(20000)) << "the window fetches the list itself";
    QTreeWidget* list = form.resourceList();
    ASSERT_EQ(list->topLevelItemCount(), 2) << "the withdrawn entry is not listed";
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Ocean templates");
    EXPECT_EQ(form.rowButton(0)->text(), "Download");
    EXPECT_FALSE(form.rowButton(0)->accessibleName().isEmpty());

    // One spy serves both downloads: at(0) stays the ocean result, and last() is the forest result
    // after the second wait.
    QSignalSpy finished(&form, &TDownloadForm::rowFinished);
    form.rowButton(0)->click();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(finished.at(0).at(1).toBool());
    EXPECT_EQ(form.rowButton(0)->text(), "Setup");
    EXPECT_EQ(form.rowProgress(0)->value(), 100);

    QString said;
    test::PressInNextMessageBox(QMessageBox::Ok, &said);
    form.rowButton(0)->click();
    EXPECT_TRUE(said.contains("Ocean templates")) << said.toStdString();
    EXPECT_TRUE(QFileInfo(UserTemplatesFolder() + "ocean/templates.xml").isFile());
    EXPECT_FALSE(form.rowButton(0)->isEnabled());

    test::PressInNextMessageBox(QMessageBox::Ok, &said);
    form.rowButton(1)->click();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(finished.last().at(1).toBool());
    EXPECT_TRUE(said.contains("checksum")) << said.toStdString();
    EXPECT_EQ(form.rowButton(1)->text(), "Download") << "offered again";
    EXPECT_FALSE(QFileInfo::exists(paths::userPath(paths::UserPath::Download) + "forest.zip"));

    // Opened again with the list at hand: the downloaded package is ready to set up.
    TDownloadForm again(m_settings, true);
    // Installing does not use up the download: ocean was set up above, yet a new form offers
    // "Setup" for it. The refused package left no file behind, so it starts again from "Download".
    EXPECT_EQ(again.rowButton(0)->text(), "Setup");
    EXPECT_EQ(again.rowButton(1)->text(), "Download");
}

TEST_F(DownloadFormTest, CheckForUpdateSaysWhichVersionIsNewer)
{
    QString said;
    test::PressInNextMessageBox(QMessageBox::Ok, &said);
    CheckForUpdate(m_settings, nullptr);
    EXPECT_TRUE(said.contains("9.0.0")) << said.toStdString();

    test::PressInNextMessageBox(QMessageBox::Ok, &said);
    CheckForUpdate(OnlineSettings(), nullptr);
    EXPECT_TRUE(said.contains("UpdateListUrl")) << said.toStdString();

    // Works on a copy so that m_settings keeps its good address. Nothing was put on the server
    // under this name, so the list cannot be fetched.
    OnlineSettings broken = m_settings;
    broken.UpdateListUrl = m_server.address("/missing.xml");
    test::PressInNextMessageBox(QMessageBox::Ok, &said);
    CheckForUpdate(broken, nullptr);
    EXPECT_TRUE(said.contains("could not be read")) << said.toStdString();
}
