/*
 * Writes a project into its archive on a worker thread. save() sets up a staging folder and a
 * ProjectPacker, then goes through pages, settings, layout and languages; each step packs the
 * files it meets and puts their stored names into the project or document that named them. The
 * project document is written only after those references are rewritten, and the archive comes
 * last. The steps share the owned project, the working folder and the cover picture noted while
 * packing pages.
 */
#include "storage/SaveProjectThread.h"

#include "formats/converter/PageWords.h"
#include "storage/ProjectPacker.h"
#include "storage/SaveTarget.h"
#include "storage/StoredPaths.h"

#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/LanguagePaths.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"
#include "model/Gallery.h"
#include "model/LayoutProj.h"
#include "model/MainProject.h"
#include "model/Playlist.h"
#include "model/SettingsCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace leafline {

using namespace storage;

namespace {

// Gives the same folder in either separator style, because some references are stored with "\" and
// others with "/". The packer takes both.
QString elementsFolder(QChar separator)
{
    return separator == u'\\' ? paths::workPath(paths::WorkPath::Elements, false)
                              : paths::bookRelative(paths::WorkPath::Elements);
}

// The path with its extension replaced ("a/b.swf" -> "a/b.txt").
QString withExtension(const QString& path, const QString& extension)
{
    // Only the last extension is replaced: "a/b.c.swf" with ".txt" gives "a/b.c.txt".
    const QFileInfo info(path);
    return info.path() + u'/' + info.completeBaseName() + extension;
}

// Copies a file through a temporary name, so that an older file stays until the new one is complete.
bool copyReplacing(const QString& source, const QString& target)
{
    const QString temporary = target + QStringLiteral(".part");
    // QFile::copy refuses an existing target, so a leftover from an interrupted copy would block
    // this one.
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        return false;
    // QFile::rename does not overwrite either. The old file goes only now, when the copy beside it
    // is complete.
    QFile::remove(target);
    return QFile::rename(temporary, target);
}

// A language code from the project document names a folder: it must stay one plain name.
bool isPlainName(const QString& code)
{
    return !code.isEmpty() && code != QLatin1String(".") && code != QLatin1String("..") && !code.contains(u'/') &&
           !code.contains(u'\\');
}

} // namespace

// Takes ownership of the project, whose references the save rewrites in place. The working folder
// is read once here, so the whole run uses the same one.
TSaveProjectThread::TSaveProjectThread(std::unique_ptr<TProject> project, const QString& projectFile)
    : m_project(std::move(project)), m_projectFile(projectFile), m_workDir(paths::WorkDir())
{ }

TSaveProjectThread::~TSaveProjectThread()
{
    stop();
    // run() works on the members, so they may not be destroyed before it has returned.
    wait();
}

