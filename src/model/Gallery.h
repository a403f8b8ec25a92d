#pragma once
// A photo gallery file (referenced by gallery elements and gallery actions).
#include "model/BaseProj.h"

namespace leafline {

class Tphoto : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Tphoto, TBaseObjList)
public:
    Str filename{this, "filename"};
    Str title{this, "title"};
    Str description{this, "description"};
};

class TGallery : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TGallery, TBaseProj)
public:
    static constexpr const char* RootElement = "gallery";

    Tphoto* AddPhoto() { return AddNew<Tphoto>(); }
    Tphoto* Photo(int index) const { return ItemAs<Tphoto>(index); }
};

} // namespace leafline
