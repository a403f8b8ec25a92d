#pragma once
// The project catalogue (promanager.xml of the per-user folder): the projects saved to the
// project manager, shown as a bookcase filtered by sort and category. This is the logic;
// the windows ask the questions through the callbacks given.
#include "model/BaseProj.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace leafline {

class TCatalogXmlItem : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TCatalogXmlItem, TBaseObjList)
public:
    WStr ImagePath{this, "ImagePath"}; // the cover picture
    Str Sort{this, "Sort"};            // the kind of entry; projects have "project"
    WStr Catalog{this, "Catalog"};     // the category
    WStr Text{this, "Text"};           // the project's name
    WStr Path{this, "Path"};           // the project's folder, with a trailing separator
    Int ID{this, "ID", 0};
};

// An entry as the bookcase shows it.
struct CatalogShelfItem {
    QString imagePath;
    int id = 0;
    bool operator==(const CatalogShelfItem&) const = default;
};

// Asked before folders are deleted: the question text; true goes ahead.
using CatalogQuestion = std::function<bool(const QString& question)>;

class TCatalogXml : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TCatalogXml, TBaseProj)
public:
    static inline const QString ProjectSort = QStringLiteral("project");

    WStr CataList{this, "CataList", QStringLiteral("All,Family,Business")};

    TCatalogXmlItem* Entry(int index) const { return ItemAs<TCatalogXmlItem>(index); }
    TCatalogXmlItem* AddEntry() { return AddNew<TCatalogXmlItem>(); }
    QStringList Categories() const;

    // Loads file when it exists; otherwise (or when it cannot be read, which is logged)
    // rebuilds from the folders below userDataDir with category for every entry and saves.
    void Open(const QString& file, const QString& userDataDir, const QString& category);
    // One entry for every userDataDir/S/P/ holding P.jpg: ID counts from 0, Sort = S,
    // Catalog = category, Text = P, Path = the folder, ImagePath = the picture.
    void Rebuild(const QString& userDataDir, const QString& category);
    // The entries of a sort (case ignored) in a category (case ignored; "all" for every
    // category), in catalogue order.
    QList<CatalogShelfItem> Show(const QString& sort, const QString& category) const;
    // Deletes the project whose cover is imagePath: asks (LANG_DELETE_PROJECT and the
    // project's name) when its folder exists; on yes deletes the folder and the entry. Then
    // saves. True when the entry was removed.
    bool DeleteProject(const QString& imagePath, const CatalogQuestion& ask);
    // Deletes every project shown for sort and category whose folder exists, after one
    // question (LANG_CLEAR_PROJECT); nothing when the shown list is empty or the answer is
    // no. Saves and returns the number of projects removed.
    int ClearProjects(const QString& sort, const QString& category, const CatalogQuestion& ask);
    // CataList := the categories joined by ","; saves.
    void SaveCategories(const QStringList& categories);
    // Writes the catalogue from memory (the file is replaced).
    void Close();

    // Adds a category typed by the user (trimmed, lower-cased) to categories. False, leaving
    // the list alone, when it is empty or already there (letter case ignored): the dialog
    // then shows LANG_CATA_BLANK.
    static bool AddCategory(QStringList& categories, const QString& typed);

private:
    bool matches(const TCatalogXmlItem& entry, const QString& sort, const QString& category) const;
    void saveNow();
};

} // namespace leafline
