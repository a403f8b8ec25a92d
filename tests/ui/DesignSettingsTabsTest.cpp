// The design page's settings, template and layout tabs driven through their controls: each
// change reaches the project, the running book in the live preview and the published book.
#include "flash/FlashParamHandler.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "foundation/ui/BaseForm.h"
#include "model/BookProj.h"
#include "model/ButtonConfig.h"
#include "model/LayoutProj.h"
#include "model/MainProject.h"
#include "model/TemplateXml.h"
#include "publish/ui/PublishForm.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UiFlow.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/LayoutPanel.h"
#include "workspace/ui/MainForm.h"
#include "workspace/ui/TemplatePanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace leafline;
using test::readFile;
using test::writeFile;

using test::chooseFiles;
using test::waitFor;
using test::whenImportDialogReady;
using test::whenModal;

namespace {

// What the running book reports for a property, as plain text.
QString shown(WebMovieHost* movie, const QString& property)
{
    // The property name travels as the one argument of the request. The answer holds just the
    // argument markup, so an invoke element is put around it for the parser, which also undoes the
    // XML escaping. Without a value the result is an empty string.
    TFlashParamMerger merger(QStringLiteral("as_getbookprop"));
    merger.AddString(property);
    const QString answer = movie->CallFunction(merger.GetInvokeXml());
    const TFlashParamParser parser(QStringLiteral("<invoke name=\"answer\"><arguments>") + answer +
                                       QStringLiteral("</arguments></invoke>"),
                                   TFlashParamParser::Variant::DesignWindow);
    return parser.Params().value(0);
}

// The fixture loads the interface texts for each test and offers two helpers: control finds a
// widget by object name, pickColor prepares the answer to a colour dialog. The gallery tests below
// build on it with an installation of their own.
class DesignSettingsTabsTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
    }
    void TearDown() override
    {
        // The interface language is shared by the whole process, so it is taken back for the tests
        // that follow.
        SetUILanguage(nullptr);
        paths::ClearWorkDir();
    }
    // A wrong name or a wrong widget type both give null. The helper returns a value, so it can
    // use only EXPECT_, which reports the name and goes on; callers use the pointer directly, so
    // the name must exist in the form.
    template <class T>
    static T* control(QWidget* form, const char* name)
    {
        T* found = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Answers the next colour dialog with colour.
    static void pickColor(const QColor& color)
    {
        // To be called before the click that opens the dialog. The colour is captured by value,
        // because the callback runs after pickColor has returned.
        whenModal<QColorDialog>([color](QColorDialog* dialog) {
            dialog->setCurrentColor(color);
            dialog->accept();
        });
    }
};

