#include "workspace/ui/MainForm.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "foundation/ui/AboutForm.h"
#include "foundation/ui/TranslateForm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace leafline {
namespace {

// The menu text of key, or fallback while the language file lacks it.
QString menuText(const char* key, const char* fallback)
{
    const QString text = GetMenuText(QLatin1String(key));
    return text.isEmpty() ? QLatin1String(fallback) : text;
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Qelvar Leafline Maker4"));
    resize(1100, 720);
    buildMenus();
    buildWelcomePage();
    TranslateForm(this);
}

void TMainForm::buildMenus()
{
    QMenu* file = menuBar()->addMenu(menuText("MENU_FILE", "&File"));
    file->setObjectName(QStringLiteral("mi_file"));
    QAction* exit = file->addAction(menuText("MENU_FILE_EXIT", "E&xit"));
    exit->setObjectName(QStringLiteral("mi_exit"));
    exit->setShortcut(QKeySequence::Quit);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(menuText("MENU_HELP", "&Help"));
    help->setObjectName(QStringLiteral("mi_help"));
    QAction* about = help->addAction(menuText("MENU_HELP_ABOUT", "&About"));
    about->setObjectName(QStringLiteral("mi_about"));
    connect(about, &QAction::triggered, this, &TMainForm::showAbout);
}

void TMainForm::buildWelcomePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pnl_welcome"));
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(QStringLiteral("Leafline Maker"), page);
    title->setObjectName(QStringLiteral("lb_welcome"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 22pt; color: #22606d; font-weight: 600;"));
    layout->addStretch();
    layout->addWidget(title);
    layout->addStretch();
    setCentralWidget(page);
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
