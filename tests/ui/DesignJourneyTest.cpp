// The design page as a user goes through it: a template chosen, the title, colours, password
// and toolbar set, the project saved, reopened and published, and the published book read
// in Chromium; the settings that need a new load of the preview; the configured default
// password of new books; template packages the user installed, in the gallery.
#include "flash/FlashParamHandler.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/AppConfig.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "foundation/ZipArchive.h"
#include "model/BookProj.h"
#include "model/LayoutProj.h"
#include "model/MainProject.h"
#include "online/TemplatePackage.h"
#include "publish/ui/PublishForm.h"
#include "storage/ui/SaveForm.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UiFlow.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/MainForm.h"
#include "workspace/ui/TemplatePanel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace leafline;
using test::readFile;
using test::writeFile;

using test::waitFor;
using test::whenImportDialogReady;
using test::whenModal;

// Takes what the program asks the desktop to show, so that no file manager opens.
class ShownFolders : public QObject {
    Q_OBJECT
public slots:
    // Called by name through the handler the fixture registers for file addresses, so it must
    // remain a slot with this name.
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

namespace {

// Counts the loads of the book into the live preview (not the empty page between two loads).
class PreviewLoads : public QObject {
public:
    // The web view must already exist inside the movie host, since it is looked up once, here. The
    // connection has this object as its context and ends with it, so a counter may go out of scope
    // before the form does.
    explicit PreviewLoads(WebMovieHost* movie)
    {
        auto* view = movie->findChild<QWebEngineView*>();
        connect(view->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            // One load reports several states, such as started and then succeeded or failed;
            // counting just the start gives one for each load. The file name test keeps out pages
            // other than the book's runtime page.
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus &&
                info.url().fileName() == WebMovieHost::RuntimePageName())
                ++count;
        });
    }
    int count = 0;
};

class DesignJourneyTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        // The handler is set for the whole process and points to a member of this fixture, so
        // TearDown has to take it back.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_shown, "open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        SetUILanguage(nullptr);
        // The configuration is global too: a default password left in it would turn up in the new
        // books of later tests.
        Config().BookPassword.clear();
    }
    template <class T>
    static T* control(QWidget* form, const char* name)
    {
        // A control that is not found is reported by name, but the null pointer is still returned,
        // since a fatal ASSERT is not possible in a function that returns a value. Callers use the
        // result unchecked.
        T* found = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A new project of the six-page sample, its preview loaded.
    static void openSample(TMainForm& form)
    {
        // Prepared before newProject, which opens the import dialog and waits for it. The ASSERTs
        // below end just this helper, so a calling test goes on after a failure here.
        whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
        form.newProject({sourceDir() + "appdata/data/samples/sample.pdf"});
        ASSERT_NE(form.project(), nullptr);
        ASSERT_TRUE(waitForPreview(form));
    }
    // Polls until the form reports the design as complete, for at most 90000 ms, and returns false
    // when that time runs out. Large books are not involved, but the web engine's first start can
    // be slow.
    static bool waitForPreview(TMainForm& form)
    {
        return waitFor([&] { return form.designComplete(); }, 90000);
    }
    // Asks the loaded preview itself, not the project, so a match shows that a setting has really
    // arrived there. The answer is a bare value element, and the parser reads a whole invoke call,
    // hence the envelope. Without a parameter in the answer the result is an empty string.
    static QString shown(TMainForm& form, const QString& property)
    {
        TFlashParamMerger merger(QStringLiteral("as_getbookprop"));
        merger.AddString(property);
        const QString answer = form.designMovie()->CallFunction(merger.GetInvokeXml());
        const TFlashParamParser parser(QStringLiteral("<invoke name=\"answer\"><arguments>") + answer +
                                           QStringLiteral("</arguments></invoke>"),
                                       TFlashParamParser::Variant::DesignWindow);
        return parser.Params().value(0);
    }
    // Clicks a template's picture in the gallery.
    static void clickTemplate(TMainForm& form, const QString& group, const QString& name)
    {
        // The gallery's tab has to be in front first, so that the list is visible and laid out
        // when the item's position is taken.
        form.designPage()->settingsTabs()->setCurrentIndex(int(DesignPage::SettingsTab::Template));
        QListWidget* list = form.findChild<TemplatePanel*>()->groupList(group);
        ASSERT_NE(list, nullptr) << group.toStdString();
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // Scrolling comes before visualItemRect, because that rectangle is relative to the
        // viewport; for an item out of view the click would land outside the visible list.
        list->scrollToItem(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    }
    // Answers the publish dialog in advance, because form.publish() blocks while it is open. The
    // book goes to a folder called name below "out", and the returned path ends with a slash.
    QString publish(TMainForm& form, const QString& name)
    {
        whenModal<TPublishForm>([this, name](TPublishForm* dialog) {
            dialog->setFolder(root() + "out");
            dialog->setName(name);
            dialog->accept();
        });
        return form.publish();
    }

    ShownFolders m_shown;
};

} // namespace

