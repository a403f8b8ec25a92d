// The desktop program's core journey, driven through its real windows: a new project from
// a PDF through the import dialog and the progress window, the design page with its
// thumbnails and live preview, saving to the project manager, closing, opening again from
// the bookcase, publishing; and the refusals on the way.
#include "catalogue/ui/BookcaseView.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/UILang.h"
#include "foundation/ui/ProgressForm.h"
#include "import/ConverterTestPdfs.h"
#include "import/ui/ImportForm.h"
#include "import/ui/PasswordForm.h"
#include "model/BookProj.h"
#include "model/CatalogXml.h"
#include "model/MainProject.h"
#include "model/RecentList.h"
#include "publish/ui/PublishForm.h"
#include "storage/ui/SaveForm.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/ProjectLifecycle.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/MainForm.h"
#include "workspace/ui/WelcomePage.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

using namespace leafline;

using test::waitFor;
using test::whenImportDialogReady;
using test::whenModal;

// Records what the program asks the desktop to show.
class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

class JourneyTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        // Showing a publication opens the file manager: recorded instead.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_shown, "open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        SetUILanguage(nullptr);
    }
    static QString samplePdf() { return sourceDir() + "appdata/data/samples/sample.pdf"; }

    UrlRecorder m_shown;
};

TEST_F(JourneyTest, NewSaveCloseOpenPublishBatch)
{
    TMainForm form;
    form.show();

    // New project: the sample (six pages) through the import dialog and the progress window.
    whenImportDialogReady([](TImportForm* dialog) {
        EXPECT_EQ(dialog->findChild<QLabel*>("lb_page")->text(), QStringLiteral("6"));
        auto* preview = dialog->findChild<QLabel*>("img_display");
        EXPECT_TRUE(waitFor([preview] { return !preview->pixmap().isNull(); }, 30000)) << "page 1 is previewed";
        dialog->findChild<QPushButton*>("rbt_ok")->click();
    });
    form.newProject({samplePdf()});
    ASSERT_NE(form.project(), nullptr);
    EXPECT_EQ(form.project()->TotalPageCount(), 6);
    EXPECT_FALSE(form.welcomeShowing());
    EXPECT_EQ(form.designPage()->pageList()->count(), 6);
    ASSERT_TRUE(waitFor([&] { return form.designComplete(); }, 90000)) << "the preview never reported de_complete";
    EXPECT_TRUE(form.designPage()->pagesPanel()->isEnabled());

    // Save to the project manager: catalogue entry and recent list.
    whenModal<TSaveForm>([](TSaveForm* save) {
        save->nameBox()->setText(QStringLiteral("Journey"));
        save->accept();
    });
    const QString file = form.saveProject();
    EXPECT_EQ(file, userDir() + "project/Journey/Journey.ll");
    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(form.catalogue().Count(), 1);
    EXPECT_EQ(form.catalogue().Entry(0)->Text(), QStringLiteral("Journey"));
    TTextXml recent;
    recent.LoadFromFile(userDir() + "recentpro.xml");
    ASSERT_GE(recent.Count(), 1);
    EXPECT_EQ(recent.Entry(0)->Path(), file);
    EXPECT_EQ(form.findChild<QAction*>("mi_r_0")->data().toString(), file);

    // Close (saved: no question) and open again from the bookcase.
    form.closeProject();
    EXPECT_EQ(form.project(), nullptr);
    EXPECT_TRUE(form.welcomeShowing());
    EXPECT_EQ(form.designPage()->pageList()->count(), 0);
    TQelBookcase* bookcase = form.welcomePage()->bookcase();
    ASSERT_EQ(bookcase->Count(), 1);
    bookcase->SetSelectedIndex(0);
    form.openFromBookcase();
    ASSERT_NE(form.project(), nullptr);
    EXPECT_EQ(form.project()->TotalPageCount(), 6);
    EXPECT_EQ(form.designPage()->pageList()->count(), 6);
    EXPECT_FALSE(form.welcomeShowing());

    // Publish to a folder: the HTML book.
    whenModal<TPublishForm>([this](TPublishForm* publish) {
        publish->setFolder(root() + "out");
        publish->setName(QStringLiteral("Book"));
        publish->accept();
    });
    const QString out = form.publish();
    ASSERT_EQ(out, root() + "out/Book/");
    EXPECT_TRUE(QFileInfo::exists(out + "index.html"));
    EXPECT_EQ(QDir(out + "files/pages/en/high").entryList({"*.swf"}, QDir::Files).size(), 6);
    TBook book;
    book.LoadFromFile(out + "book.xml");
    EXPECT_EQ(book.PageCount(), 6);
    EXPECT_EQ(form.findChild<QAction*>("mi_p_0")->data().toString(), root() + "out/Book");
    EXPECT_EQ(m_shown.urls.value(0), QUrl::fromLocalFile(root() + "out/Book"));

    // Batch publishing: the list's documents become a book with the project's settings.
    whenModal<TPublishForm>([this](TPublishForm* batch) {
        batch->addSource(samplePdf());
        batch->setFolder(root() + "out");
        batch->setName(QStringLiteral("Batch"));
        batch->accept();
    });
    ASSERT_EQ(form.batchPublish(), root() + "out/Batch/");
    TBook batchBook;
    batchBook.LoadFromFile(root() + "out/Batch/book.xml");
    EXPECT_EQ(batchBook.PageCount(), 6);
    EXPECT_EQ(form.project()->TotalPageCount(), 6) << "the open project is left as it was";

    // A target that cannot be written: the language file's message, the project stays open.
    QFile blocker(root() + "blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    whenModal<TPublishForm>([this](TPublishForm* publish) {
        publish->setFolder(root() + "blocker/inside");
        publish->setName(QStringLiteral("Book"));
        publish->accept();
    });
    QString refusal;
    whenModal<QMessageBox>([&refusal](QMessageBox* box) {
        refusal = box->text();
        box->accept();
    });
    EXPECT_TRUE(form.publish().isEmpty());
    EXPECT_TRUE(refusal.startsWith(GetConstText("LANG_PUBLISH_ERROR"))) << refusal.toStdString();
    ASSERT_NE(form.project(), nullptr);
    EXPECT_FALSE(form.welcomeShowing());

    // Closing with unsaved changes asks; Cancel keeps the project, No closes it.
    ASSERT_TRUE(form.project()->Modified());
    QString question;
    test::PressInNextMessageBox(QMessageBox::Cancel, &question);
    form.closeProject();
    EXPECT_EQ(question, GetConstText("LANG_SAVE_PROJECT"));
    ASSERT_NE(form.project(), nullptr);
    test::PressInNextMessageBox(QMessageBox::No);
    form.closeProject();
    EXPECT_EQ(form.project(), nullptr);
    EXPECT_TRUE(form.welcomeShowing());

    // The published book in the demo view of the bookcase, and back.
    form.findChild<QPushButton*>("rbt_view_published")->click();
    TQelBookcase* published = form.welcomePage()->bookcase();
    ASSERT_EQ(published->Count(), 2); // the book and the batch
    published->SetSelectedIndex(0);
    form.demoView();
    ASSERT_TRUE(form.welcomePage()->demoShowing());
    EXPECT_EQ(form.findChild<QLineEdit*>("rdt_view")->text(), QDir::toNativeSeparators(root() + "out/Book"));
    EXPECT_EQ(form.demoMovie()->Movie(), root() + "out/Book/book.swf");
    form.backFromDemo();
    EXPECT_FALSE(form.welcomePage()->demoShowing());

    // A saved project in the demo view: opened for viewing only, closed again by "Back".
    form.findChild<QPushButton*>("rbt_view_project")->click();
    ASSERT_EQ(published->Count(), 1);
    published->SetSelectedIndex(0);
    const auto recentProjects = [] {
        QFile list(paths::userPath(paths::UserPath::RecentProjects));
        return list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray();
    };
    const QByteArray recentBefore = recentProjects();
    form.demoView();
    ASSERT_TRUE(form.welcomePage()->demoShowing());
    ASSERT_NE(form.project(), nullptr);
    EXPECT_FALSE(form.project()->Modified()) << "viewing must not ask to save afterwards";
    EXPECT_EQ(recentProjects(), recentBefore) << "a viewed project is no recent project";
    EXPECT_TRUE(form.welcomeShowing());
    EXPECT_EQ(form.designPage()->pageList()->count(), 0);
    EXPECT_EQ(form.demoMovie()->Movie(), paths::workPath(paths::WorkPath::BookSwf, true));
    form.backFromDemo();
    EXPECT_EQ(form.project(), nullptr);
}

