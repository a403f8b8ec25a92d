/*
 * Fills the style lists with thumbnails found on disk, converts between thumbnail and style file
 * by exchanging the file name's suffix, and writes a chosen style into an element. FillStyleList
 * produces the groups; StyleEntries flattens them for the preset, pick and highlight functions,
 * which compare plain path strings. A pick becomes a selection in StyleSelections, and
 * ApplyElementStyle later stores such a style file in an element and, for music, in its playlist.
 * Nothing is remembered between calls: the caller owns the lists and selections, and folders are
 * read anew on each fill.
 */
#include "pageeditor/StyleLists.h"

#include "foundation/Errors.h"
#include "model/BookProj.h"
#include "model/Playlist.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace leafline {
namespace {

// StyleListConfigOf indexes this table with the enum's number, so the rows must stand in the order
// of StyleFamily; a row out of place would give a family another one's folder.
const StyleListConfig kConfigs[StyleFamilyCount] = {
    {StyleFamily::Bubbles, "TBubblesFrm", "elements/Bubbles/", "*.jpg", true},
    {StyleFamily::Shapes, "TShapeListFrm", "elements/shape/", "*.jpg", true},
    {StyleFamily::DynamicText, "TDynamicfrm", "elements/DyText/", "*.jpg", true},
    {StyleFamily::Gallery, "TgalleryListfrm", "elements/gal/", "*.jpg", true},
    {StyleFamily::VideoSkin, "TVideoSkinListFrm", "elements/Player/", "*.jpg", true},
    {StyleFamily::SoundSkin, "TSoundSkinListfrm", "elements/snds/", "*.jpg", true},
    {StyleFamily::ImageMask, "TImageStyleListfrm", "elements/image/Mask/", "*.jpg", false},
    {StyleFamily::ImageLibrary, "TEnterpriseimgfrm", "elements/image/shop/", "*.png", true},
    {StyleFamily::SwfLibrary, "TEnterpriseSWFfrm", "elements/image/ShopSWF/", "*.jpg", true},
};

// Keeps the folder part exactly as written and exchanges what follows the last dot of the name:
// "a/b.v2.jpg" with ".swf" becomes "a/b.v2.swf".
QString withSuffix(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    const QString dir = path.left(path.size() - info.fileName().size());
    return dir + info.completeBaseName() + suffix;
}

// The files of folder matching pattern, in name order, without hidden names.
QStringList filesOf(const QString& folder, const char* pattern)
{
    QStringList out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Name)) {
        // On Windows a leading dot does not make a file hidden, so the directory filter alone
        // would let such names through.
        if (!name.startsWith(u'.'))
            out.append(dir.filePath(name));
    }
    return out;
}

} // namespace

const StyleListConfig& StyleListConfigOf(StyleFamily family) { return kConfigs[int(family)]; }

QList<StyleGroup> FillStyleList(StyleFamily family, const QString& appDir)
{
    const StyleListConfig& config = StyleListConfigOf(family);
    const QString folder = appDir + QString::fromLatin1(config.folder);
    QList<StyleGroup> groups;
    if (!config.grouped) {
        StyleGroup group{QDir(folder).dirName(), filesOf(folder, config.pattern)};
        // Put in front without looking at the disk, so the mask list has an entry even when its
        // folder is missing. PickStyle and HighlightedEntry rely on this entry being the first.
        if (family == StyleFamily::ImageMask)
            group.entries.prepend(appDir + QStringLiteral("elements/image/none.jpg"));
        groups.append(group);
        return groups;
    }
    const QDir dir(folder);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (sub.startsWith(u'.'))
            continue;
        // A sub-folder without matching thumbnails still yields a group, with its caption and no
        // entries.
        groups.append(StyleGroup{sub, filesOf(dir.filePath(sub), config.pattern)});
    }
    return groups;
}

QStringList StyleEntries(const QList<StyleGroup>& groups)
{
    QStringList out;
    for (const StyleGroup& group : groups)
        out += group.entries;
    return out;
}

QString StyleFileOf(StyleFamily family, const QString& entry)
{
    // An empty entry has to stay empty, the sign for nothing chosen; exchanging its suffix would
    // turn it into ".swf".
    if (family == StyleFamily::ImageLibrary || entry.isEmpty())
        return entry;
    return withSuffix(entry, QStringLiteral(".swf"));
}

