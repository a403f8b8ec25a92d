/*
 * Composes the program's absolute and stored relative paths from process-wide roots, which
 * initialize fills before any other path function is used. The path functions use an enumerator as
 * index into a table of relative texts and put the installation, user or working folder in front.
 * The installation and user folders are read without a lock because they stay fixed after
 * initialize. The session id changes in ClearWorkDir, so its readers go through SessionId, which
 * locks. The working folder's path is built anew on each call and follows the current session id
 * and batch mode.
 */
#include "foundation/PathGetter.h"
#include "Version.h"
#include "foundation/FileUtils.h"
#include "foundation/TextUtils.h"
#include "foundation/WorkFolder.h"

#include "foundation/QelLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QUuid>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace leafline::paths {
namespace {

struct Roots {
    QString appDir;
    QString userDataDir;
    QString sessionId;
    bool initialized = false;
};

Roots& roots()
{
    // Built on first use, so code that runs during static initialization finds a constructed
    // object with empty texts and initialized false.
    static Roots r;
    return r;
}

QMutex& sessionMutex()
{
    // Guards sessionId alone. A QString may not be read while another thread assigns it.
    static QMutex m;
    return m;
}

// WorkDir reads this on each call, so changing it while a session has files moves the path from
// leafline_ to leafline_batch_ and leaves the earlier folder behind. Set it before EnsureWorkDir.
std::atomic<bool> g_batchMode{false};

QString withSlash(const QString& dir)
{
    // cleanPath resolves ".." and drops a trailing slash, so "/opt/x/bin/../share/leafline"
    // becomes "/opt/x/share/leafline/". The root "/" keeps its slash, hence the test before adding
    // one. An empty text also ends up as "/", so it cannot stand for "no folder".
    QString d = QDir::cleanPath(dir);
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}

// The first match wins: the environment variable, the build tree, the installed layout, then the
// program's own folder. The environment value is taken without a check that the folder exists.
QString findAppDir(const QString& programDir)
{
    const QString env = qEnvironmentVariable("LEAFLINE_APPDIR");
    if (!env.isEmpty())
        return withSlash(QFileInfo(env).absoluteFilePath());
    const QDir bin(programDir);
    // Build tree: <build>/bin/<program> next to <build>/appdir.
    const QString buildTree = bin.absoluteFilePath(QStringLiteral("../appdir"));
    // Tests for the UILanguages folder rather than for appdir itself, so an appdir that lacks it
    // falls through to the installed layout.
    if (QFileInfo(buildTree + QStringLiteral("/UILanguages")).isDir())
        return withSlash(buildTree);
    // Installed: <prefix>/bin/<program> and <prefix>/share/leafline.
    const QString installed = bin.absoluteFilePath(QStringLiteral("../share/leafline"));
    if (QFileInfo(installed).isDir())
        return withSlash(installed);
    return withSlash(programDir);
}

QString findUserDataDir()
{
    const QString env = qEnvironmentVariable("LEAFLINE_USER_DIR");
    if (!env.isEmpty())
        return withSlash(QFileInfo(env).absoluteFilePath());
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::rootPath();
    // Creates the documents folder only; the program's own folder below it is not made here.
    QDir().mkpath(docs);
    return withSlash(docs) + QStringLiteral("Qelvar/Leafline Maker4/");
}

} // namespace

void initialize(const QString& programDir)
{
    // Writes the roots without sessionMutex, which is why no other thread may be running yet.
    Roots& r = roots();
    r.sessionId = NewGuidString();
    r.appDir = findAppDir(programDir);
    r.userDataDir = findUserDataDir();
    r.initialized = true;
}

bool isInitialized() { return roots().initialized; }

QString AppDir() { return roots().appDir; }
QString UserDataDir() { return roots().userDataDir; }

QString SessionId()
{
    QMutexLocker lock(&sessionMutex());
    // The returned copy is made before the lock is released, so the caller's text is unaffected by
    // a later renewal.
    return roots().sessionId;
}

QString ProgramVersion() { return QStringLiteral(LEAFLINE_VERSION_STRING); }

QString ProgramVersionLong() { return QStringLiteral("%1.%2").arg(ProgramVersion()).arg(LEAFLINE_VERSION_BUILD); }

bool BatchMode() { return g_batchMode.load(); }
void SetBatchMode(bool on) { g_batchMode.store(on); }

QString WorkDir()
{
    return withSlash(QDir::tempPath()) + (BatchMode() ? QStringLiteral("leafline_batch") : QStringLiteral("leafline")) +
           u'_' + SessionId() + u'/';
}

QString EnsureWorkDir()
{
    QString dir = WorkDir();
    // The folder holds the user's documents while they work: only the user may enter it.
    // Folders made inside it later by mkpath cannot widen that.
    const QByteArray native = QFile::encodeName(dir);
    struct stat st { };
    if (::lstat(native.constData(), &st) != 0) {
        // EEXIST means the folder appeared between lstat and mkdir, for instance through another
        // thread, and is not an error. Other failures are only logged and the path is still
        // returned, so callers notice them when they write.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            LogMessage(QStringLiteral("The working folder %1 cannot be created.").arg(dir));
    } else if (S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) != 0) {
        ::chmod(native.constData(), 0700);
    }
    return dir;
}

void ClearWorkDir()
{
    const QString dir = WorkDir();
    if (QFileInfo(dir).isDir())
        DeleteFolder(dir);
    // Locked only now, because WorkDir above takes the same non-recursive mutex through SessionId
    // and would deadlock. From here on WorkDir names a new folder, which does not exist until it
    // is created.
    QMutexLocker lock(&sessionMutex());
    roots().sessionId = NewGuidString();
}

