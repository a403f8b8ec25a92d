/*
 * Edits the properties of the page itself, not of an element on it, so it has its own pair
 * LoadPage and ApplyToPage beside the element methods of the base class. Both exchange a
 * PageValues with the page, and the controls hold everything but the colour, which lives in m_rgb
 * with the button only displaying it. User changes go out as apply requests, where sub-kind 1
 * marks the landscape switch and 0 the rest.
 */
#include "pageeditor/panels/PagePropFrame.h"
#include "foundation/UILang.h"
#include "model/BookProj.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSlider>

namespace leafline {

namespace {

QSlider* percentSlider(QWidget* parent, const char* name)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(0, 100);
    slider->setPageStep(10);
    // A drag applies once, when the slider is let go.
    slider->setTracking(false);
    return slider;
}

} // namespace

TPagePropFrame::TPagePropFrame(QWidget* parent) : TPropertyPanel(7, 0, false, parent)
{
    setObjectName(QStringLiteral("fr_pageprop"));
    m_color = new QPushButton(this);
    m_color->setObjectName(QStringLiteral("rbt_color"));
    m_color->setToolTip(QStringLiteral("Page color"));
    addRow("color", QStringLiteral("Color"), m_color);
    m_opacity = percentSlider(this, "tb_opacity");
    m_opacity->setValue(100);
    addRow("opacity", QStringLiteral("Opacity"), m_opacity);
    m_position = new QComboBox(this);
    m_position->setObjectName(QStringLiteral("cb_position"));
    QStringList entries = GetConstText(QStringLiteral("CONST_PE_PAGEPROP_POS")).split(u',');
    // The entry's index is what gets stored, so the translated list is used only if it has exactly
    // one caption per position. The count is compared because even an empty text splits into one
    // entry. Otherwise the built-in position names take its place.
    if (entries.size() != int(PagePositions.size())) {
        entries.clear();
        for (const char* position : PagePositions)
            entries << QString::fromLatin1(position);
    }
    m_position->addItems(entries);
    m_position->setCurrentIndex(0);
    addRow("position", QStringLiteral("Position"), m_position);
    m_landscape = new QCheckBox(QStringLiteral("Landscape mode"), this);
    m_landscape->setObjectName(QStringLiteral("ck_landscape"));
    form()->addRow(m_landscape);
    m_stiff = new QCheckBox(QStringLiteral("Hard page"), this);
    m_stiff->setObjectName(QStringLiteral("ck_stiff"));
    form()->addRow(m_stiff);
    m_fold = percentSlider(this, "tb_fold");
    addRow("fold", QStringLiteral("Fold Line"), m_fold);
    m_shadow = percentSlider(this, "tb_shadow");
    addRow("shadow", QStringLiteral("Shadow"), m_shadow);

    connect(m_color, &QPushButton::clicked, this, [this] {
        const QColor chosen =
            QColorDialog::getColor(PickerOfRgb(m_rgb), this, QString(), QColorDialog::DontUseNativeDialog);
        // A cancelled colour dialog returns an invalid colour, which leaves the page as it is.
        if (chosen.isValid())
            ChooseColor(chosen);
    });
    for (QSlider* slider : {m_opacity, m_fold, m_shadow})
        connect(slider, &QSlider::valueChanged, this, [this] { changed(); });
    // activated comes only from the user's choice, not from setCurrentIndex. It also comes when
    // the current entry is picked again; the request then carries unchanged values.
    connect(m_position, &QComboBox::activated, this, [this] { changed(); });
    connect(m_stiff, &QCheckBox::toggled, this, [this] { changed(); });
    // Landscape changes the canvas: the editor loads the page again (sub-kind 1).
    connect(m_landscape, &QCheckBox::toggled, this, [this] {
        // changed() would send this panel's own sub-kind 0, so the request is sent directly, and
        // the two tests that changed() makes have to be repeated here.
        if (!PanelLoading() && requestHandler())
            requestHandler()(Kind(), 1);
    });
    finishCreation();
}

void TPagePropFrame::LoadPage(const Tpage& page)
{
    // This filling does not pass through Load, so it raises the guard itself. Without it the first
    // setValue that changes a slider would ask for an apply while the later controls still show
    // the previous page.
    const Loading loading(*this);
    const PageValues v = PageValuesOf(page);
    m_rgb = v.color;
    showColor();
    m_opacity->setValue(v.opacity);
    m_position->setCurrentIndex(v.positionEntry);
    m_landscape->setChecked(v.landscape);
    m_stiff->setChecked(v.stiff);
    m_fold->setValue(v.foldPosition);
    m_shadow->setValue(v.shadowPosition);
}

PageValues TPagePropFrame::values() const
{
    // The values are matched to the fields of PageValues by position, so this order has to follow
    // the order of its declaration.
    return {
        m_rgb,           m_opacity->value(), m_position->currentIndex(), m_landscape->isChecked(), m_stiff->isChecked(),
        m_fold->value(), m_shadow->value()};
}

void TPagePropFrame::ApplyToPage(Tpage& page) const { ApplyPageValues(page, values()); }

void TPagePropFrame::ChooseColor(const QColor& color)
{
    const quint32 rgb = RgbOfPicker(color);
    // Choosing the colour already shown sends no request.
    if (rgb == m_rgb)
        return;
    m_rgb = rgb;
    showColor();
    changed();
}

void TPagePropFrame::showColor()
{
    const QColor color = PickerOfRgb(m_rgb);
    m_color->setText(color.name());
    // The caption stays readable on its own background: #404040 has a lightness of 64 and gets
    // white text, #cccccc has 204 and gets black.
    m_color->setStyleSheet(
        QStringLiteral("QPushButton#rbt_color { background: %1; color: %2; }")
            .arg(color.name(), color.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

} // namespace leafline
