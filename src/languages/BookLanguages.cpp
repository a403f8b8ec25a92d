/*
 * Resolves language codes to folders and flag pictures by looking at the disk on each call. A
 * LanguageStore holds just its two root paths, so what one method writes is seen by the next.
 * Lookups of a folder or flag try the user root before the application root, and SetFlag, Add,
 * Remove and InstallFromWork change the user root alone. A code has to pass IsLanguageCode before
 * it becomes part of a path. BookLanguagesInWork copies from the store to a book's working folder,
 * InstallFromWork the other way. The changing methods report through Result, while KnownLanguages
 * throws.
 */
#include "languages/BookLanguages.h"

#include "foundation/Errors.h"
#include "foundation/FileCopy.h"
#include "foundation/FileUtils.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "languages/LanguageFile.h"
#include "model/XmlCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QXmlStreamReader>

namespace leafline {
namespace {

// The path getters append "langs/" and "flags/" directly, so the roots have to end in a slash;
// "/opt/app" and "/opt/app/" both lead to "/opt/app/langs/".
QString withSlash(const QString& dir) { return dir.endsWith(u'/') ? dir : dir + u'/'; }

// Folders whose names cannot be codes are dropped. The sort is case-sensitive, so "ZH" comes
// before "de".
QStringList subfolders(const QString& folder)
{
    QStringList names;
    ListSubfolders(folder, names);
    names.removeIf([](const QString& name) { return !IsLanguageCode(name); });
    names.sort();
    return names;
}

// The canonical form resolves links and "..", so two spellings of one folder compare equal. It is
// empty when the folder does not exist.
QString canonicalFolder(const QString& path) { return QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath(); }

} // namespace

bool IsLanguageCode(const QString& code)
{
    if (code.isEmpty() || code.size() > 32)
        return false;
    for (const QChar c : code) {
        // Letters and digits of any script pass. "../x" fails at its first dot, which keeps a code
        // from leading out of its folder.
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-'))
            return false;
    }
    return true;
}

// For example, "de, ,en," gives "de" and "en". Duplicates stay, and the codes are not checked with
// IsLanguageCode here.
QStringList SplitLanguageCodes(const QString& list)
{
    QStringList codes;
    for (const QString& piece : list.split(u',')) {
        const QString code = piece.trimmed();
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

QStringList BookLanguagesInWork(const QStringList& bookCodes, const QString& workLangs, const LanguageStore& store)
{
    QStringList shown;
    for (const QString& code : bookCodes) {
        if (!IsLanguageCode(code) || shown.contains(code))
            continue;
        const QString work = withSlash(workLangs) + code;
        // A folder already in the working folder is used as it is, so the book's own version is
        // not overwritten by the installed one. A code that is neither there nor can be copied is
        // left out.
        if (!QFileInfo(work).isDir()) {
            const QString installed = store.LanguageFolder(code);
            if (installed.isEmpty() || !QDir().mkpath(work) || !CopyFolder(installed, work))
                continue;
        }
        shown << code;
    }
    return shown;
}

// With book codes "de", "fr" and installed codes "en", "de", the rows are "de" and "fr" checked,
// then "en" unchecked.
QList<LanguageChoice> LanguageChoices(const QStringList& bookCodes, const QStringList& installed)
{
    QList<LanguageChoice> rows;
    QStringList shown;
    for (const QString& code : bookCodes) {
        if (shown.contains(code))
            continue;
        rows.append({code, true});
        shown << code;
    }
    for (const QString& code : installed) {
        if (!shown.contains(code)) {
            rows.append({code, false});
            shown << code;
        }
    }
    return rows;
}

LanguageStore::LanguageStore() : LanguageStore(paths::AppDir(), paths::UserDataDir()) { }

LanguageStore::LanguageStore(const QString& appDir, const QString& userDir)
    : m_appDir(withSlash(appDir)), m_userDir(withSlash(userDir))
{ }

QStringList LanguageStore::InstalledCodes() const
{
    QStringList codes = subfolders(appLangs());
    for (const QString& code : subfolders(userLangs())) {
        if (!codes.contains(code))
            codes << code;
    }
    // "en" is listed even without a folder, in which case LanguageFolder still returns nothing for
    // it.
    if (!codes.contains(QLatin1String("en")))
        codes.prepend(QStringLiteral("en"));
    return codes;
}

bool LanguageStore::IsInstalled(const QString& code) const { return !LanguageFolder(code).isEmpty(); }

bool LanguageStore::IsShipped(const QString& code) const
{
    // A user copy does not change the answer: a code with a shipped folder stays shipped.
    return code == QLatin1String("en") || (IsLanguageCode(code) && QFileInfo(appLangs() + code).isDir());
}

QString LanguageStore::LanguageFolder(const QString& code) const
{
    if (!IsLanguageCode(code))
        return {};
    for (const QString& root : {userLangs(), appLangs()}) {
        if (QFileInfo(root + code).isDir())
            return root + code + u'/';
    }
    return {};
}

bool LanguageStore::HasOwnFlag(const QString& code) const
{
    if (!IsLanguageCode(code))
        return false;
    // Flag names are lower case, "pt_BR" giving "pt_br.png", which matters on case-sensitive file
    // systems. SetFlag and Remove build the name the same way.
    const QString name = code.toLower() + QStringLiteral(".png");
    return QFileInfo(userFlags() + name).isFile() || QFileInfo(appFlags() + name).isFile();
}

QString LanguageStore::FlagFile(const QString& code) const
{
    if (IsLanguageCode(code)) {
        const QString name = code.toLower() + QStringLiteral(".png");
        for (const QString& root : {userFlags(), appFlags()}) {
            if (QFileInfo(root + name).isFile())
                return root + name;
        }
    }
    // The fallback path is returned without checking that the file exists.
    return appFlags() + QStringLiteral("none.png");
}

bool LanguageStore::IsInFlagFolders(const QString& path) const
{
    // Only the parent folder is compared, so a picture in a subfolder of flags/ does not count.
    const QString folder = canonicalFolder(path);
    if (folder.isEmpty())
        return false;
    for (const QString& root : {userFlags(), appFlags()}) {
        const QString canonical = QFileInfo(root).canonicalFilePath();
        if (!canonical.isEmpty() && canonical == folder)
            return true;
    }
    return false;
}

QStringList LanguageStore::FlagPictures() const
{
    QStringList names;
    QStringList files;
    for (const QString& root : {userFlags(), appFlags()}) {
        const QStringList found = QDir(root).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        for (const QString& name : found) {
            // The user's folder is read first, so its picture hides a shipped one whose name
            // differs at most in case.
            if (!names.contains(name, Qt::CaseInsensitive)) {
                names << name;
                files << root + name;
            }
        }
    }
    // The list is still grouped by folder here, and comparing bare file names merges the two
    // groups into one order.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    });
    return files;
}

QList<KnownLanguage> LanguageStore::KnownLanguages() const
{
    // The user's file replaces the shipped one as a whole; their entries are not merged.
    QString file = userLangs() + QStringLiteral("langcode.xml");
    if (!QFileInfo(file).isFile())
        file = appLangs() + QStringLiteral("langcode.xml");
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw LeaflineError(QStringLiteral("Cannot read \"%1\"").arg(QDir::toNativeSeparators(file)));
    const QByteArray data = in.readAll();
    // The loop below simply ends at a reader error, so without this check a damaged file would
    // pass as a shorter list.
    CheckWellFormed(data, QDir::toNativeSeparators(file));
    QXmlStreamReader reader(data);
    ToDocumentElement(reader);
    QList<KnownLanguage> known;
    while (reader.readNextStartElement()) {
        // The attribute has to be read first, because readElementText moves the reader on to the
        // end of the element.
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        const QString code = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        if (!code.isEmpty())
            known.append({code, name});
    }
    return known;
}

LanguageStore::Result LanguageStore::SetFlag(const QString& code, const QString& picture) const
{
    if (!IsLanguageCode(code))
        return Result::BadCode;
    if (picture.isEmpty() || !QFileInfo(picture).isFile())
        return Result::FlagUnreadable;
    const QString target = userFlags() + code.toLower() + QStringLiteral(".png");
    if (IsInFlagFolders(picture)) {
        // The code's own flag, or the sign for "no flag": nothing to copy.
        const QString base = QFileInfo(picture).completeBaseName();
        if (base.compare(code, Qt::CaseInsensitive) == 0 || base == QLatin1String("none"))
            return Result::Done;
        if (!CopyFileReplacing(picture, target)) {
            LogMessage(QStringLiteral("Cannot copy the flag %1 to %2").arg(picture, target));
            return Result::Failed;
        }
        return Result::Done;
    }
    // The size usually comes from the file's header. The picture is decoded in full only when that
    // gives no usable size, as some formats do not report one.
    if (QImageReader(picture).size().isEmpty() && QImageReader(picture).read().isNull())
        return Result::FlagUnreadable;
    if (!QDir().mkpath(userFlags()))
        return Result::Failed;
    try {
        ResizeImageToFile(picture, target, 24, Interpolation::High, 24);
    } catch (const LeaflineError& e) {
        LogMessage(e.message());
        return Result::FlagUnreadable;
    }
    return Result::Done;
}

LanguageStore::Result LanguageStore::Add(const QString& code, const QString& copyFrom, const QString& flag,
                                         QStringList* malformed) const
{
    if (!IsLanguageCode(code))
        return Result::BadCode;
    if (IsInstalled(code))
        return Result::Exists;
    const QString source = LanguageFolder(copyFrom);
    if (source.isEmpty())
        return Result::NoSource;
    // The flag comes before the folder, so an unusable picture ends the call before any language
    // folder is created.
    if (!flag.isEmpty()) {
        const Result flagged = SetFlag(code, flag);
        if (flagged != Result::Done)
            return flagged;
    }
    const QString target = userLangs() + code;
    if (!QDir().mkpath(target) || !CopyFolder(source, target)) {
        LogMessage(QStringLiteral("Cannot copy the language %1 to %2").arg(source, target));
        // A half-copied folder would make IsInstalled true, and the next attempt would end with
        // Exists.
        DeleteFolder(target);
        return Result::Failed;
    }
    const QStringList files = QDir(target).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // Each file has its own try block, so one malformed file does not keep the others from being
    // renamed, and the result is still Done.
    for (const QString& name : files) {
        try {
            RenameLanguageFile(target + u'/' + name, code,
                               name.compare(QLatin1String("magazine.xml"), Qt::CaseInsensitive) == 0);
        } catch (const LeaflineError& e) {
            // Copied as it is: a file that cannot be read is not replaced by an empty one.
            LogMessage(e.message());
            if (malformed)
                *malformed << name;
        }
    }
    return Result::Done;
}

LanguageStore::Result LanguageStore::Remove(const QString& code) const
{
    if (!IsLanguageCode(code))
        return Result::BadCode;
    // This check comes before any deletion, so a shipped code keeps a user copy of its folder too.
    if (IsShipped(code))
        return Result::Shipped;
    const QString folder = userLangs() + code;
    // A missing folder counts as success, so removing a code twice is no error.
    if (!QFileInfo(folder).isDir())
        return Result::Done;
    if (!DeleteFolder(folder)) {
        LogMessage(QStringLiteral("Cannot delete the language folder ") + folder);
        return Result::Failed;
    }
    // The flag goes only after the folder is gone, so a failed deletion leaves the language with
    // its flag. The result is ignored because a code need not have one.
    QFile::remove(userFlags() + code.toLower() + QStringLiteral(".png"));
    return Result::Done;
}

LanguageStore::Result LanguageStore::InstallFromWork(const QString& code, const QString& workLangs) const
{
    if (!IsLanguageCode(code))
        return Result::BadCode;
    if (IsInstalled(code))
        return Result::Exists;
    const QString source = withSlash(workLangs) + code;
    if (!QFileInfo(source).isDir())
        return Result::NoSource;
    if (!QDir().mkpath(userLangs() + code) || !CopyFolder(source, userLangs() + code)) {
        LogMessage(QStringLiteral("Cannot install the language %1 from %2").arg(code, source));
        // As in Add, the partial copy is removed so that the code does not appear installed and a
        // later attempt can succeed.
        DeleteFolder(userLangs() + code);
        return Result::Failed;
    }
    return Result::Done;
}

} // namespace leafline
