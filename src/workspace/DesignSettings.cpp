/*
 * Turns values of the design page's controls into what the project stores, and back, and does the
 * file work behind some of them. The small converters are pure functions. ImportLogoPicture and
 * WriteBackSound write to disk, the latter also changing the project it is given. The template
 * functions list groups, find the folder of the sources, report absent files and trace a recent
 * choice back to its real group.
 */
#include "workspace/DesignSettings.h"

#include "foundation/Errors.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "model/BookXml.h"
#include "model/MainProject.h"
#include "model/TemplateXml.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace leafline {

QString SettingsSearchText(const QString& typed) { return typed.trimmed().toLower(); }

bool SettingMatches(const QStringList& keywords, const QString& searchText)
{
    // Needed for controls without keywords: any_of over an empty list is false, so they would
    // vanish while nothing is being searched.
    if (searchText.isEmpty())
        return true;
    // Only the keyword is lower-cased here, so searchText must already have gone through
    // SettingsSearchText; "Zoom" typed raw would match nothing.
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const QString& keyword) { return keyword.toLower().contains(searchText); });
}

// rgb() carries alpha in its top byte; the mask drops it, so opaque red is stored as 0xFF0000.
// ShownColor puts full alpha back.
qint64 StoredColor(const QColor& color) { return qint64(color.rgb() & 0xFFFFFFu); }

QColor ShownColor(qint64 stored) { return QColor::fromRgb(QRgb(quint32(stored) & 0xFFFFFFu) | 0xFF000000u); }

QColor FontColor(quint32 bgr) { return ShownColor(SwapRedBlue(bgr & 0xFFFFFFu)); }

quint32 FontColorValue(const QColor& color) { return SwapRedBlue(quint32(StoredColor(color))); }

// The lower bound is applied last, so a page count of 0 still gives 1. std::clamp would not do
// here, as its bounds must not cross.
int ClampStartPage(int value, int pageCount) { return std::max(1, std::min(value, pageCount)); }

// Position 3 stores 7, and 7 leads back to position 3; positions outside 0 to 10 are first pulled
// to the nearest end.
int BackgroundTransparencyFromPosition(int position) { return 10 - std::clamp(position, 0, 10); }

QString TenStepPercent(int position) { return QString::number(position * 10) + u'%'; }

QSize LogoPictureSize(const QSize& picture)
{
    if (picture.isEmpty())
        return QSize();
    constexpr int side = 100;
    if (picture.width() >= picture.height()) {
        // 400 × 300 gives 300 * 100 / 400 = 75, so 100 × 75. For 1000 × 3 the height rounds to 0
        // and is raised to 1, since a zero side would make an empty picture.
        const int height = int(std::lround(double(picture.height()) * side / picture.width()));
        return QSize(side, std::max(1, height));
    }
    const int width = int(std::lround(double(picture.width()) * side / picture.height()));
    return QSize(std::max(1, width), side);
}

