/*
 * Carries the one open project from its start or opening through being made ready to saving and
 * closing, keeping the project in memory and the working folder on disk in step. Opening and
 * saving are split in two: a Start method returns a running worker, the caller keeps it and waits,
 * and the matching Finish method turns its outcome into project state. An opening worker fills the
 * project through a plain pointer, so the project must not be closed or replaced while it runs; a
 * saving worker gets a clone. After a book is built, CompleteWorkingFolder has to come before
 * ProjectReady.
 */
#include "workspace/ProjectLifecycle.h"

#include "formats/swf/SWFStreamReader.h"
#include "foundation/AppConfig.h"
#include "foundation/BookRuntime.h"
#include "foundation/Errors.h"
#include "foundation/FileCopy.h"
#include "foundation/FileUtils.h"
#include "foundation/LanguagePaths.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/WorkFolder.h"
#include "import/SearchIndex.h"
#include "model/BookShaping.h"
#include "model/BookXml.h"
#include "model/CatalogXml.h"
#include "model/Contents.h"
#include "model/MainProject.h"
#include "model/RecentList.h"
#include "model/SettingsCommit.h"
#include "publish/TemplateApply.h"
#include "storage/LoadProjectThread.h"
#include "storage/PublishedProject.h"
#include "storage/SaveProjectThread.h"
#include "storage/StoredPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace leafline {

using paths::AppPath;
using paths::WorkPath;

namespace {

// An existing target is left untouched, so repeated calls do not overwrite a file that came with
// the project. A failed copy is logged and the caller goes on.
void copyFileWhenMissing(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        return;
    // QFile::copy does not create folders, so the target's parent has to exist first.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(source, target))
        LogMessage(QStringLiteral("Cannot copy %1 to %2").arg(source, target));
}

// A missing source folder is passed over silently, while a missing source file above leaves a log
// line.
void copyFolderWhenMissing(const QString& source, const QString& target)
{
    if (!QFileInfo::exists(target) && QFileInfo(source).isDir())
        CopyFolder(source, target);
}

} // namespace

ProjectLifecycle::ProjectLifecycle() = default;

// The working folder goes with the object, so whatever is still needed from it must be saved
// before.
ProjectLifecycle::~ProjectLifecycle() { CloseProject(); }

void ProjectLifecycle::CloseProject()
{
    // Remembered before the reset, because the folder is cleared when there was a project and also
    // when one is found on disk without a project.
    const bool hadProject = m_project != nullptr;
    m_project.reset();
    if (hadProject || QFileInfo::exists(paths::WorkDir()))
        paths::ClearWorkDir();
}

bool ProjectLifecycle::ShouldAskToSave() const
{
    // The null test comes first, so the question can be asked with no project open and is then
    // answered with false.
    return m_project && m_project->Modified() && m_project->TotalPageCount() >= 1;
}

void ProjectLifecycle::StartNewProject()
{
    CloseProject();
    m_project = std::make_unique<TProject>();
    m_project->Preloader = QStringLiteral("bookcase");
    m_project->IsQuick = false;
    CopyNewProjectDefaults(*m_project);
    // A new book's password is the user's configured default (the user still decides
    // whether the book asks for it).
    if (m_project->PSW().isEmpty())
        m_project->PSW = Config().BookPassword;
    prepareWorkingFolder();
    // This comes last, so that a new project counts as unchanged whatever the assignments above
    // did to the flag.
    m_project->SetModified(false);
}

bool ProjectLifecycle::StartFromPublished(const QString& folder)
{
    StartNewProject();
    int dropped = 0;
    try {
        dropped = LoadPublishedProject(*m_project, folder, paths::WorkDir());
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("New from a published book: ") + e.message());
        // A load that failed midway may have filled part of the settings, so the whole project is
        // discarded.
        CloseProject();
        return false;
    }
    // Runs after the load because the preloader and the page and cover sizes it uses come from the
    // project's settings.
    CompleteWorkingFolder();
    storage::NoticeDroppedReferences(dropped);
    return true;
}

void ProjectLifecycle::prepareWorkingFolder()
{
    // Clearing comes first, since CompleteWorkingFolder mostly copies only what is missing and
    // would keep files left by an earlier book.
    paths::ClearWorkDir();
    paths::EnsureWorkDir();
    QDir().mkpath(paths::workPath(WorkPath::Pages, true));
    // The player's interface and plug-ins from the start; the rest when the book is ready.
    for (const RuntimePart& part : PlayerRuntimeParts())
        if (part.archive)
            InstallRuntimePart(part, paths::WorkDir(), RuntimeCopy::Replace);
    for (WorkPath folder :
         {WorkPath::Images, WorkPath::FilesOther, WorkPath::Data, WorkPath::SearchIndex, WorkPath::Elements})
        QDir().mkpath(paths::workPath(folder, true));
    Tcontent contents;
    contents.SaveToFile(paths::workPath(WorkPath::TocXml, true));
}

