#include "workspace/ui/MainForm.h"
#include "catalogue/ui/AddCataForm.h"
#include "catalogue/ui/BookcaseView.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "model/CatalogXml.h"
#include "model/RecentList.h"
#include "foundation/UILang.h"
#include "foundation/ui/AboutForm.h"
#include "foundation/ui/TranslateForm.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/WelcomePage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>

namespace leafline {
namespace {

// The menu text of key, or its built-in caption while the language file lacks it.
QString menuText(const char* key, const char* builtIn)
{
    const QString text = GetMenuText(QLatin1String(key));
    return text.isEmpty() ? QLatin1String(builtIn) : text;
}

const QString kProductCaption = QStringLiteral("Qelvar Leafline Maker");

QList<std::pair<QString, QString>> readRecentList(const QString& file)
{
    TTextXml list;
    if (QFileInfo::exists(file)) {
        try {
            list.LoadFromFile(file);
        } catch (const std::exception&) {
            LogMessage(QStringLiteral("The recent list %1 cannot be read.").arg(file));
        }
    } else {
        list.SaveToFile(file); // a missing list is created empty
    }
    QList<std::pair<QString, QString>> entries;
    for (int i = 0; i < list.Count(); ++i)
        entries.append({list.Entry(i)->Text(), list.Entry(i)->Path()});
    return entries;
}

QAction* addItem(QMenu* menu, const char* name, const char* key, const char* builtIn)
{
    QAction* action = menu->addAction(menuText(key, builtIn));
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Qelvar Leafline Maker4"));
    resize(1180, 760);
    m_rememberedSize = size();

    m_pages = new QStackedWidget(this);
    m_welcome = new WelcomePage(m_pages);
    m_design = new DesignPage(m_pages);
    m_pages->addWidget(m_welcome);
    m_pages->addWidget(m_design);
    setCentralWidget(m_pages);

    buildMenus();
    connectWelcomePage();
    TranslateForm(this);

    m_catalogue = std::make_unique<TCatalogXml>();
    m_catalogue->Open(paths::userPath(paths::UserPath::ProjectCatalogue), paths::UserDataDir(), QStringLiteral("All"));
    QComboBox* categories = m_welcome->categoryBox();
    categories->blockSignals(true);
    categories->addItems(m_catalogue->Categories());
    categories->setCurrentIndex(std::max(0, categories->findText(QStringLiteral("All"), Qt::MatchFixedString)));
    categories->blockSignals(false);
    refreshBookcase();
    refreshRecentLists();
    showWelcomePage();
}

TMainForm::~TMainForm() = default;

void TMainForm::connectWelcomePage()
{
    connect(m_welcome, &WelcomePage::deleteClicked, this, &TMainForm::deleteSelectedProject);
    connect(m_welcome, &WelcomePage::deleteAllClicked, this, &TMainForm::deleteAllProjects);
    connect(m_welcome, &WelcomePage::addCategoryClicked, this, &TMainForm::addCategory);
    connect(m_welcome, &WelcomePage::deleteCategoryClicked, this, &TMainForm::deleteCategory);
    connect(m_welcome, &WelcomePage::categoryChanged, this, &TMainForm::refreshBookcase);
    connect(m_welcome, &WelcomePage::viewKindChanged, this, [this](const QString& kind) {
        m_viewKind = kind;
        refreshBookcase();
    });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (m_catalogue)
        m_catalogue->Close();
    event->accept();
}

QString TMainForm::category() const { return m_welcome->categoryBox()->currentText(); }

void TMainForm::refreshBookcase()
{
    TQelBookcase* bookcase = m_welcome->bookcase();
    bookcase->Clear();
    for (const CatalogShelfItem& item : m_catalogue->Show(m_viewKind, category())) {
        QString caption;
        for (int i = 0; i < m_catalogue->Count(); ++i)
            if (m_catalogue->Entry(i)->ImagePath() == item.imagePath)
                caption = m_catalogue->Entry(i)->Text();
        bookcase->AddItem(item.imagePath, item.id, caption);
    }
    m_welcome->updatePaging();
}

void TMainForm::refreshRecentLists()
{
    const QString projects = paths::userPath(paths::UserPath::RecentProjects);
    if (QFileInfo::exists(projects))
        PruneRecentFile(projects);
    const auto recentProjects = readRecentList(projects);
    const auto recentOutputs = readRecentList(paths::userPath(paths::UserPath::RecentOutputs));
    QList<ButtonListEntry> buttons;
    for (const auto& [text, path] : recentProjects)
        buttons.append({text, path});
    m_welcome->setRecentProjects(buttons);
    setRecentMenus(recentProjects, recentOutputs);
}

void TMainForm::deleteSelectedProject()
{
    TQelBookcase* bookcase = m_welcome->bookcase();
    if (m_welcome->demoShowing() || bookcase->SelectedIndex() < 0)
        return;
    const int index = bookcase->SelectedIndex();
    m_catalogue->DeleteProject(bookcase->ItemPicture(index), [this](const QString& question) {
        return QMessageBox::question(this, kProductCaption, question, QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok;
    });
    bookcase->DeleteItem(index);
    refreshBookcase();
    refreshRecentLists();
}

void TMainForm::deleteAllProjects()
{
    if (m_welcome->demoShowing() || m_catalogue->Count() == 0)
        return;
    m_catalogue->ClearProjects(m_viewKind, category(), [this](const QString& question) {
        return QMessageBox::warning(this, kProductCaption, question,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
            == QMessageBox::Yes;
    });
    refreshBookcase();
    refreshRecentLists();
}

void TMainForm::addCategory()
{
    QComboBox* box = m_welcome->categoryBox();
    QStringList categories;
    for (int i = 0; i < box->count(); ++i)
        categories << box->itemText(i);
    TAddCataForm dialog(categories, this);
    if (dialog.exec() != TBaseForm::mrOk)
        return;
    box->blockSignals(true);
    box->clear();
    box->addItems(categories);
    box->blockSignals(false);
    box->setCurrentIndex(std::max(0, box->findText(QStringLiteral("All"), Qt::MatchFixedString)));
    m_catalogue->SaveCategories(categories);
    refreshBookcase();
}

void TMainForm::deleteCategory()
{
    QComboBox* box = m_welcome->categoryBox();
    if (box->currentText().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        QMessageBox::warning(this, kProductCaption, GetConstText(QStringLiteral("LANG_CATADEL_ERROR")));
        return;
    }
    if (QMessageBox::question(this, kProductCaption, GetConstText(QStringLiteral("LANG_DELETE_CATA")),
                              QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    box->removeItem(box->currentIndex());
    box->setCurrentIndex(0);
    QStringList categories;
    for (int i = 0; i < box->count(); ++i)
        categories << box->itemText(i);
    m_catalogue->SaveCategories(categories);
    refreshBookcase();
}

void TMainForm::buildMenus()
{
    QMenu* file = menuBar()->addMenu(menuText("MENU_FILE", "File"));
    file->setObjectName(QStringLiteral("mi_file"));
    QAction* newProject = addItem(file, "mi_new", "MENU_FILE_NEW", "New");
    newProject->setShortcut(QKeySequence::New);
    addItem(file, "mi_new_file", "MENU_FILE_NEWFILE", "New From Project");
    file->addSeparator();
    addItem(file, "mi_open_book", "MENU_FILE_BOOKCASE", "Open From Bookcase");
    QAction* open = addItem(file, "mi_open_file", "MENU_FILE_OPEN", "Open From File");
    open->setShortcut(QKeySequence::Open);
    file->addSeparator();
    addItem(file, "mi_batch", "MENU_FILE_BATCH", "Batch Publish");
    file->addSeparator();
    QAction* save = addItem(file, "mi_save", "MENU_FILE_SAVE", "Save");
    save->setShortcut(QKeySequence::Save);
    QAction* saveAs = addItem(file, "mi_saveas", "MENU_FILE_SAVEAS", "Save as");
    saveAs->setShortcut(QKeySequence::SaveAs);
    file->addSeparator();
    m_recentProjects = file->addMenu(menuText("MENU_FILE_PROJECTS", "Recent Projects"));
    m_recentProjects->setObjectName(QStringLiteral("mi_project"));
    m_recentOutputs = file->addMenu(menuText("MENU_FILE_OUTPUTS", "Recent Outputs"));
    m_recentOutputs->setObjectName(QStringLiteral("mi_output"));
    file->addSeparator();
    addItem(file, "mi_close", "MENU_FILE_CLOSE", "Close Project");
    QAction* exit = addItem(file, "mi_exit", "MENU_FILE_EXIT", "Exit");
    exit->setShortcut(QKeySequence::Quit);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(menuText("MENU_HELP", "Help"));
    help->setObjectName(QStringLiteral("mi_help"));
    addItem(help, "mi_update", "MENU_HELP_UPDATE", "Check For Update");
    help->addSeparator();
    addItem(help, "mi_user", "MENU_HELP_GUIDE", "User Guide");
    addItem(help, "mi_home", "MENU_HELP_HOME", "Home Page");
    addItem(help, "mi_faq", "MENU_HELP_FAQ", "FAQ");
    help->addSeparator();
    addItem(help, "mi_contact", "MENU_HELP_CONTACT", "Contact us");
    addItem(help, "mi_feature", "MENU_HELP_FEATURES", "Want More Features");
    QAction* about = addItem(help, "mi_about", "MENU_HELP_ABOUT", "About");
    connect(about, &QAction::triggered, this, &TMainForm::showAbout);

    QMenu* publish = m_design->publishMenu();
    addItem(publish, "pm_batch", "MENU_PM_BATCH", "Batch Publish");
    addItem(publish, "pm_video", "MENU_PM_VIDEO", "Publish As Video");
}

void TMainForm::setRecentMenus(const QList<std::pair<QString, QString>>& projects,
                               const QList<std::pair<QString, QString>>& outputs)
{
    const auto fill = [](QMenu* menu, const QList<std::pair<QString, QString>>& entries, const char* prefix) {
        menu->clear();
        for (int i = 0; i < std::min<int>(5, static_cast<int>(entries.size())); ++i) {
            QAction* a = menu->addAction(entries[i].first);
            a->setObjectName(QLatin1String(prefix) + QString::number(i));
            a->setToolTip(entries[i].second);
            a->setData(entries[i].second);
        }
        menu->setEnabled(!entries.isEmpty());
    };
    fill(m_recentProjects, projects, "mi_r_");
    fill(m_recentOutputs, outputs, "mi_p_");
}

bool TMainForm::welcomeShowing() const { return m_pages->currentWidget() == m_welcome; }

void TMainForm::showWelcomePage()
{
    m_pages->setCurrentWidget(m_welcome);
    if (isMaximized())
        showNormal();
    resize(m_rememberedSize);
    setMaximizable(false);
}

void TMainForm::showDesignPage()
{
    m_pages->setCurrentWidget(m_design);
    setMaximizable(true);
    m_design->showStart();
}

void TMainForm::setMaximizable(bool on)
{
    if (windowFlags().testFlag(Qt::WindowMaximizeButtonHint) == on)
        return;
    const bool visible = isVisible(); // changing the flags hides a shown window
    setWindowFlag(Qt::WindowMaximizeButtonHint, on);
    if (visible)
        show();
}

void TMainForm::showAbout()
{
    TAboutForm about(this);
    about.exec();
}

void TMainForm::commandLineHandedOver(int identifier, const QString& text)
{
    LogMessage(QStringLiteral("Command line handed over (%1): %2").arg(identifier).arg(text));
}

} // namespace leafline
