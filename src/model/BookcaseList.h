#pragma once
// The shelf of other books that the player shows (files\data\bookcase.xml, the project's
// BookCase).
#include "model/BaseProj.h"

namespace leafline {

class Titem : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Titem, TBaseObjList)
public:
    Str title{this, "title"};
    Str url{this, "url"};
    Str target{this, "target", QStringLiteral("_blank")};
    Str thumbnail{this, "thumbnail"};
};

class TBookcase : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TBookcase, TBaseProj)
public:
    static constexpr const char* RootElement = "bookcase";

    Titem* AddEntry() { return AddNew<Titem>(); }
    Titem* Entry(int index) const { return ItemAs<Titem>(index); }
    // Frees the entry at index and puts entry there.
    void ReplaceEntry(int index, Titem* entry) { ReplaceItem(index, entry); }
};

} // namespace leafline
