/*
 * Packs a publication into single deliverables: a movie with the zipped book at its tail, a
 * program with that movie appended, and a Mac application folder. The program and the application
 * are both built around the result of ProduceStandaloneSwf. Intermediate files live under GUID
 * names inside the target folder and are removed when the function ends, by return or by
 * exception. A false result means that the publication run returned false, while failing file
 * steps checked here throw LeaflineError.
 */
#include "publish/PackagedOutputs.h"

#include "formats/TailContainer.h"
#include "foundation/Errors.h"
#include "foundation/FileCopy.h"
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"
#include "foundation/ZipArchive.h"
#include "model/MainProject.h"
#include "publish/HtmlPublication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace leafline {
namespace {

QString withSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// A GUID without braces, usable as a file name everywhere.
QString guidName()
{
    QString guid = NewGuidString();
    return guid.mid(1, guid.size() - 2);
}

// Removes the listed files and folders when it goes out of scope.
class Cleanup {
public:
    // Runs on exceptions too. Callers register a path before creating it, so a half-written file
    // or folder is removed as well; results are ignored because a path may never have come into
    // being.
    ~Cleanup()
    {
        for (const QString& file : files)
            QFile::remove(file);
        for (const QString& folder : folders)
            DeleteFolder(folder);
    }
    QStringList files;
    QStringList folders;
};

// Turns a failed step into an exception, which unwinds through the Cleanup objects. The message is
// built by the caller even when ok is true.
void require(bool ok, const QString& message)
{
    if (!ok)
        throw LeaflineError(message);
}

// The project's own title wins; without one the output name is shown.
QString windowTitle(TProject& project, const QString& name)
{
    return project.ExeTitle().isEmpty() ? name : project.ExeTitle();
}

// The application's name as the Mac shows it: the bundle's name keys of Info.plist.
void nameMacApplication(const QString& infoPlist, const QString& title)
{
    QFile file(infoPlist);
    require(file.open(QIODevice::ReadOnly),
            QStringLiteral("File do not exist, please check:") + QDir::toNativeSeparators(infoPlist));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // Each key is matched against the current text, because the first replacement can shift the
    // positions after it. A key that is absent is left out and not added.
    for (const char* key : {"CFBundleName", "CFBundleDisplayName"}) {
        // The title is text, never a replacement pattern.
        const QRegularExpression entry(
            QStringLiteral("<key>%1</key>\\s*<string>([^<]*)</string>").arg(QLatin1String(key)));
        const QRegularExpressionMatch match = entry.match(text);
        // Only the captured text between the string tags is replaced. Escaping keeps the plist
        // well-formed when the title holds characters such as an ampersand or a less-than sign.
        if (match.hasMatch())
            text.replace(match.capturedStart(1), match.capturedLength(1), title.toHtmlEscaped());
    }
    require(WriteFileAtomically(infoPlist, text.toUtf8()),
            QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(infoPlist)));
}

} // namespace

// All kinds other than Linux share one program; what sets them apart is the extension given to the
// output.
QString ProjectorProgram(ProjectorKind kind)
{
    return paths::AppDir() +
           (kind == ProjectorKind::Linux ? QStringLiteral("LlmPlayer") : QStringLiteral("LlmPlayer.exe"));
}
QString ProjectorIcon() { return paths::AppDir() + QStringLiteral("ico.ico"); }

bool ProduceStandaloneSwf(HtmlPublication& html, const QString& target, const QString& name)
{
    const QString root = withSlash(target);
    // The archive lies beside the book folder, not in it, so it cannot end up packing itself.
    const QString book = root + guidName() + u'/';
    const QString zip = root + guidName() + QStringLiteral(".zip");
    Cleanup cleanup;
    cleanup.folders << book;
    cleanup.files << zip;
    require(QDir().mkpath(book), QStringLiteral("Cannot create \"%1\"").arg(QDir::toNativeSeparators(book)));
    if (!html.Run(book, HtmlPublication::CopyFramework))
        return false;
    html.writeCarriedStartPage(book);
    // The archive is made before writePreloader puts its book.swf into the folder, so the
    // preloader is not packed into the archive it is about to carry.
    WriteZip(zip, FolderEntries(book, false), ZipCompression::Stored);
    html.writePreloader(book + QStringLiteral("book.swf"));
    LogMessage(QStringLiteral("copy publishpreloader end"));
    require(AppendToFile(book + QStringLiteral("book.swf"), zip, root + name + QStringLiteral(".swf"), true),
            QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(root + name + QStringLiteral(".swf"))));
    LogMessage(QStringLiteral("add file to file tail end"));
    return true;
}

