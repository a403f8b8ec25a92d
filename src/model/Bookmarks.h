#pragma once
// Bookmarks: the book's own list (book.xml, project.xml) and mobile\data\bookmarks.xml.
#include "model/BaseProj.h"

namespace leafline {

class Tbookmark : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Tbookmark, TBaseObjList)
public:
    // Setting the title also sets content to the same text.
    Str title{this, "title", Hooked};
    Int page{this, "page", 0};
    UInt color{this, "color", 0};
    Str content{this, "content"};

protected:
    void PropertyAssigned(PropertyBase& field, bool changed) override;
};

class Tbookmarks : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(Tbookmarks, TBaseProj)
public:
    static constexpr const char* RootElement = "bookmarks";

    Tbookmark* AddBookmark() { return AddNew<Tbookmark>(); }
    Tbookmark* Bookmark(int index) const { return ItemAs<Tbookmark>(index); }
};

} // namespace leafline
