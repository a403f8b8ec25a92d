/*
 * Drives the publish dialog in its normal, batch and video modes: widgets are found by object name
 * and operated, modal windows are answered by handlers armed beforehand, and the outcome is read
 * from choice(), request() and result(). The batch tests follow sources into the list, through
 * office conversion or a password request, to the parallel lists of files, ranges and passwords;
 * one goes on to run the publish worker and counts the pages of the written book. Settings,
 * interface language and installation folder are shared by the whole process, so they are set
 * before the form that reads them is built.
 */
#include "publish/ui/PublishForm.h"
#include "foundation/AppConfig.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "foundation/ui/ProgressForm.h"
#include "import/ConverterTestPdfs.h"
#include "import/ui/PasswordForm.h"
#include "model/BookProj.h"
#include "model/MainProject.h"
#include "publish/PublishThread.h"
#include "publish/VideoFormats.h"
#include "publish/ui/BatchSourceList.h"
#include "publish/ui/FormatForm.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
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
    // MyBook and MyBook1 are taken, so the first free name is MyBook2.
    QDir().mkpath(root() + "out/MyBook");
    QDir().mkpath(root() + "out/MyBook1");
    Config().Load(userDir());
    // The dialog takes its folder from this setting, so it has to be written before the form is
    // constructed.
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
    // isHidden() is used because the form is not shown in this test: isVisible() would be false
    // for its children in any case.
    EXPECT_TRUE(support->isHidden());
    EXPECT_TRUE(form.findChild<QPushButton*>("rbt_advance")->isHidden());
    EXPECT_EQ(form.choice().format, 3);
    form.findChild<QRadioButton*>("rrb_linux")->click();
    EXPECT_EQ(form.request().format, PublishFormat::Linux);
    EXPECT_TRUE(support->isHidden());

    auto* upload = form.findChild<QCheckBox*>("rck_upload");
    auto* remove = form.findChild<QCheckBox*>("rck_delete");
    // remove depends on upload: clearing upload has to uncheck and disable it as well, so that no
    // deletion stays requested without an upload.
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
    // The name becomes a folder below the output folder, so one that climbs out with .. is refused
    // and the dialog does not finish.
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
    // Held by pointer so that copies of the converter share the flag with the test's own object;
    // atomic, because it is set and polled from different threads.
    std::shared_ptr<std::atomic<bool>> windowSeen = std::make_shared<std::atomic<bool>>(false);

    bool operator()(const QString&, const QString& target, const OfficeConversionOptions& options) const
    {
        // At most 500 times 10 ms, so a window that never comes up costs about five seconds
        // instead of hanging the test.
        for (int i = 0; i < 500 && !windowSeen->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (waitForStop) {
            for (int i = 0; i < 500 && !options.stop.stopRequested(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Reached after a stop as well as after the time limit; no target file has been
            // written.
            return false;
        }
        // QFile::copy does not overwrite, so the target must not exist yet.
        return QFile::copy(sample, target);
    }
};

// The content is no real document or picture; it serves where only existence and extension matter.
// The QFile destructor closes the file, so it is complete when the caller gets the path.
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
    // Armed before addFiles(), which runs the modal progress window and returns only when it is
    // done. The text is read before windowSeen is set, because from then on the converter may
    // finish and the window close.
    test::AnswerNextModal([&](QWidget* modal) {
        if (auto* progress = qobject_cast<TProgressForm*>(modal))
            progressText = progress->displayText();
        office.windowSeen->store(true);
    });
    list->addFiles({root() + "missing.pdf", doc, picture});
    EXPECT_EQ(progressText, GetConstText("LANG_ADD_FILE") + "Quarterly Report");
    ASSERT_EQ(list->count(), 2);
    // A row knows two paths: the file the user chose and the file to be published. They differ
    // here only for the converted document, and choice() hands out the second.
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
        // Without this the converter would sit in its first wait and look at the stop only after
        // about five seconds.
        stuck.windowSeen->store(true);
        if (auto* cancel = modal->findChild<QPushButton*>("rbt_cancel"))
            cancel->click();
    });
    // The first picture is added before the document's conversion is cancelled and the last one is
    // never reached, so two rows become three.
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

    // One answer per request: the unprotected file asks nothing, the locked one takes wrong and
    // then secret, which makes two requests.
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
    // The locked file comes first, so giving up on it must also keep the readable one after it out
    // of the list.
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
    // Item views place an in-place editor inside their viewport, so that is where the line edit is
    // found.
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
    // Column 0 counts from 0 and is renumbered after a deletion: c moves from 2 to 1.
    EXPECT_EQ(list->view()->topLevelItem(1)->text(0), QStringLiteral("1"));
}

