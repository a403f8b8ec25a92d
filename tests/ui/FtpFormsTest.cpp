// The FTP login and upload dialogs against a real server on 127.0.0.1.
#include "foundation/UILang.h"
#include "publish/FtpUpload.h"
#include "publish/ui/FTPForm.h"
#include "publish/ui/FtpLoginForm.h"
#include "support/FtpServer.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"

#include <QDirIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

using namespace leafline;
using test::FtpServer;

namespace {

// Every edit, tree and progress bar is named on the accessibility bus: by a label that is
// its buddy, or by its own accessible name; every button has a text or an accessible name.
void ExpectNamedControls(QWidget& form)
{
    const QList<QLabel*> labels = form.findChildren<QLabel*>();
    // A widget's own accessible name is enough; otherwise a label must have it as buddy and carry
    // some text, since an empty label would announce nothing.
    const auto captioned = [&](QWidget* w) {
        if (!w->accessibleName().isEmpty())
            return true;
        return std::any_of(labels.begin(), labels.end(),
                           [w](QLabel* l) { return l->buddy() == w && !l->text().isEmpty(); });
    };
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTreeWidget*>(w) || qobject_cast<QProgressBar*>(w)) {
            EXPECT_TRUE(captioned(w)) << w->objectName().toStdString();
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            // A tooltip is accepted too: a button fails only if text, accessible name and tooltip
            // are all empty.
            EXPECT_FALSE(b->text().isEmpty() && b->accessibleName().isEmpty() && b->toolTip().isEmpty())
                << b->objectName().toStdString();
        }
    }
}

void Fill(TFtpLoginForm& form, const QString& host, const QString& port, const QString& user, const QString& password)
{
    // The fields are found by object name, so these names have to match the ones the form gives
    // them.
    form.findChild<QLineEdit*>("rdt_url")->setText(host);
    form.findChild<QLineEdit*>("rdt_port")->setText(port);
    form.findChild<QLineEdit*>("rdt_name")->setText(user);
    form.findChild<QLineEdit*>("rdt_password")->setText(password);
}

// Presses button in the next message box and records its text. The server makes a refused
// login wait a few seconds, so this looks for the box for a minute.
void Answer(QMessageBox::StandardButton button, QString* text)
{
    // Must be called before the action that opens the box, because that action does not return
    // until the box is closed. The text is written through the pointer later, so the caller's
    // string has to outlive the box.
    test::AnswerNextModal(
        [button, text](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // Another kind of window is left alone and the text stays empty, which the caller's
            // check on the message then catches.
            if (!box)
                return;
            *text = box->text();
            // The text is read before the click, since the click closes the box. The button has to
            // be one that the box offers.
            box->button(button)->click();
        },
        3000);
}

