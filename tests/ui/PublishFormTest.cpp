#include "publish/ui/PublishForm.h"
#include "foundation/AppConfig.h"
#include "foundation/UILang.h"
#include "foundation/ui/ProgressForm.h"
#include "import/ConverterTestPdfs.h"
#include "import/ui/PasswordForm.h"
#include "model/BookProj.h"
#include "model/MainProject.h"
#include "publish/PublishThread.h"
#include "publish/ui/BatchSourceList.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <thread>

using namespace leafline;

class PublishFormTest : public test::TempFolderTest { };

TEST_F(PublishFormTest, OffersAFreeNameAndFollowsTheFormatRules)
{
    QDir().mkpath(root() + "out/MyBook");
    QDir().mkpath(root() + "out/MyBook1");
    Config().Load(userDir());
    Config().WriteSetting("Output", root() + "out/");
    EXPECT_EQ(UniqueOutputName(root() + "out/", "MyBook"), QStringLiteral("MyBook2"));

    TPublishForm form(TPublishForm::Mode::Normal);
    EXPECT_EQ(form.choice().name, QStringLiteral("MyBook2"));
    EXPECT_EQ(form.choice().folder, root() + "out/");
    auto* support = form.findChild<QCheckBox*>("rck_support");
    EXPECT_TRUE(support->isChecked());
    form.chooseFormat(1);
    EXPECT_TRUE(support->isChecked());
    EXPECT_FALSE(support->isEnabled());
    form.chooseFormat(3);
    EXPECT_TRUE(support->isHidden());
    EXPECT_TRUE(form.findChild<QPushButton*>("rbt_advance")->isHidden());
    EXPECT_EQ(form.choice().format, 3);
    form.findChild<QRadioButton*>("rrb_linux")->click();
    EXPECT_EQ(form.request().format, PublishFormat::Linux);
    EXPECT_TRUE(support->isHidden());

    auto* upload = form.findChild<QCheckBox*>("rck_upload");
    auto* remove = form.findChild<QCheckBox*>("rck_delete");
    upload->setChecked(true);
    remove->setChecked(true);
    upload->setChecked(false);
    EXPECT_FALSE(remove->isChecked());
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(PublishFormTest, BatchModeNeedsSourcesAndNamesStayInTheirFolder)
{
    TPublishForm batch(TPublishForm::Mode::Batch);
    batch.accept();
    EXPECT_EQ(batch.result(), 0); // an empty list: nothing happens
    batch.addSource(sourceDir() + "appdata/data/samples/sample.pdf");
    batch.addSource(root() + "missing.pdf"); // files that do not exist are not listed
    EXPECT_EQ(batch.choice().files.size(), 1);
    EXPECT_EQ(batch.choice().ranges, QStringList{"all"});
    batch.setName("../escape");
    batch.accept();
    EXPECT_EQ(batch.result(), 0);
    batch.setName("Books");
    batch.accept();
    EXPECT_EQ(batch.result(), TBaseForm::mrOk);
}

namespace {

// A converter that writes a copy of the sample PDF, after the test has seen the progress
// window (or, when told to wait for a stop, only once it was stopped).
struct FakeOffice {
    QString sample;
    bool waitForStop = false;
    std::shared_ptr<std::atomic<bool>> windowSeen = std::make_shared<std::atomic<bool>>(false);

    bool operator()(const QString&, const QString& target, const OfficeConversionOptions& options) const
    {
        for (int i = 0; i < 500 && !windowSeen->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (waitForStop) {
            for (int i = 0; i < 500 && !options.stop.stopRequested(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return false;
        }
        return QFile::copy(sample, target);
    }
};

QString MakeFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("document");
    return path;
}

} // namespace

class BatchSourceListTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        m_pdf = sourceDir() + "appdata/data/samples/sample.pdf";
    }
    void TearDown() override { SetUILanguage(nullptr); }
    QString m_pdf;
};

TEST_F(BatchSourceListTest, OfficeDocumentsAreConvertedUnderTheProgressWindowAndCancelSkipsTheRest)
{
    TPublishForm form(TPublishForm::Mode::Batch);
    TBatchSourceList* list = form.sources();
    ASSERT_NE(list, nullptr);
    const QString doc = MakeFile(root() + "Quarterly Report.docx");
    const QString picture = MakeFile(root() + "photo.jpg");

    FakeOffice office{m_pdf};
    list->setOfficeConverter(office);
    QString progressText;
    test::AnswerNextModal([&](QWidget* modal) {
        if (auto* progress = qobject_cast<TProgressForm*>(modal))
            progressText = progress->displayText();
        office.windowSeen->store(true);
    });
    list->addFiles({root() + "missing.pdf", doc, picture});
    EXPECT_EQ(progressText, GetConstText("LANG_ADD_FILE") + "Quarterly Report");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->chosenFile(0), doc);
    // The converted PDF lies in the temporary folder, named with a GUID and the file's position.
    const QFileInfo converted(list->importedFile(0));
    EXPECT_EQ(QDir::cleanPath(converted.absolutePath()), QDir::cleanPath(tempDir()));
    EXPECT_TRUE(converted.fileName().endsWith("_1.pdf")) << converted.fileName().toStdString();
    EXPECT_TRUE(converted.isFile());
    EXPECT_EQ(list->importedFile(1), picture);
    EXPECT_EQ(form.choice().files, (QStringList{converted.filePath(), picture}));
    EXPECT_EQ(form.choice().ranges, (QStringList{"all", "all"}));

    // Cancel in the progress window: that document and the rest of the selection are skipped.
    FakeOffice stuck{m_pdf, true};
    list->setOfficeConverter(stuck);
    test::AnswerNextModal([&](QWidget* modal) {
        stuck.windowSeen->store(true);
        if (auto* cancel = modal->findChild<QPushButton*>("rbt_cancel"))
            cancel->click();
    });
    list->addFiles({picture, doc, picture});
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->chosenFile(2), picture);

    // Deleting the document's row removes its converted PDF, never a chosen file.
    list->view()->clearSelection();
    list->view()->topLevelItem(0)->setSelected(true);
    list->view()->topLevelItem(1)->setSelected(true);
    list->deleteSelected();
    EXPECT_FALSE(QFileInfo::exists(converted.filePath()));
    EXPECT_TRUE(QFileInfo::exists(doc));
    EXPECT_TRUE(QFileInfo::exists(picture));
    EXPECT_EQ(list->count(), 1);
}