bool ImportLogoPicture(const QString& picture, const QString& target, QString* error)
{
    QImageReader reader(picture);
    // Applies the orientation stored in the picture, so the size measured below is that of the
    // upright image.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return false;
    }
    // JPEG has no alpha channel, hence the opaque format. LogoPictureSize has already kept the
    // aspect, so the scaling can take its size as it is.
    image = image.convertToFormat(QImage::Format_RGB32)
                .scaled(LogoPictureSize(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed save
    // leaves an existing logo as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "JPG", 90) || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool WriteBackSound(TProject& project, bool on)
{
    if (project.TotalPageCount() < 1)
        return false;
    const QString sounds = paths::workPath(paths::WorkPath::SoundsXml, true);
    if (on) {
        QDir().mkpath(QFileInfo(sounds).absolutePath());
        project.Playlist->SaveToFile(sounds);
    }
    // The playlist is saved before the chapter refers to it, and book.xml is written last so that
    // it includes the new bgsound. Switching off clears the reference but leaves the sounds file
    // on disk.
    project.book->Chapter(0)->bgsound = on ? sounds : QString();
    WriteBookXml(project, paths::workPath(paths::WorkPath::BookXml, true));
    return true;
}

const std::vector<ToolbarButtonSetting>& ToolbarButtonSettings()
{
    // Built once, on the first call, and shared by reference afterwards. The member pointer lets a
    // caller set the property with project.*property, without a branch per button. "&&" in a
    // caption is Qt's escape for one visible ampersand.
    static const std::vector<ToolbarButtonSetting> settings = {
        {"rck_cover", "FrontCover && BackCover", &TProject::ShowCover, {"btn_first", "btn_last"}},
        {"rck_prenext", "Previous && Next", &TProject::ShowPreNext, {"btn_next", "btn_previous"}},
        {"rck_playstop", "Play && Stop", &TProject::ShowPlayStop, {"btn_pause", "btn_play"}},
        {"rck_zoom", "Zoom in && Zoom out", &TProject::ShowZoom, {"btn_zoomin", "btn_zoomout"}},
        {"rck_toc", "Table of content", &TProject::ShowToc, {"btn_toc"}},
        {"rck_screen", "Fullscreen && Exit Fullscreen", &TProject::ShowScreen, {"btn_fullscreen"}},
        {"rck_print", "Print", &TProject::ShowPrint, {"btn_print"}},
        {"rck_share", "Share", &TProject::ShowShare, {"btn_share"}},
        {"rck_textsheep", "Text Select", &TProject::ShowText, {"btn_textselect"}},
        {"rck_download", "Download", &TProject::ShowDownload, {"btn_download"}},
        {"rck_bookmark", "Bookmarks", &TProject::ShowBookmark, {"btn_bookmarks"}},
        {"rck_bookcase", "Bookcase", &TProject::ShowBookCase, {"btn_bookcase"}},
        {"rck_exit", "Exit", &TProject::ShowExit, {"btn_exit"}},
        {"rck_thumbnail", "Thumbnail", &TProject::ShowThumbnail, {"btn_thumbnails"}},
        {"rck_music", "Music", &TProject::ShowMusic, {"btn_mute"}},
        {"rck_searchbox", "Goto Page", &TProject::ShowSearchBox, {"goto_page"}},
        {"rck_search", "Search", &TProject::ShowSearch, {"btn_search"}},
        {"rck_zoombar", "Zoom Slider", &TProject::ShowZoomBar, {"zoomslider"}},
        {"rck_about", "About", &TProject::ShowAbout, {"btn_about"}},
        {"rck_draw", "Draw", &TProject::ShowDraw, {"btn_draw"}},
        {"rck_lang", "Language", &TProject::ShowLang, {"btn_lang"}},
        {"rck_slider", "Slider", &TProject::ShowSlider, {"slider"}},
    };
    return settings;
}

QStringList TemplateCategories(const QString& styleFolder)
{
    QStringList categories = QDir(styleFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const QString orderFile = QDir(styleFolder).filePath(QStringLiteral("order.xml"));
    if (QFileInfo::exists(orderFile)) {
        // A LeaflineError from the order file is logged and goes no further, so the gallery still
        // gets its groups; if loading throws, they stay sorted by name.
        try {
            TOrders orders;
            orders.LoadFromFile(orderFile);
            orders.OrderCategories(categories);
        } catch (const LeaflineError& e) {
            LogMessage(e.message());
        }
    }
    return categories;
}

QString TemplateSourceRoot(const TTemplatesData& catalogue)
{
    const QString basepath = catalogue.basepath();
    return basepath.isEmpty() ? paths::appPath(paths::AppPath::TemplateData)
                              : paths::resolveStored(paths::appPath(paths::AppPath::Templates), basepath);
}

QStringList MissingTemplateSources(const TTemplate& entry, const QString& sourceRoot)
{
    QStringList missing;
    for (int i = 0; i < entry.Count(); ++i) {
        const QString src = entry.TemplateFile(i)->src();
        const QString path = paths::resolveStored(sourceRoot, paths::toNativeRelative(src));
        // A blank source counts as missing whatever path it resolves to. Sources are reported in
        // template order, and one listed twice is reported twice.
        if (src.trimmed().isEmpty() || !QFileInfo::exists(path))
            missing << src;
    }
    return missing;
}

TemplateChoice ResolveTemplateChoice(const QString& group, const QString& name, const QString& picture,
                                     const TRecents& recents)
{
    if (group != kRecentTemplates)
        return {group, name};
    // The limit counts entries looked at, not matches: a fitting entry in sixth place is not found
    // and the result is empty.
    for (int i = 0; i < std::min(5, recents.Count()); ++i) {
        const TRecent* entry = recents.Entry(i);
        // Recent entries from different groups may share a name; the picture tells them apart, and
        // without one the earliest in the list wins.
        if (entry->value() == name && (picture.isEmpty() || entry->ImagePath() == picture))
            return {entry->Category(), entry->value()};
    }
    return {};
}

} // namespace leafline
