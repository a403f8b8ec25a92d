/*
 * Loads a project file on a worker thread: its contents go to the working folder, a TProject is
 * filled from them, and stored references become full paths. A ZIP archive is extracted and, with
 * m_format 1, its project XML is loaded and passed to RebuildPaths; another file is split and
 * converted by TProjectOpener and skips that part. PathRebuilder walks chapters, pages and
 * elements and follows galleries and playlists into their own files. Errors while unpacking,
 * converting or loading clear the project name and end in fail; errors while rebuilding paths are
 * just logged.
 */
#include "storage/LoadProjectThread.h"
#include "storage/ProjectOpener.h"
#include "storage/ReferenceGuard.h"
#include "storage/StoredPaths.h"

#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/WorkFolder.h"
#include "foundation/ZipArchive.h"
#include "import/pdf/QuickPDF.h"
#include "model/Gallery.h"
#include "model/MainProject.h"
#include "model/Playlist.h"

#include <QDir>
#include <QFileInfo>

namespace leafline {

using namespace storage;

namespace {

class PathRebuilder {
public:
    PathRebuilder(const QString& root, const RebuildHooks& hooks) : m_root(root), m_hooks(hooks) { }

    void run(TProject& project);

private:
    // root + value; web addresses (when webTest) and empty values stay as they are. A value
    // that leads out of root is dropped (logged) and its file never read.
    QString absolute(const QString& value, bool webTest = true) const
    {
        // With webTest off, a web address is handled like any other value and must resolve inside
        // m_root; references in actions and in playlist files are read that way.
        if (value.isEmpty() || (webTest && IsWebAddress(value)))
            return value;
        QString full = ConfinedReference(m_root, value);
        if (full.isEmpty())
            LogMessage(QStringLiteral("A reference leads out of the project folder and is dropped: ") + value);
        return full;
    }
    // Guards gallery and playlist, which save the file they have read back to the same path and so
    // must not touch one outside m_root.
    bool insideRoot(const QString& path) const { return !RelativeToRoot(m_root, path).isEmpty(); }

    void firstPicture(Tpage& page, const QString& language);
    void element(TBaseElem& element);
    void actionResources(Taction& action);
    void gallery(const QString& file, bool webTest);
    void playlist(const QString& file);
    void makeThumbnail(const QString& picture, const QString& thumbnail);

