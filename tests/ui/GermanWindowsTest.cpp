// Under the German interface language, no window of the program shows a text that is not
// in the German language file: every caption, tab, menu item and hint comes from it.
#include "GermanInterface.h"
#include "catalogue/ui/AddBookCaseForm.h"
#include "catalogue/ui/AddCataForm.h"
#include "catalogue/ui/BookCaseForm.h"
#include "foundation/FileUtils.h"
#include "foundation/UILang.h"
#include "foundation/ui/AboutForm.h"
#include "foundation/ui/ProgressForm.h"
#include "import/ui/ImportForm.h"
#include "import/ui/PasswordForm.h"
#include "languages/BookLanguages.h"
#include "languages/ui/AddLanguageForm.h"
#include "languages/ui/FlagForm.h"
#include "languages/ui/LanguageEditForm.h"
#include "languages/ui/LanguageForm.h"
#include "model/BookcaseList.h"
#include "model/MainProject.h"
#include "publish/ui/HtmlAdvanceForm.h"
#include "publish/ui/PublishForm.h"
#include "storage/ui/SaveForm.h"
#include "support/TestEnv.h"
#include "workspace/ui/AboutNavForm.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/FontForm.h"
#include "workspace/ui/MainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace leafline;

namespace {

// The words a person reads in window: visible captions, tab captions, menus, hints.
QStringList textsShownBy(QWidget* window)
{
    QStringList shown{window->windowTitle()};
    // isVisibleTo asks whether a widget would be seen if the window were shown. The windows in
    // these tests are built without being shown, so isVisible would reject every widget in them.
    const auto visible = [window](QWidget* w) { return w == window || w->isVisibleTo(window); };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!visible(w))
            continue;
        // Hints are taken from any kind of widget, captions only from the kinds listed next.
        if (!w->toolTip().isEmpty())
            shown << w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            shown << b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            shown << l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            shown << g->title();
        else if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                shown << tabs->tabText(i);
        else if (auto* menu = qobject_cast<QMenu*>(w)) {
            shown << menu->title();
            // Separators have nothing to read, and an action that opens a submenu is no command of
            // this menu.
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && !a->menu())
                    shown << a->text();
        }
    }
    // The entries of the menu bar are actions and not child widgets of a kind handled above, so
    // they are read separately.
    if (auto* main = qobject_cast<QMainWindow*>(window))
        for (QAction* a : main->menuBar()->actions())
            shown << a->text();
    // Only words count: symbols, numbers and paths of the test's folders are no language.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    // A text counts once it has two plain letters in a row: OK is checked, while A4 or 100% is
    // not. A slash anywhere drops the whole text, even if it also contains words.
    QStringList words;
    for (const QString& text : shown)
        if (text.contains(word) && !text.contains(u'/'))
            words << text;
    return words;
}

} // namespace

// The base class installs the German language in SetUp, so windows have to be created inside the
// test body to pick it up.
class GermanWindowsTest : public test::GermanInterfaceTest {
protected:
    // The texts window shows that the German file does not hold.
    QStringList foreignTexts(QWidget* window) const
    {
        // The product's name and its version number are the same in every language.
        static const QRegularExpression neutral(QStringLiteral("^(Qelvar )?Leafline Maker4?$|^Version [0-9.]+$"));
        // A text must equal an entry of the file as a whole; a translated word with something
        // added to it is reported. The neutral pattern is anchored at both ends, so Version 4.0
        // passes but a sentence containing it does not.
        QStringList foreign;
        for (const QString& text : textsShownBy(window))
            if (!german.contains(text) && !neutral.match(text).hasMatch())
                foreign << text;
        return foreign;
    }
};

