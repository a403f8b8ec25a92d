#pragma once
// A table of contents (files\data\toc.xml, mobile\data\contents.xml): entries nested to any
// depth; a chapter entry holds its sub-entries, leaf entries point to a page.
#include "model/BaseProj.h"

namespace leafline {

class Tcontent : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(Tcontent, TBaseProj)
public:
    static constexpr const char* RootElement = "contents";

    Int page{this, "page", 0};
    Str title{this, "title"};

    Tcontent* AddEntry() { return AddNew<Tcontent>(); }
    Tcontent* Entry(int index) const { return ItemAs<Tcontent>(index); }
};

} // namespace leafline
