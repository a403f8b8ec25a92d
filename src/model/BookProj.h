/*
 * Declares the typed node tree that a book file is read into and written from: a TBook owns
 * chapters, a chapter owns pages, and a page owns elements with their actions, effects and sources
 * below them. A field hands its owner, attribute name, default and sometimes an omission rule to
 * the property machinery, so the declarations themselves fix what is stored. The Add functions
 * without arguments create a child its parent already owns, and the typed getters check index and
 * class before returning a pointer the list still owns. Item elements are matched to classes by
 * prefix and name, so renaming a class changes the file format.
 */
#pragma once
// book.xml: the player's settings, the chapters, the pages and the elements on each page.
#include "model/BaseProj.h"
#include "model/Bookmarks.h"
#include "model/ProductDefaults.h"

#include <QStringList>

namespace leafline {

// ---------------------------------------------------------------------------
// Interface boxes of the player's background (class prefix "TAsul": "TAsulbox" -> "box").

class TAsulbox : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TAsulbox, TBaseObjList)
public:
    Str name{this, "name"};
    Str anchors{this, "anchors", OmitWhenBlank};
    Int width{this, "width", 0, OmitWhen("0")};
    Int height{this, "height", 0, OmitWhen("0")};
    Str background{this, "background", OmitWhenBlank};
    // The rule is matched against the value's text, which is why 1.0 is named as 1 here: a box
    // with alpha 1 stores no alpha, one with 0.5 does.
    Float alpha{this, "alpha", 1.0, OmitWhen("1")};
};

// Adds no properties; the class exists for its element name, button, and derives from TAsulbox so
// that Tbackground::Box can return it.
class TAsulbutton : public TAsulbox {
    LEAFLINE_DOCUMENT_CLASS(TAsulbutton, TAsulbox)
};

class TAsultext : public TAsulbox {
    LEAFLINE_DOCUMENT_CLASS(TAsultext, TAsulbox)
};

class TAsultogglebutton : public TAsulbox {
    LEAFLINE_DOCUMENT_CLASS(TAsultogglebutton, TAsulbox)
};

class Tbackground : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Tbackground, TBaseObjList)
public:
    // Items are stored under their class name less this prefix, and names read are looked up with
    // it put in front: text becomes TAsultext. With the inherited prefix T the same element would
    // be looked up as Ttext.
    static constexpr const char* ClassPrefix = "TAsul";

    TAsulbox* AddBox() { return AddNew<TAsulbox>(); }
    // Works for buttons, texts and toggle buttons too, as the cast accepts classes derived from
    // TAsulbox; an item of another class raises LeaflineError.
    TAsulbox* Box(int index) const { return ItemAs<TAsulbox>(index); }
};

// Static settings are inherited, so the TAsul prefix applies here without being repeated.
class Tpagebackground : public Tbackground {
    LEAFLINE_DOCUMENT_CLASS(Tpagebackground, Tbackground)
};

// ---------------------------------------------------------------------------
// Actions and effects of page elements.

class Twincontents : public TBaseCData {
    // Keeps its text in the inherited nodevalue, which is written as a CDATA section, so markup
    // characters such as < stand in the file unescaped.
    LEAFLINE_DOCUMENT_CLASS(Twincontents, TBaseCData)
};

class Taction : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Taction, TBaseObjList)
public:
    // Rules out list items only; wincontents is still a child element, because it is an object
    // property and not an item.
    static constexpr bool NoItems = true;

    Int actionid{this, "actionid", 0};
    Int page{this, "page", 0, OmitWhen("0")};
    Str url{this, "url", OmitWhenEmpty};
    Str target{this, "target", OmitWhenEmpty};
    Str email{this, "email", OmitWhenEmpty};
    Str wintitle{this, "wintitle", OmitWhenEmpty};
    Obj<Twincontents> wincontents{this, "wincontents"};
    Str fscommand{this, "fscommand", OmitWhenEmpty};
    Str jsfunction{this, "jsfunction", OmitWhenEmpty};
    Str src{this, "src", OmitWhenEmpty};
    Str gui{this, "gui"};
    // No omission rule is declared for widthpop and heightpop, so 400 and 300 are stored even when
    // untouched.
    Int widthpop{this, "widthpop", 400};
    Int heightpop{this, "heightpop", 300};
    Str galxml{this, "galxml"};
};

