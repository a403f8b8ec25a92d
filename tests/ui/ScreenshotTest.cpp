// Pictures of the program's windows for the documentation. Runs only when
// LEAFLINE_SCREENSHOT_DIR names a folder (take them under Xvfb for real window decorations):
//   LEAFLINE_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a
//   build/bin/leafline_ui_tests --gtest_filter='Screenshot*'
#include "foundation/UILang.h"
#include "foundation/ui/BaseForm.h"
#include "foundation/ui/ProgressForm.h"
#include "support/TestEnv.h"
#include "workspace/ui/MainForm.h"
#include "workspace/ui/WelcomePage.h"

#include <QApplication>
#include <QDir>
#include <QThread>

using namespace leafline;

class ScreenshotTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        m_folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
        if (m_folder.isEmpty())
            GTEST_SKIP() << "LEAFLINE_SCREENSHOT_DIR is not set";
        TempFolderTest::SetUp();
        QDir().mkpath(m_folder);
        LoadUILanguage();
        qApp->setStyleSheet(TBaseForm::styleSheet());
    }
    void TearDown() override { SetUILanguage(nullptr); }
    void shoot(QWidget* w, const QString& name)
    {
        w->show();
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        ASSERT_TRUE(w->grab().save(m_folder + u'/' + name + QStringLiteral(".png")));
    }
    QString m_folder;
};

TEST_F(ScreenshotTest, Windows)
{
    TMainForm main;
    main.welcomePage()->setRecentProjects({{"Annual report 2026", "/p/a.ll"}, {"Travel diary", "/p/b.ll"}});
    shoot(&main, "welcome");
    main.showDesignPage();
    shoot(&main, "design");
    TProgressForm progress;
    progress.setDisplayText(GetConstText("LANG_PROCESS_FILE") + "sample");
    progress.handleMessage({WM_TASK_PROGRESS, 3, 8, {}});
    shoot(&progress, "progress");
}
