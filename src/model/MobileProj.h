/*
 * Declares the document trees behind the XML files of the mobile edition. Root classes derive from
 * TBaseProj and name their root element, while plain nodes below them derive from TMnode. Fields
 * are built with their owner, a name string and often a default. Single children sit in Obj
 * fields; repeated ones are added through AddNew and fetched by index through ItemAs. The button,
 * video and text classes serve as both root and item.
 */
#pragma once
// The description files of the HTML5 edition (mobile\data\*.xml): the reader's settings and
// menus, the page pictures, the searchable text, the sounds, and the items taken from the
// pages (link buttons, videos, texts). Class prefix "TM", the sound classes "TMS".
#include "model/BaseProj.h"
#include "model/ProductDefaults.h"

namespace leafline {

// A node of the mobile family.
class TMnode : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TMnode, TBaseObjList)
public:
    // Derived nodes inherit this prefix unless they declare their own, as TMSpages does.
    static constexpr const char* ClassPrefix = "TM";
};

// ---------------------------------------------------------------------------
// bookinfo.xml

class TMbasebutton : public TMnode {
    LEAFLINE_DOCUMENT_CLASS(TMbasebutton, TMnode)
public:
    Bool visible{this, "visible", false};
    Str icon{this, "icon"};
    // This flag and the next two are left out of the file while false. A new button also starts
    // them at false, so a missing attribute and a false one mean the same.
    Bool singlePage{this, "singlePage", false, OmitWhen("false")};
    Bool doublePage{this, "doublePage", false, OmitWhen("false")};
    Bool entirePDF{this, "entirePDF", false, OmitWhen("false")};
    // Left out while empty, so only buttons with a link carry it; the bottom menu's constructor
    // gives one to info.
    Str url{this, "url", OmitWhenEmpty};
};

class TMleftmenu : public TMnode {
    LEAFLINE_DOCUMENT_CLASS(TMleftmenu, TMnode)
public:
    // Marks a node without a list of items, although TMnode derives from a list class: its
    // children are the named fields below.
    static constexpr bool NoItems = true;

    // Visible at first: toc, thumbs, sns, print, setting, about.
    explicit TMleftmenu(TBaseObj* parent = nullptr);

    // issues, pdf, download and close keep the button default and start hidden. A new button that
    // should show at first must also join the list in the constructor.
    Obj<TMbasebutton> issues{this, "issues"};
    Obj<TMbasebutton> toc{this, "toc"};
    Obj<TMbasebutton> thumbs{this, "thumbs"};
    Obj<TMbasebutton> sns{this, "sns"};
    Obj<TMbasebutton> print{this, "print"};
    Obj<TMbasebutton> pdf{this, "pdf"};
    Obj<TMbasebutton> download{this, "download"};
    Obj<TMbasebutton> setting{this, "setting"};
    Obj<TMbasebutton> about{this, "about"};
    Obj<TMbasebutton> close{this, "close"};
    Bool showTabBackground{this, "showTabBackground", false};
    // The menu's own flag, separate from those of its buttons: the constructor turns buttons on
    // but leaves this one false.
    Bool visible{this, "visible", false};
    Bool hideAfterZoom{this, "hideAfterZoom", false};
};

class TMbottommenu : public TMnode {
    LEAFLINE_DOCUMENT_CLASS(TMbottommenu, TMnode)
public:
    static constexpr bool NoItems = true;

    // Every button visible at first; info links to the product page.
    explicit TMbottommenu(TBaseObj* parent = nullptr);

