// A book in two language editions, driven through the real windows: two PDFs imported as the
// English and the German edition with the Multi-Language button, Brazilian Portuguese added as
// a copy of English, a German text edited in the "Languages" tab, the book published.
#include "foundation/LanguagePaths.h"
#include "foundation/UILang.h"
#include "import/ConverterTestPdfs.h"
#include "import/ui/ImportForm.h"
#include "languages/LanguageFile.h"
#include "languages/ui/AddLanguageForm.h"
#include "languages/ui/LanguageEditForm.h"
#include "languages/ui/LanguageForm.h"
#include "model/MainProject.h"
#include "publish/ui/PublishForm.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/ui/MainForm.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

using namespace leafline;

using test::waitFor;
using test::whenModal;

namespace {

QString fileText(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

// The text row labelled label in the tab's list.
QTreeWidgetItem* textRow(QTreeWidget* texts, const QString& label)
{
    for (int g = 0; g < texts->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = texts->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            if (group->child(i)->text(0) == label)
                return group->child(i);
        }
    }
    return nullptr;
}

// Showing a publication opens the file manager: swallowed instead.
class UrlSink : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { shown << url; }

public:
    QList<QUrl> shown;
};

} // namespace

class LanguageJourneyTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_sink, "open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        SetUILanguage(nullptr);
    }
    UrlSink m_sink;
};

TEST_F(LanguageJourneyTest, TwoEditionsAnAddedLanguageAndAnEditedTextArePublished)
{
    const QString en = root() + QStringLiteral("report-en.pdf");
    const QString de = root() + QStringLiteral("bericht-de.pdf");
    test::MakeBoxPdf(en, {QSizeF(400, 500), QSizeF(400, 500)});
    test::MakeBoxPdf(de, {QSizeF(400, 500), QSizeF(400, 500)});

    TMainForm form;
    form.show();
    // The import dialog: the English PDF chosen, the German edition added with Multi-Language.
    test::whenImportDialogReady([de](TImportForm* dialog) {
        whenModal<TLanguageForm>([de](TLanguageForm* editions) {
            ASSERT_EQ(editions->rows().size(), 1);
            editions->findChild<QPushButton*>("rbt_add")->click();
            editions->codeEditor()->setCurrentIndex(editions->codeEditor()->findText(QStringLiteral("de")));
            editions->fileEditor()->setText(de);
            editions->accept();
        });
        dialog->findChild<QPushButton*>("rbt_language")->click();
        EXPECT_EQ(dialog->model().languages(), (QStringList{"en", "de"}));
        EXPECT_EQ(dialog->model().files().size(), 2);
        test::whenReady([dialog] { return dialog->findChild<QPushButton*>("rbt_ok")->isEnabled(); },
                        [dialog] { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
    });
    form.newProject({en});
    ASSERT_NE(form.project(), nullptr);
    EXPECT_EQ(form.project()->Langs(), QStringLiteral("en,de"));
    ASSERT_TRUE(waitFor([&] { return form.designComplete(); }, 90000));

    // The book's languages: Brazilian Portuguese added as a copy of English, then chosen.
    auto* languageBox = form.findChild<QComboBox*>("rcb_language");
    ASSERT_NE(languageBox, nullptr);
    whenModal<TLanguageEditForm>([](TLanguageEditForm* edit) {
        whenModal<TAddLanguageForm>([](TAddLanguageForm* add) {
            add->codeBox()->setText(QStringLiteral("pt-BR"));
            add->copyFromBox()->setCurrentIndex(add->copyFromBox()->findData(QStringLiteral("en")));
            whenModal<TLanguageEditForm>([](TLanguageEditForm* again) {
                const int row = again->shownCodes().indexOf(QStringLiteral("pt-BR"));
                ASSERT_GE(row, 0);
                again->list()->topLevelItem(row)->setCheckState(0, Qt::Checked);
                again->accept();
            });
            add->accept();
        });
        edit->findChild<QPushButton*>("rbt_add")->click();
    });
    form.findChild<QPushButton*>("rbt_language", Qt::FindChildrenRecursively)->click();
    EXPECT_TRUE(form.project()->BookLangs().split(u',').contains(QStringLiteral("pt-BR")));
    EXPECT_EQ(LoadLanguageTexts(paths::userLangs() + QStringLiteral("pt-BR/magazine.xml")).value(0).text,
              QStringLiteral("pt-BR"));
    ASSERT_GE(languageBox->findData(QStringLiteral("pt-BR")), 0);

    // A German text edited in place.
    languageBox->setCurrentIndex(languageBox->findData(QStringLiteral("de")));
    auto* texts = form.findChild<QTreeWidget*>("lv_texts");
    QTreeWidgetItem* next = textRow(texts, QStringLiteral("Next page"));
    ASSERT_NE(next, nullptr);
    next->setText(1, QStringLiteral("Weiterblättern"));

    // Published: both editions' pages, the edited text and the added language.
    whenModal<TPublishForm>([this](TPublishForm* publish) {
        publish->setFolder(root() + "out");
        publish->setName(QStringLiteral("Book"));
        publish->accept();
    });
    const QString out = form.publish();
    ASSERT_EQ(out, root() + "out/Book/");
    for (const char* code : {"en", "de"})
        EXPECT_EQ(QDir(out + "files/pages/" + code + "/high").entryList({"*.swf"}, QDir::Files).size(), 2) << code;
    EXPECT_TRUE(fileText(out + "files/langs/de/navigationbar.xml").contains(QStringLiteral("Weiterblättern")));
    EXPECT_TRUE(fileText(out + "files/langs/pt-BR/magazine.xml").contains(QStringLiteral("id=\"pt-BR\"")));
    EXPECT_TRUE(QFileInfo::exists(out + "files/flags/pt-BR.png"));
    const QString book = fileText(out + "book.xml");
    EXPECT_TRUE(book.contains(QStringLiteral("lang=\"de\""))) << "the German edition's pages are in the book";

    // In Chromium, switching to German shows the German edition's pages and the edited text,
    // in the book player and in the HTML5 reader.
    QProcess browser;
    browser.setProcessChannelMode(QProcess::MergedChannels);
    browser.start("node", {sourceDir() + "tests/languages/browser/switch_language.mjs", out, "de"});
    ASSERT_TRUE(browser.waitForFinished(180000));
    const QString report = QString::fromUtf8(browser.readAll());
    EXPECT_EQ(browser.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("player: de next=Weiterblättern pages=de"))) << report.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out + "mobile/index.html"));
    EXPECT_TRUE(report.contains(QStringLiteral("reader: de next=Weiterblättern pages=de"))) << report.toStdString();
    test::PressInNextMessageBox(QMessageBox::No);
    form.closeProject();
}

#include "LanguageJourneyTest.moc"