QString ThumbnailOf(StyleFamily family, const QString& styleFile)
{
    if (family == StyleFamily::ImageLibrary || styleFile.isEmpty())
        return styleFile;
    return withSuffix(styleFile, QStringLiteral(".jpg"));
}

// Entries are tried in display order. With mini the suffix argument plays no part: for x.jpg the
// file x_mini.swf must exist, and x.swf is returned.
QString FirstEntryWithStyle(const QList<StyleGroup>& groups, const QString& suffix, bool mini)
{
    for (const QString& entry : StyleEntries(groups)) {
        const QString candidate = mini ? withSuffix(entry, QStringLiteral("_mini.swf")) : withSuffix(entry, suffix);
        if (QFileInfo(candidate).isFile())
            return mini ? withSuffix(entry, QStringLiteral(".swf")) : candidate;
    }
    return QString();
}

QString& StyleSelections::of(StyleFamily family)
{
    // Dropping const is sound because this object is not const here; both overloads thus share the
    // one switch below.
    return const_cast<QString&>(static_cast<const StyleSelections&>(*this).of(family));
}

const QString& StyleSelections::of(StyleFamily family) const
{
    switch (family) {
    case StyleFamily::Bubbles:
        return BubbleStyle;
    case StyleFamily::Shapes:
        return ShapeStyle;
    case StyleFamily::DynamicText:
        return DyTextStyle;
    case StyleFamily::Gallery:
        return GallerySkin;
    case StyleFamily::VideoSkin:
        return VideoSkin;
    case StyleFamily::SoundSkin:
        return SoundSkin;
    case StyleFamily::ImageMask:
        return ImageMask;
    case StyleFamily::ImageLibrary:
        return ShopImageFile;
    case StyleFamily::SwfLibrary:
        // Leaves the switch for the return below it, so that every path through the function
        // yields a reference.
        break;
    }
    return ShopSwfFile;
}

StyleSelections PresetStyleSelections(const QList<StyleGroup> (&lists)[StyleFamilyCount])
{
    StyleSelections s;
    const QString swf = QStringLiteral(".swf");
    for (StyleFamily family : {StyleFamily::Bubbles, StyleFamily::DynamicText, StyleFamily::Shapes,
                               StyleFamily::Gallery, StyleFamily::VideoSkin})
        s.of(family) = FirstEntryWithStyle(lists[int(family)], swf, false);
    // A music skin is accepted by its mini partner because ApplyElementStyle writes both names
    // into the playlist.
    s.SoundSkin = FirstEntryWithStyle(lists[int(StyleFamily::SoundSkin)], QStringLiteral("_mini.swf"), true);
    return s;
}

StylePick PickStyle(StyleFamily family, const QString& entry, const QList<StyleGroup>& groups,
                    const QString& currentSelection)
{
    StylePick pick{StyleFileOf(family, entry), true};
    switch (family) {
    case StyleFamily::VideoSkin:
        // The name alone is compared, so a none.jpg in whichever sub-folder clears the selection.
        if (QFileInfo(entry).fileName().compare(QLatin1String("none.jpg"), Qt::CaseInsensitive) == 0)
            pick.selection.clear();
        break;
    case StyleFamily::ImageMask: {
        const QStringList entries = StyleEntries(groups);
        // The position decides here, not the name: the first entry is the one FillStyleList put in
        // front.
        if (!entries.isEmpty() && entries.first() == entry)
            pick.selection.clear();
        break;
    }
    case StyleFamily::SoundSkin:
        // Both sides are style files, not thumbnails, since the entry was already converted above.
        // Picking the active skin again therefore changes nothing and is not sent.
        if (pick.selection == currentSelection)
            pick = StylePick{currentSelection, false};
        break;
    default:
        break;
    }
    return pick;
}

