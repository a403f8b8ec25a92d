#pragma once
// The links of a page to other pages of its book, which the page converter keeps in a PDF
// page's SWF file as metadata (<link page x y width height/> in points of the movie's frame).
#include <QList>
#include <QString>

namespace leafline {

struct PageLink {
    int page = 0; // the target page, 1-based
    // The clickable area as fractions of the page (0 to 1).
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The links in a page's metadata text, as fractions of a frame frameWidth × frameHeight
// points; areas outside the page are clipped to it, empty or malformed links are left out.
QList<PageLink> ParsePageLinks(const QString& metadata, double frameWidth, double frameHeight);
// The links of a page SWF file (none for any other file).
QList<PageLink> PageLinksOfSwf(const QString& path);

} // namespace leafline