TEST_F(JourneyTest, CancelledImportsLeaveNoProject)
{
    // Cancel in the import dialog, and Cancel in the progress window while pages are made.
    const struct {
        const char* where;
        bool inProgress;
    } cases[] = {{"import dialog", false}, {"progress window", true}};
    // A document long enough that its import is still running when Cancel is pressed.
    const QString longPdf = root() + "long.pdf";
    {
        QPdfWriter writer(longPdf);
        QPainter painter(&writer);
        for (int page = 1; page <= 60; ++page) {
            if (page > 1)
                writer.newPage();
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 48));
            painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::AlignCenter, QString::number(page));
        }
    }
    TMainForm form;
    form.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        int cancelledIn = 0; // 1: the import dialog, 2: the progress window
        whenImportDialogReady([inProgress = c.inProgress, &cancelledIn](TImportForm* dialog) {
            if (!inProgress) {
                cancelledIn = 1;
                dialog->findChild<QPushButton*>("rbt_cancel")->click();
                return;
            }
            whenModal<TProgressForm>([&cancelledIn](TProgressForm* progress) {
                cancelledIn = 2;
                progress->findChild<QPushButton*>("rbt_cancel")->click();
            });
            dialog->findChild<QPushButton*>("rbt_ok")->click();
        });
        form.newProject({longPdf});
        EXPECT_EQ(cancelledIn, c.inProgress ? 2 : 1);
        EXPECT_EQ(form.project(), nullptr);
        EXPECT_TRUE(form.welcomeShowing());
        EXPECT_EQ(form.designPage()->pageList()->count(), 0);
        EXPECT_FALSE(QFileInfo::exists(paths::WorkDir()));
    }
}

