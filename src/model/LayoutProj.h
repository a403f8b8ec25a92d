/*
 * Declares the layout document as a tree of typed nodes, with TQlayout at the root, groups that
 * hold child nodes below it and leaves that hold plain values. The classes contain almost no
 * logic: each field registers itself with its owner under a name, a default and sometimes an omit
 * rule, and the class description built from these drives the XML mapping. Field names and their
 * order are therefore part of the file format, and many classes exist only to give a shared set of
 * fields another name.
 */
#pragma once
// layout.xml: the frame the player draws around the book (magazine area, navigation bar,
// the panels, the floating anchor sets and the brand logo). A fixed tree of object
// properties; every class uses the class prefix "TQ".
#include "model/BaseProj.h"

namespace leafline {

// A node of the layout family.
class TQnode : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TQnode, TBaseObjList)
public:
    // Inherited by the nodes below. The prefix has two characters, so an item of class TQup gets
    // the element name up.
    static constexpr const char* ClassPrefix = "TQ";
};

// A node of the layout family that has only object properties.
class TQgroup : public TQnode {
    LEAFLINE_DOCUMENT_CLASS(TQgroup, TQnode)
public:
    // Subclasses inherit this constant and ClassTraits picks it up from them, so a group needs no
    // setting of its own.
    static constexpr bool NoItems = true;
};

// ---------------------------------------------------------------------------
// Leaves

class TQtitle : public TQnode {
    LEAFLINE_DOCUMENT_CLASS(TQtitle, TQnode)
public:
    // 16777215 is 0xFFFFFF, white whichever end the red byte is on.
    UInt color{this, "color", 16777215};
    Str font{this, "font", QStringLiteral("Verdana")};
    Int size{this, "size", 12};
    Bool bold{this, "bold", true};
    Bool underline{this, "underline", false};
    Bool italic{this, "italic", false};
    Str url{this, "url"};
};

// Where an omit rule names a value, it is the text of the field's default, so an attribute left
// out on writing comes back the same in a freshly constructed node. Change a default and its omit
// text together, or files will read back with another value.
class TQbackground : public TQnode {
    LEAFLINE_DOCUMENT_CLASS(TQbackground, TQnode)
public:
    static inline const QString DefaultAnchors = QStringLiteral("0,0,pw,ph");

    // OmitWhen repeats the literal, so it has to be kept equal to DefaultAnchors by hand.
    Str anchors{this, "anchors", DefaultAnchors, OmitWhen("0,0,pw,ph")};
    Str background{this, "background"};
    Str scale9grid{this, "scale9grid", OmitWhenEmpty};
    Bool backgroundrepeat{this, "backgroundrepeat", false, OmitWhen("false")};
    Float alpha{this, "alpha", 1.0, OmitWhen("1")};
    Int width{this, "width", 0, OmitWhen("0")};
    Int height{this, "height", 0, OmitWhen("0")};
};

// Adds no field: it takes the values, defaults and omit rules of TQbackground and contributes only
// a class name of its own. The two navigation bar backgrounds below work the same way.
class TQmegazinebg : public TQbackground {
    LEAFLINE_DOCUMENT_CLASS(TQmegazinebg, TQbackground)
};

class TQnavbottombar : public TQbackground {
    LEAFLINE_DOCUMENT_CLASS(TQnavbottombar, TQbackground)
};

class TQnavtopbar : public TQbackground {
    LEAFLINE_DOCUMENT_CLASS(TQnavtopbar, TQbackground)
};

class TQbox : public TQnode {
    LEAFLINE_DOCUMENT_CLASS(TQbox, TQnode)
public:
    Str background{this, "background"};
};

// This class and the others derived from TQbox add nothing to its single background. They are
// separate types so that each state or part can be created under its own name.
class TQup : public TQbox {
    LEAFLINE_DOCUMENT_CLASS(TQup, TQbox)
};

class TQover : public TQbox {
    LEAFLINE_DOCUMENT_CLASS(TQover, TQbox)
};