TEST_F(DesignJourneyTest, TemplateTitleColoursPasswordAndToolbarSurviveSavingAndReachTheReader)
{
    TMainForm form;
    form.show();
    openSample(form);

    // Another template first: it brings its own title font and background.
    clickTemplate(form, QStringLiteral("classic"), QStringLiteral("sky"));
    ASSERT_EQ(form.project()->TemplateName(), QStringLiteral("sky"));
    // Applying a template changes the preview, so the edits below wait until it is complete again.
    ASSERT_TRUE(waitForPreview(form));

    form.designPage()->settingsTabs()->setCurrentIndex(int(DesignPage::SettingsTab::Settings));
    auto* title = control<QLineEdit>(&form, "rdt_magname");
    // Selecting everything makes the typed text replace the title the book already has. The angle
    // brackets in the new title check that it is escaped on its way through XML and HTML.
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Journey <Book>"));
    control<QRadioButton>(&form, "rrb_backcolor")->click();
    // Without the second colour the background is one plain colour, which is why the preview can
    // answer with a single rgb value.
    control<QCheckBox>(&form, "rcb_use_color2")->setChecked(false);
    // The colour dialog is modal, so its answer is prepared before the click on the colour button
    // that opens it.
    whenModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0x33, 0x66, 0x99));
        dialog->accept();
    });
    control<QPushButton>(&form, "rcc_color1")->click();
    control<QCheckBox>(&form, "rck_psw")->setChecked(true);
    auto* password = control<QLineEdit>(&form, "rdt_psw");
    password->clear();
    QTest::keyClicks(password, QStringLiteral("open sesame"));
    control<QSpinBox>(&form, "rst_psw")->setValue(3);
    // A click toggles, so this switches both buttons off provided a new book starts with them on.
    // The checks after reopening would reveal it if that default changed.
    for (const char* button : {"rck_print", "rck_share"})
        control<QCheckBox>(&form, button)->click();
    // There is no wait here: title and colour have to reach the preview that is already loaded.
    // The colour 0x33, 0x66, 0x99 is 51, 102, 153 in decimal.
    EXPECT_EQ(shown(form, "booktitle"), QStringLiteral("Journey <Book>"));
    EXPECT_EQ(shown(form, "background"), QStringLiteral("rgb(51, 102, 153)"));

    // Saved, closed, reopened: the panels show the book as it was left.
    whenModal<TSaveForm>([](TSaveForm* save) {
        save->nameBox()->setText(QStringLiteral("DesignJourney"));
        save->accept();
    });
    const QString file = form.saveProject();
    ASSERT_FALSE(file.isEmpty());
    // Closing drops the project from memory, so everything compared after reopening must have come
    // from the saved file.
    form.closeProject();
    ASSERT_EQ(form.project(), nullptr);
    ASSERT_TRUE(form.openProject(file));
    ASSERT_TRUE(waitForPreview(form));
    // Taken only after reopening, since the reference belongs to the new project object; one bound
    // before closing would refer to the old one.
    const TProject& project = *form.project();
    EXPECT_EQ(project.TemplateGroup(), QStringLiteral("classic"));
    EXPECT_EQ(project.TemplateName(), QStringLiteral("sky"));
    EXPECT_EQ(project.Backgd->BackColor1(), 0x336699);
    EXPECT_EQ(control<QLineEdit>(&form, "rdt_magname")->text(), QStringLiteral("Journey <Book>"));
    EXPECT_TRUE(control<QCheckBox>(&form, "rck_psw")->isChecked());
    EXPECT_EQ(control<QLineEdit>(&form, "rdt_psw")->text(), QStringLiteral("open sesame"));
    EXPECT_EQ(control<QSpinBox>(&form, "rst_psw")->value(), 3);
    EXPECT_FALSE(control<QCheckBox>(&form, "rck_print")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(&form, "rck_share")->isChecked());
    // This box was never touched. It shows that the two cleared boxes are the saved choice and not
    // a toolbar that came back entirely empty.
    EXPECT_TRUE(control<QCheckBox>(&form, "rck_zoom")->isChecked());
    EXPECT_EQ(shown(form, "booktitle"), QStringLiteral("Journey <Book>"));
    EXPECT_EQ(shown(form, "background"), QStringLiteral("rgb(51, 102, 153)"));

    // Published and opened in Chromium as a reader would.
    const QString out = publish(form, QStringLiteral("Journey"));
    ASSERT_EQ(out, root() + "out/Journey/");
    EXPECT_FALSE(readFile(out + "book.xml").contains("open sesame")) << "only a hash of the password is published";
    test::BrowserReport report;
    // A fatal failure inside the helper returns only from the helper. The wrapper ends this test
    // as well, so an unfilled report is not evaluated.
    ASSERT_NO_FATAL_FAILURE(test::RunBrowserCheck(sourceDir() + "tests/ui/browser/published_look.mjs",
                                                  {out, QStringLiteral("open sesame")}, &report));
    const QByteArray& output = report.output;
    const QJsonObject& seen = report.seen;
    EXPECT_TRUE(seen.value("errors").toArray().isEmpty()) << output.toStdString();
    EXPECT_EQ(seen.value("title").toString(), QStringLiteral("Journey <Book>"));
    EXPECT_EQ(seen.value("background").toString(), QStringLiteral("rgb(51, 102, 153)"));
    const QVariantList buttons = seen.value("buttons").toArray().toVariantList();
    // The two buttons that must be present give weight to the two that must not: an empty list
    // would satisfy the absence checks alone.
    EXPECT_TRUE(buttons.contains(QStringLiteral("btn_next"))) << output.toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("btn_zoomin"))) << output.toStdString();
    EXPECT_FALSE(buttons.contains(QStringLiteral("btn_print"))) << output.toStdString();
    EXPECT_FALSE(buttons.contains(QStringLiteral("btn_share"))) << output.toStdString();
    EXPECT_TRUE(seen.value("asked").toBool()) << "the book asks for its password";
    EXPECT_TRUE(seen.value("opened").toBool()) << "and opens with it";

    // With the modified mark cleared, closing has no unsaved changes to ask about, and no dialog
    // holds up the test.
    form.project()->SetModified(false);
    form.closeProject();
}

