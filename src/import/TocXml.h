#pragma once
// The book's table of contents (files/data/toc.xml): the contents object of the open project
// and the file operations of an import (merging a PDF outline, appending a picture's entry).
#include "model/Contents.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace leafline {

class TTocXmlEx {
public:
    // Bound to the toc.xml at path; Contents starts empty (nothing is read or written).
    explicit TTocXmlEx(const QString& path);

    const QString& Path() const { return m_path; }
    Tcontent& Contents() { return *m_contents; }
    const Tcontent& Contents() const { return *m_contents; }

    // Writes Contents to Path, replacing the file. Throws LeaflineError.
    void SaveToc();
    // Reads Contents from Path (empty when the file does not exist). Throws LeaflineError.
    void LoadToc();

    // Adds the outline of a PDF (a contents document written by the outline converter) to
    // the file at Path. Entries are remapped from PDF pages to book pages: the PDF page that
    // stands at position i (0-based) of pages became book page offset + i + 1; entries whose
    // page was not imported are dropped with their sub-entries. The remapped outline is
    // written back to outlineFile. Path is written only as the last step. Throws LeaflineError.
    void MergeOutline(const QString& outlineFile, const QList<int>& pages, int offset);

    // After the book page pageNumber (1-based) was deleted, leaving pageCount pages: leaf
    // entries pointing at it go, later pages move down by one; a chapter entry pointing at
    // it points at the page that took its place. Contents is saved.
    void DeletePage(int pageNumber, int pageCount);

private:
    QString m_path;
    std::unique_ptr<Tcontent> m_contents;
};

// Replaces toc with a new contents object on path with an empty document, saved there.
void ResetToc(std::unique_ptr<TTocXmlEx>& toc, const QString& path);

// Appends one top-level entry to the contents file (made when it does not exist).
// Throws LeaflineError when the file cannot be read or written.
void AddContentsEntry(const QString& tocFile, const QString& title, int page);

// Remaps the pages of every entry below root (root itself untouched) by map, which gives the
// new page or -1 for an entry that goes. An entry that goes but keeps sub-entries stays, as
// their heading, pointing at the first of them.
void RemapContents(Tcontent& root, const std::function<int(const Tcontent& entry)>& map);

} // namespace leafline