// Turns the outcome of save() into a success or failure report. LeaflineError has its own handler
// because its text comes from message(), while what() of other exceptions is read as UTF-8.
void TSaveProjectThread::run()
{
    reportBegin();
    QString error;
    try {
        save();
        succeed();
        return;
    } catch (const LeaflineError& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    LogMessage(QStringLiteral("[SaveProject]: Error: ") + error);
    fail(error);
}

void TSaveProjectThread::save()
{
    // A fresh name below the working folder keeps the staging folder apart from other saves. The
    // name is appended directly, so m_workDir has to end with a separator.
    const QString staging = m_workDir + NewGuidString() + u'/';
    if (!QDir().mkpath(staging))
        throw LeaflineError(QStringLiteral("Cannot create the folder %1").arg(staging));
    LogMessage(QStringLiteral("begin to save to path: ") + staging);
    // Deletes the staging folder on every way out of save(), an exception included. It lives until
    // after WriteZip, which still reads the staged files.
    struct StagingGuard {
        QString folder;
        ~StagingGuard() { DeleteFolder(folder); }
    } guard{staging};

    ProjectPacker packer(m_workDir, staging);
    // Staged first, because later steps work on top of it: packSettings replaces documents in it
    // and rewriteLayout needs the layout document to be in staging.
    CopyFolder(paths::bookPath(m_workDir, paths::WorkPath::Data), paths::bookPath(staging, paths::WorkPath::Data));
    QDir().mkpath(paths::bookPath(staging, paths::WorkPath::Elements));

    packPages(packer);
    packSettings(packer);
    rewriteLayout(packer);
    CopyFolder(paths::bookPath(m_workDir, paths::WorkPath::FilesOther),
               paths::bookPath(staging, paths::WorkPath::FilesOther));

    TProject& project = *m_project;
    // Outside quick mode the reference is emptied, so the project document written below names no
    // source file.
    project.QuickFile = project.IsQuick() ? packer.PackFile(project.QuickFile()) : QString();

    const QString projectXml = paths::bookPath(m_workDir, paths::WorkPath::ProjectXml);
    // Written after the packing steps above, so that it holds the stored references and not the
    // ones from before the save.
    project.SaveToFile(projectXml);
    // Takes the place of any older copy that came into staging with the folder above.
    packer.PackFile(projectXml);

    packLanguages(packer);

    LogMessage(QStringLiteral("begin to zip this dir"));
    reportProgress(3, 4);
    // Packed files are read from where they lie only now, so they must stay in place until this
    // returns.
    WriteZip(m_projectFile, packer.Entries(), ZipCompression::Deflate9);
    // The project file is complete by this point, so a cover that cannot be written is logged and
    // does not fail the save.
    if (!m_coverSource.isEmpty() && !copyReplacing(m_coverSource, CoverPictureOf(m_projectFile)))
        LogMessage(QStringLiteral("Cannot write the cover picture ") + CoverPictureOf(m_projectFile));
    reportProgress(99, 100);
}

// Packs the page pictures with the files that belong to them and passes the remaining elements to
// packElement. References are replaced in the project itself as it goes.
void TSaveProjectThread::packPages(ProjectPacker& packer)
{
    TBook& book = *m_project->book;
    const QString imagesDir = paths::bookPath(m_workDir, paths::WorkPath::Images);
    // Counts pages through the whole book: after a chapter of 3 pages, the next one starts at 3.
    // Element names are built from it, so it must not restart with a chapter.
    int position = 0;
    for (int c = 0; c < book.Count(); ++c) {
        Tchapter* chapter = book.Chapter(c);
        for (int j = 0; j < chapter->Count(); ++j, ++position) {
            Tpage* page = chapter->Page(j);
            int firstFurther = 0;
            // A picture in first place is the page itself, and each of its sources is packed.
            // Without one, firstFurther stays 0 and the first element is treated like the others.
            if (page->Count() > 0 && (page->TryItemAs<Timg>(0) || page->TryItemAs<Tgif>(0))) {
                firstFurther = 1;
                auto* picture = static_cast<TBaseObjList*>(page->Items(0));
                for (int s = 0; s < picture->Count(); ++s) {
                    auto* source = picture->TryItemAs<Tsrc>(s);
                    if (!source)
                        continue;
                    // Resolved before the reference is rewritten below, because the names of the
                    // companion files derive from the file's present place.
                    const QString file = packer.ExistingFile(source->nodevalue());
                    if (!file.isEmpty()) {
                        const QString baseName = QFileInfo(file).completeBaseName();
                        const QString thumbnail =
                            imagesDir + source->lang() + QStringLiteral("/low/") + baseName + QStringLiteral(".jpg");
                        // Only the book's first page gives the cover. With several sources, the
                        // last one that has a thumbnail wins; with none, m_coverSource stays empty
                        // and no cover is written.
                        if (position == 0 && QFileInfo(thumbnail).isFile())
                            m_coverSource = thumbnail;
                        // The page's text and its words' boxes, and its rendering and thumbnail
                        // when the import made them: opening the project then needs not render
                        // the page again.
                        for (const QString& companion :
                             {withExtension(file, QStringLiteral(".txt")), PageWordsPath(file),
                              withExtension(file, QStringLiteral(".png")), thumbnail}) {
                            // Companions are optional: one that was not made is passed over
                            // without a log line.
                            if (QFileInfo(companion).isFile())
                                packer.PackFile(companion);
                        }
                    }
                    source->nodevalue = packer.PackFile(source->nodevalue());
                }
            }
            for (int e = firstFurther; e < page->Count(); ++e) {
                if (auto* element = page->TryItemAs<TBaseElem>(e))
                    packElement(packer, *element, position, e);
                // Page packing fills at most the first half of the scale: page index 2 of 4
                // reports 2 of 8. The value starts again with each chapter.
                reportProgress(j, qint64{2} * chapter->Count());
            }
        }
    }
}

// Packs the files of one element and stores their new references in it. The first matching type
// decides which fields are handled.
void TSaveProjectThread::packElement(ProjectPacker& packer, TBaseElem& element, int page, int index)
{
    // Page position and element index, both from 0, as in "3_2". The pair occurs once in the book,
    // so file names built on it do not collide between elements.
    const QString name = QString::number(page) + u'_' + QString::number(index);
    if (auto* dynamicText = dynamic_cast<Tdytxt*>(&element)) {
        dynamicText->src = packer.PackFile(dynamicText->src());
    } else if (auto* bubbleText = dynamic_cast<Tbutxt*>(&element)) {
        bubbleText->src = packer.PackFile(bubbleText->src());
    } else if (auto* image = dynamic_cast<Timg*>(&element)) {
        // Only the first source of a picture inside a page is packed, unlike the page picture,
        // where each source is.
        if (image->Count() > 0)
            if (auto* source = image->TryItemAs<Tsrc>(0))
                source->nodevalue = packer.PackFile(source->nodevalue());
    } else if (auto* gif = dynamic_cast<Tgif*>(&element)) {
        if (gif->Count() > 0)
            if (auto* source = gif->TryItemAs<Tsrc>(0))
                source->nodevalue = packer.PackFile(source->nodevalue());
    } else if (auto* gallery = dynamic_cast<Tgal*>(&element)) {
        gallery->src = packer.PackFile(gallery->src());
        QString document = gallery->xml();
        const QString fileName = ReferenceFileName(document);
        // Without a file name there is no stored name to build, and the reference goes back
        // unchanged.
        if (!fileName.isEmpty())
            packGallery(packer, document, elementsFolder(u'\\') + fileName, QString());
        gallery->xml = document;
    } else if (auto* area = dynamic_cast<Tarea*>(&element)) {
        area->src = packer.PackFile(area->src());
    } else if (auto* video = dynamic_cast<Tvid*>(&element)) {
        video->src = packer.PackFile(video->src());
    } else if (auto* music = dynamic_cast<Tsnds*>(&element)) {
        const QString playlist = packer.ExistingFile(music->src());
        if (!playlist.isEmpty()) {
            const QString stored =
                elementsFolder(u'\\') + QStringLiteral("Snd_") + name + ExtensionOf(QFileInfo(playlist).fileName());
            // The playlist becomes "Snd_3_2" plus its extension and its tracks "Snd_3_2_0",
            // "Snd_3_2_1" and so on, so the list and its tracks have different names.
            const QString tracks = elementsFolder(u'/') + QStringLiteral("Snd_") + name + u'_';
            packMusicList(packer, playlist, stored, elementsFolder(u'/'), elementsFolder(u'/'), tracks);
            music->src = stored;
        }
    }
    // Outside the chain, because an element handled above can have an action too.
    if (auto* withAction = dynamic_cast<TActionElem*>(&element))
        PackActionResources(packer, *withAction->action, name);
}

// Packs the files of a click action under names made from the element's name. A reference is
// replaced only when it names an existing file; otherwise it stays as it was.
void TSaveProjectThread::PackActionResources(ProjectPacker& packer, Taction& action, const QString& name)
{
    const QString elements = elementsFolder(u'/');
    const QString gui = packer.ExistingFile(action.gui());
    if (!gui.isEmpty()) {
        const QString stored = elements + QFileInfo(gui).fileName();
        // The gui keeps its own file name, and an entry already there stays, so elements that use
        // the same one share a single entry.
        packer.PackAs(gui, stored, true);
        action.gui = stored;
    }
    switch (action.actionid()) {
    case kActionMusic: {
        const QString playlist = packer.ExistingFile(action.src());
        if (!playlist.isEmpty()) {
            const QString stored = elements + QFileInfo(playlist).fileName();
            // Skins get a prefix and keep their names so that lists can share them, while the
            // tracks carry the element's name and belong to this list alone.
            packMusicList(packer, playlist, stored, elements + QStringLiteral("Skin_"),
                          elements + QStringLiteral("MiniSkin_"), elements + QStringLiteral("Snd_") + name + u'_');
            action.src = stored;
        }
        break;
    }
    case kActionGallery: {
        QString document = action.galxml();
        const QString file = packer.ExistingFile(document);
        if (!file.isEmpty()) {
            const QString stored =
                elements + QStringLiteral("Gallery_") + name + ExtensionOf(QFileInfo(file).fileName());
            // For element "3_2" the document is stored as "Gallery_3_2" plus extension and its
            // photos as "Gallery_3_2_0", "Gallery_3_2_1" and so on.
            packGallery(packer, document, stored, elements + QStringLiteral("Gallery_") + name + u'_');
            action.galxml = document;
        }
        break;
    }
    case kActionVideo:
    case kActionSwf: {
        const QString file = packer.ExistingFile(action.src());
        if (!file.isEmpty()) {
            // The prefix tells the two kinds apart: a video of element "3_2" is stored as
            // "Vid_3_2" plus its extension, the other kind as "Swf_3_2".
            const QString stored =
                elements + (action.actionid() == kActionVideo ? QStringLiteral("Vid_") : QStringLiteral("Swf_")) +
                name + ExtensionOf(QFileInfo(file).fileName());
            packer.PackAs(file, stored);
            action.src = stored;
        }
        break;
    }
    default:
        break;
    }
}

// A gallery document: its photos are packed (by PackFile, or as photoPrefix + number +
// extension when a prefix is given) and the rewritten document goes to storedDocument.
void TSaveProjectThread::packGallery(ProjectPacker& packer, QString& documentReference, const QString& storedDocument,
                                     const QString& photoPrefix)
{
    // documentReference is both input and result. It changes only after the rewritten document is
    // staged, so a missing or unreadable gallery leaves the caller's reference as it was.
    const QString file = packer.ExistingFile(documentReference);
    if (file.isEmpty())
        return;
    TGallery gallery;
    try {
        gallery.LoadFromFile(file);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("The gallery %1 cannot be read: %2").arg(file, e.message()));
        return;
    }
    for (int k = 0; k < gallery.Count(); ++k) {
        Tphoto* photo = gallery.Photo(k);
        if (photoPrefix.isEmpty()) {
            photo->filename = packer.PackFile(photo->filename());
        } else {
            const QString photoFile = packer.ExistingFile(photo->filename());
            // The number is the photo's place in the list, so a missing file leaves a gap: with
            // photo 1 absent, 0 and 2 are packed.
            if (photoFile.isEmpty())
                continue;
            const QString stored = photoPrefix + QString::number(k) + ExtensionOf(QFileInfo(photoFile).fileName());
            packer.PackAs(photoFile, stored);
            photo->filename = stored;
        }
    }
    packer.WriteDocument(gallery, storedDocument);
    documentReference = storedDocument;
}

