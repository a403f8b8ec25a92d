#pragma once
// Saving a project: the worker packs the working folder into one project file (".ll", a ZIP
// archive) with every reference of its documents rewritten relative to the book root.
//
// The worker works on its own copy of the project, so the interface may keep editing. It
// writes the archive under a temporary name and renames it into place only when complete:
// a failed save leaves an older project file (and its cover picture) as they were.
#include "foundation/Worker.h"

#include <QString>
#include <memory>

namespace leafline {

class ProjectPacker;
class TProject;
class Taction;

class TSaveProjectThread : public Worker {
    Q_OBJECT
public:
    // project: the worker's own copy (CloneProject); projectFile: the target file.
    TSaveProjectThread(std::unique_ptr<TProject> project, const QString& projectFile);
    ~TSaveProjectThread() override;

    const QString& projectFile() const { return m_projectFile; }

protected:
    void run() override;

private:
    void save();
    void packPages(ProjectPacker& packer);
    void packElement(ProjectPacker& packer, class TBaseElem& element, int page, int index);
    void PackActionResources(ProjectPacker& packer, Taction& action, const QString& name);
    void packGallery(ProjectPacker& packer, QString& documentReference, const QString& storedDocument,
                     const QString& photoPrefix);
    void packMusicList(ProjectPacker& packer, const QString& playlistFile, const QString& storedPlaylist,
                       const QString& skinPrefix, const QString& miniSkinPrefix, const QString& trackPrefix);
    void packSettings(ProjectPacker& packer);
    void rewriteLayout(ProjectPacker& packer);
    void packLanguages(ProjectPacker& packer);

    std::unique_ptr<TProject> m_project;
    QString m_projectFile;
    QString m_workDir;
    QString m_coverSource; // the first page's thumbnail, copied beside the file after the save
};

} // namespace leafline