QString ProjectLifecycle::ProjectFileFor(const QString& path)
{
    // Only the last extension is cut: "/books/my.atlas.pdf" gives "/books/my.atlas.ll". A bare
    // "atlas" gives "./atlas.ll", because path() is "." for a name without a folder.
    const QFileInfo info(path);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".ll");
}

std::unique_ptr<TLoadProjectThread> ProjectLifecycle::StartOpen(const QString& projectFile, bool withoutPages,
                                                                const std::function<void(TLoadProjectThread&)>& follow)
{
    // Tested before a project is started, so a wrong path leaves the current state as it was.
    if (!QFileInfo(projectFile).isFile())
        return nullptr;
    // A project that is already open is handed to the worker as it is; a caller that wants an
    // empty one starts it beforehand, as OpenProjectFile does.
    if (!m_project)
        StartNewProject();
    auto worker = std::make_unique<TLoadProjectThread>(projectFile, withoutPages, m_project.get());
    // Connections made after start() could miss the worker's first signals.
    if (follow)
        follow(*worker);
    worker->start();
    return worker;
}

bool ProjectLifecycle::FinishOpen(TLoadProjectThread& worker, bool cancelled, OpenFor purpose)
{
    if (cancelled)
        worker.stop();
    // The wait is needed even after a stop, because CloseProject below frees the project that the
    // worker may still be filling.
    runToEnd(worker);
    if (cancelled || !worker.succeeded()) {
        CloseProject();
        return false;
    }
    if (purpose == OpenFor::Viewing) {
        m_project->SetModified(false);
        return true;
    }
    AddRecentFile(paths::userPath(paths::UserPath::RecentProjects), worker.projectFile());
    PruneRecentFile(paths::userPath(paths::UserPath::RecentProjects));
    if (worker.withoutPages())
        m_project->ProjectName = QString();
    return true;
}

bool ProjectLifecycle::FinishBook(const BookWorker& worker)
{
    // The folder is completed even when the book was not rebuilt, and before ProjectReady, whose
    // template and search index steps work in that folder.
    if (worker.needsDesignFiles())
        CompleteWorkingFolder();
    if (!worker.rebuiltBook())
        return false;
    ProjectReady(worker.keepsLayout());
    return true;
}

void ProjectLifecycle::CompleteWorkingFolder()
{
    if (!m_project)
        return;
    TProject& project = *m_project;
    // The project names its preloader without folder or extension: "bookcase" becomes bookcase.swf
    // in the preloader folder. An empty name or a file that is not there falls back to the
    // standard bookcase movie.
    QString preloader = paths::appPath(AppPath::Preloader) + project.Preloader() + QStringLiteral(".swf");
    if (project.Preloader().isEmpty() || !QFileInfo(preloader).isFile())
        preloader = paths::appPath(AppPath::BookcaseSwf);
    copyFileWhenMissing(preloader, paths::workPath(WorkPath::BookSwf, true));
    copyFileWhenMissing(paths::appPath(AppPath::FrameworkSwf), paths::workPath(WorkPath::FrameworkSwf, true));
    // The page editor's movie at the sizes of a page, a spread, a cover and a cover spread.
    const struct {
        WorkPath file;
        int width;
        int height;
    } editors[] = {
        {WorkPath::PageEditorSwf, project.PageWidth(), project.PageHeight()},
        {WorkPath::LSPageEditorSwf, 2 * project.PageWidth(), project.PageHeight()},
        {WorkPath::PageEditorCoverSwf, project.CoverWidth(), project.CoverHeight()},
        {WorkPath::LSPageEditorCoverSwf, 2 * project.CoverWidth(), project.CoverHeight()},
    };
    const QString editorMovie = paths::appPath(AppPath::PageEditorSwf);
    // A spread doubles the width only: a 600 x 800 page with a 620 x 820 cover gives 600 x 800,
    // 1200 x 800, 620 x 820 and 1240 x 820.
    for (const auto& editor : editors) {
        const QString target = paths::workPath(editor.file, true);
        if (QFileInfo::exists(target) || !QFileInfo(editorMovie).isFile())
            continue;
        // A width or height of zero or less is no size to resize to, so the movie is copied at its
        // own size.
        if (editor.width <= 0 || editor.height <= 0) {
            copyFileWhenMissing(editorMovie, target);
            continue;
        }
        // A failed resize is logged and does not keep the other editor movies from being made.
        try {
            ResizeSwf(editorMovie, target, editor.width, editor.height);
        } catch (const LeaflineError& e) {
            LogMessage(e.message());
        }
    }
    copyFileWhenMissing(paths::appPath(AppPath::DefaultButtonCfg), paths::workPath(WorkPath::ButtonCfgXml, true));
    for (const RuntimePart& part : PlayerRuntimeParts()) {
        // The sound folder may hold the project's own sounds already: the player's are added.
        const bool sounds = part.target == WorkPath::FilesSnd;
        InstallRuntimePart(part, paths::WorkDir(), sounds ? RuntimeCopy::AddMissingFiles : RuntimeCopy::SkipExisting);
    }
    const QString workLangs = paths::workPath(WorkPath::FilesLangs, true);
    // The test covers both copies: once the folder exists, the user's languages are not laid over
    // it again.
    if (!QFileInfo::exists(workLangs)) {
        // The shipped languages with the user's own over them (a user copy wins).
        copyFolderWhenMissing(paths::appPath(AppPath::Langs), workLangs);
        if (QFileInfo(paths::userLangs()).isDir())
            CopyTreeReplacing(paths::userLangs(), workLangs);
    }
    InstallRuntimePart(RuntimeScriptsPart(), paths::WorkDir(), RuntimeCopy::SkipExisting);
    InstallRuntimePart(ReaderRuntimePart(), paths::WorkDir(), RuntimeCopy::SkipExisting);
    QDir().mkpath(paths::workPath(WorkPath::Data, true));
    const QString sounds = paths::workPath(WorkPath::SoundsXml, true);
    // A sounds.xml already in the folder wins over the playlist in memory.
    if (!QFileInfo::exists(sounds))
        project.Playlist->SaveToFile(sounds);
    // An empty book has no chapter 0, hence the count. The calls that reach the disk pass true to
    // workPath; this one passes false, as the value is stored in the book.
    if (project.book->Count() > 0)
        project.book->Chapter(0)->bgsound = paths::workPath(WorkPath::SoundsXml, false);
}

