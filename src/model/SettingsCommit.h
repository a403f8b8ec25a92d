#pragma once
// The project's settings mapped onto the documents the player reads, shared by saving, the
// design preview and publishing: the book's attributes, the layout's title, brand and
// magazine background, the page colour and the template's layout file.
#include "model/LayoutProj.h"
#include "model/MainProject.h"

#include <QString>

namespace leafline {

// Copies the project's settings into its book: the player attributes, the bookmarks, every
// page's colour and turning. With hardPagesChanged set, every page's stiffness follows the
// project's hard cover and hard page values, and the flag is cleared.
void CommitSettings(TProject& project, bool& hardPagesChanged);
void CommitSettings(TProject& project);

// A new project takes the engine settings of its new book (the opposite direction).
void CopyNewProjectDefaults(TProject& project);

enum class LayoutTitle {
    Always,        // the design and save commits
    WhenFontNamed, // publishing writes the title only when the title font has a name
};
// The navigation title from the title font (LayoutTitle::WhenFontNamed: only when the font has
// a name), the brand from the logo and the magazine background from the book background.
void ApplyProjectToLayout(TQlayout& layout, const TProject& project, LayoutTitle title = LayoutTitle::Always);

// Rewrites layoutFile from the project: the navigation title from the title font, the brand
// from the logo and the magazine background from the book background. When the file does not
// exist, the installation's float_normal.xml is copied there instead and false is returned.
// Throws LeaflineError when a file cannot be read or written.
bool RewriteLayout(const QString& layoutFile, const TProject& project, LayoutTitle title = LayoutTitle::Always);

// Resolves the logo picture against a book root as the design preview does: paths with a
// drive or share part and web addresses stay; anything else is taken relative to the root.
QString ResolveLogoPath(const QString& imagePath, const QString& bookRoot);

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

} // namespace leafline