class TQdown : public TQbox {
    LEAFLINE_DOCUMENT_CLASS(TQdown, TQbox)
};

class TQtoggle : public TQbox {
    LEAFLINE_DOCUMENT_CLASS(TQtoggle, TQbox)
};

class TQbtn_up : public TQbox {
    LEAFLINE_DOCUMENT_CLASS(TQbtn_up, TQbox)
};

class TQbtn_down : public TQbox {
    LEAFLINE_DOCUMENT_CLASS(TQbtn_down, TQbox)
};

class TQcontents : public TQbox {
    LEAFLINE_DOCUMENT_CLASS(TQcontents, TQbox)
};

class TQnavbutton : public TQnode {
    LEAFLINE_DOCUMENT_CLASS(TQnavbutton, TQnode)
public:
    // Floats, unlike the Int sizes of TQbackground and TQbrand, so these two can hold fractions.
    Float width{this, "width", 0.0};
    Float height{this, "height", 0.0};
};

class TQanchors : public TQnode {
    LEAFLINE_DOCUMENT_CLASS(TQanchors, TQnode)
public:
    // The three texts start empty and have no omit rule.
    Str normal{this, "normal"};
    Str left{this, "left"};
    Str leftmini{this, "leftmini"};
};

class TQmagazine : public TQanchors {
    LEAFLINE_DOCUMENT_CLASS(TQmagazine, TQanchors)
};

class TQinnerbg : public TQanchors {
    LEAFLINE_DOCUMENT_CLASS(TQinnerbg, TQanchors)
};

class TQtopbar : public TQanchors {
    LEAFLINE_DOCUMENT_CLASS(TQtopbar, TQanchors)
};

class TQbottombar : public TQanchors {
    LEAFLINE_DOCUMENT_CLASS(TQbottombar, TQanchors)
};

class TQmzanchors : public TQanchors {
    LEAFLINE_DOCUMENT_CLASS(TQmzanchors, TQanchors)
public:
    // Follows the inherited fields, since base class properties come first: normal, left,
    // leftmini, bottom.
    Str bottom{this, "bottom"};
};

class TQbrand : public TQnode {
    LEAFLINE_DOCUMENT_CLASS(TQbrand, TQnode)
public:
    // Starts at 0, while the alpha of TQbackground starts at 1.
    Float alpha{this, "alpha", 0.0};
    Str background{this, "background"};
    // With pw as 800 and w as the default width of 100, the first term gives 680 and the third
    // 780: a span as wide as w that ends 20 short of pw.
    Str anchors{this, "anchors", QStringLiteral("pw-20-w, ph-20-h, pw-20, ph-20")};
    Str url{this, "url"};
    Str target{this, "target"};
    Int width{this, "width", 100};
    Int height{this, "height", 100};
};

// ---------------------------------------------------------------------------
// Groups

class TQbutton : public TQgroup {
    LEAFLINE_DOCUMENT_CLASS(TQbutton, TQgroup)
public:
    // Each Obj field is a child node. The fields inside the child have the child as owner, so the
    // description of TQbutton lists only up, over and down.
    Obj<TQup> up{this, "up"};
    Obj<TQover> over{this, "over"};
    Obj<TQdown> down{this, "down"};
};

// Has the same three states as TQbutton but is an unrelated type; a change to one does not reach
// the other.
class TQcontent : public TQgroup {
    LEAFLINE_DOCUMENT_CLASS(TQcontent, TQgroup)
public:
    Obj<TQup> up{this, "up"};
    Obj<TQover> over{this, "over"};
    Obj<TQdown> down{this, "down"};
};

// Has two states only, with toggle in place of over and down.
class TQtogglebutton : public TQgroup {
    LEAFLINE_DOCUMENT_CLASS(TQtogglebutton, TQgroup)
public:
    Obj<TQup> up{this, "up"};
    Obj<TQtoggle> toggle{this, "toggle"};
};

class TQmegazine : public TQgroup {
    LEAFLINE_DOCUMENT_CLASS(TQmegazine, TQgroup)
public:
    Obj<TQtitle> title{this, "title"};
    Obj<TQmegazinebg> megazinebg{this, "megazinebg"};
};

