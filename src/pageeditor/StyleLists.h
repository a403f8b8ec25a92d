#pragma once
// The page editor's style galleries without a window: the nine lists of thumbnails (bubbles,
// shapes, dynamic text styles, gallery, video and music players, image masks, the image
// library and the SWF library), how each fills itself from its folder below the installation
// folder, what a pick sets, which entry is highlighted, the style the editor starts with, and
// the size and place of the drop-down list.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace leafline {

class TBaseElem;

// The lists; the value is the list's number in the editor's "style chosen" message.
enum class StyleFamily {
    Bubbles = 0,
    Shapes = 1,
    DynamicText = 2,
    Gallery = 3,
    VideoSkin = 4,
    SoundSkin = 5,
    ImageMask = 6,
    ImageLibrary = 7,
    SwfLibrary = 8,
};
constexpr int StyleFamilyCount = 9;

struct StyleListConfig {
    StyleFamily family;
    const char* className; // the list window's object name
    const char* folder;    // below AppDir, with a trailing "/"
    const char* pattern;   // the thumbnails' file pattern
    bool grouped;          // one group per sub-folder (else one group of the folder itself)
};
const StyleListConfig& StyleListConfigOf(StyleFamily family);

struct StyleGroup {
    QString caption;
    QStringList entries; // full paths of the thumbnails
};

// Fills a list from appDir (trailing "/"): sub-folders and files in name order, names
// beginning with "." left out; a missing folder gives no groups. The mask list has one group
// captioned with its folder's name and starts with appDir + "elements/image/none.jpg".
QList<StyleGroup> FillStyleList(StyleFamily family, const QString& appDir);
// All entries in display order.
QStringList StyleEntries(const QList<StyleGroup>& groups);

// The style file of an entry: the entry with ".swf" (the image library: the entry itself).
QString StyleFileOf(StyleFamily family, const QString& entry);
// An entry's thumbnail of a style file (".jpg"; the image library: the file itself).
QString ThumbnailOf(StyleFamily family, const QString& styleFile);

// The style the editor starts with: the first entry whose candidate file exists. The
// candidate is the entry with suffix; with mini, the entry's folder + its base name +
// "_mini.swf", and then the result is the full skin (the entry with ".swf"). Empty when no
// candidate exists.
QString FirstEntryWithStyle(const QList<StyleGroup>& groups, const QString& suffix, bool mini);

// The editor's style selections (the empty string: nothing chosen).
struct StyleSelections {
    QString BubbleStyle;
    QString ShapeStyle;
    QString DyTextStyle;
    QString GallerySkin;
    QString VideoSkin;
    QString SoundSkin;
    QString ImageMask;
    QString ShopImageFile;
    QString ShopSwfFile;

    QString& of(StyleFamily family);
    const QString& of(StyleFamily family) const;
};

// Presets the selections of the editor's start from the filled lists (indexed by family):
// bubbles, dynamic text, shapes, gallery and video players with ".swf", music players with
// their mini partner; the mask and the libraries start empty.
StyleSelections PresetStyleSelections(const QList<StyleGroup> (&lists)[StyleFamilyCount]);

// A pick of entry in a list: the new selection and whether the editor is told.
struct StylePick {
    QString selection;
    bool send = true;
};
// Video players: "none.jpg" (any case) gives the empty selection; the mask list's first
// entry (the "none" entry) clears the mask; music players send only on a change.
StylePick PickStyle(StyleFamily family, const QString& entry, const QList<StyleGroup>& groups,
                    const QString& currentSelection);

// The entry highlighted when the list opens: the one equal (ignoring case) to current (the
// value a property panel handed in), else to the family's selection with ".jpg"; the video
// players without a selection: the first entry whose file name contains "none"; the mask
// list without a current value: the first entry. Empty when none matches.
QString HighlightedEntry(StyleFamily family, const QList<StyleGroup>& groups, const QString& current,
                         const QString& selection);

// Restyles element with style of family: bubbles, dynamic texts, shapes and galleries take it
// as src and srcorg, videos as gui and srcorg, images as mask and srcorg (the empty style: no
// mask). False when the element is not of that family or its srcorg is that style already.
// A music list always takes it: its playlist (playlist: the file, read and saved here) gets
// the skin and its mini partner ("_mini.swf"), srcorg the skin; false when the playlist cannot
// be written.
bool ApplyElementStyle(TBaseElem& element, StyleFamily family, const QString& style,
                       const QString& playlist = QString());
// A music player's mini partner: the skin's folder + its base name + "_mini.swf".
QString MiniSkinOf(const QString& skin);

// The list's height: last bottom is the bottom edge of the last entry in the thumbnail box
// (box height high); a bottom at or above 0 counts as |bottom| + the box's height. A shorter
// list shrinks to its entries + 60; any list is cut to 65 % of the screen's height.
int StyleListHeight(int lastBottom, int boxHeight, int windowHeight, int screenHeight);
// The list's place under (or, without room, above) the host button, inside the work area.
QRect PlaceStyleList(const QRect& button, QSize list, const QRect& workArea);

} // namespace leafline
