#pragma once
// The gallery of ready-made backgrounds: one folder per category below the gallery root; per
// background N a thumbnail N_thumb.jpg, the picture N.swf, N.jpg or N.png, and optionally
// N.ini whose [info] filltype names the fill style.
#include <QString>
#include <QStringList>

namespace leafline {

// The gallery root of the installation folder (templates/data/backgrounds/).
QString BackgroundGalleryRoot();

// The category folders below root, in the order the file system lists them. Throws
// LeaflineError when root cannot be listed.
QStringList GalleryCategories(const QString& root);

// The thumbnails of a category folder: its ".jpg" files whose name holds "_thumb", by name.
QStringList CategoryThumbnails(const QString& folder);

struct BackgroundChoice {
    QString picture; // the first of N.swf, N.jpg, N.png that exists; else the category folder
    QString fill;    // [info] filltype of N.ini, or empty
};
// What a thumbnail stands for.
BackgroundChoice BackgroundOf(const QString& thumbnail);

} // namespace leafline
