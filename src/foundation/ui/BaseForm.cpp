/*
 * Provides the common frame of the program's dialogs: a frameless window with its own header,
 * title and close button above an empty body that derived windows fill. A derived constructor adds
 * its widgets to body() and then calls finishCreation, which translates the window and loads the
 * skin pictures. Since the system draws no frame, the event handlers take care of moving the
 * window, rounding its corners and showing its title. The colours come from a style sheet that
 * selects widgets by the dynamic properties set here.
 */
#include "foundation/ui/BaseForm.h"
#include "foundation/PathGetter.h"
#include "foundation/ui/TranslateForm.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QVBoxLayout>
#include <QWindow>

namespace leafline {

TBaseForm::TBaseForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("BaseForm"));
    // The style sheet matches QDialog[skinned="true"]; without this property the dialog loses its
    // background and border. The role properties below work the same way, so their values must
    // agree with the selectors in styleSheet().
    setProperty("skinned", true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setProperty("role", QStringLiteral("header"));
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(12, 6, 6, 6);
    m_title = new QLabel(m_header);
    m_title->setObjectName(QStringLiteral("lb_title"));
    m_title->setProperty("role", QStringLiteral("title"));
    m_close = new QPushButton(QStringLiteral("\u2715"), m_header);
    m_close->setObjectName(QStringLiteral("rbt_close"));
    m_close->setProperty("role", QStringLiteral("close"));
    m_close->setFixedSize(24, 24);
    // Keeps the close button out of the tab order, and a click on it does not take the focus from
    // an input field.
    m_close->setFocusPolicy(Qt::NoFocus);
    headerLayout->addWidget(m_title, 1);
    headerLayout->addWidget(m_close);
    outer->addWidget(m_header);

    m_body = new QWidget(this);
    outer->addWidget(m_body, 1);

    // Closing from the header ends the dialog with mrCancel, so callers of a modal window can
    // treat it as a cancelled one.
    connect(m_close, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// The buttons come back unconnected: the caller decides what OK and Cancel do. OK is the default
// button, so Enter triggers it. The stretch in front pushes both to the right edge.
TBaseForm::OkCancelButtons TBaseForm::addOkCancelRow(QBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), body());
    ok->setObjectName(QStringLiteral("rbt_ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), body());
    cancel->setObjectName(QStringLiteral("rbt_cancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    return {ok, cancel};
}

// Call this at the end of the derived constructor. The base constructor cannot do it, because the
// derived window's widgets do not exist at that point.
void TBaseForm::finishCreation()
{
    TranslateForm(this);
    LoadSkin();
}

bool TBaseForm::LoadSkin()
{
    // The skin pictures are optional decoration over the style sheet: a picture that is
    // present is used, one that fails to load makes the answer false.
    bool ok = true;
    const QString skin = paths::appPath(paths::AppPath::Skin);
    // A window without the named button, or a skin without the file, counts as no failure and
    // leaves ok alone. Only a file that exists but does not load as a picture turns the result
    // false.
    const auto loadIcon = [&](const char* name, const QString& file) {
        auto* button = findChild<QPushButton*>(QLatin1String(name));
        if (!button || !QFileInfo::exists(file))
            return;
        const QPixmap pixmap(file);
        if (pixmap.isNull())
            ok = false;
        else
            button->setIcon(QIcon(pixmap));
    };
    loadIcon("rbt_close", skin + QStringLiteral("design/xx_normal.bmp"));
    // Only windows that have a label named img_title get the skin's logo.
    if (auto* logo = findChild<QLabel*>(QStringLiteral("img_title"))) {
        const QString file = skin + QStringLiteral("logo.ico");
        if (QFileInfo::exists(file)) {
            const QPixmap pixmap(file);
            // Combining with the old value keeps an earlier failure from being overwritten by a
            // logo that loads.
            ok = ok && !pixmap.isNull();
            logo->setPixmap(pixmap);
        }
    }
    return ok;
}

// A left press on the header hands the drag to the window system, which moves the window until the
// button is released. The title label lets presses through to the dialog, while the close button
// consumes its own. windowHandle() is null until the native window exists, hence the test.
void TBaseForm::mousePressEvent(QMouseEvent* event)
{
    const bool onHeader = m_header->geometry().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && onHeader && !isMaximized() && !isMinimized() && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QDialog::mousePressEvent(event);
}

void TBaseForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The mask is cut for one exact size, so it must be rebuilt on each resize; otherwise a window
    // that grows would stay clipped to its old outline.
    RoundCorners();
}

void TBaseForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Copies the title into the header label, so derived windows just call setWindowTitle as
    // usual, also when the text changes later.
    if (event->type() == QEvent::WindowTitleChange)
        m_title->setText(windowTitle());
}

// Clips the window to a rectangle with corners of radius 10. A mask either shows a pixel or hides
// it, so the edge is not smoothed.
void TBaseForm::RoundCorners()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), 10, 10);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// More specific selectors such as QPushButton[role="close"] override the general QPushButton
// rules. Qt evaluates property selectors when a widget is first styled, so changing a role on a
// visible widget needs its style to be applied again.
QString TBaseForm::styleSheet()
{
    return QStringLiteral(R"(
QWidget { font-size: 9pt; }
QDialog[skinned="true"] { background: #f6f8fa; border: 1px solid #2a6f7f; }
QWidget[role="header"] { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f8797, stop:1 #22606d); }
QLabel[role="title"] { color: white; font-weight: 600; }
QPushButton[role="close"] { color: white; background: transparent; border: none; font-size: 11pt; }
QPushButton[role="close"]:hover { background: #c0392b; border-radius: 4px; }
QPushButton { background: #2f8797; color: white; border: none; border-radius: 4px; padding: 5px 16px; min-width: 64px; }
QPushButton:hover { background: #3a9cad; }
QPushButton:pressed { background: #22606d; }
QPushButton:disabled { background: #b8c7cb; }
QPushButton:default { font-weight: 600; }
QProgressBar { border: 1px solid #b8c7cb; border-radius: 4px; background: white; text-align: center; height: 18px; }
QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #2f8797, stop:1 #49b2c4); border-radius: 3px; }
QLineEdit, QComboBox, QSpinBox { border: 1px solid #b8c7cb; border-radius: 3px; padding: 3px; background: white; }
QLineEdit:focus, QComboBox:focus, QSpinBox:focus { border-color: #2f8797; }
QWidget[role="banner"] { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #22606d, stop:1 #49b2c4); }
QLabel[role="bannerTitle"] { color: white; font-size: 18pt; font-weight: 600; }
QLabel[role="bannerText"] { color: #e6f4f6; }
QWidget[role="toolbar"] QPushButton { padding: 5px 12px; }
QPushButton[role="tab"] { background: #d7e5e8; color: #22606d; }
QPushButton[role="tab"]:checked { background: #2f8797; color: white; }
QPushButton[role="link"] { background: transparent; color: #22606d; text-align: left; padding: 4px 8px; }
QPushButton[role="link"]:hover { background: #d7e5e8; }
QTabWidget::pane { border: 1px solid #d3dde0; border-radius: 4px; background: white; }
QTabBar::tab { padding: 6px 12px; background: #e7eef0; border: 1px solid #d3dde0; border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px; }
QTabBar::tab:selected { background: white; color: #22606d; font-weight: 600; }
QListWidget { border: 1px solid #d3dde0; border-radius: 4px; background: white; }
QMenuBar { background: #f6f8fa; }
QMainWindow { background: #eef3f4; }
QGroupBox { border: 1px solid #d3dde0; border-radius: 4px; margin-top: 10px; padding-top: 6px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; color: #22606d; }
)");
}

} // namespace leafline