// One project passes through the groups of the settings tab in turn. After each change the project
// and the running book are compared at once, without waiting, and the published files are read at
// the end, so no later step may undo an earlier one that is checked there.
TEST_F(DesignSettingsTabsTest, EveryGroupWritesTheProjectTheRunningBookAndThePublishedBook)
{
    TMainForm form;
    form.show();
    whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
    form.newProject({sourceDir() + "appdata/data/samples/sample.pdf"});
    ASSERT_NE(form.project(), nullptr);
    ASSERT_TRUE(waitFor([&] { return form.designComplete(); }, 90000)) << "the preview never reported de_complete";
    TProject& project = *form.project();
    WebMovieHost* movie = form.designMovie();
    // The controls are clicked and typed into below, so their tab has to be the current one.
    form.designPage()->settingsTabs()->setCurrentIndex(int(DesignPage::SettingsTab::Settings));

    // Main settings: the title (typed text stays text), the background, the password start page.
    auto* title = control<QLineEdit>(&form, "rdt_magname");
    // With the old title selected, the typed text replaces it.
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Cafe <b>bold</b> & co"));
    EXPECT_EQ(project.MyFont->Text(), QStringLiteral("Cafe <b>bold</b> & co"));
    // The angle brackets and the ampersand have to survive the XML of the call in both directions
    // and must not turn into markup in the title.
    EXPECT_EQ(shown(movie, "booktitle"), QStringLiteral("Cafe <b>bold</b> & co"));

    control<QRadioButton>(&form, "rrb_backcolor")->click();
    auto* second = control<QCheckBox>(&form, "rcb_use_color2");
    second->setChecked(true);
    auto* style = control<QComboBox>(&form, "rcb_color");
    // The style is looked up by its stored value and not by its label, which depends on the
    // interface language.
    style->setCurrentIndex(style->findData(QStringLiteral("linear-h")));
    pickColor(QColor(0x33, 0x66, 0x99));
    control<QPushButton>(&form, "rcc_color1")->click();
    EXPECT_FALSE(project.Backgd->UseBackImg());
    EXPECT_EQ(project.Backgd->AType(), TBackgd::Gradient);
    EXPECT_EQ(project.Backgd->ColorStyle(), QStringLiteral("linear-h"));
    // The project keeps red in the high byte: QColor(0x33, 0x66, 0x99) becomes 0x336699.
    EXPECT_EQ(project.Backgd->BackColor1(), 0x336699);
    const QString background = shown(movie, "background");
    // The same colour as decimal CSS components: 0x33 is 51, 0x66 is 102 and 0x99 is 153.
    EXPECT_TRUE(background.contains(QStringLiteral("rgb(51, 102, 153)"))) << background.toStdString();

    control<QCheckBox>(&form, "rck_psw")->setChecked(true);
    auto* password = control<QLineEdit>(&form, "rdt_psw");
    QTest::keyClicks(password, QStringLiteral("open sesame"));
    auto* start = control<QSpinBox>(&form, "rst_psw");
    // The spin box limits the value to the page count, so 50 becomes 6, and the same 6 reaches the
    // project, the preview and book.xml.
    start->setValue(50); // a six-page book
    EXPECT_EQ(start->value(), 6);
    EXPECT_EQ(project.StartPage(), 6);
    EXPECT_TRUE(project.UsePSW());
    EXPECT_EQ(project.PSW(), QStringLiteral("open sesame"));
    EXPECT_EQ(shown(movie, "password"), QStringLiteral("open sesame"));
    EXPECT_EQ(shown(movie, "pwstart"), QStringLiteral("6"));

    // Advanced settings: a real-valued spin and a hard cover.
    control<QDoubleSpinBox>(&form, "rst_speed")->setValue(0.7);
    EXPECT_DOUBLE_EQ(project.FlipSpeed(), 0.7);
    // The value is passed on as the short text "0.7", without the digits a binary fraction could
    // bring along.
    EXPECT_EQ(shown(movie, "dragspeed"), QStringLiteral("0.7"));
    auto* hardCover = control<QCheckBox>(&form, "rck_hcover");
    // The box is flipped from whatever state it has, so the test does not depend on the default
    // for a hard cover.
    hardCover->setChecked(!hardCover->isChecked());
    EXPECT_EQ(project.IsHardCover(), hardCover->isChecked());
    EXPECT_EQ(shown(movie, "hardcover"), hardCover->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));

    // Brand settings: a logo picture, imported scaled into the book.
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(root() + "brand.png"));
    control<QRadioButton>(&form, "rrb_image")->click();
    EXPECT_TRUE(project.Logo->UseLogo());
    // The file chooser is modal, so its answer is ready before the button is clicked.
    whenModal<QFileDialog>([this](QFileDialog* dialog) { chooseFiles(dialog, root(), {QStringLiteral("brand.png")}); });
    control<QPushButton>(&form, "rbt_logo_image")->click();
    const QString logo = paths::workPath(paths::WorkPath::LogoJpg, true);
    // The project refers to the copy in the working folder and not to the chosen brand.png, so the
    // book does not depend on the original file.
    EXPECT_EQ(project.Logo->ImagePath(), logo);
    EXPECT_EQ(QImageReader(logo).size(), QSize(100, 50));
    // Only the end is compared, as the preview may report the picture with a folder or address in
    // front.
    EXPECT_TRUE(shown(movie, "logo").endsWith(QStringLiteral("logo.jpg"))) << shown(movie, "logo").toStdString();

    // Button settings: the print button goes.
    auto* print = control<QCheckBox>(&form, "rck_print");
    // The click below switches the box over, so it hides the button only if the box is checked to
    // begin with.
    ASSERT_TRUE(print->isChecked());
    print->click();
    EXPECT_FALSE(project.ShowPrint());
    // Splitting the list compares whole names. The share button serves as a counter-check: an
    // empty answer would satisfy the first expectation but not the second.
    const QStringList buttons = shown(movie, "buttons").split(u',');
    EXPECT_FALSE(buttons.contains(QStringLiteral("btn_print")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("btn_share")));

    // Mini mode: the preview toggle follows its check box.
    control<QCheckBox>(&form, "rck_mini")->setChecked(true);
    auto* mini = control<QPushButton>(&form, "rbt_preview_min");
    mini->click();
    EXPECT_EQ(shown(movie, "minimode"), QStringLiteral("true"));
    // The book group is locked while the mini mode is shown, and freed again below.
    EXPECT_FALSE(control<QToolButton>(&form, "rp_book")->isEnabled());
    // Clearing the box also ends the mini preview, without another click on the button.
    control<QCheckBox>(&form, "rck_mini")->setChecked(false);
    EXPECT_EQ(shown(movie, "minimode"), QStringLiteral("false"));
    EXPECT_TRUE(control<QToolButton>(&form, "rp_book")->isEnabled());

    // Published: book.xml, layout.xml and the button configuration carry the settings.
    whenModal<TPublishForm>([this](TPublishForm* publish) {
        publish->setFolder(root() + "out");
        publish->setName(QStringLiteral("Book"));
        publish->accept();
    });
    const QString out = form.publish();
    // The folder, the book's name and a closing slash make up the result, so file names can be
    // appended to it directly.
    ASSERT_EQ(out, root() + "out/Book/");
    TBook book;
    book.LoadFromFile(out + "book.xml");
    EXPECT_EQ(book.title(), QStringLiteral("Cafe <b>bold</b> & co"));
    EXPECT_DOUBLE_EQ(book.dragspeed(), 0.7);
    EXPECT_EQ(book.pwstart(), 6);
    TQlayout layout;
    layout.LoadFromFile(out + "files/data/layout.xml");
    // The colours are written as decimal numbers, so 0x336699 appears as 3368601. The second
    // colour was not set here and is taken from the project.
    EXPECT_EQ(layout.megazine->megazinebg->background(),
              QStringLiteral("gradient(linear-h,%1,%2)").arg(0x336699).arg(project.Backgd->BackColor2()));
    EXPECT_TRUE(layout.brand->background().contains(QStringLiteral("logo.jpg")));
    // The published logo has the size of the imported copy, not that of the picture chosen.
    EXPECT_EQ(QImageReader(out + "files/elements/logo.jpg").size(), QSize(100, 50));
    Tbuttoncfgs published;
    published.LoadFromFile(out + "files/data/buttoncfg.xml");
    // A button switched off stays in the configuration and is marked as not visible, so it must
    // still be found there.
    ASSERT_NE(published.FindButton(QStringLiteral("btn_print")), nullptr);
    EXPECT_FALSE(published.FindButton(QStringLiteral("btn_print"))->visible());
    EXPECT_TRUE(published.FindButton(QStringLiteral("btn_share"))->visible());
}

