/*
 * Drives the save dialog by calling accept directly, without showing it, and reads back its
 * result, target and overwrite flag. One form uses the default project folder, a second meets an
 * existing file and is first refused, then confirmed, and a third has a blank name.
 */
#include "storage/ui/SaveForm.h"
#include "foundation/UILang.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace leafline;

class SaveFormTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
    }
    void TearDown() override { SetUILanguage(nullptr); }
};

TEST_F(SaveFormTest, ProjectManagerTargetsAndTheOverwriteQuestion)
{
    TSaveForm form(QStringLiteral("Manual"), {"All", "Family"});
    form.accept();
    EXPECT_EQ(form.result(), TBaseForm::mrOk);
    EXPECT_EQ(form.target().file, userDir() + "project/Manual/Manual.ll");
    EXPECT_TRUE(form.target().inProjectManager);

    QDir().mkpath(root() + "d/Manual");
    QFile f(root() + "d/Manual/Manual.ll");
    // An empty file is enough to raise the question, provided its path is the chosen directory, a
    // folder of the project's name and the .ll file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TSaveForm again(QStringLiteral("Manual"), {"All"});
    again.chooseDirectory(root() + "d");
    QString question;
    test::PressInNextMessageBox(QMessageBox::Cancel, &question);
    again.accept();
    EXPECT_EQ(question, GetConstText("LANG_INPUT_INVALID"));
    EXPECT_EQ(again.result(), 0); // refused: the dialog stays
    test::PressInNextMessageBox(QMessageBox::Ok);
    again.accept();
    EXPECT_EQ(again.result(), TBaseForm::mrOk);
    EXPECT_TRUE(again.overwrite());

    TSaveForm empty(QStringLiteral("  "), {"All"});
    empty.accept();
    EXPECT_EQ(empty.result(), 0); // an empty name is refused without a message
}