TEST_F(DesignJourneyTest, RightToLeftAndLandscapeLoadThePreviewOnceAndShowInIt)
{
    TMainForm form;
    form.show();
    openSample(form);
    // Created after the sample has loaded, so that first load is not counted and the steps start
    // from zero.
    PreviewLoads loads(form.designMovie());
    form.designPage()->settingsTabs()->setCurrentIndex(int(DesignPage::SettingsTab::Settings));
    const QString bookXml = paths::workPath(paths::WorkPath::BookXml, true);
    // Reads the file anew at each call and joins the zero-based page numbers with commas, the same
    // form in which the preview answers. File and preview can so be held against one expected
    // text.
    const auto landscapeInFile = [&] {
        TBook book;
        book.LoadFromFile(bookXml);
        QStringList pages;
        for (int i = 0; i < book.PageCount(); ++i)
            if (book.PageAt(i)->landscape())
                pages << QString::number(i);
        return pages.join(u',');
    };
    // The steps build on each other. Right-to-left is switched on, landscape is added, then each
    // is switched off alone; the third row shows that turning right-to-left off leaves pages 1 to
    // 4 in landscape.
    const struct {
        const char* box;
        bool on;
        const char* ltr;
        const char* landscape; // pages of six: never the first nor the last
    } steps[] = {
        {"rck_r2l", true, "false", ""},
        {"rck_land", true, "false", "1,2,3,4"},
        {"rck_r2l", false, "true", "1,2,3,4"},
        {"rck_land", false, "true", ""},
    };
    int expectedLoads = 0;
    for (const auto& step : steps) {
        const std::string label = std::string(step.box) + (step.on ? " on" : " off");
        auto* box = control<QCheckBox>(&form, step.box);
        // A click toggles, so the box must be in the opposite state beforehand; otherwise the step
        // would set the reverse of what its row expects.
        ASSERT_NE(box->isChecked(), step.on) << label;
        box->click();
        ++expectedLoads;
        ASSERT_TRUE(waitForPreview(form)) << label;
        // The count runs on over all steps, so it must be 1, 2, 3 and 4 in turn. A setting that
        // loaded the preview twice would fail at its own step.
        EXPECT_EQ(loads.count, expectedLoads) << label << ": one new load of the preview";
        EXPECT_EQ(shown(form, "ltr").toStdString(), step.ltr) << label;
        EXPECT_EQ(shown(form, "landscapepages").toStdString(), step.landscape) << label;
        EXPECT_EQ(landscapeInFile().toStdString(), step.landscape) << label;
        TBook written;
        written.LoadFromFile(bookXml);
        // The file stores the reading direction the other way round from the check box: a ticked
        // rck_r2l is written as ltr false.
        EXPECT_EQ(written.ltr() ? "true" : "false", std::string(step.ltr)) << label;
    }
    form.project()->SetModified(false);
    form.closeProject();
}

