#pragma once
// The templates catalogue of the installation folder, the order of template categories,
// the per-user template use counts and the template information of older projects.
#include "model/BaseProj.h"

#include <QList>
#include <QStringList>

namespace leafline {

// A file or folder below templates\data\ (src) and where it goes in the book (des). A src
// with an extension is one file; one without is a folder copied whole.
class TTemplateFile : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TTemplateFile, TBaseObjList)
public:
    WStr src{this, "src"};
    WStr des{this, "des"};
};

// A template: its family (category) and its name within the family (value).
class TTemplate : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TTemplate, TBaseObjList)
public:
    WStr category{this, "category"};
    WStr value{this, "value"};

    TTemplateFile* AddTemplateFile() { return AddNew<TTemplateFile>(); }
    TTemplateFile* TemplateFile(int index) const { return ItemAs<TTemplateFile>(index); }
};

class TTemplatesData : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TTemplatesData, TBaseProj)
public:
    static constexpr const char* RootElement = "data";
    static constexpr const char* ItemClassRestriction = "TTemplate";

    WStr basepath{this, "basepath"};

    TTemplate* AddTemplate() { return AddNew<TTemplate>(); }
    TTemplate* Template(int index) const { return ItemAs<TTemplate>(index); }
    // The template of a family and name, letter case ignored; nullptr when there is none.
    TTemplate* FindTemplate(const QString& category, const QString& value) const;

    // Appends copies of the templates of a catalogue file; "templates.xml" also gives the
    // basepath. A missing or unreadable file is skipped (and logged). False when skipped.
    bool MergeFile(const QString& path);
};

// The catalogue of the installation: every templates.xml, templates2.xml, ... directly in
// folder, merged in name order, letter case ignored ("templates" + nothing or a whole
// number).
void BuildTemplatesCatalogue(const QString& folder, TTemplatesData& catalogue);

// Installed template packages: one folder per package below the per-user templates folder,
// laid out like the installation's templates folder (templates.xml, style/<category>/*.jpg,
// data/). The folder of every package, in name order (the installer's unfinished and
// replaced copies, whose names start with a full stop or end in ".old", are left out).
QString TemplatePackagesFolder();
QStringList TemplatePackageFolders(const QString& packagesFolder);
// Appends the templates of every package below packagesFolder to catalogue, each file
// entry's source made absolute inside its package (below its data/ folder, or below the
// folder its basepath names when that stays inside the package). An entry whose source
// would leave its package is dropped; a package whose templates.xml cannot be read is
// skipped (and logged). A template of the same category and name as one already in the
// catalogue is found after it.
void MergeTemplatePackages(const QString& packagesFolder, TTemplatesData& catalogue);
// The catalogue the program works with: the installation's templates, then those of the
// installed packages.
void BuildProgramTemplatesCatalogue(TTemplatesData& catalogue);

class TOrder : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TOrder, TBaseObjList)
public:
    Str name{this, "name"};
};

// order.xml of templates\style\: the order of the template categories.
class TOrders : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TOrders, TBaseProj)
public:
    static constexpr const char* RootElement = "orders";
    static constexpr const char* ItemClassRestriction = "TOrder";

    TOrder* Order(int index) const { return ItemAs<TOrder>(index); }
    // Reorders category names: for each entry i, a name found at another position a is
    // exchanged with the name at i.
    void OrderCategories(QStringList& categories) const;
};

class TRecent : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TRecent, TBaseObjList)
public:
    WStr Category{this, "Category"};
    WStr value{this, "value"};
    Int RecentCount{this, "RecentCount", 0};
    WStr ImagePath{this, "ImagePath"}; // the template's thumbnail
};

// templates_recent.xml: how often the user picked each template, most used first.
class TRecents : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TRecents, TBaseProj)
public:
    static constexpr const char* RootElement = "recents";
    static constexpr const char* ItemClassRestriction = "TRecent";
    static constexpr int GroupSize = 4;
    static constexpr int GroupMinimumCount = 2;

    TRecent* Entry(int index) const { return ItemAs<TRecent>(index); }
    void ReplaceEntry(int index, TRecent* entry) { ReplaceItem(index, entry); }

    // Loads the file; when it does not exist an empty list is saved there first.
    void Open(const QString& path);
    // One more use of a template: every entry of that family and name (exact) counts one up
    // and moves before its predecessor when it now has more uses; a template not yet listed
    // is appended with 0 uses.
    void CountUse(const QString& category, const QString& value, const QString& imagePath);
    // The gallery's "recent" group: in list order, at most GroupSize entries whose picture
    // exists and whose count is above GroupMinimumCount.
    QList<TRecent*> RecentGroup() const;
};

class TButtonInfo : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TButtonInfo, TBaseObjList)
public:
    Str value{this, "value"};
    Int width{this, "width", 0};
    Int height{this, "height", 0};
    Str ext{this, "ext"};
};

// The template information carried by projects of older versions.
class TTemplateInfo : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TTemplateInfo, TBaseProj)
public:
    static constexpr const char* RootElement = "TemplateInfo";
    static constexpr const char* ItemClassRestriction = "TButtonInfo";

    TButtonInfo* Button(int index) const { return ItemAs<TButtonInfo>(index); }
};

} // namespace leafline