    // Has a path even though showBackground starts false, so a picture is already named when that
    // flag is turned on.
    Str background{this, "background", QStringLiteral("content/images/menuBackground.png")};
    Bool visible{this, "visible", false};
    Bool iconSameSize{this, "iconSameSize", false};
    Str position{this, "position", QStringLiteral("top")};
    Bool hideAfterZoom{this, "hideAfterZoom", false};
    Bool autoHideOnFullScreen{this, "autoHideOnFullScreen", false};
    Bool showBackground{this, "showBackground", false};
    // The constructor lists the twelve buttons from here to next by name; one added here stays
    // hidden until it joins that list.
    Obj<TMbasebutton> help{this, "help"};
    Obj<TMbasebutton> info{this, "info"};
    Obj<TMbasebutton> zoom{this, "zoom"};
    Obj<TMbasebutton> autoflip{this, "autoflip"};
    Obj<TMbasebutton> search{this, "search"};
    Obj<TMbasebutton> hightlight{this, "hightlight"};
    Obj<TMbasebutton> bookmark{this, "bookmark"};
    Obj<TMbasebutton> notes{this, "notes"};
    Obj<TMbasebutton> fullscreen{this, "fullscreen"};
    Obj<TMbasebutton> sound{this, "sound"};
    Obj<TMbasebutton> back{this, "back"};
    Obj<TMbasebutton> next{this, "next"};
};

class TMbookinfo : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TMbookinfo, TBaseProj)
public:
    static constexpr const char* RootElement = "bookinfo";
    // Repeated in the root classes because they derive from TBaseProj and so do not inherit the
    // prefix of TMnode.
    static constexpr const char* ClassPrefix = "TM";
    static constexpr bool NoItems = true;

    Obj<TMleftmenu> leftmenu{this, "leftmenu"};
    Obj<TMbottommenu> bottommenu{this, "bottommenu"};
    Int pageWidth{this, "pageWidth", 0};
    Int pageHeight{this, "pageHeight", 0};
    Str title{this, "title"};
    // Starts with the same address as the bottom menu's info button but is a separate value:
    // changing one leaves the other as it was.
    Str companyURL{this, "companyURL", VendorProductPage()};
    Str gateway{this, "gateway", VendorMailGateway()};
    Bool rightToLeft{this, "rightToLeft", false};
    // Set even while autoFlip is false, so switching autoFlip on without choosing an interval
    // leaves it at 5.
    Int autoFlipSeconds{this, "autoFlipSeconds", 5};
    // 4539717 is 0x454545: the three colour bytes are equal, so this default reads the same with
    // red and blue exchanged.
    UInt bgColor{this, "bgColor", 4539717};
    Str bgImage{this, "bgImage"};
    Bool autoFlip{this, "autoFlip", false};
    Str companyName{this, "companyName", VendorShortName()};
    Str ab{this, "ab"};
    Bool hardCover{this, "hardCover", false};
    Str password{this, "password"};
    Str analyticsUA{this, "analyticsUA"};
};

// ---------------------------------------------------------------------------
// pages.xml

// A link of a page to another page (from its PDF): the area as fractions of the page.
class TMlink : public TMnode {
    LEAFLINE_DOCUMENT_CLASS(TMlink, TMnode)
public:
    Int page{this, "page", 0}; // the target page, 1-based
    // As fractions, x 0.25 with width 0.5 covers the middle half of the page across, whatever the
    // size of its picture.
    Float x{this, "x", 0};
    Float y{this, "y", 0};
    Float width{this, "width", 0};
    Float height{this, "height", 0};
};

class TMpage : public TMnode {
    LEAFLINE_DOCUMENT_CLASS(TMpage, TMnode)
public:
    // Separate from the page's position in TMpages: Page(index) looks up by position, not by this
    // number.
    Int id{this, "id", 0};
    Bool shadow{this, "shadow", false};
    Str source{this, "source"}; // the page picture, relative to the edition's folder
    Str medium{this, "medium"};
    Str thumb{this, "thumb"};

    // Links are the items of the page itself, so they go into its own list and not into a named
    // field.
    TMlink* AddLink() { return AddNew<TMlink>(); }
};

class TMpages : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TMpages, TBaseProj)
public:
    static constexpr const char* RootElement = "pages";
    static constexpr const char* ClassPrefix = "TM";

    Bool preload{this, "preload", false};
    Str ab{this, "ab"};

    TMpage* AddPage() { return AddNew<TMpage>(); }
    TMpage* Page(int index) const { return ItemAs<TMpage>(index); }
};

// ---------------------------------------------------------------------------
// search.xml