TEST_F(DesignJourneyTest, NewBooksStartWithTheConfiguredPassword)
{
    // The empty entry matters as much as the other: it shows that an empty setting in the file
    // also replaces whatever the configuration holds in memory.
    const struct {
        const char* configured;
    } cases[] = {{""}, {"team secret"}};
    for (const auto& c : cases) {
        const QString configured = QString::fromUtf8(c.configured);
        // Written as a user's config.cfg holds it; the main window reads the file.
        Config().Load(paths::UserDataDir());
        Config().WriteSetting(QStringLiteral("BookPassword"), configured);
        // A marker put into memory after the file was written. If the main window did not read the
        // file, this text would appear in the password box instead of the configured one.
        Config().BookPassword = QStringLiteral("not from the file");
        TMainForm form;
        form.show();
        EXPECT_EQ(control<QLineEdit>(&form, "rdt_psw")->text(), configured) << "before a project fills the panel";
        openSample(form);
        EXPECT_EQ(form.project()->PSW(), configured);
        // A default password fills the field but does not switch protection on, so the value and
        // the switch are checked separately, in the project and on the panel.
        EXPECT_FALSE(form.project()->UsePSW()) << "the book asks only when the user says so";
        EXPECT_EQ(control<QLineEdit>(&form, "rdt_psw")->text(), configured);
        EXPECT_FALSE(control<QCheckBox>(&form, "rck_psw")->isChecked());
        TBook written;
        written.LoadFromFile(paths::workPath(paths::WorkPath::BookXml, true));
        EXPECT_TRUE(written.password().isEmpty()) << "an unused password is not written into the book";
        form.project()->SetModified(false);
        form.closeProject();
        EXPECT_EQ(control<QLineEdit>(&form, "rdt_psw")->text(), configured) << "after the project closed";
    }
}