QString appPath(AppPath which)
{
    static const char* const relative[] = {
        "js/",
        "assets/",
        "langs/",
        "snd/",
        "flags/",
        "templates/",
        "templates/style/",
        "templates/data/",
        "templates/data/layouts/",
        "preloader/",
        "preloader/bookcase.swf",
        "skin/",
        "skin/design/",
        "mac/",
        "other/index.html",
        "other/framework.swf",
        "other/buttoncfg.xml",
        "PageEditor.swf",
        "blank.jpg",
        "go.dll",
        "po.dll",
        "mo.dll",
        "UILanguages/",
        "UILanguages/UILangCFG.xml",
    };
    // Checks the number of entries, not their order: two swapped texts still compile and give
    // wrong paths. An enumerator added after UILangCfg must also be named here, otherwise the test
    // passes and the index runs past the table.
    static_assert(std::size(relative) == static_cast<std::size_t>(AppPath::UILangCfg) + 1);
    return AppDir() + QLatin1String(relative[static_cast<int>(which)]);
}

QString userPath(UserPath which)
{
    static const char* const relative[] = {
        "config.cfg",           "published/",   "Log/",           "recentpro.xml", "recentpub.xml",
        "templates_recent.xml", "tutorail.xml", "promanager.xml", "update.xml",    "download/",
        "PageEditorConfig.cfg", "ScreenShot/",  "recovery/",
    };
    // The same count check as in appPath, tied to Recovery as the last enumerator.
    static_assert(std::size(relative) == static_cast<std::size_t>(UserPath::Recovery) + 1);
    return UserDataDir() + QLatin1String(relative[static_cast<int>(which)]);
}

namespace {

// The stored (relative) text of each place below a book root; the order follows WorkPath.
QString storedRelative(WorkPath which)
{
    static const char* const relative[] = {
        "",
        "files\\",
        "js\\",
        "mobile\\",
        "index.html",
        "book.xml",
        "book.swf",
        "framework.swf",
        "PageEditor.swf",
        "LSPageEditor.swf",
        "PageEditorCover.swf",
        "LSPageEditorCover.swf",
        "pages\\",
        "files\\pages\\",
        "files\\assets\\",
        "files\\gui\\",
        "files\\langs\\",
        "files\\search_index\\",
        "files\\snd\\",
        "files\\flags\\",
        "files\\plugins\\",
        "files\\other\\",
        "files\\elements\\",
        "files\\images\\",
        "files\\data\\",
        "files\\data\\toc.xml",
        "files\\data\\about.xml",
        "files\\data\\bookcase.xml",
        "files\\data\\sounds.xml",
        "files\\data\\buttoncfg.xml",
        "files\\data\\temptoc.xml",
        "files\\data\\layout.xml",
        "files\\data\\bookdata.js",
        "files\\elements\\bg.jpg",
        "files\\elements\\logo.jpg",
        "files\\other\\project.xml",
        "files\\other\\name.dat",
        "files\\other\\range.dat",
        "files\\other\\psw.dat",
        "mobile\\data\\bookinfo.xml",
        "mobile\\data\\bookmarks.xml",
        "mobile\\data\\buttons.xml",
        "mobile\\data\\contents.xml",
        "mobile\\data\\pages.xml",
        "mobile\\data\\search.xml",
        "mobile\\data\\sounds.xml",
        "mobile\\data\\videos.xml",
        "mobile\\data\\texts.xml",
        "mobile\\content\\pages\\",
        "mobile\\content\\medium\\",
        "mobile\\content\\thumbs\\",
    };
    // Tied to MobileThumbs as the last enumerator. Root is the empty text, so its absolute path is
    // the working folder itself.
    static_assert(std::size(relative) == static_cast<std::size_t>(WorkPath::MobileThumbs) + 1);
    return QLatin1String(relative[static_cast<int>(which)]);
}

} // namespace

QString workPath(WorkPath which, bool absolute)
{
    const QString rel = storedRelative(which);
    // TocXml gives "files\data\toc.xml" as stored text, or the working folder followed by
    // "files/data/toc.xml" when absolute.
    return absolute ? WorkDir() + toNativeRelative(rel) : rel;
}

QString bookPath(const QString& bookRoot, WorkPath which) { return withSlash(bookRoot) + bookRelative(which); }

QString bookRelative(WorkPath which) { return toNativeRelative(storedRelative(which)); }

QString FilesDir(bool absolute) { return workPath(WorkPath::Files, absolute); }
QString MobileDir(bool absolute) { return workPath(WorkPath::Mobile, absolute); }

QString filesDirOf(const QString& bookRoot) { return withSlash(bookRoot) + QStringLiteral("files/"); }

QString toNativeRelative(const QString& stored)
{
    QString s = stored;
    s.replace(u'\\', u'/');
    return s;
}

QString toStoredRelative(const QString& nativeRelative)
{
    QString s = nativeRelative;
    s.replace(u'/', u'\\');
    return s;
}

QString resolveStored(const QString& bookRoot, const QString& stored)
{
    // Converted before the test so that a reference starting with a backslash counts as absolute
    // too. An empty reference resolves to the book root.
    QString native = toNativeRelative(stored);
    if (QDir::isAbsolutePath(native))
        return native;
    return withSlash(bookRoot) + native;
}

} // namespace leafline::paths
