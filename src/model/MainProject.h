/*
 * Declares the project document: TProject holds the book, the settings as typed properties, and
 * child objects for fonts, background, logo, bookmarks, playlist and bookcase. Each property
 * registers itself with its owner on construction, giving name, default and notify rule, so the
 * declarations alone define what the XML mapping sees. BackgroundValue turns the background
 * settings into one text, and CloneProject makes a detached copy to work on. Names, defaults and
 * declaration order all count, because files are read and written through them.
 */
#pragma once
// project.xml: everything the user decided about a book that is not page content, with
// the whole book inside. Setters of the project classes mark the project modified when
// the value changes (ProjectName, QuickFile and IsQuick only store the value).
#include "model/BaseProj.h"
#include "model/BookProj.h"
#include "model/BookcaseList.h"
#include "model/Bookmarks.h"
#include "model/Playlist.h"
#include "model/ProductDefaults.h"

#include <QStringList>
#include <memory>

namespace leafline {

// The title font of the navigation bar with its text and link. Colour in the colour
// picker's order (blue-green-red).
class TMyFont : public TFontObj {
    // Mind the byte order: 0x0000FF is red here but blue in the 0xRRGGBB fields of TBackgd, so a
    // colour carried from one to the other needs its outer bytes swapped.
    LEAFLINE_DOCUMENT_CLASS(TMyFont, TFontObj)
public:
    // TLogo inherits this default, so the text of a new logo also starts as the site name.
    WStr Text{this, "Text", DefaultSiteName(), NotifyEvery};
    WStr Url{this, "Url", NotifyEvery};
};

// The brand logo.
class TLogo : public TMyFont {
    LEAFLINE_DOCUMENT_CLASS(TLogo, TMyFont)
public:
    // UseLogo and UseImage are independent flags; turning either off leaves ImagePath and the
    // other values stored.
    Bool UseLogo{this, "UseLogo", false, Notify};
    Bool UseImage{this, "UseImage", false, Notify};
    WStr ImagePath{this, "ImagePath", Notify};
    Int ImageTrans{this, "ImageTrans", 0, Notify}; // transparency 0..10
    Colour BackColor{this, "BackColor", 0, Notify};
    Int Width{this, "Width", 100, Notify};
    Int Height{this, "Height", 100, Notify};
    WStr Target{this, "Target", Notify};
};

// The book background. Colours as 0xRRGGBB.
class TBackgd : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TBackgd, TBaseProj)
public:
    // The numbers are what AType stores, so they must not be renumbered. AType is a plain Int and
    // can hold other values too, which BackgroundValue treats as Image.
    enum Kind {
        Image = 0,
        SolidColor = 1,
        Gradient = 2
    };

    // BackgroundValue does not read this flag; it chooses by AType alone.
    Bool UseBackImg{this, "UseBackImg", false, Notify};
    Int64 BackColor1{this, "BackColor1", 0, Notify};
    // 10066329 is 0x999999, a mid grey. BackgroundValue uses this colour and ColorStyle only for a
    // gradient; a solid colour takes BackColor1 alone.
    Int64 BackColor2{this, "BackColor2", 10066329, Notify};
    Str ColorStyle{this, "ColorStyle", QStringLiteral("radial"), Notify};
    WStr ImagePath{this, "ImagePath", Notify};
    Str ImageStyle{this, "ImageStyle", QStringLiteral("Stretch"), Notify};
    // Not part of the text that BackgroundValue returns, so a caller has to handle it separately.
    Int TransParent{this, "TransParent", 10, Notify}; // 0..10
    Int AType{this, "AType", Image, Notify};

    // The background value of the magazine area: image(...), color(...) or gradient(...).
    QString BackgroundValue() const;
};

// The book held inside a project: its plugins are preset.
class TBookEx : public TBook {
    LEAFLINE_DOCUMENT_CLASS(TBookEx, TBook)
public:
    // Some commas are followed by a blank and some are not, so code that splits this list has to
    // trim the parts: keyboardnavigation comes out with a leading blank, javascript without one.
    static inline const QString DefaultPlugins =
        QStringLiteral("navigationbar, keyboardnavigation, links, password, pdflinks, anchors, index, titles, search, "
                       "gestures, draw, tuio, slideshow,javascript,swfaddress,print,thumbnails,bookmarks,select,"
                       "musicplayers, toc, share, about, bookcase");