TEST_F(DesignSettingsTabsTest, TheSearchShowsMatchingControlsAndOpensTheirGroups)
{
    TMainForm form;
    form.resize(1200, 800);
    form.show();
    // The search works on the controls themselves, so no project is needed.
    form.showDesignPage();
    form.designPage()->settingsTabs()->setCurrentIndex(int(DesignPage::SettingsTab::Settings));
    auto* search = control<QLineEdit>(&form, "rdt_search");
    // The table mixes single controls and group headers (rp_). A header is expected to show when
    // its group contains a match and to vanish otherwise.
    const struct {
        const char* name;
        bool shownForZoom;
    } controls[] = {
        {"rdt_zoom", true},     {"rck_zoom", true}, {"rck_zoombar", true},   {"rck_print", false}, {"rst_speed", false},
        {"rdt_magname", false}, {"rp_book", true},  {"rp_navigation", true}, {"rp_brand", false},  {"rp_main", false},
    };
    // Blanks around the text and the case of its letters make no difference.
    QTest::keyClicks(search, QStringLiteral("  ZOOM "));
    for (const auto& c : controls)
        EXPECT_EQ(control<QWidget>(&form, c.name)->isVisible(), c.shownForZoom) << c.name;
    EXPECT_TRUE(control<QToolButton>(&form, "rp_book")->isChecked()) << "a group with a hit is opened";
    // Without a text every group is there, and only the first one is open.
    search->clear();
    for (const char* group : {"rp_main", "rp_book", "rp_brand", "rp_navigation"})
        EXPECT_TRUE(control<QToolButton>(&form, group)->isVisible()) << group;
    // Opening groups for a search must not outlast it: the book group, open a moment ago, is
    // closed again.
    EXPECT_TRUE(control<QToolButton>(&form, "rp_main")->isChecked());
    EXPECT_FALSE(control<QToolButton>(&form, "rp_book")->isChecked());
    EXPECT_TRUE(control<QLineEdit>(&form, "rdt_magname")->isVisible());
    // isVisible also takes the parents into account, so a control in a closed group counts as
    // hidden although its group's header is there.
    EXPECT_FALSE(control<QLineEdit>(&form, "rdt_zoom")->isVisible());
}