// The plain text of a page, written as a CDATA section.
class TMsearchtext : public TBaseCData {
    // In a CDATA section "<" and "&" need no escaping; only the sequence "]]>" cannot stand inside
    // one, because it ends the section.
    LEAFLINE_DOCUMENT_CLASS(TMsearchtext, TBaseCData)
public:
    static constexpr const char* ClassPrefix = "TM";
};

class TMsearchpage : public TMnode {
    LEAFLINE_DOCUMENT_CLASS(TMsearchpage, TMnode)
public:
    static constexpr bool NoItems = true;

    explicit TMsearchpage(TBaseObj* parent = nullptr);

    // AddSearchPage takes no number, so its caller fills this in along with the text.
    Int pageNumber{this, "pageNumber", 0};
    Obj<TMsearchtext> text{this, "text"};
};

class TMeBook : public TBaseProj {
    // Needs its own ItemClassFor because the element name "page" does not spell out TMsearchpage,
    // and TMpage, the picture page of pages.xml, is a different class with other fields.
    LEAFLINE_DOCUMENT_CLASS(TMeBook, TBaseProj)
public:
    static constexpr const char* RootElement = "eBook";
    static constexpr const char* ClassPrefix = "TM";

    TMsearchpage* AddSearchPage() { return AddNew<TMsearchpage>(); }
    TMsearchpage* SearchPage(int index) const { return ItemAs<TMsearchpage>(index); }

    // Its items are written as "page": read them back as search pages.
    const ClassInfo* ItemClassFor(QStringView elementName) const override;
};

// ---------------------------------------------------------------------------
// sounds.xml

class TMbackground : public TMnode {
    LEAFLINE_DOCUMENT_CLASS(TMbackground, TMnode)
public:
    Bool enable{this, "enable", false};
};

class TMSbackground : public TMbackground {
    // Adds no fields to TMbackground and differs from it only in being a class of its own.
    LEAFLINE_DOCUMENT_CLASS(TMSbackground, TMbackground)
};

class TMSflipping : public TMnode {
    LEAFLINE_DOCUMENT_CLASS(TMSflipping, TMnode)
public:
    Bool enable{this, "enable", false};
    Str url{this, "url"};
};

class TMSclick : public TMSflipping {
    // Reuses the enable and url fields of TMSflipping in a separate object, so the two sounds are
    // switched and chosen independently.
    LEAFLINE_DOCUMENT_CLASS(TMSclick, TMSflipping)
};

class TMSsound : public TMnode {
    LEAFLINE_DOCUMENT_CLASS(TMSsound, TMnode)
public:
    // Ties the sound to its page; the position in the list of TMSpages does not, so several sounds
    // can name one page.
    Int pageNumber{this, "pageNumber", 0};
    Bool repeatvalue{this, "repeatvalue", false}; // the attribute "repeat"
    Bool controlBar{this, "controlBar", false};
    Str url{this, "url"};
};

class TMSpages : public TMnode {
    LEAFLINE_DOCUMENT_CLASS(TMSpages, TMnode)
public:
    // Replaces the prefix inherited from TMnode for this class alone; the TMSsounds root goes back
    // to "TM".
    static constexpr const char* ClassPrefix = "TMS";

    explicit TMSpages(TBaseObj* parent = nullptr);

    TMSsound* AddSound() { return AddNew<TMSsound>(); }
    TMSsound* Sound(int index) const { return ItemAs<TMSsound>(index); }
};

class TMSsounds : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TMSsounds, TBaseProj)
public:
    static constexpr const char* RootElement = "sounds";
    static constexpr const char* ClassPrefix = "TM";
    static constexpr bool NoItems = true;

    Str ab{this, "ab"};
    Obj<TMbackground> background{this, "background"};
    Obj<TMSflipping> flipping{this, "flipping"};
    Obj<TMSclick> click{this, "click"};
    // The sounds of single pages lie one level down: they are added with pages->AddSound(), since
    // the root is marked as having no items.
    Obj<TMSpages> pages{this, "pages"};
};