// Only Teffmenter builds on this class. Teffenter and Teffleave do not, so a cast to Teffect does
// not find them.
class Teffect : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Teffect, TBaseObjList)
public:
    Int id{this, "id", 0, OmitWhen("0")};
    Int time{this, "time", 0, OmitWhen("0")};
};

// The hover effect of an element.
class Teffmenter : public Teffect {
    LEAFLINE_DOCUMENT_CLASS(Teffmenter, Teffect)
public:
    Str Param1{this, "Param1"};
    Str Param2{this, "Param2"};
};

// The entrance effect of an element (a text effect of the catalogue and its speed).
class Teffenter : public TBaseObjList {
    // None of these eight properties has an omission rule, so defaults are stored as well when the
    // node is written.
    LEAFLINE_DOCUMENT_CLASS(Teffenter, TBaseObjList)
public:
    Str value{this, "value"};
    Str funname{this, "funname"};
    Float delay{this, "delay", 0.0};
    Int loop{this, "loop", 0};
    Bool rollback{this, "rollback", false};
    Float loopdelay{this, "loopdelay", 0.0};
    Float speed{this, "speed", 0.0};
    Float stagger{this, "stagger", 0.0};
};

// The leave effect of an element.
class Teffleave : public Teffenter {
    // A cast to Teffenter matches this class too, so test for Teffleave first where the two must
    // be told apart.
    LEAFLINE_DOCUMENT_CLASS(Teffleave, Teffenter)
};

// ---------------------------------------------------------------------------
// Page elements.

// What every page element has, written first.
class TBaseElem : public TBaseObjList {
    // Base fields are constructed before those of a subclass, which puts these attributes ahead of
    // the ones the subclass adds.
    LEAFLINE_DOCUMENT_CLASS(TBaseElem, TBaseObjList)
public:
    Int left{this, "left", 0, OmitWhen("0")};
    Int top{this, "top", 0, OmitWhen("0")};
    Int width{this, "width", 0, OmitWhen("0")};
    Int height{this, "height", 0, OmitWhen("0")};
    Float scaleX{this, "scaleX", 1.0, OmitWhen("1")};
    Float scaleY{this, "scaleY", 1.0, OmitWhen("1")};
    Int widthorg{this, "widthorg", 0, OmitWhen("0")};
    Int heightorg{this, "heightorg", 0, OmitWhen("0")};
    Str position{this, "position", OmitWhenEmpty};
    // Stored even at 1, unlike the alpha of TAsulbox, because no omission rule is declared; the
    // same holds for rotation at 0.
    Float alpha{this, "alpha", 1.0};
    Int rotation{this, "rotation", 0};
    Bool kar{this, "kar", false, OmitWhen("false")};
    Str caption{this, "caption"};
    Str srcorg{this, "srcorg", OmitWhenEmpty};
};

// A page element with a click action, a hover effect and entrance and leave effects.
class TActionElem : public TBaseElem {
    // Tgal, Tvid, Tsnd, Tsnds and Tnav derive from TBaseElem directly and have none of these
    // nodes, so code that handles actions must cast to TActionElem and expect null for them.
    LEAFLINE_DOCUMENT_CLASS(TActionElem, TBaseElem)
public:
    // The child element takes its name from the string given here, not from the class Taction, so
    // changing the string changes the file format.
    Obj<Taction> action{this, "action"};
    Obj<Teffmenter> effmenter{this, "effmenter"};
    Obj<Teffenter> effenter{this, "effenter"};
    Obj<Teffleave> effleave{this, "effleave"};
    Int event{this, "event", 0};
};

// A source of a picture element: a file path and the language it serves.
class Tsrc : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Tsrc, TBaseObjList)
public:
    Str lang{this, "lang"};
    Float scale{this, "scale", 0.0, OmitWhen("0")};
    Str nodevalue{this, "nodevalue"};
};

class Tlnk : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Tlnk, TBaseObjList)
public:
    Str url{this, "url"};
    Str target{this, "target"};
    Str lang{this, "lang"};
    Str nodevalue{this, "nodevalue"};
};

