/*
 * Lets the user edit a cover size and a page size through an AdvancedSizeModel held by the form.
 * Each user change goes from a control's signal into the model, and refresh then writes the
 * model's whole state back to the controls. The flag m_refreshing separates the two directions, so
 * that values set by refresh are not taken for user input. The form works on its own copy of the
 * model, so after Cancel the caller can drop the changes by not reading model().
 */
#include "import/ui/SizeAdvanceForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace leafline {
namespace {

QSpinBox* sizeBox(const char* name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // A spin box starts with the range 0 to 99 and clamps what it is given, so without this a
    // width of 210 would show as 99.
    box->setRange(0, 100000);
    box->setMinimumWidth(80);
    return box;
}

// Arranges controls made by the caller: the list spans all three columns of the first row, with
// width, "x" and height below it. Adding them to the grid makes the group their parent.
QGroupBox* sizeGroup(const char* name, const QString& title, QComboBox* list, QSpinBox* width, QSpinBox* height,
                     QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    auto* grid = new QGridLayout(group);
    grid->addWidget(list, 0, 0, 1, 3);
    grid->addWidget(width, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("x"), group), 1, 1, Qt::AlignCenter);
    grid->addWidget(height, 1, 2);
    return group;
}

} // namespace

TSizeAdvanceForm::TSizeAdvanceForm(const AdvancedSizeModel& model, const QStringList& captions, QWidget* parent)
    : TBaseForm(parent), m_model(model)
{
    setObjectName(QStringLiteral("TSizeAdvanceForm"));
    setWindowTitle(QStringLiteral("Advanced"));
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);

    m_cover = new QComboBox(body());
    m_cover->setObjectName(QStringLiteral("rcb_cover"));
    m_cover->addItems(captions);
    m_coverWidth = sizeBox("rst_book_width", body());
    m_coverHeight = sizeBox("rst_book_height", body());
    m_pages = new QComboBox(body());
    m_pages->setObjectName(QStringLiteral("rcb_pages"));
    m_pages->addItems(captions);
    m_pageWidth = sizeBox("rst_page_width", body());
    m_pageHeight = sizeBox("rst_page_height", body());
    auto* groups = new QHBoxLayout;
    groups->addWidget(
        sizeGroup("grp_cover", QStringLiteral("Cover Size"), m_cover, m_coverWidth, m_coverHeight, body()));
    groups->addWidget(sizeGroup("grp_pages", QStringLiteral("Pages Size"), m_pages, m_pageWidth, m_pageHeight, body()));
    layout->addLayout(groups);
    m_same = new QCheckBox(QStringLiteral("Cover and the pages have same size"), body());
    m_same->setObjectName(QStringLiteral("rck_same"));
    layout->addWidget(m_same);

    const auto [ok, cancel] = addOkCancelRow(layout);

    // The signals are connected after the lists were filled, because adding the first items
    // already moves the current index from -1 to 0, which would otherwise reach the model as a
    // choice.
    connect(m_cover, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_refreshing) {
            m_model.SelectCover(i);
            refresh();
        }
    });
    connect(m_pages, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_refreshing) {
            m_model.SelectPage(i);
            refresh();
        }
    });
    // Either box sends both values, since the model takes the size as a pair.
    const auto typedCover = [this] {
        if (!m_refreshing) {
            m_model.SetCoverSize({m_coverWidth->value(), m_coverHeight->value()});
            refresh();
        }
    };
    const auto typedPage = [this] {
        if (!m_refreshing) {
            m_model.SetPageSize({m_pageWidth->value(), m_pageHeight->value()});
            refresh();
        }
    };
    connect(m_coverWidth, &QSpinBox::valueChanged, this, typedCover);
    connect(m_coverHeight, &QSpinBox::valueChanged, this, typedCover);
    connect(m_pageWidth, &QSpinBox::valueChanged, this, typedPage);
    connect(m_pageHeight, &QSpinBox::valueChanged, this, typedPage);
    connect(m_same, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_model.SetSame(on);
            refresh();
        }
    });
    connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    finishCreation();
    // The first refresh replaces the controls' start values with those of the model.
    refresh();
}

// The flag must stay set until the last control is written. Going from 210 x 297 to 148 x 210,
// setting the width emits valueChanged while the height is still 297, and an unguarded handler
// would store 148 x 297 in the model.
void TSizeAdvanceForm::refresh()
{
    m_refreshing = true;
    m_cover->setCurrentIndex(m_model.coverIndex());
    m_pages->setCurrentIndex(m_model.pageIndex());
    m_coverWidth->setValue(m_model.coverSize().width());
    m_coverHeight->setValue(m_model.coverSize().height());
    m_pageWidth->setValue(m_model.pageSize().width());
    m_pageHeight->setValue(m_model.pageSize().height());
    m_same->setChecked(m_model.same());
    m_coverWidth->setReadOnly(!m_model.coverEditable());
    m_coverHeight->setReadOnly(!m_model.coverEditable());
    // With one common size the page controls are disabled altogether, while a size that is merely
    // not editable stays visible as read-only.
    m_pages->setEnabled(!m_model.same());
    m_pageWidth->setEnabled(!m_model.same());
    m_pageHeight->setEnabled(!m_model.same());
    m_pageWidth->setReadOnly(!m_model.pageEditable());
    m_pageHeight->setReadOnly(!m_model.pageEditable());
    m_refreshing = false;
}

} // namespace leafline