QString HighlightedEntry(StyleFamily family, const QList<StyleGroup>& groups, const QString& current,
                         const QString& selection)
{
    const QStringList entries = StyleEntries(groups);
    // current is compared as it stands and so has to be a thumbnail path, while the selection is a
    // style file and is converted first.
    const QString wanted = !current.isEmpty() ? current : ThumbnailOf(family, selection);
    if (!wanted.isEmpty()) {
        for (const QString& entry : entries) {
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
                return entry;
        }
    }
    // Also reached when current was given but matched no entry; the empty selection is what
    // counts.
    if (family == StyleFamily::VideoSkin && selection.isEmpty()) {
        for (const QString& entry : entries) {
            if (QFileInfo(entry).fileName().contains(QLatin1String("none"), Qt::CaseInsensitive))
                return entry;
        }
    }
    if (family == StyleFamily::ImageMask && current.isEmpty() && !entries.isEmpty())
        return entries.first();
    return QString();
}

QString MiniSkinOf(const QString& skin)
{
    return skin.isEmpty() ? QString() : withSuffix(skin, QStringLiteral("_mini.swf"));
}

bool ApplyElementStyle(TBaseElem& element, StyleFamily family, const QString& style, const QString& playlist)
{
    // Handled before the comparison with srcorg below, so choosing the same skin again still
    // rewrites the playlist.
    if (family == StyleFamily::SoundSkin) {
        auto* music = dynamic_cast<Tsnds*>(&element);
        if (!music)
            return false;
        if (!playlist.isEmpty()) {
            // The playlist is saved before srcorg is touched: when loading or saving throws a
            // LeaflineError, the element keeps its old skin.
            try {
                Tplaylist list;
                list.LoadFromFile(playlist);
                list.skin = style;
                list.miniskin = MiniSkinOf(style);
                list.SaveToFile(playlist);
            } catch (const LeaflineError&) {
                return false;
            }
        }
        music->srcorg = style;
        return true;
    }
    if (element.srcorg() == style)
        return false;
    switch (family) {
    case StyleFamily::Bubbles:
        if (auto* bubble = dynamic_cast<Tbutxt*>(&element)) {
            bubble->src = style;
            break;
        }
        return false;
    case StyleFamily::DynamicText:
        if (auto* dynamic = dynamic_cast<Tdytxt*>(&element)) {
            dynamic->src = style;
            break;
        }
        return false;
    case StyleFamily::Shapes:
        if (auto* shape = dynamic_cast<Tarea*>(&element)) {
            shape->src = style;
            break;
        }
        return false;
    case StyleFamily::Gallery:
        if (auto* gallery = dynamic_cast<Tgal*>(&element)) {
            gallery->src = style;
            break;
        }
        return false;
    case StyleFamily::VideoSkin:
        // An element that is also a Tvim is turned away although the first cast accepts it.
        if (auto* video = dynamic_cast<Tvid*>(&element); video && !dynamic_cast<Tvim*>(&element)) {
            video->gui = style;
            break;
        }
        return false;
    case StyleFamily::ImageMask:
        if (auto* image = dynamic_cast<Timg*>(&element)) {
            image->mask = style;
            break;
        }
        return false;
    default:
        return false;
    }
    // Reached only after the family's own field was set; every mismatch returned earlier, so an
    // element is never left half restyled.
    element.srcorg = style;
    return true;
}

// With a box of 500 and a screen of 900 the cut is 585. A last bottom of 200 gives a height of
// 260; one of -100 counts as 600, which is beyond the cut, and gives 585.
int StyleListHeight(int lastBottom, int boxHeight, int windowHeight, int screenHeight)
{
    int b = lastBottom;
    if (b <= 0)
        b = std::abs(b) + boxHeight;
    int height = windowHeight;
    if (b > 0 && b < boxHeight - 60)
        height = b + 60;
    const int cut = int(std::lround(0.65 * screenHeight));
    if (b > cut)
        height = cut;
    return height;
}

QRect PlaceStyleList(const QRect& button, QSize list, const QRect& workArea)
{
    // QRect's bottom is the last row inside it: a button with top 700 and height 30 ends at 729,
    // the list starts at 731 and one row stays free.
    QRect r(QPoint(button.left(), button.bottom() + 2), list);
    // The width is limited first; only then can the two shifts below bring both side edges inside
    // the work area.
    if (r.width() > workArea.width())
        r.setWidth(workArea.width());
    if (r.right() > workArea.right())
        r.moveRight(workArea.right());
    if (r.left() < workArea.left())
        r.moveLeft(workArea.left());
    if (r.bottom() > workArea.bottom())
        r.moveBottom(button.top() - 1);
    return r;
}

} // namespace leafline
