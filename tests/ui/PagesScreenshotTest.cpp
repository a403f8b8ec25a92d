// Pictures of the design page's right-hand side and of the background, music and preloader
// dialogs for the documentation. Runs only when LEAFLINE_SCREENSHOT_DIR names a folder:
//   LEAFLINE_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/leafline_ui_tests --gtest_filter='Screenshot*'
#include "flash/ui/WebMovieHost.h"
#include "foundation/UILang.h"
#include "foundation/ui/BaseForm.h"
#include "import/ui/ImportForm.h"
#include "model/MainProject.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/BackgroundGallery.h"
#include "workspace/ui/BackgroundForm.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/MainForm.h"
#include "workspace/ui/MusicForm.h"
#include "workspace/ui/PreloaderForm.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTreeWidget>

using namespace leafline;

namespace {

// Fixture that turns live widgets into PNG files in the folder named by the environment variable.
// SetUp skips the test when that folder is unset, the helpers let the event loop paint before
// grabbing, and the test drives one main window through import, edits and three modal dialogs.
// Each dialog's handler is registered before the call that opens it, because that call does not
// return until the dialog closes.
class ScreenshotPages : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        m_folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
        // The skip returns from SetUp before the temporary folder or the language is prepared.
        // Googletest still calls TearDown afterwards, so TearDown must work without them.
        if (m_folder.isEmpty())
            GTEST_SKIP() << "LEAFLINE_SCREENSHOT_DIR is not set";
        TempFolderTest::SetUp();
        QDir().mkpath(m_folder);
        LoadUILanguage();
        // Set on the application rather than on one window, so that the separately opened dialogs
        // are styled too.
        qApp->setStyleSheet(TBaseForm::styleSheet());
    }
    void TearDown() override { SetUILanguage(nullptr); }
    // Pumps the event loop for at least the given time, in steps of 20 ms: the default 400 gives
    // 20 rounds. The division truncates, so a value under 20 does nothing at all.
    static void settle(int milliseconds = 400)
    {
        for (int i = 0; i < milliseconds / 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
    }
    // The name comes without its extension; the added ".png" also selects the image format. A
    // failed assertion leaves only this helper, so a dialog handler that calls it still goes on to
    // reject its form.
    void shoot(QWidget* w, const QString& name)
    {
        w->show();
        settle();
        ASSERT_TRUE(w->grab().save(m_folder + u'/' + name + QStringLiteral(".png")));
    }
    // A second of silence as a WAV file.
    static void writeSilence(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        // WAV numbers are little-endian, while QDataStream writes big-endian by default.
        out.setByteOrder(QDataStream::LittleEndian);
        const quint32 samples = 8000;
        // Tags go out raw because streaming a C string would put a length in front of it.
        out.writeRawData("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 36 header bytes plus 8000 * 2 data bytes
        // gives 16036.
        out << quint32(36 + samples * 2);
        out.writeRawData("WAVEfmt ", 8);
        // A 16-byte format block: PCM, one channel, 8000 samples a second, 16000 bytes a second, 2
        // bytes a frame, 16 bits a sample.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(samples * 2);
        for (quint32 i = 0; i < samples; ++i)
            out << qint16(0);
    }

    QString m_folder;
};

} // namespace

TEST_F(ScreenshotPages, RightSideAndDialogs)
{
    TMainForm main;
    main.show();
    test::whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
    main.newProject({sourceDir() + "appdata/data/samples/sample.pdf"});
    ASSERT_NE(main.project(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return main.designComplete(); }, 90000));
    settle(3000);
    QWidget* side = main.designPage()->pagesPanel();
    shoot(side, "design-pages");
    main.findChild<QPushButton*>("rbt_bookmark")->click();
    main.findChild<QPushButton*>("rbt_add_bookmark")->click();
    main.findChild<QPushButton*>("rbt_add_bookmark")->click();
    shoot(side, "design-bookmarks");
    main.findChild<QPushButton*>("rbt_content")->click();
    main.findChild<QPushButton*>("rbt_add_toc")->click();
    main.findChild<QPushButton*>("rbt_addchild_toc")->click();
    shoot(side, "design-contents");

    BackgroundChoice choice;
    test::whenModal<TBackgroundForm>([this](TBackgroundForm* form) {
        shoot(form, "background-gallery");
        form->reject();
    });
    TBackgroundForm::Execute(BackgroundGalleryRoot(), &main, choice);

    writeSilence(root() + "Morning theme.wav");
    writeSilence(root() + "Evening theme.wav");
    test::whenModal<TMusicForm>([this](TMusicForm* form) {
        form->addFiles({root() + "Morning theme.wav", root() + "Evening theme.wav"});
        form->findChild<QTreeWidget*>("rlv_music")
            ->setCurrentItem(form->findChild<QTreeWidget*>("rlv_music")->topLevelItem(0));
        shoot(form, "music");
        form->reject();
    });
    TMusicForm::Execute(*main.project(), &main);

    const QStringList preloaders = QDir(QStringLiteral(LEAFLINE_TEST_APPDIR "/preloader")).entryList({"*.swf"});
    test::whenModal<TPreloaderForm>([this](TPreloaderForm* form) {
        // Taken once the movie runs, from the screen: the view's own drawing is not part of
        // a widget grab of the dialog.
        auto* movie = form->findChild<WebMovieHost*>(QStringLiteral("swf_preloader"));
        bool running = false;
        // The flag latches, so later calls from the movie cannot reset it.
        movie->OnFlashCall = [&running](const QString& request) {
            running = running || request.contains(QStringLiteral("de_complete"));
        };
        test::waitFor([&running] { return running; }, 30000);
        // The callback refers to a local variable, so it has to be detached before this handler
        // returns.
        movie->OnFlashCall = nullptr;
        settle(1500);
        ASSERT_TRUE(QGuiApplication::primaryScreen()
                        ->grabWindow(form->winId())
                        .save(m_folder + QStringLiteral("/preloader.png")));
        form->reject();
    });
    TPreloaderForm::Execute(preloaders, 0, &main);

    // The bookmarks and contents entries were added only for the pictures, so the project is
    // marked unmodified before it is closed.
    main.project()->SetModified(false);
    main.closeProject();
}