class Timg : public TActionElem {
    LEAFLINE_DOCUMENT_CLASS(Timg, TActionElem)
public:
    // Items of another class are refused, so AddNew with anything but Tsrc raises LeaflineError
    // and leaves the list as it was.
    static constexpr const char* ItemClassRestriction = "Tsrc";

    Bool yt{this, "yt", false, OmitWhen("false")};
    Str mask{this, "mask"};
    Int filetype{this, "filetype", 0};
    Str id{this, "id"};
    // Stored with its default even when yt is false: neither field looks at the other, and no
    // omission rule is declared.
    Str ytparam{this, "ytparam", QStringLiteral("autoplay=0&loop=0")};

    Tsrc* AddSrc() { return AddNew<Tsrc>(); }
    Tsrc* Src(int index) const { return ItemAs<Tsrc>(index); }
};

class Tgif : public TActionElem {
    LEAFLINE_DOCUMENT_CLASS(Tgif, TActionElem)
public:
    Str mask{this, "mask"};

    Tsrc* AddSrc() { return AddNew<Tsrc>(); }
    // Unlike Timg, this class sets no ItemClassRestriction, so an item may be of another class;
    // Src then raises LeaflineError instead of returning null.
    Tsrc* Src(int index) const { return ItemAs<Tsrc>(index); }
};

class Ttxt : public TActionElem {
    LEAFLINE_DOCUMENT_CLASS(Ttxt, TActionElem)
public:
    // Subclasses inherit this setting, so it covers Tdytxt and Tbutxt as well.
    static constexpr bool NoItems = true;

    Str align{this, "align", QStringLiteral("left"), OmitWhen("left")};
    // Signed 64 bits hold any unsigned 32-bit value, for instance 4294967295, without it turning
    // negative.
    Int64 color{this, "color", 0, OmitWhen("0")};
    Str content{this, "content"};
    Bool onlywhenactive{this, "onlywhenactive", true};
    Bool selectable{this, "selectable", false, OmitWhen("false")};
    Bool bold{this, "bold", false, OmitWhen("false")};
    Bool italic{this, "italic", false, OmitWhen("false")};
    Bool underline{this, "underline", false, OmitWhen("false")};
    UInt size{this, "size", 12, OmitWhen("12")};
    Str font{this, "font", QStringLiteral("tahoma"), OmitWhen("tahoma")};
    Bool usehtmltext{this, "usehtmltext", false, OmitWhen("false")};
    Int leading{this, "leading", 0, OmitWhen("0")};
    Int letterspacing{this, "letterspacing", 0, OmitWhen("0")};
};

// Dynamic text.
class Tdytxt : public Ttxt {
    // A cast to Ttxt matches this class and Tbutxt as well, so a test for the exact kind must come
    // before the general one.
    LEAFLINE_DOCUMENT_CLASS(Tdytxt, Ttxt)
public:
    Str src{this, "src"};
    Str content2{this, "content2", OmitWhenEmpty};
};

// Bubble text.
class Tbutxt : public Ttxt {
    LEAFLINE_DOCUMENT_CLASS(Tbutxt, Ttxt)
public:
    Str src{this, "src"};
    Str bubblecolor{this, "bubblecolor", OmitWhenEmpty};
};

class Tgal : public TBaseElem {
    LEAFLINE_DOCUMENT_CLASS(Tgal, TBaseElem)
public:
    // Neither src nor xml has an omission rule, so both are stored even when empty.
    Str src{this, "src"};
    Str xml{this, "xml"};
};

// A shape or a clickable area.
class Tarea : public TActionElem {
    LEAFLINE_DOCUMENT_CLASS(Tarea, TActionElem)
public:
    Str src{this, "src", OmitWhenEmpty};
    UInt color{this, "color", 0, OmitWhen("0")};
    Int borderside{this, "borderside", 0, OmitWhen("0")};
    UInt bordercolor{this, "bordercolor", 0, OmitWhen("0")};
    // Separate from the alpha inherited from TBaseElem: this one is left out at 1, while the
    // inherited one is stored.
    Float borderalpha{this, "borderalpha", 1.0, OmitWhen("1")};
};