TEST_F(DesignJourneyTest, AnInstalledTemplatePackageJoinsTheGalleryAndIsApplied)
{
    TMainForm form;
    form.show();
    openSample(form);

    // A package with a template in a category of its own and one in a shipped category; one
    // of its file entries points outside the package.
    writeFile(root() + "secret.txt", "not for books");
    // The package has three parts that must fit together: templates.xml lists the templates, data
    // holds the files its src attributes name, and style holds a picture for each template under
    // category/value.jpg.
    const QString pack = root() + "pack/";
    writeFile(pack + "templates.xml",
              "<?xml version=\"1.0\"?>\n<data version=\"4.0.0\" basepath=\"\">\n"
              "<Template category=\"ocean\" value=\"deep\">"
              "<TemplateFile src=\"layouts/ocean_deep.xml\" des=\"files/data/layout.xml\"/>"
              "<TemplateFile src=\"skins/ocean_deep\" des=\"files/assets/skin\"/>"
              "<TemplateFile src=\"../../../secret.txt\" des=\"files/data/secret.txt\"/></Template>\n"
              "<Template category=\"classic\" value=\"coral\">"
              "<TemplateFile src=\"layouts/ocean_deep.xml\" des=\"files/data/layout.xml\"/></Template>\n"
              "</data>\n");
    // The colour 1193046 is 0x123456, or rgb(18, 52, 86), the value the preview is asked for
    // further down.
    writeFile(pack + "data/layouts/ocean_deep.xml",
              "<?xml version=\"1.0\"?>\n<layout version=\"4.0.0\" name=\"deep\" category=\"ocean\"><megazine>"
              "<megazinebg background=\"color(1193046)\"/></megazine><navigation>"
              "<title color=\"16777215\" font=\"Georgia\" size=\"24\" bold=\"true\" underline=\"false\" "
              "italic=\"false\" url=\"\"/></navigation></layout>\n");
    writeFile(pack + "data/skins/ocean_deep/skin.css", ".ll-stage{outline:1px solid #123456}");
    QImage thumb(120, 90, QImage::Format_RGB32);
    thumb.fill(QColor(0x12, 0x34, 0x56));
    QDir().mkpath(pack + "style/ocean");
    QDir().mkpath(pack + "style/classic");
    ASSERT_TRUE(thumb.save(pack + "style/ocean/deep.jpg"));
    ASSERT_TRUE(thumb.save(pack + "style/classic/coral.jpg"));
    // Packed after all files are written, because the archive takes the folder as it stands now.
    WriteZip(root() + "ocean.zip", FolderEntries(pack, false), ZipCompression::Deflate9);
    QString error;
    ASSERT_TRUE(InstallTemplatePackage(root() + "ocean.zip", UserTemplatesFolder(), &error)) << error.toStdString();

    // Shown when the tab is shown again: the new category, and the shipped one grown.
    form.designPage()->settingsTabs()->setCurrentIndex(int(DesignPage::SettingsTab::Settings));
    form.designPage()->settingsTabs()->setCurrentIndex(int(DesignPage::SettingsTab::Template));
    auto* gallery = form.findChild<TemplatePanel*>();
    ASSERT_NE(gallery->groupList(QStringLiteral("ocean")), nullptr);
    EXPECT_EQ(gallery->groupList(QStringLiteral("ocean"))->count(), 1);
    // The list goes by templates.xml: this template appears as "coral" under "classic", although
    // the layout file it shares calls itself "deep" in "ocean".
    EXPECT_EQ(
        gallery->groupList(QStringLiteral("classic"))->findItems(QStringLiteral("coral"), Qt::MatchExactly).size(), 1);
    // A shipped template is still there, so the package adds to a shared category and does not
    // take its place.
    EXPECT_EQ(gallery->groupList(QStringLiteral("classic"))->findItems(QStringLiteral("sky"), Qt::MatchExactly).size(),
              1);

    clickTemplate(form, QStringLiteral("ocean"), QStringLiteral("deep"));
    const TProject& project = *form.project();
    EXPECT_EQ(project.TemplateGroup(), QStringLiteral("ocean"));
    EXPECT_EQ(project.TemplateName(), QStringLiteral("deep"));
    EXPECT_EQ(project.Backgd->BackColor1(), 1193046);
    EXPECT_EQ(project.MyFont->Name(), QStringLiteral("Georgia"));
    // Reads the layout from the work folder, which shows that applying the template replaced the
    // file the preview works with, and not just the project's own values.
    TQlayout working;
    working.LoadFromFile(paths::workPath(paths::WorkPath::LayoutXml, true));
    EXPECT_EQ(working.name(), QStringLiteral("deep")) << "the package's layout";
    EXPECT_EQ(working.megazine->megazinebg->background(), QStringLiteral("color(1193046)"));
    // The entry names a folder as its source, so its contents must arrive under the target folder,
    // here unchanged byte for byte.
    EXPECT_EQ(readFile(paths::workPath(paths::WorkPath::FilesAssets, true) + "skin/skin.css"),
              readFile(pack + "data/skins/ocean_deep/skin.css"));
    EXPECT_FALSE(QFileInfo::exists(paths::workPath(paths::WorkPath::Data, true) + "secret.txt"))
        << "nothing outside the package is copied";
    ASSERT_TRUE(waitForPreview(form));
    // 0x12, 0x34 and 0x56 are 18, 52 and 86: the package's background as the reloaded preview
    // draws it.
    EXPECT_EQ(shown(form, "background"), QStringLiteral("rgb(18, 52, 86)"));

    // The published book carries the package's look.
    const QString out = publish(form, QStringLiteral("Ocean"));
    ASSERT_FALSE(out.isEmpty());
    // Publishing copies from the work folder to the output, so the skin, the layout and the
    // absence of the outside file are checked again in the finished book.
    EXPECT_EQ(readFile(out + "files/assets/skin/skin.css"), readFile(pack + "data/skins/ocean_deep/skin.css"));
    TQlayout layout;
    layout.LoadFromFile(out + "files/data/layout.xml");
    EXPECT_EQ(layout.megazine->megazinebg->background(), QStringLiteral("color(1193046)"));
    EXPECT_FALSE(QFileInfo::exists(out + "files/data/secret.txt"));

    form.project()->SetModified(false);
    form.closeProject();
}

#include "DesignJourneyTest.moc"
