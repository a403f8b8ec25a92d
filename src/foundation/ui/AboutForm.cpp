/*
 * Builds a fixed-size window with logo, product name, version and an OK button inside the body
 * that TBaseForm provides. The same window can be shown without input as a splash while the
 * program starts.
 */
#include "foundation/ui/AboutForm.h"
#include "foundation/PathGetter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

TAboutForm::TAboutForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("TAboutForm"));
    setWindowTitle(QStringLiteral("About Leafline Maker"));
    setFixedSize(420, 230);

    auto* layout = new QHBoxLayout(body());
    layout->setContentsMargins(24, 16, 24, 16);
    auto* logo = new QLabel(body());
    logo->setObjectName(QStringLiteral("img_logo"));
    // The file name is appended directly, so AppDir must end with a separator. If the picture
    // cannot be loaded, the label stays empty.
    logo->setPixmap(QPixmap(paths::AppDir() + QStringLiteral("leafline.png"))
                        .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(logo, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    auto* name = new QLabel(QStringLiteral("Qelvar Leafline Maker"), body());
    name->setObjectName(QStringLiteral("lb_product"));
    name->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: 600; color: #22606d;"));
    auto* version = new QLabel(QStringLiteral("Version %1").arg(paths::ProgramVersionLong()), body());
    version->setObjectName(QStringLiteral("lb_version_value"));
    auto* blurb =
        new QLabel(QStringLiteral("Turn PDF files, Office documents and pictures into page-flip e-books."), body());
    blurb->setObjectName(QStringLiteral("lb_description"));
    blurb->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), body());
    ok->setObjectName(QStringLiteral("rbt_ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    text->addWidget(name);
    text->addWidget(version);
    text->addWidget(blurb);
    text->addStretch();
    text->addWidget(ok, 0, Qt::AlignRight);
    layout->addLayout(text, 1);
    // This has to come last: LoadSkin looks up child widgets by object name, so they must exist
    // and be named by then.
    finishCreation();
}

// The flag is set before show because changing window flags hides a visible window. repaint and
// processEvents draw the window at once, without waiting for an event loop that may not be running
// yet.
void TAboutForm::showAsSplash()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setEnabled(false);
    show();
    repaint();
    QApplication::processEvents();
}

} // namespace leafline
