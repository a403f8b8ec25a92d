#pragma once
// The copy of the project's settings into the documents the player reads, shared by saving,
// previewing and publishing: the book's attributes, the layout's title, brand and magazine
// background, and the book document as the player gets it.
#include <QString>

namespace leafline {

class TProject;
class TBook;

// Copies the project's settings into its book: the player attributes, the bookmarks, every
// page's colour and turning. With hardPagesChanged set, every page's stiffness follows the
// project's hard cover and hard page values, and the flag is cleared.
void CommitSettings(TProject& project, bool& hardPagesChanged);
void CommitSettings(TProject& project);

// A new project takes the engine settings of its new book (the opposite direction).
void CopyNewProjectDefaults(TProject& project);

// Page turning by the project's opening mode: with IsOpenBook 2 the inside front cover and
// the pages of the last chapter stay still; otherwise every page turns.
void ApplyPageTurning(TProject& project);
// Stiffness from the hard cover (first and last chapter) and hard page values.
void ApplyPageStiffness(TProject& project);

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

// Writes the book as the player reads it: for a landscape project every page of every
// chapter goes into one chapter of a copy. Throws LeaflineError when it cannot be written.
void WritePlayerBook(const TProject& project, const TBook& book, const QString& path);

} // namespace leafline
