#pragma once
// The recent projects (recentpro.xml) and recent outputs (recentpub.xml) of the per-user
// folder: newest first, at most five.
#include "model/BaseProj.h"

namespace leafline {

class TTextXmlItem : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TTextXmlItem, TBaseObjList)
public:
    WStr Text{this, "Text"}; // the file name without extension
    WStr Path{this, "Path"}; // the full path of the project file or of the output
};

class TTextXml : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TTextXml, TBaseProj)
public:
    static constexpr int MaxEntries = 5;

    TTextXmlItem* Entry(int index) const { return ItemAs<TTextXmlItem>(index); }
    // Appends an entry (text and path as given).
    TTextXmlItem* AddEntry(const QString& text, const QString& path);
    // Inserts the entry for path at the top (text: its file name without extension) and
    // drops the oldest beyond MaxEntries.
    void AddRecent(const QString& path);
    // Removes the entries whose path no longer exists and every later entry with the same
    // path as the first one.
    void Prune();
};

// Loads the list file (a missing file counts as empty), adds path at the top and saves.
void AddRecentFile(const QString& listFile, const QString& path);
// Loads the list file (a missing file counts as empty), prunes it and saves.
void PruneRecentFile(const QString& listFile);

} // namespace leafline
