/*
 * Shows the thumbnails of one style family in a pop-up window that opens under a host button. The
 * constructor creates the widgets once; each opening only places the window, shows it and marks an
 * entry. A click on a thumbnail runs through Pick, which updates the family's selection in the
 * shared StyleSelections, closes the window and then tells the editor. hideEvent resets the open
 * state that the next Toggle looks at. ShowStyleList searches the host button's window for a list,
 * so a list must be a descendant of that window.
 */
#include "pageeditor/ui/StyleListForm.h"

#include "foundation/UILang.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace leafline {
namespace {

constexpr int kColumns = 4;
constexpr int kThumb = 64;
constexpr int kStartHeight = 420;
// The border colour of the list.
const QColor kBorder(0x90, 0x5A, 0x39);

QString familyCaption(StyleFamily family)
{
    static const char* const english[StyleFamilyCount] = {"Bubbles",         "Shapes",        "Dynamic text styles",
                                                          "Gallery players", "Video players", "Music players",
                                                          "Image masks",     "Image library", "SWF library"};
    // The text must hold exactly one comma-separated caption per family, in the order of
    // StyleFamily. With a different count the English captions serve every family, so an
    // incomplete text cannot shift the names.
    const QStringList texts = GetConstText(QStringLiteral("CONST_PE_STYLELISTS")).split(u',');
    return texts.size() == StyleFamilyCount ? texts.at(int(family)) : QString::fromLatin1(english[int(family)]);
}

} // namespace

TStyleListFrm::TStyleListFrm(StyleFamily family, const QString& appDir, StyleSelections* selections,
                             std::function<void(StyleFamily)> chosen, QWidget* owner)
    : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint), m_family(family), m_groups(FillStyleList(family, appDir)),
      m_selections(selections), m_chosen(std::move(chosen))
{
    setObjectName(QString::fromLatin1(StyleListConfigOf(family).className));
    setWindowTitle(familyCaption(family));
    setAccessibleName(windowTitle());
    build();
}

void TStyleListFrm::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sb_thumbs"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* box = new QWidget(m_scroll);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(6, 6, 6, 6);
    for (const StyleGroup& group : m_groups) {
        auto* caption = new QLabel(group.caption, box);
        caption->setObjectName(QStringLiteral("lb_group"));
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        column->addWidget(caption);
        auto* grid = new QGridLayout;
        grid->setSpacing(4);
        for (int i = 0; i < group.entries.size(); ++i) {
            const QString& entry = group.entries.at(i);
            auto* button = new QToolButton(box);
            button->setObjectName(QStringLiteral("rbt_entry"));
            button->setCheckable(true);
            button->setAutoRaise(true);
            button->setIconSize(QSize(kThumb, kThumb));
            button->setFixedSize(kThumb + 8, kThumb + 8);
            button->setIcon(QIcon(QPixmap(entry)));
            const QString name = QFileInfo(entry).completeBaseName();
            button->setToolTip(name);
            button->setAccessibleName(name);
            // EntryButton and Highlighted match buttons and entries through this property.
            button->setProperty("entry", entry);
            connect(button, &QToolButton::clicked, this, [this, entry] { Pick(entry); });
            // With four to a row, index 5 lands in row 1, column 1.
            grid->addWidget(button, i / kColumns, i % kColumns);
            // One list across the groups, in display order; fitAndPlace takes its last button as
            // the lowest one.
            m_buttons.append(button);
        }
        column->addLayout(grid);
    }
    // Groups may exist without holding an entry, so the buttons are tested as well.
    if (m_groups.isEmpty() || m_buttons.isEmpty()) {
        auto* empty = new QLabel(GetConstText(QStringLiteral("CONST_PE_NOSTYLE")), box);
        empty->setObjectName(QStringLiteral("lb_empty"));
        column->addWidget(empty);
    }
    column->addStretch();
    m_scroll->setWidget(box);
    outer->addWidget(m_scroll);
    // A column is a 72-pixel button plus a 4-pixel gap, so four take 304; 16 for the margins makes
    // 320, plus the scroll bar. Horizontal scrolling is off, so a narrower window would cut off
    // the last column.
    const int width = kColumns * (kThumb + 12) + 16 + m_scroll->verticalScrollBar()->sizeHint().width();
    resize(width, kStartHeight);
}

QAbstractButton* TStyleListFrm::EntryButton(const QString& entry) const
{
    for (QAbstractButton* b : m_buttons) {
        if (b->property("entry").toString() == entry)
            return b;
    }
    return nullptr;
}

