#pragma once
// The toolbar button configuration of the player (other\buttoncfg.xml of the installation,
// files\data\buttoncfg.xml of a book). Its root element is the class name.
#include "model/BaseProj.h"

namespace leafline {

class Tbuttoncfg : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Tbuttoncfg, TBaseObjList)
public:
    Str name{this, "name"};
    Bool visible{this, "visible", true};
};

class Tbuttoncfgs : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(Tbuttoncfgs, TBaseProj)
public:
    Tbuttoncfg* Button(int index) const { return ItemAs<Tbuttoncfg>(index); }
    // The first button named name exactly (letter case counts); nullptr when there is none.
    Tbuttoncfg* FindButton(const QString& name) const;
};

// Loads the configuration file, sets the visibility of the first button named name (no
// match changes nothing), saves the file and returns its text as written: the whole
// configuration that the player is given. Throws LeaflineError when the file cannot be read
// or written.
QString SetToolbarButtonVisible(const QString& file, const QString& name, bool visible);

} // namespace leafline