    QString m_root;
    // Held by reference, so the hooks must outlive this object. A hook left unset is skipped.
    const RebuildHooks& m_hooks;
};

void PathRebuilder::run(TProject& project)
{
    QString language = project.Langs().section(u',', 0, 0).trimmed();
    // The language becomes a folder name below, so one that is empty or that ReferenceFileName
    // would change is replaced by "en". From "fr,de" just "fr" is looked at.
    if (ReferenceFileName(language) != language || language.isEmpty())
        language = QStringLiteral("en");
    TBook& book = *project.book;
    const int pages = book.PageCount();
    for (int c = 0; c < book.Count(); ++c) {
        Tchapter* chapter = book.Chapter(c);
        for (int p = 0; p < chapter->Count(); ++p) {
            Tpage* page = chapter->Page(p);
            int first = 0;
            // A picture or GIF in first place is the one the page's thumbnail is made from.
            // firstPicture makes its references absolute, so the loop below starts at 1 to avoid
            // handling them a second time.
            if (page->Count() > 0 && (page->TryItemAs<Timg>(0) || page->TryItemAs<Tgif>(0))) {
                firstPicture(*page, language);
                first = 1;
            }
            for (int e = first; e < page->Count(); ++e)
                if (auto* further = page->TryItemAs<TBaseElem>(e))
                    element(*further);
        }
        if (m_hooks.chapterDone)
            m_hooks.chapterDone(c + 1, pages);
    }
    TBackgd& background = *project.Backgd;
    if (background.UseBackImg())
        background.ImagePath = absolute(background.ImagePath());
    for (int n = 0; n < project.Playlist->Count(); ++n)
        project.Playlist->Music(n)->src = absolute(project.Playlist->Music(n)->src());
}

// Makes every source of the page's first item absolute and names the thumbnail after the first
// source: p1.swf with language en gives en/low/p1.jpg in the images folder. The static_cast relies
// on run having checked that item 0 is a Timg or Tgif.
void PathRebuilder::firstPicture(Tpage& page, const QString& language)
{
    auto* picture = static_cast<TBaseObjList*>(page.Items(0));
    Tsrc* firstSource = nullptr;
    for (int s = 0; s < picture->Count(); ++s) {
        if (auto* source = picture->TryItemAs<Tsrc>(s)) {
            source->nodevalue = absolute(source->nodevalue());
            if (!firstSource)
                firstSource = source;
        }
    }
    const QString thumbnails = paths::bookPath(m_root, paths::WorkPath::Images) + language + QStringLiteral("/low/");
    QDir().mkpath(thumbnails);
    const QString sourceFile = firstSource ? firstSource->nodevalue() : QString();
    QString thumbnail = thumbnails + QFileInfo(sourceFile).completeBaseName() + QStringLiteral(".jpg");
    if (auto* image = dynamic_cast<Timg*>(picture)) {
        const QString pictures =
            paths::bookPath(m_root, paths::WorkPath::FilesPages) + language + QStringLiteral("/low/");
        QDir().mkpath(pictures);
        // A Timg's file is looked for by name in the language's low folder of the page files, not
        // at the path the source gives.
        const QString s = pictures + QFileInfo(sourceFile).fileName();
        thumbnail = thumbnails + QFileInfo(s).completeBaseName() + QStringLiteral(".jpg");
        switch (image->filetype()) {
        case 1: {
            // Type 1 needs a PNG in between: for p1.swf the thumbnail is scaled from p1.png beside
            // it, which the render hook is expected to write. If the PNG is still missing
            // afterwards, makeThumbnail returns without a result.
            const QString png = QFileInfo(s).path() + u'/' + QFileInfo(s).completeBaseName() + QStringLiteral(".png");
            // A project file carries the pages' renderings; older ones are rendered again.
            if (!QFileInfo(png).isFile() && QFileInfo(s).isFile() && m_hooks.render)
                m_hooks.render(s);
            makeThumbnail(png, thumbnail);
            break;
        }
        case 0:
        case 4:
            makeThumbnail(s, thumbnail);
            break;
        default:
            break;
        }
    } else if (!sourceFile.isEmpty()) {
        makeThumbnail(sourceFile, thumbnail);
    }
    // Called with the path even if no thumbnail was made, so a receiver can't take the file's
    // existence for granted.
    if (m_hooks.thumbnail)
        m_hooks.thumbnail(thumbnail);
}

void PathRebuilder::makeThumbnail(const QString& picture, const QString& thumbnail)
{
    // An existing thumbnail is kept, so it isn't scaled again; a missing picture is passed over
    // without a log entry.
    if (QFileInfo(thumbnail).isFile() || !QFileInfo(picture).isFile())
        return;
    try {
        ResizeImageToFile(picture, thumbnail, 200, Interpolation::Default, 200);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("No thumbnail for %1: %2").arg(picture, e.message()));
    }
}

// The first matching type decides, so a class derived from another one listed here has to be
// tested before it.
void PathRebuilder::element(TBaseElem& element)
{
    if (auto* gal = dynamic_cast<Tgal*>(&element)) {
        gal->src = absolute(gal->src());
        gal->xml = absolute(gal->xml());
        gallery(gal->xml(), true);
    } else if (auto* area = dynamic_cast<Tarea*>(&element)) {
        area->src = absolute(area->src());
    } else if (auto* video = dynamic_cast<Tvid*>(&element)) {
        video->src = absolute(video->src());
    } else if (auto* music = dynamic_cast<Tsnds*>(&element)) {
        music->src = absolute(music->src());
    } else if (auto* dynamicText = dynamic_cast<Tdytxt*>(&element)) {
        dynamicText->src = absolute(dynamicText->src());
    } else if (auto* bubbleText = dynamic_cast<Tbutxt*>(&element)) {
        bubbleText->src = absolute(bubbleText->src());
    } else if (auto* picture = dynamic_cast<Timg*>(&element)) {
        if (picture->Count() > 0)
            if (auto* source = picture->TryItemAs<Tsrc>(0))
                source->nodevalue = absolute(source->nodevalue());
    } else if (auto* gif = dynamic_cast<Tgif*>(&element)) {
        if (gif->Count() > 0)
            if (auto* source = gif->TryItemAs<Tsrc>(0))
                source->nodevalue = absolute(source->nodevalue());
    }
    // Tested apart from the chain above, so an element that matched a type there still has its
    // action handled.
    if (auto* withAction = dynamic_cast<TActionElem*>(&element))
        actionResources(*withAction->action);
}

// gui is rewritten whatever the action, src and galxml just for the kinds listed. The path must be
// made absolute before playlist or gallery opens the file.
void PathRebuilder::actionResources(Taction& action)
{
    action.gui = absolute(action.gui(), false);
    switch (action.actionid()) {
    case kActionMusic:
        action.src = absolute(action.src(), false);
        playlist(action.src());
        break;
    case kActionGallery:
        action.galxml = absolute(action.galxml(), false);
        gallery(action.galxml(), false);
        break;
    case kActionVideo:
    case kActionSwf:
        action.src = absolute(action.src(), false);
        break;
    default:
        break;
    }
}

// Rewrites the photo names in the gallery file itself, which then holds full paths. Web addresses
// end at the first test, as they name no local file.
void PathRebuilder::gallery(const QString& file, bool webTest)
{
    if (!QFileInfo(file).isFile() || !insideRoot(file))
        return;
    try {
        TGallery document;
        document.LoadFromFile(file);
        for (int k = 0; k < document.Count(); ++k)
            document.Photo(k)->filename = absolute(document.Photo(k)->filename(), webTest);
        document.SaveToFile(file);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("The gallery %1 cannot be read: %2").arg(file, e.message()));
    }
}