TEST_F(BatchSourceListTest, AnEncryptedPdfAsksForItsPasswordUntilItOpens)
{
    const QString locked = root() + "locked.pdf";
    ASSERT_TRUE(test::EncryptPdf(m_pdf, locked, "secret", "owner"));
    TPublishForm form(TPublishForm::Mode::Batch);
    TBatchSourceList* list = form.sources();

    QStringList answers = {"wrong", "secret"};
    int asked = 0;
    list->setPasswordPrompt([&](const QString& file) -> std::optional<QString> {
        EXPECT_EQ(file, locked);
        ++asked;
        return answers.takeFirst();
    });
    list->addFiles({m_pdf, locked});
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->password(0), QString());
    EXPECT_EQ(list->password(1), QStringLiteral("secret"));
    EXPECT_FALSE(list->view()->topLevelItem(1)->text(3).contains("secret")); // never shown
    EXPECT_EQ(form.choice().passwords, (QStringList{"", "secret"}));

    // No answer abandons the rest of the selection.
    list->setPasswordPrompt([](const QString&) { return std::optional<QString>(); });
    list->addFiles({locked, m_pdf});
    EXPECT_EQ(list->count(), 2);

    // Without a prompt of its own the list asks with the password dialog.
    TPublishForm plain(TPublishForm::Mode::Batch);
    test::AnswerNextModal([](QWidget* modal) {
        auto* ask = qobject_cast<TPasswordForm*>(modal);
        ASSERT_NE(ask, nullptr);
        ask->passwordBox()->setText("secret");
        ask->accept();
    });
    plain.sources()->addFiles({locked});
    ASSERT_EQ(plain.sources()->count(), 1);
    EXPECT_EQ(plain.sources()->password(0), QStringLiteral("secret"));
}

TEST_F(BatchSourceListTest, RangesAreEditedInPlaceAndRowsDeleted)
{
    TPublishForm form(TPublishForm::Mode::Batch);
    TBatchSourceList* list = form.sources();
    const QString a = MakeFile(root() + "a.png");
    const QString b = MakeFile(root() + "b.png");
    const QString c = MakeFile(root() + "c.png");
    list->addFiles({a, b, c});
    form.show();
    list->editRange(0);
    auto* editor = list->view()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("2-5");
    list->view()->setCurrentItem(list->view()->topLevelItem(2)); // choosing another row writes it back
    EXPECT_EQ(list->range(0), QStringLiteral("2-5"));

    list->view()->clearSelection();
    list->view()->topLevelItem(1)->setSelected(true);
    form.findChild<QPushButton*>("rbt_delete")->click();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(form.choice().files, (QStringList{a, c}));
    EXPECT_EQ(form.choice().ranges, (QStringList{"2-5", "all"}));
    EXPECT_EQ(list->view()->topLevelItem(1)->text(0), QStringLiteral("1"));
}

TEST_F(BatchSourceListTest, TheListedSourcesBecomeOneBookThroughThePublishWorker)
{
    TProject open;
    open.HtmlTitle = QStringLiteral("Kept setting");
    open.book->AddChapter()->AddPage();
    const std::unique_ptr<TProject> work = BatchWorkingProject(&open);
    EXPECT_EQ(work->book->PageCount(), 0);
    EXPECT_EQ(work->HtmlTitle(), QStringLiteral("Kept setting"));
    EXPECT_EQ(open.book->PageCount(), 1);

    const QString locked = root() + "locked.pdf";
    ASSERT_TRUE(test::EncryptPdf(m_pdf, locked, "secret", "owner"));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(root() + "photo.png"));

    TPublishForm form(*work, TPublishForm::Mode::Batch);
    form.setFolder(root() + "out");
    form.setName("Batch");
    TBatchSourceList* list = form.sources();
    list->setPasswordPrompt([](const QString&) { return std::optional<QString>("secret"); });
    list->addFiles({locked, root() + "photo.png"});
    form.show();
    list->editRange(0);
    list->view()->viewport()->findChild<QLineEdit*>()->setText("1-2");
    list->view()->setCurrentItem(list->view()->topLevelItem(1));
    form.accept();
    ASSERT_EQ(form.result(), TBaseForm::mrOk);

    const PublishRequest request = form.request();
    EXPECT_TRUE(request.batch);
    TPublishThread worker(request, *work);
    worker.start();
    worker.wait();
    ASSERT_TRUE(worker.succeeded()) << worker.errorString().toStdString();
    TBook book;
    book.LoadFromFile(root() + "out/Batch/book.xml");
    EXPECT_EQ(book.PageCount(), 3); // pages 1-2 of the PDF and the picture
}