    // Needed because plugins belongs to TBook, and its preset is assigned once the base is
    // constructed.
    explicit TBookEx(TBaseObj* parent = nullptr);
};

class TProject : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TProject, TBaseProj)
public:
    static constexpr const char* RootElement = "leaflinemaker";
    // Everything is held in named properties, so the writer emits no item elements for a project.
    static constexpr bool NoItems = true;

    // A TBookEx and not a plain TBook, so the book of a new project starts with the plugin list
    // filled in.
    Obj<TBookEx> book{this, "book"};
    Bool IsQuick{this, "IsQuick", false};
    WStr QuickFile{this, "QuickFile"};
    WStr ProjectName{this, "ProjectName"};
    WStr DefaultName{this, "DefaultName", Notify};
    Obj<TMyFont> MyFont{this, "MyFont"};
    WStr Google{this, "Google", Notify};
    Bool UseMiniMode{this, "UseMiniMode", false, Notify};
    // Kept apart from the PSW text, so the flag can be off while a text stays stored.
    Bool UsePSW{this, "UsePSW", false, Notify};
    Int MiniWidth{this, "MiniWidth", 400, Notify};
    Int MiniHeight{this, "MiniHeight", 300, Notify};
    Str PSW{this, "PSW", Notify};
    Int StartPage{this, "StartPage", 1, Notify};
    Obj<TBackgd> Backgd{this, "Backgd"};
    Bool UseFlipSound{this, "UseFlipSound", true, Notify};
    Bool UseBackSound{this, "UseBackSound", false, Notify};
    Bool UseSingleSound{this, "UseSingleSound", false, Notify};
    WStr BackSoundPath{this, "BackSoundPath", Notify};
    Bool IsRight2Left{this, "IsRight2Left", false, Notify};
    Bool IsFastene{this, "IsFastene", false, Notify};
    Bool IsHardCover{this, "IsHardCover", false, Notify};
    Bool IsHardPage{this, "IsHardPage", false, Notify};
    Bool IsAnimate{this, "IsAnimate", true, Notify};
    Bool IsCenterBook{this, "IsCenterBook", true, Notify};
    Bool IsLandScape{this, "IsLandScape", false, Notify};
    // An Int in spite of its name, so code must not assume that it holds only 0 or 1.
    Int IsOpenBook{this, "IsOpenBook", 1, Notify};
    Str DragArea{this, "DragArea", Notify};
    Float FlipSpeed{this, "FlipSpeed", 3.0, Notify};
    Float PageThick{this, "PageThick", 0.1, Notify};
    // 13421772 is 0xCCCCCC, a light grey; PageBackColor and EdgeColor start with the same value.
    Int64 SpineColor{this, "SpineColor", 13421772, Notify};
    Float Curvature{this, "Curvature", -0.5, Notify};
    Int64 PageBackColor{this, "PageBackColor", 13421772, Notify};
    // Named and typed like the colours around it, but it must not be passed on as one.
    Int64 PageTranColor{this, "PageTranColor", 0, Notify}; // transparency 0..10
    Float FoldLine{this, "FoldLine", 0.5, Notify};
    Str ZoomStep{this, "ZoomStep", Notify};
    Bool UseReflection{this, "UseReflection", false, Notify};
    // The default of 25 lies outside the 0..10 range of PageTranColor and TransParent, so these
    // values cannot be exchanged without conversion.
    Int RefTransparent{this, "RefTransparent", 25, Notify};
    Float RefOffset{this, "RefOffset", 0.0, Notify};
    Bool IsAutoPlay{this, "IsAutoPlay", false, Notify};
    Bool IsRepeat{this, "IsRepeat", false, Notify};
    Float DurationPlay{this, "DurationPlay", 0.0, Notify};
    // Brings its own font, text and link through TMyFont, independent of the MyFont property
    // above.
    Obj<TLogo> Logo{this, "Logo"};
    WStr Preloader{this, "Preloader", Notify};
    WStr LoadText{this, "LoadText", Notify};
    WStr PowerBy{this, "PowerBy", Notify};
    WStr NavigationStyle{this, "NavigationStyle", Notify};
    WStr ButtonStyle{this, "ButtonStyle", Notify};
    Bool ShowCover{this, "ShowCover", true, Notify};
    Bool ShowPreNext{this, "ShowPreNext", true, Notify};
    Bool ShowPlayStop{this, "ShowPlayStop", true, Notify};
    Bool ShowScreen{this, "ShowScreen", true, Notify};
    Bool ShowToc{this, "ShowToc", true, Notify};
    Bool ShowZoom{this, "ShowZoom", true, Notify};
    Bool ShowBookmark{this, "ShowBookmark", true, Notify};
    Bool ShowDownload{this, "ShowDownload", true, Notify};
    WStr DownloadUrl{this, "DownloadUrl", Notify};
    Bool ShowText{this, "ShowText", true, Notify};
    // The only Show flag that starts switched off.
    Bool ShowSlider{this, "ShowSlider", false, Notify};
    Bool ShowShare{this, "ShowShare", true, Notify};
    Bool ShowPrint{this, "ShowPrint", true, Notify};
    Bool ShowZoomBar{this, "ShowZoomBar", true, Notify};
    Bool ShowSearch{this, "ShowSearch", true, Notify};
    Bool ShowSearchBox{this, "ShowSearchBox", true, Notify};
    Bool ShowMusic{this, "ShowMusic", true, Notify};
    Bool ShowThumbnail{this, "ShowThumbnail", true, Notify};
    Bool ShowExit{this, "ShowExit", true, Notify};
    Bool ShowBookCase{this, "ShowBookCase", true, Notify};
    Float ButtonScale{this, "ButtonScale", 0.0, Notify};
    WStr IntroMovie{this, "IntroMovie", Notify};
    // A plain member records nothing with DescribeScope, so code that walks the described
    // properties passes over it, and changing it does not mark the project modified.
    QStringList IntroText; // kept in memory only, not written to the file
    WStr IntroEffect{this, "IntroEffect", Notify};
    Obj<TFontObj> FontObj{this, "FontObj"};
    WStr Scene{this, "Scene", Notify};
    Obj<Tbookmarks> Bookmarks{this, "Bookmarks"};
    Bool ShowAbout{this, "ShowAbout", true, Notify};
    Bool ShowDraw{this, "ShowDraw", true, Notify};
    Bool ShowLang{this, "ShowLang", true, Notify};
    Bool UseGradient{this, "UseGradient", false, Notify};
    Float Edge{this, "Edge", 1.0, Notify};
    Int64 EdgeColor{this, "EdgeColor", 13421772, Notify};
    // The group and the name start as a pair, float and normal.
    Str TemplateGroup{this, "TemplateGroup", QStringLiteral("float"), Notify};
    Str TemplateName{this, "TemplateName", QStringLiteral("normal"), Notify};
    WStr ExeTitle{this, "ExeTitle", Notify};
    WStr HtmlTitle{this, "HtmlTitle", Notify};
    WStr HtmlKeywords{this, "HtmlKeywords", Notify};
    WStr HtmlDescription{this, "HtmlDescription", Notify};
    WStr HtmlScript{this, "HtmlScript", Notify};
    Obj<Tplaylist> Playlist{this, "Playlist"};
    Obj<TBookcase> BookCase{this, "BookCase"};
    // The four page and cover sizes start at 0, so code that divides by one of them has to check
    // it first.
    Int PageWidth{this, "PageWidth", 0, Notify};
    Int PageHeight{this, "PageHeight", 0, Notify};
    Int CoverWidth{this, "CoverWidth", 0, Notify};
    Int CoverHeight{this, "CoverHeight", 0, Notify};
    Str Langs{this, "Langs", Notify};
    Str BookLangs{this, "BookLangs", QStringLiteral("en,jp,fr,de,ar"), Notify};

    // The number of pages in all chapters of the book.
    int TotalPageCount() const { return book->PageCount(); }
};

// A deep copy of the project that shares nothing with it and tells no window about its
// changes: what a save or a publication works on while the user goes on editing.
std::unique_ptr<TProject> CloneProject(const TProject& project);

} // namespace leafline