TEST_F(BatchSourceListTest, TheListedSourcesBecomeOneBookThroughThePublishWorker)
{
    TProject open;
    open.HtmlTitle = QStringLiteral("Kept setting");
    open.book->AddChapter()->AddPage();
    // The working project takes over the settings of the open one but starts with an empty book;
    // the open project keeps its page.
    const std::unique_ptr<TProject> work = BatchWorkingProject(&open);
    EXPECT_EQ(work->book->PageCount(), 0);
    EXPECT_EQ(work->HtmlTitle(), QStringLiteral("Kept setting"));
    EXPECT_EQ(open.book->PageCount(), 1);

    const QString locked = root() + "locked.pdf";
    ASSERT_TRUE(test::EncryptPdf(m_pdf, locked, "secret", "owner"));
    // Real image data is needed here, unlike in the tests that use MakeFile, because the worker
    // turns the file into a page.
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
    // Moving to another row commits the typed range, so it must happen before accept() and
    // request() read the list.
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

class VideoPublishFormTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
    }
    void TearDown() override { SetUILanguage(nullptr); }
};

TEST_F(VideoPublishFormTest, FormatChooserAndResolutionRules)
{
    TPublishForm form(TPublishForm::Mode::Video);
    ASSERT_TRUE(form.formatListError().isEmpty()) << form.formatListError().toStdString();
    EXPECT_TRUE(form.findChild<QWidget*>("rgb_format")->isHidden());
    EXPECT_FALSE(form.findChild<QWidget*>("rgb_video")->isHidden());
    EXPECT_EQ(form.formatBox()->text(), QStringLiteral("MP4 (H.264)"));
    // The format's resolutions, its default selected, and "Keep original".
    QComboBox* resolution = form.resolutionBox();
    EXPECT_EQ(resolution->currentText(), QStringLiteral("1280x720"));
    EXPECT_EQ(resolution->itemText(resolution->count() - 1), GetConstText("LANG_KEEP_ORIGINAL"));

    // The chooser: the group's formats, the current one selected.
    TformatFrm* chooser = form.formatChooser();
    form.show();
    chooser->toggleBelow(form.formatBox());
    ASSERT_TRUE(chooser->isVisible());
    QListWidget* list = chooser->list();
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("MP4 (H.264)"));
    EXPECT_FALSE(list->item(0)->icon().isNull());
    EXPECT_FALSE(list->item(0)->toolTip().isEmpty());
    chooser->toggleBelow(form.formatBox()); // opened again while shown: it closes
    EXPECT_FALSE(chooser->isVisible());

    // Choosing GIF: its name and resolutions; choosing it again still refreshes the box.
    chooser->toggleBelow(form.formatBox());
    chooser->choose(5);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(form.formatBox()->text(), QStringLiteral("Animated GIF"));
    EXPECT_EQ(resolution->currentText(), QStringLiteral("480x272"));
    resolution->setEditText("640x480");
    chooser->choose(5);
    // The trailing space is expected: choosing the same format twice gives the box a text that
    // differs from before, and the resolution typed in between is replaced by the format's
    // default.
    EXPECT_EQ(form.formatBox()->text(), QStringLiteral("Animated GIF "));
    EXPECT_EQ(resolution->currentText(), QStringLiteral("480x272"));

    // A resolution the dialog refuses: a message, and the dialog stays open.
    resolution->setEditText("642x480");
    QString message;
    // Must be armed first: accept() shows the message box modally and does not return before it is
    // answered.
    test::PressInNextMessageBox(QMessageBox::Ok, &message);
    form.accept();
    EXPECT_EQ(message, GetConstText("LANG_RESOLUTION_ERROR"));
    EXPECT_TRUE(form.isVisible());
    resolution->setEditText("640x480");
    const PublishRequest request = form.request();
    EXPECT_EQ(request.format, PublishFormat::Video);
    EXPECT_EQ(request.videoFormatId, 1050);
    EXPECT_EQ(request.videoResolution, QStringLiteral("640x480"));
    resolution->setCurrentIndex(resolution->count() - 1);
    // The request carries this fixed text, while the box shows the entry in the interface
    // language.
    EXPECT_EQ(form.request().videoResolution, QStringLiteral("Keep original"));
    form.accept();
    EXPECT_EQ(form.result(), TBaseForm::mrOk);

    struct Case {
        const char* text;
        bool ok;
    };
    // 80 and 1920 are accepted widths, while 76 and 1924 just beyond them are refused. 642 is even
    // and within those limits but still refused, so a plain range check is not enough. The text
    // must be exactly two numbers joined by x: blanks, a third number and an empty text fail.
    for (const Case& c : {Case{"640x480", true},
                          {"80x80", true},
                          {"1920x1280", true},
                          {"642x480", false},
                          {"1920x1281", false},
                          {"640 x 480", false},
                          {"76x80", false},
                          {"1924x720", false},
                          {"640x480x2", false},
                          {"", false}})
        EXPECT_EQ(IsAcceptableDialogResolution(c.text), c.ok) << c.text;
}