class Tvid : public TBaseElem {
    LEAFLINE_DOCUMENT_CLASS(Tvid, TBaseElem)
public:
    Bool autoplay{this, "autoplay", true, OmitWhen("true")};
    Int delay{this, "delay", 0, OmitWhen("0")};
    // Default and rule have to agree, because an omitted attribute leaves a newly read node at its
    // default. If the default became 1000 while the rule stayed 2000, a video set to 2000 would be
    // saved without fade and come back with 1000.
    Int fade{this, "fade", 2000, OmitWhen("2000")};
    Str gui{this, "gui", OmitWhenEmpty};
    Int64 guicolor{this, "guicolor", 2134061875, OmitWhen("2134061875")};
    Bool loop{this, "loop", true};
    Bool nopause{this, "nopause", false, OmitWhen("false")};
    Bool onlywhenactive{this, "onlywhenactive", true};
    Str preview{this, "preview", OmitWhenEmpty};
    Bool restart{this, "restart", false, OmitWhen("false")};
    Bool stoptopreview{this, "stoptopreview", true};
    Str src{this, "src", OmitWhenEmpty};
};

// A hosted video (YouTube, Vimeo): src holds the video's identifier.
class Tvim : public Tvid {
    // Adds nothing to Tvid but is stored under its own element name, vim. A cast to Tvid accepts
    // both classes, so test for Tvim first where they are treated differently.
    LEAFLINE_DOCUMENT_CLASS(Tvim, Tvid)
};

// A sound element. Declared for completeness but not registered: books do not carry it.
class Tsnd : public TBaseElem {
    LEAFLINE_DOCUMENT_CLASS(Tsnd, TBaseElem)
public:
    Int delay{this, "delay", 0, OmitWhen("0")};
    Int fade{this, "fade", 2000, OmitWhen("2000")};
    Bool loop{this, "loop", true, OmitWhen("true")};
    // The default is false here but true in Tvid and Ttxt, so code that creates elements cannot
    // assume one value for all of them.
    Bool onlywhenactive{this, "onlywhenactive", false, OmitWhen("false")};
    Bool restart{this, "restart", false, OmitWhen("false")};
    Str src{this, "src", OmitWhenEmpty};
};

// A music list: src names a playlist file.
class Tsnds : public TBaseElem {
    LEAFLINE_DOCUMENT_CLASS(Tsnds, TBaseElem)
public:
    Str src{this, "src"};
};

// Has only the properties of TBaseElem; the class supplies the element name nav.
class Tnav : public TBaseElem {
    LEAFLINE_DOCUMENT_CLASS(Tnav, TBaseElem)
};

// ---------------------------------------------------------------------------
// Pages, chapters, book.

class Tpage : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Tpage, TBaseObjList)
public:
    // The rule names another number than the default, so an untouched page is saved with bgcolor
    // 13421772. Int64 is needed because 4291611852 does not fit a signed 32-bit integer.
    Int64 bgcolor{this, "bgcolor", 13421772, OmitWhen("4291611852")};
    Int width{this, "width", 0, OmitWhen("0")};
    Int height{this, "height", 0, OmitWhen("0")};
    Bool stiff{this, "stiff", false, OmitWhen("false")};
    Float stiffskew{this, "stiffskew", 1.0};
    // True makes the page a spread page (element "spreadpage"), false a plain "page".
    Bool landscape{this, "landscape", false, OmitWhen("false") | Hooked};
    Float shadows{this, "shadows", 0.25, OmitWhen("0.25")};
    Float foldfx{this, "foldfx", 0.5, OmitWhen("0.5")};
    Bool turningenabled{this, "turningenabled", true, OmitWhen("true")};

    // Appends element and takes it over; returns its index.
    int AddElement(TBaseElem* element) { return AddItem(element); }
    // Does not return null: an index outside the list or an item that is not a TBaseElem raises an
    // error. Use TryItemAs where other classes may occur.
    TBaseElem* Element(int index) const { return ItemAs<TBaseElem>(index); }
    // Inserts element at index (0 .. Count()) and takes it over.
    void InsertElement(int index, TBaseElem* element) { InsertItem(index, element); }

