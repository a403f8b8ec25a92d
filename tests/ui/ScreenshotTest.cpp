// Pictures of the program's windows for the documentation. Runs only when
// LEAFLINE_SCREENSHOT_DIR names a folder (take them under Xvfb for real window decorations,
// on a screen of true colour):
//   LEAFLINE_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/leafline_ui_tests --gtest_filter='Screenshot*'
#include "foundation/UILang.h"
#include "foundation/ui/BaseForm.h"
#include "foundation/ui/ProgressForm.h"
#include "import/ui/ImportForm.h"
#include "languages/BookLanguages.h"
#include "languages/ui/AddLanguageForm.h"
#include "languages/ui/FlagForm.h"
#include "languages/ui/LanguageEditForm.h"
#include "languages/ui/LanguageForm.h"
#include "model/CatalogXml.h"
#include "online/ui/DownloadForm.h"
#include "publish/ui/FTPForm.h"
#include "publish/ui/FormatForm.h"
#include "publish/ui/FtpLoginForm.h"
#include "publish/ui/PublishForm.h"
#include "storage/ui/SaveForm.h"
#include "support/FtpServer.h"
#include "support/HttpServer.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/ProjectLifecycle.h"
#include "workspace/ui/MainForm.h"
#include "workspace/ui/WelcomePage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>

using namespace leafline;

// Each test builds its windows, brings them into a presentable state and hands them to shoot;
// apart from failed waits and saves, nothing about the pictures is judged.
class ScreenshotTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        m_folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
        // Skipping in SetUp also keeps the test body from running. TearDown still runs, so it must
        // cope with a language that was never loaded.
        if (m_folder.isEmpty())
            GTEST_SKIP() << "LEAFLINE_SCREENSHOT_DIR is not set";
        TempFolderTest::SetUp();
        QDir().mkpath(m_folder);
        LoadUILanguage();
        qApp->setStyleSheet(TBaseForm::styleSheet());
    }
    void TearDown() override { SetUILanguage(nullptr); }
    void settle(int milliseconds = 400)
    {
        // Events are handled in rounds of 20 ms, so the default of 400 makes 20 rounds. A plain
        // sleep would leave painting, timers and animations standing still; a value below 20 does
        // nothing.
        for (int i = 0; i < milliseconds / 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
    }
    void shoot(QWidget* w, const QString& name)
    {
        w->show();
        settle();
        // The ASSERT leaves only this helper, so one picture that cannot be saved fails the test
        // but does not stop the ones after it.
        ASSERT_TRUE(w->grab().save(m_folder + u'/' + name + QStringLiteral(".png")));
    }
    // A few saved books in the project manager, so that the bookcase is not empty.
    void shelveBooks()
    {
        const struct {
            const char* name;
            QColor colour;
        } books[] = {
            {"Annual report 2026", QColor(0x2f, 0x87, 0x97)},
            {"Travel diary", QColor(0xc0, 0x6c, 0x2b)},
            {"Product catalogue", QColor(0x5b, 0x4a, 0x9b)},
        };
        for (const auto& b : books) {
            // The folder and the cover carry the book's name, as in project/Travel diary/Travel
            // diary.jpg. The folder has to be made first, because QImage does not create missing
            // directories when saving.
            const QString folder = userDir() + "project/" + b.name + "/";
            QDir().mkpath(folder);
            QImage cover(120, 160, QImage::Format_RGB32);
            cover.fill(b.colour);
            cover.save(folder + b.name + ".jpg");
        }
    }
    QString m_folder;
};

TEST_F(ScreenshotTest, Windows)
{
    // Done before the main window is built, so the books are on disk whenever it reads the folder.
    shelveBooks();
    TMainForm main;
    // These paths are only listed, never opened here, so the files need not exist.
    main.welcomePage()->setRecentProjects({{"Annual report 2026", "/p/a.ll"}, {"Travel diary", "/p/b.ll"}});
    shoot(&main, "welcome");

    // The design page with a book made from the sample document.
    const QString sample = sourceDir() + "appdata/data/samples/sample.pdf";
    main.resize(1280, 800);
    test::whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
    main.newProject({sample});
    ASSERT_NE(main.project(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return main.designComplete(); }, 90000));
    settle(4000); // the book fades in
    shoot(&main, "design");

    TProgressForm progress;
    progress.setDisplayText(GetConstText("LANG_PROCESS_FILE") + "sample");
    // The message is handed straight to the form, so no task has to run for the picture.
    progress.handleMessage({WM_TASK_PROGRESS, 3, 8, {}});
    shoot(&progress, "progress");

    ProjectLifecycle life;
    // The import dialog below takes the project by reference, so one must have been started first.
    // The inner block destroys the dialog while life still holds that project.
    life.StartNewProject();
    {
        TImportForm dialog(*life.project());
        ASSERT_TRUE(dialog.chooseFiles({sample}));
        auto* start = dialog.findChild<QPushButton*>("rbt_ok");
        // The start button becomes enabled only some time after the files are chosen; waiting for
        // it keeps a half-loaded dialog out of the picture.
        ASSERT_TRUE(test::waitFor([start] { return start->isEnabled(); }, 30000));
        shoot(&dialog, "import");
    }
    TSaveForm save(QStringLiteral("Annual report 2026"), main.catalogue().Categories());
    shoot(&save, "save");
    TPublishForm publish(TPublishForm::Mode::Normal);
    publish.setFolder(QDir::homePath() + "/Books");
    shoot(&publish, "publish");

    // Publishing as a video: the dialog's video options and the format chooser below its box.
    TPublishForm video(TPublishForm::Mode::Video);
    video.setFolder(QDir::homePath() + "/Videos");
    shoot(&video, "publish-video");
    // The chooser is opened through its own toggle, which places it below the box, and is then
    // grabbed separately, because a grab of the dialog covers only the dialog and its children.
    video.formatChooser()->toggleBelow(video.formatBox());
    settle();
    ASSERT_TRUE(video.formatChooser()->grab().save(m_folder + QStringLiteral("/video-format-chooser.png")));
}