void ProjectLifecycle::ProjectReady(bool keepLayout, bool designShown)
{
    if (!m_project)
        return;
    TProject& project = *m_project;
    const QString work = paths::WorkDir();
    // Stiffness is applied before book.xml is written, so that the file is made from the adjusted
    // pages.
    ApplyStiffness(project);
    WriteBookXml(project, paths::workPath(WorkPath::BookXml, true));
    if (!designShown) {
        // A template that cannot be applied is logged only; the project is still marked as changed
        // and the index is still attempted.
        try {
            ApplyTemplate(project, project.TemplateGroup(), project.TemplateName(), keepLayout, work);
        } catch (const LeaflineError& e) {
            LogMessage(e.message());
        }
    }
    // FinishOpen clears this mark again when the project was opened only for viewing, so it has to
    // run after this method.
    project.SetModified(true);
    try {
        BuildSearchIndex(project, work);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("txt is not exist"));
        LogMessage(e.message());
    }
}

bool ProjectLifecycle::ShouldSave(bool saveAs) const
{
    // Save-as lifts only the need for changes; a project without pages is not saved either way.
    return m_project && (m_project->Modified() || saveAs) && m_project->TotalPageCount() >= 1;
}

std::unique_ptr<TSaveProjectThread> ProjectLifecycle::StartSave(const QString& projectFile,
                                                                const std::function<void(TSaveProjectThread&)>& follow)
{
    if (!m_project)
        return nullptr;
    QDir().mkpath(QFileInfo(projectFile).absolutePath());
    // Set before the clone is taken, so that the copy being written already carries its new file
    // name.
    m_project->ProjectName = projectFile;
    auto worker = std::make_unique<TSaveProjectThread>(CloneProject(*m_project), projectFile);
    if (follow)
        follow(*worker);
    worker->start();
    return worker;
}

bool ProjectLifecycle::FinishSave(const TSaveProjectThread& worker)
{
    // A failed save leaves the changed mark as it was, so ShouldAskToSave goes on answering as
    // before.
    if (!worker.succeeded())
        return false;
    if (m_project)
        m_project->SetModified(false);
    return true;
}

bool ProjectLifecycle::FinishSaveAs(const TSaveProjectThread& worker, const SaveTarget& target, bool overwrite,
                                    const QString& category, TCatalogXml* catalogue)
{
    if (!FinishSave(worker))
        return false;
    // Overwriting adds no entry, as a second one would list the same project twice. With a null
    // catalogue the step is skipped and the save still counts as successful.
    if (target.inProjectManager && !overwrite && catalogue) {
        TCatalogXmlItem* entry = catalogue->AddEntry();
        entry->Sort = TCatalogXml::ProjectSort;
        entry->Catalog = category;
        entry->Text = target.name;
        // The entry holds the folder with a closing slash, not the file:
        // "/projects/atlas/atlas.ll" is stored as "/projects/atlas/".
        entry->Path = QFileInfo(target.file).path() + u'/';
        entry->ImagePath = CoverPictureOf(target.file);
        catalogue->Close();
    }
    AddRecentFile(paths::userPath(paths::UserPath::RecentProjects), target.file);
    PruneRecentFile(paths::userPath(paths::UserPath::RecentProjects));
    return true;
}

} // namespace leafline