TEST_F(JourneyTest, RefusedRangesAndMissingProjectFiles)
{
    // Start refuses a custom range that names no page first, with the language file's hint.
    ProjectLifecycle life;
    life.StartNewProject();
    TImportForm dialog(*life.project());
    ASSERT_TRUE(dialog.chooseFiles({samplePdf()}));
    auto* start = dialog.findChild<QPushButton*>("rbt_ok");
    ASSERT_TRUE(waitFor([start] { return start->isEnabled(); }, 30000));
    auto* range = dialog.findChild<QLineEdit*>("rdt_range");
    const struct {
        const char* text;
        bool accepted;
    } ranges[] = {{"a,5", false}, {"0", false}, {"5,a", true}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.text);
        dialog.setResult(0);
        range->setText(QLatin1String(r.text));
        emit range->textEdited(range->text());
        dialog.accept();
        EXPECT_EQ(dialog.result() == TBaseForm::mrOk, r.accepted);
        EXPECT_EQ(dialog.rangeHintShowing(), !r.accepted);
        if (!r.accepted) {
            EXPECT_EQ(dialog.findChild<QLabel*>("lb_range_hint")->text(), GetConstText("LANG_RANG_ERROR"));
        }
    }

    // A recent project whose file is gone: the language file's warning, a usable window.
    TMainForm form;
    QString warning;
    test::PressInNextMessageBox(QMessageBox::Ok, &warning);
    form.openRecent(root() + "gone/gone.ll");
    EXPECT_EQ(warning, GetConstText("LANG_NO_PROJECT"));
    EXPECT_TRUE(form.welcomeShowing());
    EXPECT_EQ(form.designPage()->pageList()->count(), 0);
}

TEST_F(JourneyTest, ALockedPdfAsksForItsPasswordUntilItOpensOrTheUserGivesUp)
{
    const QString locked = root() + "locked.pdf";
    ASSERT_TRUE(test::EncryptPdf(samplePdf(), locked, "open", "owner"));
    ProjectLifecycle life;
    life.StartNewProject();
    const auto answerPassword = [](const QString& typed, const std::function<void()>& next) {
        whenModal<TPasswordForm>([typed, next](TPasswordForm* form) {
            form->passwordBox()->setText(typed);
            form->findChild<QPushButton*>("rbt_ok")->click();
            if (next)
                next();
        });
    };

    // A wrong password is asked again; the right one opens the document.
    TImportForm dialog(*life.project());
    answerPassword("wrong", [answerPassword] { answerPassword("open", nullptr); });
    ASSERT_TRUE(dialog.chooseFiles({locked}));
    auto* start = dialog.findChild<QPushButton*>("rbt_ok");
    ASSERT_TRUE(waitFor([start] { return start->isEnabled(); }, 30000));
    EXPECT_EQ(dialog.findChild<QLabel*>("lb_page")->text(), QStringLiteral("6"));
    EXPECT_EQ(dialog.model().passwords().value(0), QStringLiteral("open"));

    // Cancel in the password dialog closes the import dialog with Cancel.
    TImportForm refused(*life.project());
    whenModal<TPasswordForm>([](TPasswordForm* form) { form->findChild<QPushButton*>("rbt_cancel")->click(); });
    ASSERT_TRUE(refused.chooseFiles({locked}));
    EXPECT_TRUE(waitFor([&refused] { return refused.result() == TBaseForm::mrCancel; }, 30000));
}

TEST_F(JourneyTest, PictureRowsAreMovedAndRemovedBeforeTheImport)
{
    QStringList pictures;
    for (const char* name : {"a", "b", "c"}) {
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        pictures << root() + name + ".png";
        ASSERT_TRUE(picture.save(pictures.last()));
    }
    ProjectLifecycle life;
    life.StartNewProject();
    TImportForm dialog(*life.project());
    ASSERT_TRUE(dialog.chooseFiles(pictures));
    EXPECT_FALSE(dialog.findChild<QGroupBox*>("grp_images")->isHidden());
    EXPECT_TRUE(dialog.findChild<QGroupBox*>("grp_range")->isHidden());
    auto* rows = dialog.findChild<QTreeWidget*>("rlv_files");
    ASSERT_EQ(rows->topLevelItemCount(), 3);

    rows->setCurrentItem(rows->topLevelItem(0));
    dialog.findChild<QPushButton*>("rbt_down")->click(); // b, a, c
    EXPECT_EQ(rows->currentItem()->text(0), QStringLiteral("a.png"));
    dialog.findChild<QPushButton*>("rbt_delete")->click(); // b, c
    EXPECT_EQ(rows->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.model().MakeJob().Files, (QStringList{pictures[1], pictures[2]}));
    auto* start = dialog.findChild<QPushButton*>("rbt_ok");
    ASSERT_TRUE(waitFor([start] { return start->isEnabled(); }, 30000));
    auto* preview = dialog.findChild<QLabel*>("img_display");
    EXPECT_TRUE(waitFor([preview] { return !preview->pixmap().isNull(); }, 30000));
}

#include "JourneyTest.moc"