TEST_F(ScreenshotTest, LanguageWindows)
{
    // The "Languages" tab of a book from the sample document, German shown.
    const QString sample = sourceDir() + "appdata/data/samples/sample.pdf";
    TMainForm main;
    main.resize(1280, 800);
    test::whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
    main.newProject({sample});
    ASSERT_NE(main.project(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return main.designComplete(); }, 90000));
    main.findChild<QTabWidget*>("pc_settings")->setCurrentIndex(2);
    auto* languages = main.findChild<QComboBox*>("rcb_language");
    ASSERT_NE(languages, nullptr);
    // findData gives -1 when the language is not in the list; the maximum turns that into 0, the
    // first entry, instead of clearing the selection.
    languages->setCurrentIndex(std::max(0, languages->findData(QStringLiteral("de"))));
    settle(3000);
    shoot(&main, "languages-tab");

    // Declared ahead of the dialogs that are given it, so it is destroyed after them.
    const LanguageStore store;
    TLanguageEditForm edit({"en", "de", "fr"}, QString(), store);
    shoot(&edit, "book-languages");
    TAddLanguageForm add(store, store.InstalledCodes());
    shoot(&add, "add-language");
    TFlagForm flags(store);
    flags.gallery()->setCurrentRow(2);
    shoot(&flags, "flags");
    TLanguageForm editions({{QStringLiteral("en"), QDir::homePath() + "/Books/report-en.pdf", {}},
                            {QStringLiteral("de"), QDir::homePath() + "/Books/bericht-de.pdf", {}}},
                           store.InstalledCodes());
    shoot(&editions, "multi-language");
}

TEST_F(ScreenshotTest, FtpDialogs)
{
    FtpLogin login;
    login.host = QStringLiteral("ftp.example.com");
    login.user = QStringLiteral("webmaster");
    login.password = QStringLiteral("password");
    TFtpLoginForm loginForm(login);
    shoot(&loginForm, "ftp-login");

    test::FtpServer server({});
    ASSERT_TRUE(server.running());
    // Made on the server's disk before the dialog connects, so they are there to be listed. mkpath
    // also creates the parents: the first path yields www, books and 2026.
    for (const char* folder : {"www/books/2026", "www/catalogue", "www/images", "backup"})
        QDir().mkpath(server.root() + "/" + folder);
    TFTPForm upload(server.login(), root(), false);
    upload.show();
    auto* tree = upload.findChild<QTreeWidget*>("tv_view");
    // The listing arrives over the connection, so the tree is filled some time after show; www and
    // backup must therefore sit below a single top item.
    ASSERT_TRUE(test::waitFor([&] { return tree->topLevelItemCount() == 1; }, 30000));
    // The search covers all levels but finds only folders already in the tree. If books is not
    // there yet, the picture is taken without a selection.
    const QList<QTreeWidgetItem*> books = tree->findItems("books", Qt::MatchRecursive | Qt::MatchExactly);
    if (!books.isEmpty())
        tree->setCurrentItem(books.first());
    shoot(&upload, "ftp-upload");
}

TEST_F(ScreenshotTest, TemplateDownloads)
{
    test::HttpServer server;
    ASSERT_TRUE(server.running());
    // A single arg call fills in all three addresses, since QString replaces every occurrence of
    // %1.
    server.put("list.xml", QStringLiteral(R"xml(<resources version="2.0.0">
  <UpdateItem value="Ocean templates, six layouts" version="1.0.0.0" url="%1/ocean.zip" state="0"/>
  <UpdateItem value="Business reports, four layouts" version="1.2.0.0" url="%1/business.zip" state="0"/>
  <UpdateItem value="Children's books, five layouts" version="1.0.0.0" url="%1/children.zip" state="1"/>
</resources>)xml")
                               .arg(server.address("/packs"))
                               .toUtf8());
    OnlineSettings settings;
    // Pointing the settings at the local server gives the same list on every run, without the
    // network.
    settings.UpdateListUrl = server.address("/list.xml");
    TDownloadForm form(settings, false);
    // Connected before the dialog is shown, so the spy is in place when the list arrives. The wait
    // below runs an event loop, which lets the download proceed.
    QSignalSpy filled(&form, &TDownloadForm::listFilled);
    form.show();
    ASSERT_TRUE(filled.wait(20000));
    shoot(&form, "template-downloads");

    WelcomePage welcome;
    welcome.resize(1180, 700);
    welcome.setDownloadsOffered(true);
    // The count is set by hand to agree with the three entries served above.
    welcome.setResourceCount(true, 3);
    shoot(&welcome, "welcome-downloads");
}
