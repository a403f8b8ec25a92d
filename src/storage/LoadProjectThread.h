#pragma once
// Opening a project file: its contents go back into the working folder, the project
// document is read, the book's references become absolute again and the page thumbnails
// are announced in page order. A file that is not a ZIP archive is an older project and goes
// to the older-project converter.
#include "foundation/Worker.h"

#include <QString>
#include <functional>
#include <memory>

namespace leafline {

class TProject;

// Renders a page's SWF file to a PNG beside it (same name, ".png").
using SwfRenderer = std::function<void(const QString& swfFile)>;

struct RebuildHooks {
    // Told every page thumbnail, in page order (the path of the picture, made or not).
    std::function<void(const QString& thumbnail)> thumbnail;
    // Told after each chapter: chapters handled so far, pages in the book.
    std::function<void(int chapters, int pages)> chapterDone;
    // Renders PDF pages for their thumbnails when the project file carries no rendering.
    SwfRenderer render;
};

// Turns the references of a project read from a project file into absolute paths below
// root (the working folder) and makes the page thumbnails. Documents named by references
// (galleries, playlists) are rewritten only when they lie inside root. Web addresses stay.
void RebuildPaths(TProject& project, const QString& root, const RebuildHooks& hooks);

class TLoadProjectThread : public BookWorker {
    Q_OBJECT
public:
    // project: the project to load into (the main window's); nullptr makes one the worker
    // owns (project()). withoutPages: keep another project's settings but none of its pages.
    // The book it rebuilds keeps its layout when the file is of the current format.
    TLoadProjectThread(const QString& projectFile, bool withoutPages, TProject* project);
    ~TLoadProjectThread() override;

    // Replaces the page renderer (the swfrender converter program by default).
    void setRenderer(SwfRenderer renderer) { m_render = std::move(renderer); }

    TProject* project() const { return m_project; }
    bool withoutPages() const { return m_withoutPages; }
    const QString& projectFile() const { return m_file; }
    // 1 for a project file of the current format, 0 for an older one.
    int formatFlag() const { return m_format; }

protected:
    void run() override;

private:
    void fail(const QString& message);

    QString m_file;
    bool m_withoutPages;
    TProject* m_project;
    std::unique_ptr<TProject> m_ownProject;
    SwfRenderer m_render;
    int m_format = 1;
};

} // namespace leafline