QStringList FilesBelow(const QString& folder)
{
    // Paths are relative and sorted, so the lists of two different folders can be compared
    // directly, whatever order the file system returns. Empty folders leave no trace in the list.
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

class FtpFormsTest : public test::TempFolderTest {
protected:
    // The servers are started once and shared by all tests of the suite, so folders and files that
    // one test puts on a server are still there for the next.
    static void SetUpTestSuite()
    {
        s_tls = std::make_unique<FtpServer>(FtpServer::Options{});
        FtpServer::Options plain;
        plain.tls = false;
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
        // A fatal failure in SetUp keeps the test body from running, so no test tries to log in to
        // a server that did not start.
        ASSERT_TRUE(s_tls->running() && s_plain->running()) << "python3-pyftpdlib is needed";
        // The certificate lies next to the server's root folder, not in it. The client has to know
        // it before the first TLS login of a test.
        FtpClient::setCaFile(QFileInfo(s_tls->root()).path() + "/cert.pem");
        LoadUILanguage();
    }
    void TearDown() override { SetUILanguage(nullptr); }

    static std::unique_ptr<FtpServer> s_tls;
    static std::unique_ptr<FtpServer> s_plain;
};
std::unique_ptr<FtpServer> FtpFormsTest::s_tls;
std::unique_ptr<FtpServer> FtpFormsTest::s_plain;

TEST_F(FtpFormsTest, LoginChecksTheValuesAndConnectsBeforeClosing)
{
    const FtpLogin good = s_tls->login();
    const QString port = QString::number(good.port);
    // One login attempt and its outcome. The result mrNone means that the dialog is still open;
    // answer plays no part in pressing a button when message is empty.
    struct Case {
        const char* what;
        QStringList fields; // host, port, user, password
        QMessageBox::StandardButton answer;
        QString message; // the key of the message shown, empty: none
        int result;
    };
    // Each refused case has a single thing wrong, so the message can be traced to it: a lone space
    // counts as blank, 21a is no number and 70000 is above the highest port, 65535. The plain
    // server appears twice with equal values, so only the answer to the warning decides between
    // staying open and closing.
    const std::vector<Case> cases = {
        {"blank host", {" ", port, good.user, good.password}, QMessageBox::Ok, "LANG_VALUE_BLANK", TBaseForm::mrNone},
        {"blank user", {"127.0.0.1", port, "", good.password}, QMessageBox::Ok, "LANG_VALUE_BLANK", TBaseForm::mrNone},
        {"blank port",
         {"127.0.0.1", "", good.user, good.password},
         QMessageBox::Ok,
         "LANG_VALUE_BLANK",
         TBaseForm::mrNone},
        {"port not a number",
         {"127.0.0.1", "21a", good.user, good.password},
         QMessageBox::Ok,
         "LANG_FTP_PORT",
         TBaseForm::mrNone},
        {"port out of range",
         {"127.0.0.1", "70000", good.user, good.password},
         QMessageBox::Ok,
         "LANG_FTP_PORT",
         TBaseForm::mrNone},
        {"wrong password",
         {"127.0.0.1", port, good.user, "nope"},
         QMessageBox::Ok,
         "LANG_VALUE_INVALID",
         TBaseForm::mrNone},
        {"plain server, warning declined",
         {"127.0.0.1", QString::number(s_plain->port()), good.user, good.password},
         QMessageBox::No,
         "LANG_FTP_PLAIN",
         TBaseForm::mrNone},
        {"plain server, warning accepted",
         {"127.0.0.1", QString::number(s_plain->port()), good.user, good.password},
         QMessageBox::Yes,
         "LANG_FTP_PLAIN",
         TBaseForm::mrOk},
        {"TLS server, blanks trimmed",
         {" 127.0.0.1 ", " " + port + " ", " " + good.user + " ", good.password},
         QMessageBox::Ok,
         "",
         TBaseForm::mrOk},
    };
    for (const Case& c : cases) {
        // A new form for each case, so no result or field text is carried over from the one
        // before.
        TFtpLoginForm form(FtpLogin{});
        form.show();
        Fill(form, c.fields[0], c.fields[1], c.fields[2], c.fields[3]);
        QString shown;
        // No answer is prepared when no box is expected: it would stay pending with a pointer to a
        // string that ends with this round.
        if (!c.message.isEmpty())
            Answer(c.answer, &shown);
        form.findChild<QPushButton*>("rbt_ok")->click();
        EXPECT_EQ(form.result(), c.result) << c.what;
        // The form must be visible exactly when no result was set: a refused login leaves it open
        // for correction, an accepted one closes it.
        EXPECT_EQ(form.isVisible(), c.result == TBaseForm::mrNone) << c.what;
        if (!c.message.isEmpty()) {
            // Only the beginning is compared, so the box may add details after the translated
            // message.
            EXPECT_TRUE(shown.startsWith(GetConstText(c.message))) << c.what << ": " << shown.toStdString();
        }
        if (c.result == TBaseForm::mrOk) {
            // In the last case the host was typed with a blank on either side, so this also proves
            // that the trimmed value is what is kept.
            EXPECT_EQ(form.login().host, "127.0.0.1") << c.what;
            EXPECT_EQ(form.login().user, good.user) << c.what;
            EXPECT_EQ(form.login().password, good.password) << c.what;
            // Permission for an unencrypted login is expected only where the warning was answered
            // with Yes. The TLS case has Ok as its answer and must therefore leave it off.
            EXPECT_EQ(form.login().allowPlain, c.answer == QMessageBox::Yes) << c.what;
        }
    }
}

TEST_F(FtpFormsTest, LoginShowsTheKeptValuesAndCancelKeepsThem)
{
    FtpLogin kept = s_tls->login();
    TFtpLoginForm form(kept);
    EXPECT_EQ(form.windowTitle(), "FTP Login on");
    EXPECT_EQ(form.findChild<QLineEdit*>("rdt_url")->text(), kept.host);
    EXPECT_EQ(form.findChild<QLineEdit*>("rdt_port")->text(), QString::number(kept.port));
    EXPECT_EQ(form.findChild<QLineEdit*>("rdt_password")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.findChild<QLabel*>("lb_url")->text(), "FTP Server Path");
    ExpectNamedControls(form);

    // Enter in a field is OK; Esc and the close button are Cancel.
    form.show();
    // The key goes to the password field and not to the form, to show that Enter works from inside
    // an input. sendEvent returns after the event is handled, so the result can be read at once.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.findChild<QLineEdit*>("rdt_password"), &enter);
    EXPECT_EQ(form.result(), TBaseForm::mrOk);

    FtpLogin untouched = kept;
    // Prepared before Login is called, because that call blocks until the dialog is closed. The
    // name is changed first, so the cancel has an edit to discard.
    test::AnswerNextModal([](QWidget* w) {
        auto* login = qobject_cast<TFtpLoginForm*>(w);
        if (!login)
            return;
        login->findChild<QLineEdit*>("rdt_name")->setText("somebody else");
        login->closeButton()->click();
    });
    EXPECT_EQ(TFtpLoginForm::Login(untouched, nullptr), TBaseForm::mrCancel);
    EXPECT_EQ(untouched.user, kept.user);
}

TEST_F(FtpFormsTest, UploadDialogListsTheServerAndUploadsIntoTheChosenFolder)
{
    // Made directly on the server's disk before the dialog opens, so that its listing finds them.
    // One name has a blank and an umlaut to test the encoding of paths.
    for (const char* folder : {"www/books", "www/Bücher neu"})
        QDir().mkpath(s_tls->root() + "/" + folder);
    const QString local = root() + "My Book";
    for (const char* name : {"index.html", "files/page 1.jpg", "files/thumb/ü.jpg"}) {
        QDir().mkpath(QFileInfo(local + "/" + name).path());
        QFile file(local + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'x') + name);
    }
    // Taken before the upload, because the local folder is gone afterwards.
    const QStringList files = FilesBelow(local);

    TFTPForm form(s_tls->login(), local, true);
    EXPECT_EQ(form.windowTitle(), "Upload to FTP server");
    ExpectNamedControls(form);
    auto* tree = form.findChild<QTreeWidget*>("tv_view");
    form.show();
    // The listing arrives while events are processed, and the top node may exist before its
    // children, so both are waited for.
    ASSERT_TRUE(test::waitFor([&] { return tree->topLevelItemCount() == 1 && tree->topLevelItem(0)->childCount() > 0; },
                              30000));
    QTreeWidgetItem* top = tree->topLevelItem(0);
    EXPECT_EQ(top->text(0), "/");
    EXPECT_TRUE(top->isExpanded());
    QTreeWidgetItem* www = nullptr;
    for (int i = 0; i < top->childCount(); ++i)
        if (top->child(i)->text(0) == "www")
            www = top->child(i);
    ASSERT_NE(www, nullptr);
    QStringList children;
    for (int i = 0; i < www->childCount(); ++i)
        children << www->child(i)->text(0);
    children.sort();
    // The sort goes by character code, which puts the capital B (66) before the small b (98).
    EXPECT_EQ(children, QStringList({"Bücher neu", "books"}));

    // Choosing a node names its folder; the top node is the server's root.
    tree->setCurrentItem(top);
    EXPECT_EQ(form.targetFolder(), "/");
    for (int i = 0; i < www->childCount(); ++i)
        if (www->child(i)->text(0) == "Bücher neu")
            tree->setCurrentItem(www->child(i));
    EXPECT_EQ(form.findChild<QLineEdit*>("rdt_directory")->text(), "/www/Bücher neu/");

    form.findChild<QPushButton*>("rbt_ok")->click();
    EXPECT_EQ(form.result(), TBaseForm::mrOk);
    // The same relative paths directly below the chosen folder show that the subfolders were
    // created and that no extra My Book level was added.
    EXPECT_EQ(FilesBelow(s_tls->root() + "/www/Bücher neu"), files);
    EXPECT_FALSE(QFileInfo::exists(local)) << "delete-after removes the local copy";
}

