#pragma once
// The staging area of one project save: what goes into the project file, under which names.
//
// Documents that the save rewrites are written into the staging folder. Media and page
// files are not copied there: the packer remembers which file goes under which name and the
// archive reads them from where they lie, so every file is read once and compressed once.
// Later entries for the same name replace earlier ones, as a copy over it would.
#include "foundation/ZipArchive.h"

#include <QHash>
#include <QMap>
#include <QString>

namespace leafline {

class TBaseProj;

class ProjectPacker {
public:
    // workDir: the book root the references are relative to; stagingDir: a new, empty folder.
    ProjectPacker(const QString& workDir, const QString& stagingDir);

    const QString& workDir() const { return m_workDir; }
    const QString& stagingDir() const { return m_stagingDir; }

    // Puts the file a stored reference names into the project and returns its reference
    // relative to the book root ("\" separated). A file inside the working folder keeps its
    // path there; any other file goes to files\elements\ + name + "_" + number + extension,
    // numbered from 0 within one save (the same file packed twice gets one name). A reference
    // that names no existing file is returned unchanged and nothing is packed.
    QString PackFile(const QString& reference);

    // Puts the file a reference names into the project under a given stored path ("/" or "\"
    // separated). With keepExisting an entry already there stays. False when the reference
    // names no existing file.
    bool PackAs(const QString& reference, const QString& storedPath, bool keepExisting = false);

    // True when the project already holds an entry under the stored path.
    bool Contains(const QString& storedPath) const;

    // The absolute path in the staging folder for a stored path; a document written there
    // replaces any file packed under that name.
    QString StagingPathFor(const QString& storedPath);
    // Writes a document into the staging folder under a stored path.
    void WriteDocument(TBaseProj& document, const QString& storedPath);

    // The archive's entries: the staging folder's tree and every packed file, with an entry
    // for every folder, sorted by name.
    QList<ZipEntry> Entries() const;

    // The absolute path a reference names when it is an existing file, else empty. Relative
    // references are read below the working folder and may not leave it.
    QString ExistingFile(const QString& reference) const;

private:
    static QString entryName(const QString& storedPath);

    QString m_workDir;
    QString m_stagingDir;
    int m_counter = 0;
    QMap<QString, QString> m_packed;        // entry name -> source file
    QHash<QString, QString> m_outsideNames; // source file -> its files\elements\ reference
};

} // namespace leafline
