/*
 * Drives the main window through its bookcase, its category box and its menus and checks the
 * result on screen and, for deletions, on disk. Project folders are laid out before the window is
 * built, because it fills its catalogue from them. Message boxes and dialogs hold the call that
 * opens them, so a test first queues the answer and then makes that call. A deletion must remove
 * the folder and the book from the view together, or neither.
 */
#include "workspace/ui/MainForm.h"
#include "catalogue/ui/AddCataForm.h"
#include "catalogue/ui/BookcaseView.h"
#include "foundation/UILang.h"
#include "model/CatalogXml.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "workspace/ui/WelcomePage.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

using namespace leafline;

class MainFormTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
    }
    void TearDown() override { SetUILanguage(nullptr); }
    // Makes the least that counts as a project: a folder with a cover named after it, such as
    // project/A/A.jpg. Call it before TMainForm is built, so that the catalogue finds the folder.
    void makeProject(const QString& name)
    {
        QDir().mkpath(userDir() + "project/" + name);
        QImage cover(60, 80, QImage::Format_RGB32);
        cover.fill(Qt::darkCyan);
        ASSERT_TRUE(cover.save(userDir() + "project/" + name + "/" + name + ".jpg"));
    }
};

TEST_F(MainFormTest, TheBookcaseShowsTheRebuiltCatalogueAndDeletesOnOk)
{
    makeProject("A");
    makeProject("B");
    TMainForm form;
    TQelBookcase* bookcase = form.welcomePage()->bookcase();
    ASSERT_EQ(bookcase->Count(), 2);
    EXPECT_EQ(form.welcomePage()->categoryBox()->currentText(), QStringLiteral("All"));

    bookcase->SetSelectedIndex(0);
    QString question;
    test::PressInNextMessageBox(QMessageBox::Cancel, &question);
    form.deleteSelectedProject();
    EXPECT_TRUE(question.startsWith(GetConstText("LANG_DELETE_PROJECT")));
    EXPECT_TRUE(QDir(userDir() + "project/A").exists()); // cancelled: nothing deleted

    // The Delete key asks as the button does: nothing leaves the view unless the folder goes.
    bookcase->SetSelectedIndex(0);
    // Cleared so that the next check cannot pass on the text left from the first question.
    question.clear();
    test::PressInNextMessageBox(QMessageBox::Cancel, &question);
    QTest::keyClick(bookcase, Qt::Key_Delete);
    EXPECT_TRUE(question.startsWith(GetConstText("LANG_DELETE_PROJECT")));
    EXPECT_EQ(bookcase->Count(), 2);

    bookcase->SetSelectedIndex(0);
    test::PressInNextMessageBox(QMessageBox::Ok);
    form.deleteSelectedProject();
    EXPECT_FALSE(QDir(userDir() + "project/A").exists());
    EXPECT_EQ(bookcase->Count(), 1);

    // The book's pop-up menu: "Delete" there deletes it the same way.
    QString popupItems;
    // The menu keeps showBookPopup from returning, so the timer acts from within the menu's own
    // event loop. With the form as context, the timer is dropped if the form goes first.
    QTimer::singleShot(50, &form, [&popupItems] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        for (QAction* a : popup->actions())
            popupItems += a->objectName() + u' ';
        popup->setActiveAction(popup->findChild<QAction*>("pb_del"));
        // Queued before the key press, since the deletion asks its question while the key is still
        // being handled.
        test::PressInNextMessageBox(QMessageBox::Ok);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    // A is gone by now, so index 0 is B.
    form.showBookPopup(0, form.mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(popupItems, "pb_edit pb_del ");
    EXPECT_EQ(bookcase->Count(), 0);
    EXPECT_FALSE(QDir(userDir() + "project/B").exists());
}

// A new name is trimmed and put in lower case, so " Travel " becomes "travel". It goes to the end
// of the box without changing the current choice.
TEST_F(MainFormTest, CategoriesAreAddedOnceAndAllCannotBeDeleted)
{
    TMainForm form;
    QComboBox* box = form.welcomePage()->categoryBox();
    const int before = box->count();
    test::AnswerNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<TAddCataForm*>(w);
        dialog->nameBox()->setText(QStringLiteral(" Travel "));
        dialog->accept();
    });
    form.addCategory();
    ASSERT_EQ(box->count(), before + 1);
    // The old count is the index of the entry just added at the end.
    EXPECT_EQ(box->itemText(before), QStringLiteral("travel"));
    EXPECT_EQ(box->currentText(), QStringLiteral("All"));
    EXPECT_TRUE(form.catalogue().CataList().endsWith(QStringLiteral(",travel")));

    QString warning;
    test::PressInNextMessageBox(QMessageBox::Ok, &warning);
    form.deleteCategory(); // "All" is chosen
    EXPECT_EQ(warning, GetConstText("LANG_CATADEL_ERROR"));
    EXPECT_EQ(box->count(), before + 1);

    QStringList categories{"All", "family"};
    TAddCataForm dialog(categories);
    // Once trimmed and lowered this equals the existing "family", so it is refused with the same
    // message key as a blank name, and the list keeps its two entries.
    dialog.nameBox()->setText(QStringLiteral("Family "));
    QString refusal;
    test::PressInNextMessageBox(QMessageBox::Ok, &refusal);
    dialog.accept();
    EXPECT_EQ(refusal, GetConstText("LANG_CATA_BLANK"));
    EXPECT_EQ(categories.size(), 2);
}

TEST_F(MainFormTest, MenusCarryTheirNamesAndTheRecentListsAtMostFive)
{
    TMainForm form;
    for (const char* name :
         {"mi_new", "mi_open_file", "mi_save", "mi_saveas", "mi_close", "mi_exit", "mi_about", "pm_video"})
        EXPECT_NE(form.findChild<QAction*>(QLatin1String(name)), nullptr) << name;
    // Two more than the menu takes. The first five stay in the given order, named mi_r_0 onwards,
    // with the book's path as the tooltip.
    QList<std::pair<QString, QString>> seven;
    for (int i = 0; i < 7; ++i)
        seven.append({QStringLiteral("Book %1").arg(i), QStringLiteral("/b/%1.ll").arg(i)});
    form.setRecentMenus(seven, {});
    auto* recent = form.findChild<QMenu*>("mi_project");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->actions().size(), 5);
    EXPECT_EQ(recent->actions().first()->objectName(), QStringLiteral("mi_r_0"));
    EXPECT_EQ(recent->actions().first()->toolTip(), QStringLiteral("/b/0.ll"));
}