// A playlist: its skins go to skinPrefix/miniSkinPrefix + their names (kept when already
// packed), track n to trackPrefix + n + extension; the rewritten playlist to storedPlaylist.
void TSaveProjectThread::packMusicList(ProjectPacker& packer, const QString& playlistFile,
                                       const QString& storedPlaylist, const QString& skinPrefix,
                                       const QString& miniSkinPrefix, const QString& trackPrefix)
{
    // The list is changed in memory and written to staging, so the playlist file in its old place
    // stays as it is. An unreadable one is logged and nothing of it is packed.
    Tplaylist playlist;
    try {
        playlist.LoadFromFile(playlistFile);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("The playlist %1 cannot be read: %2").arg(playlistFile, e.message()));
        return;
    }
    const auto packSkin = [&](Str& skin, const QString& prefix) {
        const QString file = packer.ExistingFile(skin());
        if (file.isEmpty())
            return;
        // A skin packed by an earlier save carries its prefix already: it keeps its name.
        const QString name = QFileInfo(file).fileName();
        const QString packedBefore = elementsFolder(u'/') + name;
        // Both the prefix and the place must match. With the prefix "Skin_", "Skin_a.swf" in the
        // elements folder stays so; it would otherwise become "Skin_Skin_a.swf" and grow with each
        // save. A prefix that ends in "/" has an empty last section, so there the place alone
        // decides.
        const bool keepName = name.startsWith(prefix.section(u'/', -1)) &&
                              RelativeToRoot(m_workDir, file).replace(u'\\', u'/') == packedBefore;
        const QString stored = keepName ? packedBefore : prefix + name;
        // A skin shared by several lists is packed once: the first entry under the name stays.
        packer.PackAs(file, stored, true);
        skin = stored;
    };
    packSkin(playlist.skin, skinPrefix);
    packSkin(playlist.miniskin, miniSkinPrefix);
    for (int n = 0; n < playlist.Count(); ++n) {
        Tmusic* music = playlist.Music(n);
        const QString track = packer.ExistingFile(music->src());
        if (track.isEmpty())
            continue;
        const QString stored = trackPrefix + QString::number(n) + ExtensionOf(QFileInfo(track).fileName());
        packer.PackAs(track, stored);
        music->src = stored;
    }
    // Written after the loop, so that the staged list names the packed skins and tracks.
    packer.WriteDocument(playlist, storedPlaylist);
}

