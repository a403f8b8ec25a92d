/*
 * Finds background pictures by file name, with no index file and no cache, so a call reads the
 * disk afresh. GalleryCategories returns bare folder names, which have to be joined to the root
 * before CategoryThumbnails can list them. A thumbnail path from that list is what BackgroundOf
 * turns back into a picture and fill style.
 */
#include "workspace/BackgroundGallery.h"

#include "foundation/Errors.h"
#include "foundation/PathGetter.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace leafline {

QString BackgroundGalleryRoot()
{
    return paths::appPath(paths::AppPath::TemplateData) + QStringLiteral("backgrounds/");
}

QStringList GalleryCategories(const QString& root)
{
    const QDir dir(root);
    if (!dir.exists())
        throw LeaflineError(QStringLiteral("The background gallery cannot be read: ") + root);
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QStringList CategoryThumbnails(const QString& folder)
{
    QStringList thumbnails;
    const QDir dir(folder);
    // The name filter ignores case but the "_thumb" test does not: 7_thumb.JPG is listed,
    // 7_Thumb.jpg is not. Names sort as text, so 10_thumb.jpg comes before 2_thumb.jpg.
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        if (file.completeBaseName().contains(QLatin1String("_thumb")))
            thumbnails << file.absoluteFilePath();
    return thumbnails;
}

BackgroundChoice BackgroundOf(const QString& thumbnail)
{
    const QFileInfo info(thumbnail);
    QString name = info.fileName();
    // 7_thumb.jpg becomes 7.jpg, whose base name 7 gives the stem for 7.ini, 7.swf, 7.jpg and
    // 7.png.
    name.replace(QLatin1String("_thumb.jpg"), QLatin1String(".jpg"), Qt::CaseInsensitive);
    const QString stem = info.absolutePath() + u'/' + QFileInfo(name).completeBaseName();
    BackgroundChoice choice;
    if (QFileInfo(stem + QStringLiteral(".ini")).isFile()) {
        const QSettings ini(stem + QStringLiteral(".ini"), QSettings::IniFormat);
        choice.fill = ini.value(QStringLiteral("info/filltype")).toString();
    }
    // Fallback set before the search; its trailing slash distinguishes a folder from a found
    // picture.
    choice.picture = info.absolutePath() + u'/';
    for (const char* extension : {".swf", ".jpg", ".png"}) {
        if (QFileInfo(stem + QLatin1String(extension)).isFile()) {
            choice.picture = stem + QLatin1String(extension);
            break;
        }
    }
    return choice;
}

} // namespace leafline