TEST_F(GermanWindowsTest, TheMainWindowAndItsDialogsShowNoTextOutsideTheGermanFile)
{
    // The factories below capture these by reference. Each window is destroyed at the end of its
    // round, so the objects outlive every window that uses them.
    TProject project;
    TBookcase bookcase;
    QStringList categories{"All"};
    const LanguageStore languages;
    // Functions that build the windows, not the windows themselves: each is created on its turn
    // and gone before the next, so no two of them exist side by side.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> windows[] = {
        {"main window", [] { return std::make_unique<TMainForm>(); }},
        {"import", [&] { return std::make_unique<TImportForm>(project); }},
        {"password", [] { return std::make_unique<TPasswordForm>(); }},
        {"publish", [&] { return std::make_unique<TPublishForm>(project, TPublishForm::Mode::Normal); }},
        {"batch publish", [] { return std::make_unique<TPublishForm>(TPublishForm::Mode::Batch); }},
        {"HTML settings", [&] { return std::make_unique<THtmlAdvanceForm>(project); }},
        {"save", [&] { return std::make_unique<TSaveForm>(QString(), categories); }},
        {"bookcase", [&] { return std::make_unique<TBookCaseForm>(bookcase); }},
        {"bookcase item", [&] { return std::make_unique<TAddBookCaseForm>(bookcase, -1); }},
        {"category", [&] { return std::make_unique<TAddCataForm>(categories); }},
        {"progress", [] { return std::make_unique<TProgressForm>(); }},
        {"about", [] { return std::make_unique<TAboutForm>(); }},
        {"book languages",
         [&] { return std::make_unique<TLanguageEditForm>(QStringList{"en"}, QString(), languages); }},
        {"add language", [&] { return std::make_unique<TAddLanguageForm>(languages, QStringList{"en"}); }},
        {"flag", [&] { return std::make_unique<TFlagForm>(languages); }},
        {"language editions",
         [] { return std::make_unique<TLanguageForm>(QList<LanguageEdition>{}, QStringList{"en"}); }},
        {"languages tab",
         [] {
             auto main = std::make_unique<TMainForm>();
             // A tab that is not current is hidden from the window and its texts would be skipped,
             // so the tab is selected by its position, counted from 0.
             main->findChild<QTabWidget*>("pc_settings")->setCurrentIndex(2);
             auto* design = main->findChild<QWidget*>("tsDesign");
             // The same holds one level up: the design page is one page of a stack and must be the
             // current one. Its parent widget is that stack.
             qobject_cast<QStackedWidget*>(design->parentWidget())->setCurrentWidget(design);
             // Only the tab: the pages side of the design page is another window part's.
             main->findChild<QWidget*>("pnl_pages_side")->hide();
             return main;
         }},
        {"title font", [&] { return std::make_unique<TFontForm>(*project.MyFont, TFontForm::Kind::Title); }},
        {"logo font", [&] { return std::make_unique<TFontForm>(*project.Logo, TFontForm::Kind::Logo); }},
        {"about window", [this] { return std::make_unique<TAboutNavForm>(root() + "about.xml"); }},
    };
    for (const auto& [name, make] : windows) {
        const std::unique_ptr<QWidget> window = make();
        const QStringList foreign = foreignTexts(window.get());
        // An expectation and not an assertion, so one run goes through all windows and lists the
        // foreign texts of each under its name.
        EXPECT_TRUE(foreign.isEmpty()) << name << " shows: " << foreign.join(" | ").toStdString();
    }
}

TEST_F(GermanWindowsTest, EverySettingsTabOfTheDesignPageShowsOnlyGermanTexts)
{
    TMainForm form;
    // The design page is brought up first, because its settings tabs are what the loop walks
    // through.
    form.showDesignPage();
    QTabWidget* tabs = form.designPage()->settingsTabs();
    for (int i = 0; i < tabs->count(); ++i) {
        // Only the current tab's page counts as visible, so each has to be selected before its
        // texts are collected.
        tabs->setCurrentIndex(i);
        // Every group of the settings opened.
        for (QToolButton* group : form.findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^rp_"))))
            group->setChecked(true);
        // The tab widget is passed as the window, so visibility is judged from there and the rest
        // of the main form stays out. Collected after the groups are opened, since the content of
        // a closed group would not be read.
        const QStringList foreign = foreignTexts(tabs);
        EXPECT_TRUE(foreign.isEmpty()) << "tab " << i << " shows: " << foreign.join(" | ").toStdString();
    }
}