// Packs the files named by the book-wide settings. A switched-off background picture or logo has
// its reference emptied, so its file does not go into the archive on that account.
void TSaveProjectThread::packSettings(ProjectPacker& packer)
{
    TProject& project = *m_project;
    TBook& book = *project.book;

    TBackgd& background = *project.Backgd;
    background.ImagePath = background.UseBackImg() ? packer.PackFile(background.ImagePath()) : QString();

    // The background music: the book's list of it, and the project's own copy, which the
    // music dialog writes the list from again.
    const QString soundsFile = paths::bookPath(m_workDir, paths::WorkPath::SoundsXml);
    // Stays empty when the background music is off, which clears the first chapter's reference
    // below.
    QString bgsound;
    if (project.UseBackSound()) {
        if (QFileInfo(soundsFile).isFile()) {
            Tplaylist sounds;
            try {
                sounds.LoadFromFile(soundsFile);
                for (int n = 0; n < sounds.Count(); ++n)
                    sounds.Music(n)->src = packer.PackFile(sounds.Music(n)->src());
                // Replaces the copy of this list that came into staging with the data folder and
                // still holds the old references.
                packer.WriteDocument(sounds, paths::bookRelative(paths::WorkPath::SoundsXml));
            } catch (const LeaflineError& e) {
                LogMessage(QStringLiteral("The playlist %1 cannot be read: %2").arg(soundsFile, e.message()));
            }
        }
        bgsound = paths::workPath(paths::WorkPath::SoundsXml, false);
    }
    // Done whether or not the music is on, so the project's own list keeps its tracks. A track
    // from outside the working folder gets the same stored name in both lists, because the packer
    // remembers it.
    for (int n = 0; n < project.Playlist->Count(); ++n)
        project.Playlist->Music(n)->src = packer.PackFile(project.Playlist->Music(n)->src());
    // Only the first chapter carries the background music, and a book without chapters has no
    // place for it.
    if (book.Count() > 0)
        book.Chapter(0)->bgsound = bgsound;

    TLogo& logo = *project.Logo;
    logo.ImagePath = logo.UseLogo() ? packer.PackFile(logo.ImagePath()) : QString();

    TBookcase& bookcase = *project.BookCase;
    for (int i = 0; i < bookcase.Count(); ++i)
        bookcase.Entry(i)->thumbnail = packer.PackFile(bookcase.Entry(i)->thumbnail());
    // Written after the loop, so that the staged bookcase names the packed thumbnails.
    packer.WriteDocument(bookcase, paths::bookRelative(paths::WorkPath::BookcaseXml));
}

