/*
 * Shows the video formats as icons in a pop-up and makes the picked one current in a format list
 * shared with the owner. toggleBelow places and shows the window, and each show refills the list,
 * so it follows the current format. Rows are turned into format ids through m_ids, which has to
 * stay in step with the list entries. Mouse and keyboard both end in choose, which changes the
 * shared list before it reports the choice.
 */
#include "publish/ui/FormatForm.h"
#include "foundation/ui/TranslateForm.h"
#include "publish/VideoFormats.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace leafline {

// Corrects the place step by step, width first, since the later moves use it. With a work area of
// 1280 x 800 at the origin, a box at (100, 700) sized 200 x 24 and a chooser of 372 x 321, the
// start is (98, 721); the bottom edge would be 1041, so the top moves to 700 - 321 = 379.
QRect FormatChooserGeometry(const QRect& box, QSize chooser, const QRect& workArea)
{
    QRect r(QPoint(box.left() - 2, box.top() + box.height() - 3), chooser);
    if (r.width() > workArea.width())
        r.setWidth(workArea.width());
    // QRect::right() is left + width - 1, hence the + 1: a right edge of 1279 and a width of 372
    // give left = 908.
    if (r.right() > workArea.right())
        r.moveLeft(workArea.right() - r.width() + 1);
    if (r.left() < workArea.left())
        r.moveLeft(workArea.left());
    if (r.bottom() > workArea.bottom())
        r.moveTop(box.top() - r.height());
    return r;
}

// The form keeps a reference to formats, so the list must outlive its use here.
TformatFrm::TformatFrm(TVideoFormatList& formats, QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_formats(formats)
{
    setObjectName(QStringLiteral("TformatFrm"));
    setWindowTitle(QStringLiteral("Video Format"));
    setFixedSize(372, 321);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lvFormat"));
    m_list->setAccessibleName(QStringLiteral("Video formats"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(80, 80));
    m_list->setGridSize(QSize(85, 104));
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setWordWrap(false);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid #9aa7b5; }"));
    layout->addWidget(m_list);
    // A click chooses; with the keyboard Enter or Space does.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    // Nothing selected (a click between the entries): the current format is selected again.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_list->selectedItems().isEmpty()) {
            const qsizetype row = m_ids.indexOf(m_formats.Current().ID);
            if (row >= 0)
                m_list->setCurrentRow(int(row));
        }
    });
    // The list has the focus while the pop-up is open, so the keys are caught there.
    m_list->installEventFilter(this);
    TranslateForm(this);
}

TformatFrm::~TformatFrm() = default;

void TformatFrm::fill()
{
    m_list->clear();
    m_ids.clear();
    for (const TVideoFormat* f : m_formats.ChooserItems()) {
        auto* item = new QListWidgetItem(m_list);
        item->setText(f->Name);
        if (!f->Icon.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(f->Icon)));
        item->setToolTip(WrapFormatHint(f->description).replace(u'\r', u'\n'));
        item->setData(Qt::AccessibleDescriptionRole, f->description);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // One id per entry, in the same order: choose looks up the id by row.
        m_ids.append(f->ID);
    }
    const qsizetype row = m_ids.indexOf(m_formats.Current().ID);
    if (row >= 0) {
        m_list->setCurrentRow(int(row));
        m_list->scrollToItem(m_list->item(int(row)));
    }
}

void TformatFrm::choose(int row)
{
    // Refuses rows outside the list, such as the -1 that stands for no entry.
    if (row < 0 || row >= m_ids.size())
        return;
    // The new format has to be current before formatChosen goes out, as the receiver reads it from
    // the list.
    m_formats.FindFormat(m_ids[row]);
    close();
    emit formatChosen();
}

void TformatFrm::toggleBelow(const QWidget* box)
{
    if (isVisible()) {
        close();
        return;
    }
    const QRect onScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    const QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    // Without any screen a fixed area stands in, so that the geometry can still be worked out.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    setGeometry(FormatChooserGeometry(onScreen, QSize(372, 321), work));
    show();
}

void TformatFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fill();
    m_list->setFocus();
}

bool TformatFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps the key from the list, which would otherwise handle Space itself.
        if (key->key() == Qt::Key_Space && m_list->currentRow() >= 0) {
            choose(m_list->currentRow());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace leafline
