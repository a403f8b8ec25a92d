/*
 * Edits the aspect-ratio and alpha settings of a Timg and shows its mask style and click action.
 * Loading copies the element's values into the widgets; a toggle or a released slider reports
 * through changed(), and ApplyTo carries the widget values back. Style and action are display rows
 * here: ApplyTo in this class writes neither of them.
 */
#include "pageeditor/panels/ImagePropFrame.h"
#include "foundation/PathGetter.h"
#include "model/BookProj.h"
#include "pageeditor/PropertyRules.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace leafline {

TImagePropFrame::TImagePropFrame(QWidget* parent) : TPropertyPanel(3, 0, true, parent)
{
    setObjectName(QStringLiteral("fr_imageprop"));
    m_kar = new QCheckBox(QStringLiteral("Keep aspect ratio"), this);
    m_kar->setObjectName(QStringLiteral("ck_kar"));
    form()->addRow(m_kar);
    m_alpha = new QSlider(Qt::Horizontal, this);
    m_alpha->setObjectName(QStringLiteral("tb_alpha"));
    // QSlider clamps to this range, so a loaded position of 120 would show, and later be applied,
    // as 100.
    m_alpha->setRange(0, 100);
    // A drag applies once, when the slider is let go.
    m_alpha->setTracking(false);
    addRow("alpha", QStringLiteral("Alpha"), m_alpha);

    const StyleRow style = addStyleRow("style", QStringLiteral("Style"), StyleFamily::ImageMask);
    m_styleThumb = style.thumbnail;
    m_style = style.name;

    m_action = addActionRow();

    connect(m_kar, &QCheckBox::toggled, this, [this] { changed(); });
    connect(m_alpha, &QSlider::valueChanged, this, [this] { changed(); });
    finishCreation();
}

bool TImagePropFrame::Shows(const TBaseElem& element) const
{
    const auto* image = dynamic_cast<const Timg*>(&element);
    return image && image->filetype() != 1 && image->filetype() != 2;
}

void TImagePropFrame::loadElement(const TBaseElem& element)
{
    const auto* image = dynamic_cast<const Timg*>(&element);
    if (!image)
        return;
    const ImageValues values = ImageValuesOf(*image);
    m_kar->setChecked(values.keepAspect);
    m_alpha->setValue(values.alphaPosition);
    const QString style = ImageStyleOf(*image);
    // Without a mask the thumbnail of the "none" style stands for it.
    showStyle(m_styleThumb, m_style, style);
    // Has to come after showStyle, which is handed the same thumbnail label and could replace this
    // picture.
    if (style.isEmpty()) {
        // A missing picture file gives a null pixmap, which clears the label instead of being
        // scaled. Otherwise the aspect ratio is kept: 64x48 becomes 32x24.
        const QPixmap none(paths::AppDir() + QStringLiteral("elements/image/none.jpg"));
        m_styleThumb->setPixmap(none.isNull() ? QPixmap() : none.scaled(32, 32, Qt::KeepAspectRatio));
    }
    showAction(m_action, image->action->actionid());
}

void TImagePropFrame::ApplyTo(TBaseElem& element) const
{
    TPropertyPanel::ApplyTo(element);
    // The braces fill the values by position, so their order must match the fields of the struct.
    if (auto* image = dynamic_cast<Timg*>(&element))
        ApplyImageValues(*image, {m_kar->isChecked(), m_alpha->value()});
}

} // namespace leafline