protected:
    // Called for landscape because that field is Hooked. The override has to pass the call on to
    // the base class, which handles hooked fields in general.
    void PropertyAssigned(PropertyBase& field, bool changed) override;
};

// A page that spans two page widths.
class Tspreadpage : public Tpage {
    LEAFLINE_DOCUMENT_CLASS(Tspreadpage, Tpage)
public:
    // Sets the element name but leaves landscape false. A plain Tpage with landscape true is also
    // saved as spreadpage, a name the default lookup maps to Tspreadpage, so the class of a page
    // can differ after a save and load.
    explicit Tspreadpage(TBaseObj* parent = nullptr);
};

class Tchapter : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Tchapter, TBaseObjList)
public:
    // Since 0 is left out of the file, a chapter set to 0 and one without the attribute look the
    // same after loading.
    Int pagewidth{this, "pagewidth", 0, OmitWhen("0")};
    Int pageheight{this, "pageheight", 0, OmitWhen("0")};
    Str bgsound{this, "bgsound", OmitWhenEmpty};

    Tpage* AddPage() { return AddNew<Tpage>(); }
    // Returns spread pages too, as Tspreadpage derives from Tpage.
    Tpage* Page(int index) const { return ItemAs<Tpage>(index); }
    // Inserts page at index (0 .. Count()) and takes it over.
    void InsertPage(int index, Tpage* page) { InsertItem(index, page); }
    // Frees the page at index and puts page there.
    void ReplacePage(int index, Tpage* page) { ReplaceItem(index, page); }
    // Moves the selected pages (indexes as decimal texts, numbered before the move) so that
    // they stand from target on in ascending order of their origin. Entries that are not
    // page indexes, and repeated entries, are ignored.
    void MovePages(const QStringList& selection, int target);
};

