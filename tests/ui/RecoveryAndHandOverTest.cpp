// A project file handed to the program (a file manager, a second start), and the recovery
// copy saved when the program ends on an error and offered at the next start.
#include "foundation/LastChance.h"
#include "foundation/SingleInstance.h"
#include "foundation/UILang.h"
#include "import/ImportTestSupport.h"
#include "model/MainProject.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "workspace/RecoveryCopy.h"
#include "workspace/ui/MainForm.h"

#include <QFileInfo>
#include <QProcess>

using namespace leafline;

class RecoveryAndHandOverTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
    }
    void TearDown() override { SetUILanguage(nullptr); }

    // A two-page project file made by the real command line.
    QString makeProjectFile(const QString& name)
    {
        const QString pdf = root() + "source.pdf";
        test::MakeTextPdf(pdf, 2);
        const QString file = root() + name + ".ll";
        QProcess cli;
        cli.start(binDir() + "leafline-cli", {"import", pdf, "-o", file});
        EXPECT_TRUE(cli.waitForFinished(300000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        return file;
    }
};

TEST_F(RecoveryAndHandOverTest, AProjectFileHandedOverOpensAndOtherArgumentsAreIgnored)
{
    const QString file = makeProjectFile("Annual Report");
    TMainForm form;
    form.commandLineHandedOver(SingleInstance::kHandOverId, "--unknown " + root() + "missing.ll");
    EXPECT_EQ(form.project(), nullptr);

    // The path has a blank of its own: it is taken whole.
    form.commandLineHandedOver(SingleInstance::kHandOverId, file);
    ASSERT_NE(form.project(), nullptr);
    EXPECT_EQ(form.project()->book->PageCount(), 2);
    EXPECT_EQ(QFileInfo(form.project()->ProjectName()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    EXPECT_FALSE(form.welcomeShowing());
}

TEST_F(RecoveryAndHandOverTest, AnEndOnAnErrorKeepsTheWorkAndTheNextStartOffersIt)
{
    const QString file = makeProjectFile("Travel Notes");
    {
        TMainForm form;
        runLastChanceAction(); // no open project: nothing to keep
        EXPECT_TRUE(RecoveryCopies().isEmpty());
    }
    {
        TMainForm form;
        form.openFromCommandLine({file});
        ASSERT_NE(form.project(), nullptr);
        form.project()->book->PageAt(1)->Changed();
        ASSERT_TRUE(form.project()->Modified());
        runLastChanceAction(); // what the program does when an error ends it
        ASSERT_EQ(RecoveryCopies().size(), 1);
        form.project()->SetModified(false);
    }

    // Declined: the copy goes, nothing opens.
    const QString declined = RecoveryCopies().first();
    ASSERT_TRUE(QFile::copy(declined, declined + ".spare"));
    {
        TMainForm form;
        QString question;
        test::PressInNextMessageBox(QMessageBox::No, &question);
        form.offerRecoveryCopies();
        EXPECT_TRUE(question.contains("\"Travel Notes\"")) << question.toStdString();
        EXPECT_EQ(form.project(), nullptr);
        EXPECT_TRUE(RecoveryCopies().isEmpty());
    }

    // Accepted: the copy opens as unsaved work, and is removed.
    ASSERT_TRUE(QFile::rename(declined + ".spare", declined));
    TMainForm form;
    test::PressInNextMessageBox(QMessageBox::Yes);
    form.offerRecoveryCopies();
    ASSERT_NE(form.project(), nullptr);
    EXPECT_EQ(form.project()->book->PageCount(), 2);
    EXPECT_TRUE(form.project()->ProjectName().isEmpty()) << "saving asks where";
    EXPECT_TRUE(form.project()->Modified());
    EXPECT_TRUE(RecoveryCopies().isEmpty());
    form.project()->SetModified(false);
}