// The gallery on an installation of its own: a complete template and one whose files are gone.
class TemplateGalleryTest : public DesignSettingsTabsTest {
protected:
    void SetUp() override
    {
        DesignSettingsTabsTest::SetUp();
        m_app = root() + "app/";
        const QString templates = m_app + "templates/";
        // Both templates are listed in the same way, but plain_gone.xml is not written below,
        // which makes "broken" a template with a missing file. Sources are relative to
        // templates/data, destinations to the book.
        writeFile(templates + "templates.xml",
                  "<?xml version=\"1.0\"?>\n<data version=\"4.0.0\" basepath=\"\">\n"
                  "<Template category=\"plain\" value=\"good\">"
                  "<TemplateFile src=\"layouts/plain_good.xml\" des=\"files/data/layout.xml\"/>"
                  "<TemplateFile src=\"skins/plain_good\" des=\"files/assets/skin\"/></Template>\n"
                  "<Template category=\"plain\" value=\"broken\">"
                  "<TemplateFile src=\"layouts/plain_gone.xml\" des=\"files/data/layout.xml\"/></Template>\n"
                  "</data>\n");
        // The two colours, the style and the font come back in the gallery test as the values the
        // project must have taken over.
        writeFile(
            templates + "data/layouts/plain_good.xml",
            "<?xml version=\"1.0\"?>\n<layout version=\"4.0.0\" name=\"good\" category=\"plain\"><megazine>"
            "<megazinebg background=\"gradient(radial,255,65280)\"/></megazine><navigation>"
            "<title color=\"255\" font=\"Georgia\" size=\"20\" bold=\"true\" underline=\"false\" italic=\"false\" "
            "url=\"\"/></navigation></layout>\n");
        writeFile(templates + "data/skins/plain_good/skin.css", "body{}");
        QImage thumb(40, 30, QImage::Format_RGB32);
        thumb.fill(Qt::gray);
        QDir().mkpath(templates + "style/plain");
        ASSERT_TRUE(thumb.save(templates + "style/plain/good.jpg"));
        // The broken template has a picture as well, so it appears in the gallery and its missing
        // file shows only when it is chosen.
        ASSERT_TRUE(thumb.save(templates + "style/plain/broken.jpg"));
        // The folder is set before the paths are initialized, and the working layout is written
        // after that, as its location comes from them.
        qputenv("LEAFLINE_APPDIR", m_app.toUtf8());
        paths::initialize(binDir());
        // An almost empty layout to start from, so that a refused choice and an applied one can be
        // told apart by the file's content.
        writeFile(paths::workPath(paths::WorkPath::LayoutXml, true), "<layout version=\"4.0.0\"/>\n");
    }
    QString m_app;
};

