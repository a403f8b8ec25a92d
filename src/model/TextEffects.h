#pragma once
// The catalogue of text effects offered by the page editor (TextEffect.xml of the
// installation folder): entrance effects and leave effects, each with its speed choices.
#include "model/BaseProj.h"

namespace leafline {

class TQspeeditem : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TQspeeditem, TBaseObjList)
public:
    Float speed{this, "speed", 0.0};
    Float stagger{this, "stagger", 0.0};
};

class TQeffect : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TQeffect, TBaseObjList)
public:
    static constexpr const char* ClassPrefix = "TQ";

    Str value{this, "value"};     // the name shown to the user
    Str funname{this, "funname"}; // the effect function stored in a text element
    Float delay{this, "delay", 0.0};
    Int loop{this, "loop", 0};
    Bool rollback{this, "rollback", false};
    Float loopdelay{this, "loopdelay", 0.0};

    TQspeeditem* AddSpeedItem() { return AddNew<TQspeeditem>(); }
    TQspeeditem* SpeedItem(int index) const { return ItemAs<TQspeeditem>(index); }
};

class TQeffects : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TQeffects, TBaseObjList)
public:
    static constexpr const char* ClassPrefix = "TQ";

    TQeffect* AddEffect() { return AddNew<TQeffect>(); }
    TQeffect* Effect(int index) const { return ItemAs<TQeffect>(index); }
};

class TQenters : public TQeffects {
    LEAFLINE_DOCUMENT_CLASS(TQenters, TQeffects)
};

class TQleaves : public TQeffects {
    LEAFLINE_DOCUMENT_CLASS(TQleaves, TQeffects)
};

class TQtexteffect : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TQtexteffect, TBaseProj)
public:
    static constexpr const char* RootElement = "texteffect";
    static constexpr const char* ClassPrefix = "TQ";
    static constexpr bool NoItems = true;

    Obj<TQenters> enters{this, "enters"};
    Obj<TQleaves> leaves{this, "leaves"};
};

} // namespace leafline