bool ProduceProjector(HtmlPublication& html, TProject& project, const QString& target, const QString& name,
                      ProjectorKind kind)
{
    const QString root = withSlash(target);
    // The movie is produced inside this temporary folder, so name.swf disappears with it and only
    // the finished program remains in the target.
    const QString book = root + guidName() + u'/';
    Cleanup cleanup;
    cleanup.folders << book;
    // The movie inside starts its slideshow and plays it once (the book settings follow
    // these two when the settings are committed).
    project.IsAutoPlay = true;
    // Both values have to be set before the movie is produced below, and they stay set in the
    // caller's project afterwards.
    project.IsRepeat = false;
    if (!ProduceStandaloneSwf(html, book, name))
        return false;
    const QString extensions[] = {QStringLiteral(".exe"), QStringLiteral(".scr"), QString()};
    // Indexed by the numeric value of kind, so the entries must keep the order of the enumerators,
    // and a new kind needs its own entry.
    const QString output = root + name + extensions[static_cast<int>(kind)];
    const QString program = ProjectorProgram(kind);
    require(WriteStubWithTitle(program, windowTitle(project, name), output),
            QStringLiteral("File do not exist, please check:") + QDir::toNativeSeparators(program));
    // The output is both the base and the result of each call, so it grows in place: titled
    // program, then icon, then movie. The movie is not appended if the icon fails.
    const bool complete = AppendToFile(output, ProjectorIcon(), output, false) &&
                          AppendToFile(output, book + name + QStringLiteral(".swf"), output, false);
    if (!complete) {
        // An incomplete program must not stay behind under the final name.
        QFile::remove(output);
        throw LeaflineError(QStringLiteral("Cannot write \"%1\" (is %2 installed?)")
                                .arg(QDir::toNativeSeparators(output), QDir::toNativeSeparators(ProjectorIcon())));
    }
    // The appended file is a program: it keeps the projector's permissions.
    QFile::setPermissions(output, QFile::permissions(program));
    return true;
}

bool ProduceMacApplication(HtmlPublication& html, TProject& project, const QString& target, const QString& name)
{
    // The application is assembled in place under its final name; only the page folder further
    // down is temporary.
    const QString app = withSlash(target) + name + QStringLiteral(".app/");
    require(QDir().mkpath(app), QStringLiteral("Cannot create \"%1\"").arg(QDir::toNativeSeparators(app)));
    const QString mac = paths::appPath(paths::AppPath::Mac);
    // The folder is tested first, so no copy is tried without it; a missing source and a failed
    // copy give the same message.
    require(QFileInfo(mac).isDir() && CopyTreeReplacing(mac, app),
            QStringLiteral("File do not exist, please check:") + QDir::toNativeSeparators(mac));
    // Contents/Resource/ receives the movie and Contents/Resources/ the runtime archive. The names
    // differ by one letter and are two separate folders.
    const QString resources = app + QStringLiteral("Contents/Resource/");
    require(QDir().mkpath(resources), QStringLiteral("Cannot create \"%1\"").arg(QDir::toNativeSeparators(resources)));
    if (!ProduceStandaloneSwf(html, resources, name))
        return false;
    // QFile::rename does not overwrite, so a movie.swf already in the folder has to go first.
    // There may be none, hence the unchecked result.
    QFile::remove(resources + QStringLiteral("movie.swf"));
    require(
        QFile::rename(resources + name + QStringLiteral(".swf"), resources + QStringLiteral("movie.swf")),
        QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(resources + QStringLiteral("movie.swf"))));
    // The runtime the application's script adds to the unpacked book.
    const QString runtime = app + QStringLiteral("Contents/Resources/runtime.zip");
    const QString page = withSlash(target) + guidName() + u'/';
    Cleanup cleanup;
    cleanup.folders << page;
    require(QDir().mkpath(page) && QDir().mkpath(app + QStringLiteral("Contents/Resources")),
            QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(runtime)));
    // Here the preloader is written before zipping, the reverse of ProduceStandaloneSwf, because
    // its book.swf has to be part of the archive.
    html.writeRuntimePage(page);
    html.writePreloader(page + QStringLiteral("book.swf"));
    WriteZip(runtime, FolderEntries(page, false), ZipCompression::Deflate9);
    // Edits the copy of Info.plist inside the new application, so it has to come after the tree
    // has been copied.
    nameMacApplication(app + QStringLiteral("Contents/Info.plist"), windowTitle(project, name));
    return true;
}

} // namespace leafline