TEST_F(TemplateGalleryTest, ChoosingAppliesCountsAndRefusesATemplateWithMissingFiles)
{
    // The adapter and the two counters are declared before the panel because the panel's context
    // refers to them and they must outlive it.
    TFlashAdapter adapter;
    int reloads = 0;
    int refills = 0;
    // The first callback stands for a reload of the preview and merely counts, so the panel can be
    // tested without a main window or a running book.
    DesignContext context{adapter, [&] { ++reloads; }, [] {}};
    TemplatePanel panel(context, [&] { ++refills; });
    TProject project;
    panel.showProject(project);
    QListWidget* plain = panel.groupList(QStringLiteral("plain"));
    ASSERT_NE(plain, nullptr);
    // The broken template is listed too; the files are checked when it is chosen.
    ASSERT_EQ(plain->count(), 2);
    EXPECT_EQ(panel.groupList(QStringLiteral("recent"))->count(), 0);

    const QString layoutFile = paths::workPath(paths::WorkPath::LayoutXml, true);
    // The bytes of the working layout are kept to show that a refusal leaves the file exactly as
    // it was.
    const QByteArray before = readFile(layoutFile);
    QString message;
    // choose() reports the missing file in a modal box, so the answer has to be waiting. The text
    // is kept for the check that it names the file.
    whenModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    EXPECT_FALSE(
        panel.choose(QStringLiteral("plain"), QStringLiteral("broken"), m_app + "templates/style/plain/broken.jpg"));
    EXPECT_TRUE(message.contains(QStringLiteral("layouts/plain_gone.xml"))) << message.toStdString();
    // Group and name are still those of a new project, so the refusal came before anything was
    // taken over.
    EXPECT_EQ(project.TemplateGroup(), QStringLiteral("float"));
    EXPECT_EQ(project.TemplateName(), QStringLiteral("normal"));
    EXPECT_EQ(readFile(layoutFile), before);
    EXPECT_EQ(reloads, 0);

    // Four choices of the good template: it is applied each time and joins the recent group
    // once it has been counted three times.
    const QString picture = m_app + "templates/style/plain/good.jpg";
    // Applying and counting are separate: four choices reload the preview four times but leave a
    // stored count of 3.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(panel.choose(QStringLiteral("plain"), QStringLiteral("good"), picture));
    EXPECT_EQ(project.TemplateGroup(), QStringLiteral("plain"));
    EXPECT_EQ(project.TemplateName(), QStringLiteral("good"));
    EXPECT_EQ(project.Backgd->AType(), TBackgd::Gradient);
    EXPECT_EQ(project.Backgd->ColorStyle(), QStringLiteral("radial"));
    EXPECT_EQ(project.Backgd->BackColor1(), 255);
    EXPECT_EQ(project.Backgd->BackColor2(), 65280);
    EXPECT_EQ(project.MyFont->Name(), QStringLiteral("Georgia"));
    // The skin is listed as a folder, so its content must arrive below files/assets under the
    // destination's name.
    EXPECT_TRUE(QFileInfo::exists(paths::workPath(paths::WorkPath::FilesAssets, true) + "skin/skin.css"));
    // The refused choice added nothing to the count, so exactly the four good ones are seen.
    EXPECT_EQ(reloads, 4);
    EXPECT_EQ(refills, 4);
    QListWidget* recent = panel.groupList(QStringLiteral("recent"));
    // Repeated choices share one entry and do not fill the group with copies.
    ASSERT_EQ(recent->count(), 1);
    EXPECT_EQ(recent->item(0)->text(), QStringLiteral("good"));
    // The count is read from the user's file and not from the panel, so it is shown to have been
    // saved.
    TRecents saved;
    saved.LoadFromFile(paths::userPath(paths::UserPath::TemplatesRecent));
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.Entry(0)->RecentCount(), 3);

    // A choice in the recent group stands for its template and is not counted again.
    ASSERT_TRUE(panel.choose(QStringLiteral("recent"), QStringLiteral("good"), picture));
    saved.LoadFromFile(paths::userPath(paths::UserPath::TemplatesRecent));
    EXPECT_EQ(saved.Entry(0)->RecentCount(), 3);
    EXPECT_EQ(reloads, 5);
}

TEST_F(TemplateGalleryTest, ALayoutChoiceBecomesTheBooksLayout)
{
    TFlashAdapter adapter;
    int reloads = 0;
    DesignContext context{adapter, [&] { ++reloads; }, [] {}};
    LayoutPanel panel(context);
    panel.resize(400, 300);
    panel.show();
    // The view has to be on screen and laid out before the item's rectangle can be used as the
    // place to click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    TProject project;
    panel.showProject(project);
    // The installation made in SetUp holds one layout file, so one entry is expected.
    ASSERT_EQ(panel.view()->count(), 1);
    EXPECT_FALSE(panel.view()->item(0)->icon().isNull());
    QTest::mouseClick(panel.view()->viewport(), Qt::LeftButton, {},
                      panel.view()->visualItemRect(panel.view()->item(0)).center());
    // The layout file is taken over byte for byte, and the project counts as modified afterwards.
    EXPECT_EQ(readFile(paths::workPath(paths::WorkPath::LayoutXml, true)),
              readFile(m_app + "templates/data/layouts/plain_good.xml"));
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(project.Modified());
}

} // namespace