// Works like gallery, with the two skins beside the tracks.
void PathRebuilder::playlist(const QString& file)
{
    if (!QFileInfo(file).isFile() || !insideRoot(file))
        return;
    try {
        Tplaylist document;
        document.LoadFromFile(file);
        document.skin = absolute(document.skin(), false);
        document.miniskin = absolute(document.miniskin(), false);
        for (int k = 0; k < document.Count(); ++k)
            document.Music(k)->src = absolute(document.Music(k)->src(), false);
        document.SaveToFile(file);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("The playlist %1 cannot be read: %2").arg(file, e.message()));
    }
}

} // namespace

void RebuildPaths(TProject& project, const QString& root, const RebuildHooks& hooks)
{
    PathRebuilder(root, hooks).run(project);
}

// A project passed in is filled on the worker thread and must live until that ends; with null, run
// creates one that this object owns.
TLoadProjectThread::TLoadProjectThread(const QString& projectFile, bool withoutPages, TProject* project)
    : m_file(projectFile), m_withoutPages(withoutPages), m_project(project)
{ }

TLoadProjectThread::~TLoadProjectThread()
{
    // stop asks and wait blocks until run has returned, because run still uses the members that
    // are about to be destroyed.
    stop();
    wait();
}

void TLoadProjectThread::fail(const QString& message)
{
    LogMessage(QStringLiteral("[LoadProject]: Error: ") + message);
    Worker::fail(message);
}

void TLoadProjectThread::run()
{
    reportBegin();
    if (!m_project) {
        m_ownProject = std::make_unique<TProject>();
        m_project = m_ownProject.get();
    }
    reportProgress(10, 100);
    TProject& project = *m_project;
    project.ProjectName = m_file;
    const QString workDir = paths::EnsureWorkDir();
    int dropped = 0; // references leading out of the working folder

    if (LooksLikeZip(m_file)) {
        try {
            const ExtractResult result = ExtractZip(m_file, workDir);
            // A refused entry is logged and doesn't end the load.
            for (const QString& refused : result.refused)
                LogMessage(QStringLiteral("Refused archive entry ") + refused);
        } catch (const LeaflineError& e) {
            project.ProjectName = QString();
            fail(QStringLiteral("The project file cannot be unpacked: ") + e.message());
            return;
        }
    } else {
        // Skips the m_format 1 block below, since Convert fills the project itself, and makes the
        // closing reportBookRebuilt pass false.
        m_format = 0;
        try {
            OpenerReports reports;
            reports.progress = [this](int percent) { reportProgress(percent, 100); };
            reports.thumbnail = [this](const QString& thumbnail) { reportThumbnail(thumbnail); };
            TProjectOpener opener(reports);
            opener.Split(m_file);
            reportProgress(5, 100);
            opener.Convert(project);
            dropped = ConfineProjectReferences(project, workDir, paths::AppDir());
        } catch (const LeaflineError& e) {
            project.ProjectName = QString();
            fail(QStringLiteral("The file is not a project file: ") + e.message());
            return;
        }
    }
    reportProgress(50, 100);
    // A stopped load returns without succeed or fail and can leave the project partly filled.
    if (stopRequested())
        return;

    if (m_format == 1) {
        try {
            project.LoadFromFile(paths::bookPath(workDir, paths::WorkPath::ProjectXml));
        } catch (const LeaflineError& e) {
            LogMessage(QStringLiteral("project file is not exist"));
            project.ProjectName = QString();
            fail(e.message());
            return;
        }
        // Set again so that the name is the opened file whatever LoadFromFile stored there.
        project.ProjectName = m_file;
        // What the file names outside the working folder is dropped before anything reads it.
        dropped = ConfineProjectReferences(project, workDir);
        try {
            // Without pages, the background and playlist paths are still rebuilt; the emptied book
            // gives RebuildPaths no chapters to walk.
            if (m_withoutPages) {
                DeleteFolder(paths::bookPath(workDir, paths::WorkPath::FilesPages));
                project.book->ClearItems();
            }
            RebuildHooks hooks;
            hooks.thumbnail = [this](const QString& thumbnail) { reportThumbnail(thumbnail); };
            hooks.chapterDone = [this](int chapters, int pages) { reportProgressHalf2(chapters, pages); };
            // The default renderer captures pdf by reference, so pdf must stay alive until
            // RebuildPaths returns. m_render, when set, replaces that renderer.
            TQuickPDF pdf(stopToken());
            hooks.render = m_render ? m_render : [&pdf](const QString& swf) { pdf.RenderSwfToPng(swf); };
            RebuildPaths(project, workDir, hooks);
        } catch (const LeaflineError& e) {
            // This doesn't fail the load: run goes on, and unless stopped reaches succeed with the
            // paths rebuilt so far.
            LogMessage(QStringLiteral("project file is not exist"));
            LogMessage(e.message());
        }
    }

    if (stopRequested())
        return;
    // Both ConfineProjectReferences calls feed this count, so the notice covers archives and
    // converted files alike.
    NoticeDroppedReferences(dropped);
    project.SetModified(true);
    succeed();
    reportDesignFilesNeeded();
    reportBookRebuilt(m_format != 0);
}

} // namespace leafline
