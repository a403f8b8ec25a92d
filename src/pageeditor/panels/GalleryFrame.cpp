/*
 * Adds a single skin row to the common property rows for Tgal elements. Loading a gallery picks
 * its skin path, keeps it for CurrentStyle and shows it as thumbnail and name.
 */
#include "pageeditor/panels/GalleryFrame.h"
#include "model/BookProj.h"

#include <QLabel>

namespace leafline {

TGalleryFrame::TGalleryFrame(QWidget* parent) : TPropertyPanel(3, 1, true, parent)
{
    setObjectName(QStringLiteral("fr_galleryprop"));
    const StyleRow style = addStyleRow("style", QStringLiteral("Style"), StyleFamily::Gallery);
    m_styleThumb = style.thumbnail;
    m_style = style.name;
    finishCreation();
}

bool TGalleryFrame::Shows(const TBaseElem& element) const { return dynamic_cast<const Tgal*>(&element) != nullptr; }

void TGalleryFrame::loadElement(const TBaseElem& element)
{
    const auto* gallery = dynamic_cast<const Tgal*>(&element);
    // An element of another type leaves the previously loaded skin in place.
    if (!gallery)
        return;
    m_current = gallery->srcorg().isEmpty() ? gallery->src() : gallery->srcorg();
    showStyle(m_styleThumb, m_style, m_current);
}

} // namespace leafline