// Pictures of the tabs for the documentation, in English and German. Runs only when
// LEAFLINE_SCREENSHOT_DIR names a folder:
//   LEAFLINE_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/leafline_ui_tests --gtest_filter='DesignTabsScreenshot*'
class DesignTabsScreenshotTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        // The check comes before the base class's SetUp, so a skipped run creates no folder.
        // TearDown still runs after a skip and then finds no language to take back.
        m_folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
        if (m_folder.isEmpty())
            GTEST_SKIP() << "LEAFLINE_SCREENSHOT_DIR is not set";
        TempFolderTest::SetUp();
        QDir().mkpath(m_folder);
        qApp->setStyleSheet(TBaseForm::styleSheet());
    }
    void TearDown() override { SetUILanguage(nullptr); }
    // The shipped language files with language as the installation's default.
    void useLanguage(const char* language)
    {
        // Each language gets a copy of the language folder, so the shipped files are not touched
        // by the change below.
        const QString folder = root() + "UILanguages-" + language + "/";
        ASSERT_TRUE(CopyFolder(sourceDir() + "appdata/data/UILanguages", folder));
        QFile list(folder + "UILangCFG.xml");
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        QByteArray text = list.readAll();
        list.close();
        // The default is changed by replacing the exact text default="English". For English itself
        // the result is the same text; for "Deutsch" it becomes default="Deutsch".
        text.replace("default=\"English\"", QByteArray("default=\"") + language + '"');
        ASSERT_TRUE(WriteFileAtomically(folder + "UILangCFG.xml", text));
        auto loaded = std::make_unique<TUILanguage>();
        loaded->Load(folder + "UILangCFG.xml");
        // The loaded language is handed over here and belongs to the interface from then on.
        SetUILanguage(std::move(loaded));
    }
    static void settle(int milliseconds)
    {
        // Events are processed for the whole time instead of sleeping, since the preview and the
        // widgets could not paint otherwise.
        QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QString m_folder;
};

TEST_F(DesignTabsScreenshotTest, TemplateSettingsAndLayoutTabs)
{
    // The first name picks the language in the configuration, the second goes into the file names.
    for (const auto& [language, code] : {std::pair{"English", "en"}, std::pair{"Deutsch", "de"}}) {
        // The language is set before the form exists, so its widgets are built with the right
        // texts.
        useLanguage(language);
        TMainForm form;
        form.resize(1400, 900);
        form.show();
        whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
        form.newProject({sourceDir() + "appdata/data/samples/sample.pdf"});
        ASSERT_NE(form.project(), nullptr);
        ASSERT_TRUE(waitFor([&] { return form.designComplete(); }, 90000));
        // The window is brought back to its fixed size after the import, so the pictures of both
        // languages have the same dimensions.
        form.showNormal();
        form.resize(1400, 900);
        settle(3000);
        QTabWidget* tabs = form.designPage()->settingsTabs();
        const std::pair<DesignPage::SettingsTab, const char*> shots[] = {
            {DesignPage::SettingsTab::Template, "template"},
            {DesignPage::SettingsTab::Settings, "settings"},
            {DesignPage::SettingsTab::Layout, "layout"},
        };
        for (const auto& [tab, name] : shots) {
            tabs->setCurrentIndex(int(tab));
            settle(600);
            // Gives names such as design-template-en.png and design-layout-de.png.
            const QString file = m_folder + QStringLiteral("/design-%1-%2.png").arg(QLatin1String(name), code);
            ASSERT_TRUE(form.grab().save(file)) << file.toStdString();
        }
        // The settings with every group open.
        tabs->setCurrentIndex(int(DesignPage::SettingsTab::Settings));
        // The group headers are recognized by the prefix of their object names, so a new group is
        // included if it follows the same naming.
        for (QToolButton* group : form.findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^rp_"))))
            group->setChecked(true);
        settle(600);
        // Looked up after the change of tab, as it is taken from the tab now showing.
        auto* area = tabs->currentWidget()->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        // The widget inside the scroll area is grabbed, not the area, so the picture also holds
        // the groups that are scrolled out of view.
        ASSERT_TRUE(area->widget()->grab().save(m_folder + QStringLiteral("/design-settings-groups-%1.png").arg(code)));
    }
}