// ---------------------------------------------------------------------------
// buttons.xml, videos.xml, texts.xml: each class is both the root (plural element name)
// and its items (singular element name).

// An item placed on a page: the page it belongs to, that page's size and its rectangle.
class TBaseMobile : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TBaseMobile, TBaseProj)
public:
    static constexpr const char* ClassPrefix = "TM";

    Int page{this, "page", 0};
    // The rectangle is in whole numbers to be read against this size, not in fractions as in
    // TMlink: x 150 with pagewidth 600 lies a quarter of the way across.
    Int pagewidth{this, "pagewidth", 0};
    Int pageheight{this, "pageheight", 0};
    Int x{this, "x", 0};
    Int y{this, "y", 0};
    Int width{this, "width", 0};
    Int height{this, "height", 0};
};

class TMbutton : public TBaseMobile {
    LEAFLINE_DOCUMENT_CLASS(TMbutton, TBaseMobile)
public:
    static constexpr const char* RootElement = "buttons";

    // The unset state is the word "none", not an empty string, so a test for it must compare with
    // that word.
    Str rollover{this, "rollover", QStringLiteral("none")};
    Int popupHeight{this, "popupHeight", 0};
    Str image{this, "image"};
    Str rolloverText{this, "rolloverText"};
    Str destination{this, "destination"};

    // Creates an item of the root's own class. The page and rectangle matter on the items; the
    // root has the same fields only because it shares the class.
    TMbutton* AddButton() { return AddNew<TMbutton>(); }
    TMbutton* Button(int index) const { return ItemAs<TMbutton>(index); }
};

class TMvideo : public TBaseMobile {
    LEAFLINE_DOCUMENT_CLASS(TMvideo, TBaseMobile)
public:
    static constexpr const char* RootElement = "videos";

    // Both this and url are left out while empty, so the file names just the source that was set.
    // Nothing here prevents setting both.
    Str youtubeId{this, "youtubeId", OmitWhenEmpty};
    Str url{this, "url", OmitWhenEmpty};
    Bool autoPlay{this, "autoPlay", false};
    Bool autoRepeat{this, "autoRepeat", false};
    Bool showControl{this, "showControl", false};
    Bool stopWhenFlip{this, "stopWhenFlip", false};

    TMvideo* AddVideo() { return AddNew<TMvideo>(); }
    TMvideo* Video(int index) const { return ItemAs<TMvideo>(index); }
};

class TMtext : public TBaseMobile {
    LEAFLINE_DOCUMENT_CLASS(TMtext, TBaseMobile)
public:
    static constexpr const char* RootElement = "texts";

    Str content{this, "content"};
    Str target{this, "target"};
    UInt color{this, "color", 0};
    UInt fontColor{this, "fontColor", 0};
    Int fontSize{this, "fontSize", 0};
    Str fontName{this, "fontName"};
    Str destination{this, "destination"};

    TMtext* AddText() { return AddNew<TMtext>(); }
    TMtext* Text(int index) const { return ItemAs<TMtext>(index); }
};

// A link area with its colours; it has no file of its own.
class TMhotlink : public TBaseMobile {
    // Unlike buttons, videos and texts, it declares no method for adding items of its own class.
    LEAFLINE_DOCUMENT_CLASS(TMhotlink, TBaseMobile)
public:
    static constexpr const char* RootElement = "hotlinks";

    UInt color{this, "color", 0};
    UInt fontColor{this, "fontColor", 0};
    Int fontSize{this, "fontSize", 0};
    Float opacity{this, "opacity", 0.0};
    Float rolloverOpacity{this, "rolloverOpacity", 0.0};
    Str rolloverText{this, "rolloverText"};
    UInt rolloverColor{this, "rolloverColor", 0};
    Str destination{this, "destination"};
};

// The book logo of the edition: placed like the other page items.
class TMbookLogo : public TBaseMobile {
    // Adds no fields: the page, the page size and the rectangle from TBaseMobile describe the
    // logo.
    LEAFLINE_DOCUMENT_CLASS(TMbookLogo, TBaseMobile)
};

} // namespace leafline
