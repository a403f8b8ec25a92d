/*
 * Looks up language folders and flag pictures in two roots, the user's before the program's, and
 * returns the first hit. Nothing is cached, so a newly added copy counts at the next call.
 */
#include "foundation/LanguagePaths.h"

#include "foundation/PathGetter.h"

#include <QFileInfo>

namespace leafline::paths {
namespace {

bool plain(const QString& code)
{
    // Keeps the code to one path segment; the leading-dot test also stops "..".
    return !code.isEmpty() && !code.contains(u'/') && !code.contains(u'\\') && !code.startsWith(u'.');
}

} // namespace

QString userLangs() { return UserDataDir() + QStringLiteral("langs/"); }

QString userFlags() { return UserDataDir() + QStringLiteral("flags/"); }

QString languageFolder(const QString& code)
{
    if (!plain(code))
        return {};
    for (const QString& root : {userLangs(), appPath(AppPath::Langs)}) {
        if (QFileInfo(root + code).isDir())
            return root + code + u'/';
    }
    return {};
}

QString flagPicture(const QString& code)
{
    if (plain(code)) {
        for (const QString& root : {userFlags(), appPath(AppPath::Flags)}) {
            // Flag names are looked up in lower case: "DE" finds de.png.
            QString file = root + code.toLower() + QStringLiteral(".png");
            if (QFileInfo(file).isFile())
                return file;
        }
    }
    return appPath(AppPath::Flags) + QStringLiteral("none.png");
}

} // namespace leafline::paths