TEST_F(VideoPublishFormTest, ChooserPlacementStaysInTheWorkArea)
{
    const QRect work(0, 0, 1000, 700);
    const QSize size(372, 321);
    struct Case {
        QRect box;
        QRect expected;
    };
    // Normally the chooser starts 2 left of the box and overlaps its lower edge by 3: 100 - 2 = 98
    // and 100 + 24 - 3 = 121. In the second case 798 + 372 passes 1000, so x becomes 1000 - 372 =
    // 628. In the third 621 + 321 passes 700, so it goes above the box at 600 - 321 = 279. In the
    // fourth -52 is raised to 0.
    for (const Case& c : {
             Case{QRect(100, 100, 200, 24), QRect(98, 121, 372, 321)},  // below the box
             Case{QRect(800, 100, 200, 24), QRect(628, 121, 372, 321)}, // moved left to stay inside
             Case{QRect(100, 600, 200, 24), QRect(98, 279, 372, 321)},  // above the box near the bottom
             Case{QRect(-50, 100, 200, 24), QRect(0, 121, 372, 321)},   // not left of the work area
         })
        EXPECT_EQ(FormatChooserGeometry(c.box, size, work), c.expected);
    // An area narrower than the chooser cuts its width from 372 to 300.
    EXPECT_EQ(FormatChooserGeometry(QRect(10, 10, 100, 20), size, QRect(0, 0, 300, 700)).width(), 300);
}

TEST_F(VideoPublishFormTest, DamagedFormatListIsReportedAndTheDialogStaysUsable)
{
    // An installation folder whose format list lacks a required element.
    const QString appDir = root() + "app/";
    QDir().mkpath(appDir);
    // The language files are linked in from the test installation, so that the format list is the
    // only damaged part.
    QFile(QStringLiteral(LEAFLINE_TEST_APPDIR) + "/UILanguages").link(appDir + "UILanguages");
    QFile damaged(appDir + "Format.dat");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<Formats><F ID=\"1004\" GroupID=\"1\"><Name>MP4</Name></F></Formats>");
    damaged.close();
    // The variable has to be set before paths::initialize(), and both before the form, which reads
    // the format list while it is constructed.
    qputenv("LEAFLINE_APPDIR", appDir.toUtf8());
    paths::initialize(QStringLiteral(LEAFLINE_TEST_BINDIR));
    TPublishForm form(TPublishForm::Mode::Video);
    EXPECT_FALSE(form.formatListError().isEmpty());
    QString message;
    test::PressInNextMessageBox(QMessageBox::Ok, &message);
    form.show();
    // The error is known after construction but shown only once the window is up, so the test
    // waits for the message for up to five seconds.
    ASSERT_TRUE(test::waitFor([&] { return !message.isEmpty(); }, 5000));
    EXPECT_TRUE(message.contains(form.formatListError()));
    // No format: Start says so and the dialog stays open; Cancel still works.
    message.clear();
    test::PressInNextMessageBox(QMessageBox::Ok, &message);
    form.accept();
    EXPECT_EQ(message, GetConstText("LANG_FORMAT_LIST_ERROR"));
    EXPECT_TRUE(form.isVisible());
    form.reject();
    EXPECT_EQ(form.result(), TBaseForm::mrCancel);
}