class TQnavigation : public TQgroup {
    LEAFLINE_DOCUMENT_CLASS(TQnavigation, TQgroup)
public:
    // Separate from the title in TQmegazine, although both use the same class.
    Obj<TQtitle> title{this, "title"};
    Obj<TQnavbottombar> navbottombar{this, "navbottombar"};
    Obj<TQnavtopbar> navtopbar{this, "navtopbar"};
    Obj<TQnavbutton> navbutton{this, "navbutton"};
};

class TQthumbnails : public TQgroup {
    LEAFLINE_DOCUMENT_CLASS(TQthumbnails, TQgroup)
public:
    Obj<TQbtn_up> btn_up{this, "btn_up"};
    Obj<TQbtn_down> btn_down{this, "btn_down"};
    Obj<TQcontents> contents{this, "contents"};
    // A TQtogglebutton, where the content of TQsearch is a TQbutton; the property name does not
    // tell the class.
    Obj<TQtogglebutton> content{this, "content"};
};

class TQtoc : public TQgroup {
    LEAFLINE_DOCUMENT_CLASS(TQtoc, TQgroup)
public:
    Obj<TQcontents> contents{this, "contents"};
};

// A panel with scroll buttons, a list box and entry buttons.
class TQsearch : public TQgroup {
    LEAFLINE_DOCUMENT_CLASS(TQsearch, TQgroup)
public:
    Obj<TQbtn_up> btn_up{this, "btn_up"};
    Obj<TQbtn_down> btn_down{this, "btn_down"};
    Obj<TQcontents> contents{this, "contents"};
    Obj<TQbutton> content{this, "content"};
};

// Shares the four parts of TQsearch, as TQbookcase does, so a field added there appears in all
// three panels.
class TQbookmarks : public TQsearch {
    LEAFLINE_DOCUMENT_CLASS(TQbookmarks, TQsearch)
};

class TQbookcase : public TQsearch {
    LEAFLINE_DOCUMENT_CLASS(TQbookcase, TQsearch)
};

class TQfloatanchors : public TQgroup {
    LEAFLINE_DOCUMENT_CLASS(TQfloatanchors, TQgroup)
public:
    Obj<TQmagazine> magazine{this, "magazine"};
    Obj<TQinnerbg> innerbg{this, "innerbg"};
    Obj<TQtopbar> topbar{this, "topbar"};
    Obj<TQbottombar> bottombar{this, "bottombar"};
};

class TQanchorsinfo : public TQgroup {
    LEAFLINE_DOCUMENT_CLASS(TQanchorsinfo, TQgroup)
public:
    Obj<TQmzanchors> mzanchors{this, "mzanchors"};
};

// ---------------------------------------------------------------------------
// The document

class TQlayout : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TQlayout, TBaseProj)
public:
    // Replaces the class name TQlayout as the name of the root element.
    static constexpr const char* RootElement = "layout";
    // Repeated here because TQlayout derives from TBaseProj and so does not inherit the prefix
    // from TQnode.
    static constexpr const char* ClassPrefix = "TQ";
    static constexpr bool NoItems = true;

    Str name{this, "name"};
    Str category{this, "category"};
    // The spelling megazine is the name in the file; correcting it would leave existing layouts
    // unread at this point.
    Obj<TQmegazine> megazine{this, "megazine"};
    Obj<TQnavigation> navigation{this, "navigation"};
    Obj<TQthumbnails> thumbnails{this, "thumbnails"};
    Obj<TQtoc> toc{this, "toc"};
    Obj<TQsearch> search{this, "search"};
    Obj<TQbookmarks> bookmarks{this, "bookmarks"};
    Obj<TQbookcase> bookcase{this, "bookcase"};
    Obj<TQanchorsinfo> anchorsinfo{this, "anchorsinfo"};
    Obj<TQfloatanchors> floatanchors{this, "floatanchors"};
    Obj<TQbrand> brand{this, "brand"};
};

} // namespace leafline