void TSaveProjectThread::rewriteLayout(ProjectPacker& packer)
{
    // Runs after packSettings, so the settings committed here already hold stored references. It
    // does not depend on a layout document being there.
    CommitSettings(*m_project);
    const QString layoutFile = paths::bookPath(packer.stagingDir(), paths::WorkPath::LayoutXml);
    try {
        // Thrown to reach the handler below: a missing layout and an unreadable one both end in
        // the log line, and the save goes on.
        if (!QFileInfo(layoutFile).isFile())
            throw LeaflineError(QStringLiteral("no layout document"));
        TQlayout layout;
        layout.LoadFromFile(layoutFile);
        ApplyProjectToLayout(layout, *m_project);
        layout.SaveToFile(layoutFile);
    } catch (const LeaflineError&) {
        LogMessage(QStringLiteral("layout file is not exist!"));
    }
}

// Stages the language files of each language the book lists and refreshes its flag picture in the
// working folder.
void TSaveProjectThread::packLanguages(ProjectPacker& packer)
{
    const QString langs = paths::bookPath(m_workDir, paths::WorkPath::FilesLangs);
    const QString stagedLangs = paths::bookPath(packer.stagingDir(), paths::WorkPath::FilesLangs);
    const QString flags = paths::bookPath(m_workDir, paths::WorkPath::FilesFlags);
    const QStringList entries = QDir(langs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (QString code : m_project->BookLangs().split(u',', Qt::SkipEmptyParts)) {
        // A list such as "en, de" leaves a space before "de" that would not match a folder name.
        // An entry of spaces alone becomes empty here and is rejected by isPlainName.
        code = code.trimmed();
        if (!isPlainName(code))
            continue;
        if (!QFileInfo::exists(stagedLangs + code)) {
            for (const QString& entry : entries) {
                // Matches by prefix, so "en" brings a folder "en" as well as entries beside it
                // such as "en.xml".
                if (entry.startsWith(code))
                    ShellCopy(langs, entry, stagedLangs);
            }
        }
        const QString flag = paths::flagPicture(code);
        QDir().mkpath(flags);
        // QFile::copy does not overwrite, so the older picture has to go first.
        QFile::remove(flags + code + QStringLiteral(".png"));
        QFile::copy(flag, flags + code + QStringLiteral(".png"));
    }
}

} // namespace leafline
