#pragma once
// The copy of the project's settings into the documents the player reads, shared by saving,
// previewing and publishing: the book's attributes and the layout's title, brand and
// magazine background.
#include <QString>

namespace leafline {

class TProject;

// Copies the project's settings into its book: the player attributes, the bookmarks, every
// page's colour and turning. With hardPagesChanged set, every page's stiffness follows the
// project's hard cover and hard page values, and the flag is cleared.
void CommitSettings(TProject& project, bool& hardPagesChanged);
void CommitSettings(TProject& project);

// A new project takes the engine settings of its new book (the opposite direction).
void CopyNewProjectDefaults(TProject& project);

enum class LayoutTitle {
    Always,         // the design and save commits
    WhenFontNamed,  // publishing writes the title only when the title font has a name
};
// Rewrites layoutFile from the project: the navigation title from the title font, the brand
// from the logo and the magazine background from the book background. When the file does not
// exist, the installation's float_normal.xml is copied there instead and false is returned.
// Throws LeaflineError when a file cannot be read or written.
bool RewriteLayout(const QString& layoutFile, const TProject& project, LayoutTitle title = LayoutTitle::Always);

// Resolves the logo picture against a book root as the design preview does: paths with a
// drive or share part and web addresses stay; anything else is taken relative to the root.
QString ResolveLogoPath(const QString& imagePath, const QString& bookRoot);

} // namespace leafline