QString TStyleListFrm::Highlighted() const
{
    for (QAbstractButton* b : m_buttons) {
        if (b->isChecked())
            return b->property("entry").toString();
    }
    return QString();
}

// Leaves at most one button checked. The buttons form no exclusive group, so the others are
// unchecked by hand. Without a match the first button takes the focus, which gives the keyboard a
// starting point.
void TStyleListFrm::highlight()
{
    const QString entry = HighlightedEntry(m_family, m_groups, m_current, m_selections->of(m_family));
    QAbstractButton* chosen = entry.isEmpty() ? nullptr : EntryButton(entry);
    for (QAbstractButton* b : m_buttons)
        b->setChecked(b == chosen);
    if (chosen) {
        m_scroll->ensureWidgetVisible(chosen);
        chosen->setFocus();
    } else if (!m_buttons.isEmpty())
        m_buttons.first()->setFocus();
}

// Needs m_host, which Toggle sets before the call. Only the height is worked out anew; the width
// stays as build() set it.
void TStyleListFrm::fitAndPlace()
{
    QScreen* screen = m_host ? m_host->screen() : this->screen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const int screenHeight = screen ? screen->geometry().height() : 800;
    QWidget* box = m_scroll->widget();
    // The layout must run before the window is shown, or the last button's geometry read below
    // would not be its final one.
    box->adjustSize();
    box->layout()->activate();
    int lastBottom = 0;
    if (!m_buttons.isEmpty())
        lastBottom = m_buttons.last()->geometry().bottom() + 8;
    const int height = StyleListHeight(lastBottom, kStartHeight - 2, kStartHeight, screenHeight);
    resize(width(), std::max(80, height));
    // The pop-up is a top-level window, so the button's rectangle is needed in global coordinates.
    const QRect button(m_host->mapToGlobal(QPoint(0, 0)), m_host->size());
    setGeometry(PlaceStyleList(button, size(), work));
}

void TStyleListFrm::Toggle(QWidget* hostButton, const QString& current)
{
    // An open list closes whichever button is passed in; the new host and value are then ignored.
    if (m_open) {
        close();
        return;
    }
    if (!hostButton) {
        const QString text = GetConstText(QStringLiteral("CONST_PE_HOSTNIL"));
        QMessageBox::information(parentWidget(), QStringLiteral("Qelvar Leafline Maker"),
                                 text.isEmpty() ? QStringLiteral(" HostControl is nil ") : text);
        return;
    }
    // The host must be known before placing and the current value before highlighting.
    // Highlighting comes after show() because it scrolls to the chosen button and gives it the
    // focus.
    m_host = hostButton;
    m_current = current;
    m_open = true;
    fitAndPlace();
    show();
    activateWindow();
    highlight();
}

void TStyleListFrm::Pick(const QString& entry)
{
    // A reference into the shared selections: PickStyle still reads the old value, and the
    // assignment below changes it before m_chosen runs, so the editor finds the new one.
    QString& selection = m_selections->of(m_family);
    const StylePick pick = PickStyle(m_family, entry, m_groups, selection);
    selection = pick.selection;
    // Closing first means that the list already counts as closed when the callback runs.
    close();
    if (pick.send && m_chosen)
        m_chosen(m_family);
}

void TStyleListFrm::hideEvent(QHideEvent* event)
{
    // Reset here rather than at each close() call, so that a hide started elsewhere also lets the
    // next Toggle open the list.
    m_open = false;
    m_current.clear();
    QFrame::hideEvent(event);
}

void TStyleListFrm::mousePressEvent(QMouseEvent* event)
{
    // A click outside closes the list; on the host button it only closes it (the click does
    // not reach the button, which would open it again).
    if (!rect().contains(event->position().toPoint())) {
        // m_host turns null when the button is destroyed; the click then simply closes the list.
        if (m_host &&
            QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size()).contains(event->globalPosition().toPoint()))
            setAttribute(Qt::WA_NoMouseReplay);
        close();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TStyleListFrm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void TStyleListFrm::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setPen(kBorder);
    // A one-pixel pen draws its right and bottom lines just past the rectangle, hence the -1. The
    // one-pixel margins of the outer layout keep the scroll area from covering this border.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// True means that a list of the family was found, even if the call closed it. A null button gives
// false without the message that Toggle would show.
bool ShowStyleList(StyleFamily family, QWidget* hostButton, const QString& current)
{
    if (!hostButton)
        return false;
    for (TStyleListFrm* list : hostButton->window()->findChildren<TStyleListFrm*>()) {
        if (list->Family() == family) {
            list->Toggle(hostButton, current);
            return true;
        }
    }
    return false;
}

} // namespace leafline