class TBook : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TBook, TBaseProj)
public:
    static constexpr const char* RootElement = "book";
    // Other classes are refused on insertion, which lets Chapter, PageCount and PageAt cast the
    // items without meeting a foreign one.
    static constexpr const char* ItemClassRestriction = "Tchapter";

    // Declared in addition to the inherited constructors because a new book is given its first
    // background box here.
    explicit TBook(TBaseObj* parent = nullptr);

    // Only an empty title is left out, so the text from DefaultSiteName is stored like any other
    // title.
    Str title{this, "title", DefaultSiteName(), OmitWhenEmpty};
    Str plugins{this, "plugins"};
    Int pagewidth{this, "pagewidth", 0};
    Int pageheight{this, "pageheight", 0};
    Str errorlevel{this, "errorlevel", QStringLiteral("NONE"), OmitWhen("NONE")};
    Int64 bgcolor{this, "bgcolor", 13421772, OmitWhen("4291611852")};
    Str searchindex{this, "searchindex", OmitWhenEmpty};
    Float stiffskew{this, "stiffskew", 1.0};
    Float foldfx{this, "foldfx", 0.5, OmitWhen("0.5")};
    Str guipath{this, "guipath", QStringLiteral("files/gui/")};
    Str asulextension{this, "asulextension", QStringLiteral("asul"), OmitWhen("asul")};
    // Never written, whatever its value, so a saved file does not carry a change made here.
    Bool bggradient{this, "bggradient", true, OmitAlways};
    Bool centercovers{this, "centercovers", true, OmitWhen("true")};
    Bool cornerhint{this, "cornerhint", true, OmitWhen("true")};
    Bool cornerhintonlyonce{this, "cornerhintonlyonce", true, OmitWhen("true")};
    Bool fadein{this, "fadein", false, OmitWhen("false")};
    Bool elementsfadein{this, "elementsfadein", true, OmitWhen("true")};
    Bool handcursor{this, "handcursor", false, OmitWhen("false")};
    Bool ignoresyslang{this, "ignoresyslang", false, OmitWhen("false")};
    Str lang{this, "lang", QStringLiteral("en"), OmitWhen("en")};
    Str langpath{this, "langpath", QStringLiteral("files/langs/")};
    Str flagpath{this, "flagpath", QStringLiteral("files/flags/")};
    Bool ltr{this, "ltr", true, OmitWhen("true")};
    Bool navbarbehindbook{this, "navbarbehindbook", false, OmitWhen("false")};
    Bool pagesounds{this, "pagesounds", true, OmitWhen("true")};
    Float pagethickness{this, "pagethickness", 0.1, OmitWhen("0.1")};
    Str pluginpath{this, "pluginpath", QStringLiteral("files/plugins/")};
    // The omission text lacks gal(30), so this default is written out.
    Str priorities{this, "priorities", QStringLiteral("vid(20); snd(15); area(5); nav(5); txt(5); gal(30)"),
                   OmitWhen("vid(20); snd(15); area(5); nav(5); txt(5)")};
    Bool reflection{this, "reflection", false, OmitWhen("false")};
    Float reflectionalpha{this, "reflectionalpha", 0.25, OmitWhen("0.25")};
    Bool reflectionfade{this, "reflectionfade", false, OmitWhen("false")};
    Float reflectionoffset{this, "reflectionoffset", 0.0, OmitWhen("0")};
    Bool reflectionskip{this, "reflectionskip", false, OmitWhen("false")};
    Float shadows{this, "shadows", 0.25, OmitWhen("0.25")};
    // Only the text snd/ is left out; the default files/snd/ is written.
    Str sndpath{this, "sndpath", QStringLiteral("files/snd/"), OmitWhen("snd/")};
    Float dragspeed{this, "dragspeed", 0.25, OmitWhen("0.25")};
    Str dragarea{this, "dragarea", QStringLiteral("top,middle,bottom"), OmitWhen("top,middle,bottom")};
    Str password{this, "password"};
    Int pwstart{this, "pwstart", 0};
    UInt spinecolor{this, "spinecolor", 13421772, OmitWhen("13421772")};
    Float spinecurvature{this, "spinecurvature", -0.5, OmitWhen("-0.5")};
    Float edgeperspective{this, "edgeperspective", 1.0, OmitWhen("1")};
    UInt edgecolor{this, "edgecolor", 13421772, OmitWhen("13421772")};
    Int startpage{this, "startpage", 1, OmitWhen("1")};
    Str thumbloadtext{this, "thumbloadtext", QStringLiteral("?"), OmitWhen("?")};
    Bool zoomdoubleclick{this, "zoomdoubleclick", false, OmitWhen("false")};
    Float zoommaxscale{this, "zoommaxscale", 2.0};
    Float zoomminscale{this, "zoomminscale", 0.25};
    Bool slidestart{this, "slidestart", false};
    Float slidedelay{this, "slidedelay", 3.0};
    Bool sliderepeat{this, "sliderepeat", false};
    // The toc, bookcase, layout, buttoncfg and about paths have no omission rule and are stored
    // even at their defaults.
    Str toc{this, "toc", QStringLiteral("files/data/toc.xml")};
    Str bookcase{this, "bookcase", QStringLiteral("files/data/bookcase.xml")};
    Str download{this, "download"};
    Bool minimode{this, "minimode", false};
    Int miniwidth{this, "miniwidth", 400};
    Int miniheight{this, "miniheight", 300};
    // Already holds one box when the constructor returns, so AddBox on a new book appends a second
    // one.
    Obj<Tbackground> background{this, "background"};
    Obj<Tbookmarks> bookmarks{this, "bookmarks"};
    Str layout{this, "layout", QStringLiteral("files/data/layout.xml")};
    Str buttoncfg{this, "buttoncfg", QStringLiteral("files/data/buttoncfg.xml")};
    Str about{this, "about", QStringLiteral("files/data/about.xml")};
    // A plain stored text: changing pagewidth or pageheight does not update it, so it has to be
    // set again with BookCheckValue after the page size changes.
    Str abc{this, "abc"};

    Tchapter* AddChapter() { return AddNew<Tchapter>(); }
    Tchapter* Chapter(int index) const { return ItemAs<Tchapter>(index); }
    // The number of pages in all chapters.
    int PageCount() const;
    // The page at a 0-based position counted through all chapters (nullptr past the end).
    Tpage* PageAt(int position) const;
};

} // namespace leafline
