#pragma once
// Values derived from the project for the player: the layout's title font, brand and
// magazine background, the page colour and the template's layout file.
#include "model/LayoutProj.h"
#include "model/MainProject.h"

namespace leafline {

// Font, size, link and style bits of the title font; its colour with red and blue exchanged.
void ApplyTitleFont(TQtitle& title, const TMyFont& font);
// image(logo path) when the logo is used, else image(); link, size, target; alpha from the
// logo's transparency.
void ApplyBrand(TQbrand& brand, const TLogo& logo);
// The background by its kind: an image ("center" centres it, "tile" repeats it; any other
// style fills the area), a colour or a gradient; alpha from the transparency.
void ApplyBookBackground(TQbackground& background, const TBackgd& backgd);

// The page colour sent to the player: 0xAARRGGBB from the project's page colour and
// transparency.
quint32 PageColorArgb(const TProject& project);

// AppDir/templates/data/layouts/<TemplateGroup>_<TemplateName>.xml, or float_normal.xml
// there when the template has no layout file.
QString TemplateLayoutFile(const TProject& project);

// Updates a book's layout file from the project. When the file does not exist the default
// layout (float_normal.xml) is copied in its place and nothing else is done (returns
// false). Throws LeaflineError when a file cannot be read, copied or written.
bool UpdateLayoutFromProject(const QString& layoutFile, const TProject& project);

} // namespace leafline
