// The preloader chooser steps through the shipped preloader movies.
#include "workspace/ui/PreloaderForm.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/UILang.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

using namespace leafline;

using test::whenModal;

// Adds nothing to the temporary-folder fixture except the suite name. The test opens the chooser
// twice, each time with a handler that presses its buttons while Execute waits, then compares the
// returned index.
class PreloaderForm : public test::TempFolderTest { };

TEST_F(PreloaderForm, StepsThroughTheMoviesAndReturnsTheChoice)
{
    LoadUILanguage();
    const QStringList names = QDir(QStringLiteral(LEAFLINE_TEST_APPDIR "/preloader")).entryList({"*.swf"}, QDir::Files);
    // Stepping back from the last movie needs a second one to land on.
    ASSERT_GE(names.size(), 2);
    const int last = int(names.size()) - 1;
    whenModal<TPreloaderForm>([&](TPreloaderForm* form) {
        EXPECT_FALSE(form->findChild<QPushButton*>("rbt_next")->isEnabled()) << "opened on the last";
        EXPECT_TRUE(form->findChild<QPushButton*>("rbt_previous")->isEnabled());
        EXPECT_EQ(form->view()->Movie(), TPreloaderForm::MovieOf(names[last]));
        form->findChild<QPushButton*>("rbt_previous")->click();
        EXPECT_EQ(form->view()->Movie(), TPreloaderForm::MovieOf(names[last - 1]));
        EXPECT_TRUE(form->findChild<QPushButton*>("rbt_next")->isEnabled());
        // OK makes the movie on display the result: with five names the form opens at 4, steps
        // back to 3, and Execute returns 3.
        form->findChild<QPushButton*>("rbt_ok")->click();
    });
    EXPECT_EQ(TPreloaderForm::Execute(names, last, nullptr), last - 1);

    // Closing without OK returns the index handed in, whatever was shown.
    whenModal<TPreloaderForm>([](TPreloaderForm* form) {
        // Moves from index 0 to 1 first, so a returned 0 can only be the index passed in.
        form->findChild<QPushButton*>("rbt_next")->click();
        form->findChild<QPushButton*>("rbt_close")->click();
    });
    EXPECT_EQ(TPreloaderForm::Execute(names, 0, nullptr), 0);
    SetUILanguage(nullptr);
}
