#pragma once
// The life of the one open project, without windows: start a new project, open a project
// file, complete the working folder, make the project ready, save it and close it. The
// desktop program drives it from its main window and its progress window; the command line
// drives it with a terminal progress bar. The long steps (opening, saving) hand back their
// worker: the caller waits for it with its progress window and then calls the Finish step.
#include "storage/SaveTarget.h"

#include <QString>
#include <functional>
#include <memory>

namespace leafline {

class BookWorker;
class TCatalogXml;
class TLoadProjectThread;
class TProject;
class TSaveProjectThread;

class ProjectLifecycle {
public:
    ProjectLifecycle();
    ~ProjectLifecycle();
    ProjectLifecycle(const ProjectLifecycle&) = delete;
    ProjectLifecycle& operator=(const ProjectLifecycle&) = delete;

    // The open project, or nullptr.
    TProject* project() const { return m_project.get(); }

    // Closes any open project, makes an empty one with the new book's engine settings and
    // prepares a fresh working folder: the player interface (go.dll) and plug-ins (po.dll)
    // unpacked, the standard folders made, an empty table of contents.
    void StartNewProject();
    // Frees the project and deletes its working folder (the next one is a new folder).
    void CloseProject();
    // True when closing, opening or starting another project should first ask to save: the
    // project has changes and at least one page.
    bool ShouldAskToSave() const;

    // The project file a path names: the path with the extension ".ll".
    static QString ProjectFileFor(const QString& path);
    // Starts opening a project file into the open project (a new project is started when none
    // is open); follow connects to the worker before it starts. Returns nullptr when the file
    // does not exist (the window warns LANG_NO_PROJECT). withoutPages keeps only the file's
    // settings (new from a project).
    std::unique_ptr<TLoadProjectThread> StartOpen(const QString& projectFile, bool withoutPages,
                                                  const std::function<void(TLoadProjectThread&)>& follow = {});
    // After the progress window closed: cancelled (or failed) stops the worker, lets it end
    // and closes the project; otherwise the file goes to the top of the recent projects
    // (unless only viewed: then the project also counts as unchanged). A project opened
    // without pages forgets its file name, so that its next save asks where to go. True when
    // the project is open.
    enum class OpenFor {
        Editing,
        Viewing
    };
    bool FinishOpen(TLoadProjectThread& worker, bool cancelled, OpenFor purpose = OpenFor::Editing);
    // New from a published book: a new project with the settings the book in folder was
    // published with (no pages; references confined to the new working folder, see
    // PublishedProject.h) and its working folder completed; the caller makes it ready
    // (ProjectReady) and the user is told of dropped references. False (and no project) when
    // the folder holds no readable published project; the reason is logged.
    bool StartFromPublished(const QString& folder);
    // After a worker that builds the book (an import, an opening) ended without a window that
    // follows it: the working folder is completed when the worker asked for it, and the
    // project made ready when the worker rebuilt the book, as the main window does on the
    // worker's signals. True when the book was rebuilt.
    bool FinishBook(const BookWorker& worker);

    // Brings the player files into the working folder (BookWorker::designFilesNeeded): the
    // preloader as book.swf, framework.swf, the page-editor movies, the button configuration,
    // plug-ins, assets, interface files, languages, sounds, flags, scripts, the HTML5 edition;
    // each only when it is not there yet. Then the project's playlist as files\data\sounds.xml.
    void CompleteWorkingFolder();
    // The project's book is complete (BookWorker::bookRebuilt):
    // page stiffness, book.xml, the project's template (unless the design view shows the book
    // already; keepLayout keeps the book's own layout), the search index. The project counts
    // as changed.
    void ProjectReady(bool keepLayout, bool designShown = false);

    // True when saving would write anything: a project with at least one page that has
    // changes, or save-as.
    bool ShouldSave(bool saveAs) const;
    // Starts saving the open project to file (it becomes the project's file): the worker
    // works on a copy; follow connects to it before it starts. The file's folder is created.
    std::unique_ptr<TSaveProjectThread> StartSave(const QString& projectFile,
                                                  const std::function<void(TSaveProjectThread&)>& follow = {});
    // After a save as to target ended: when it succeeded, the project counts as saved, a
    // project saved to the project manager (not over an older one) gets its catalogue entry
    // in category, and the file goes to the top of the recent projects. True on success.
    bool FinishSaveAs(const TSaveProjectThread& worker, const SaveTarget& target, bool overwrite,
                      const QString& category, TCatalogXml* catalogue);
    // After a save to the project's own file: true on success (the project then counts as saved).
    bool FinishSave(const TSaveProjectThread& worker);

private:
    void prepareWorkingFolder();

    std::unique_ptr<TProject> m_project;
};

} // namespace leafline