TEST_F(FtpFormsTest, UploadDialogReportsAFailureStaysOpenAndCancelCloses)
{
    const QString local = root() + "pub";
    QDir().mkpath(local);
    QFile file(local + "/index.html");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html/>");
    // Closed so that the content is on disk before the dialog reads it.
    file.close();

    TFTPForm form(s_tls->login(), local, false);
    form.show();
    auto* tree = form.findChild<QTreeWidget*>("tv_view");
    // The top node is enough here, since the folder is typed in and not chosen from the tree.
    ASSERT_TRUE(test::waitFor([&] { return tree->topLevelItemCount() == 1; }, 30000));
    form.findChild<QLineEdit*>("rdt_directory")->setText("/not/there");
    QString shown;
    Answer(QMessageBox::Ok, &shown);
    form.findChild<QPushButton*>("rbt_ok")->click();
    EXPECT_TRUE(shown.startsWith(GetConstText("LANG_FTP_UPLOAD_ERROR"))) << shown.toStdString();
    // The typed folder had no slash at its end; the message names it with one.
    EXPECT_TRUE(shown.contains("/not/there/")) << shown.toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.findChild<QPushButton*>("rbt_ok")->isEnabled()) << "another try is possible";
    EXPECT_TRUE(QFileInfo::exists(local + "/index.html"));

    form.findChild<QPushButton*>("rbt_cancel")->click();
    EXPECT_EQ(form.result(), TBaseForm::mrCancel);
}

TEST_F(FtpFormsTest, AServerThatCannotBeListedIsReported)
{
    FtpLogin gone = s_tls->login();
    gone.password = "wrong";
    TFTPForm form(gone, root(), false);
    QString shown;
    // Prepared before the form is shown, because here the listing fails without any button being
    // pressed.
    Answer(QMessageBox::Ok, &shown);
    form.show();
    ASSERT_TRUE(test::waitFor([&] { return !shown.isEmpty(); }, 30000));
    EXPECT_TRUE(shown.startsWith(GetConstText("LANG_BUTREE_ERROR"))) << shown.toStdString();
    auto* tree = form.findChild<QTreeWidget*>("tv_view");
    // The root node is there even without a listing, but has nothing below it.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
}
