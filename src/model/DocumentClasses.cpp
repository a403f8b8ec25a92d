// The registrations of every document family: reading creates items of these classes by
// name. Registering a class registers its ancestors too.
#include "model/BookProj.h"
#include "model/BookcaseList.h"
#include "model/Bookmarks.h"
#include "model/ButtonConfig.h"
#include "model/CatalogXml.h"
#include "model/ClassRegistry.h"
#include "model/Contents.h"
#include "model/Gallery.h"
#include "model/LayoutProj.h"
#include "model/MobileProj.h"
#include "model/Playlist.h"
#include "model/PopupWindow.h"
#include "model/RecentList.h"
#include "model/TemplateXml.h"
#include "model/TextEffects.h"

namespace leafline {

namespace {

// The order of the lines is free, because a class that is already present, listed earlier or
// pulled in as an ancestor, is left as it is. Keys are lower-cased class names, so two classes
// whose names differ only in letter case would share one key and the second would be dropped
// silently.
void registerBookClasses()
{
    RegisterClass<Tchapter>();
    RegisterClass<Tpage>();
    RegisterClass<Tspreadpage>();
    RegisterClass<Tbackground>();
    RegisterClass<Tpagebackground>();
    RegisterClass<Timg>();
    RegisterClass<Tsrc>();
    RegisterClass<Tgal>();
    RegisterClass<Tnav>();
    RegisterClass<Tgif>();
    RegisterClass<Tarea>();
    RegisterClass<Tlnk>();
    RegisterClass<Tvid>();
    RegisterClass<Tvim>();
    RegisterClass<Ttxt>();
    RegisterClass<Tdytxt>();
    RegisterClass<Tbutxt>();
    RegisterClass<Tsnds>();
    RegisterClass<Taction>();
    RegisterClass<Teffect>();
    RegisterClass<Teffmenter>();
    RegisterClass<Teffenter>();
    RegisterClass<Teffleave>();
    RegisterClass<Twincontents>();
    RegisterClass<TAsulbox>();
    RegisterClass<TAsulbutton>();
    RegisterClass<TAsultext>();
    RegisterClass<TAsultogglebutton>();
    RegisterClass<Tbookmarks>();
    RegisterClass<Tbookmark>();
}

void registerLayoutClasses()
{
    // This first line also brings in TQgroup and TQnode, the ancestors of TQmegazine, which is why
    // neither has a line of its own.
    RegisterClass<TQmegazine>();
    RegisterClass<TQtitle>();
    RegisterClass<TQbackground>();
    RegisterClass<TQbox>();
    RegisterClass<TQtogglebutton>();
    RegisterClass<TQnavigation>();
    RegisterClass<TQthumbnails>();
    RegisterClass<TQbutton>();
    RegisterClass<TQbookmarks>();
    RegisterClass<TQtoc>();
    // TQsearch is already present here as the base of TQbookmarks; the repeated registration
    // changes nothing.
    RegisterClass<TQsearch>();
    RegisterClass<TQbookcase>();
    RegisterClass<TQfloatanchors>();
    RegisterClass<TQanchors>();
    RegisterClass<TQmagazine>();
    RegisterClass<TQinnerbg>();
    RegisterClass<TQtopbar>();
    RegisterClass<TQbottombar>();
    RegisterClass<TQtoggle>();
    RegisterClass<TQup>();
    RegisterClass<TQover>();
    RegisterClass<TQdown>();
    RegisterClass<TQbtn_up>();
    RegisterClass<TQbtn_down>();
    RegisterClass<TQcontents>();
    RegisterClass<TQcontent>();
    RegisterClass<TQnavbutton>();
    RegisterClass<TQnavtopbar>();
    RegisterClass<TQnavbottombar>();
    RegisterClass<TQmegazinebg>();
    RegisterClass<TQanchorsinfo>();
    RegisterClass<TQmzanchors>();
    RegisterClass<TQbrand>();
}

// The whole class name is the key, so Tbackground, TQbackground and TMbackground stay three
// separate entries although they end alike.
void registerMobileClasses()
{
    RegisterClass<TMpages>();
    RegisterClass<TMpage>();
    RegisterClass<TMlink>();
    RegisterClass<TMhotlink>();
    RegisterClass<TMbutton>();
    RegisterClass<TMbookinfo>();
    RegisterClass<TMbasebutton>();
    RegisterClass<TMleftmenu>();
    RegisterClass<TMbottommenu>();
    RegisterClass<TMbookLogo>();
    RegisterClass<TMtext>();
    RegisterClass<TMvideo>();
    RegisterClass<TMSsound>();
    RegisterClass<TMSsounds>();
    RegisterClass<TMSpages>();
    RegisterClass<TMSbackground>();
    RegisterClass<TMSclick>();
    RegisterClass<TMSflipping>();
    RegisterClass<TMbackground>();
    RegisterClass<TMeBook>();
    RegisterClass<TMsearchpage>();
    RegisterClass<TMsearchtext>();
}

// Tbookmarks, Tbookmark and Twincontents are also in registerBookClasses. The entry made there
// stays, and this group remains complete if the other list changes.
void registerAuxiliaryClasses()
{
    RegisterClass<Tplaylist>();
    RegisterClass<Tmusic>();
    RegisterClass<Tbookmarks>();
    RegisterClass<Tbookmark>();
    RegisterClass<Tcontent>();
    RegisterClass<TBookcase>();
    RegisterClass<Titem>();
    RegisterClass<Tbuttoncfgs>();
    RegisterClass<Tbuttoncfg>();
    RegisterClass<TGallery>();
    RegisterClass<Tphoto>();
    RegisterClass<Twincontents>();
    RegisterClass<TQtexteffect>();
    RegisterClass<TQeffects>();
    RegisterClass<TQeffect>();
    RegisterClass<TQspeeditem>();
    RegisterClass<TQenters>();
    RegisterClass<TQleaves>();
}

// Containers and their entries are both listed, because registration climbs to base classes but
// does not look at item types: TCatalogXml alone would not make TCatalogXmlItem known.
void registerCatalogueClasses()
{
    RegisterClass<TTemplatesData>();
    RegisterClass<TTemplate>();
    RegisterClass<TTemplateFile>();
    RegisterClass<TTemplateInfo>();
    RegisterClass<TButtonInfo>();
    RegisterClass<TOrders>();
    RegisterClass<TOrder>();
    RegisterClass<TRecents>();
    RegisterClass<TRecent>();
    RegisterClass<TTextXml>();
    RegisterClass<TTextXmlItem>();
    RegisterClass<TCatalogXml>();
    RegisterClass<TCatalogXmlItem>();
}

} // namespace

// Runs inside the call_once of FindClass. A new class that is read by name needs a line in one of
// these groups, unless it is an ancestor of a listed class or is registered elsewhere; otherwise
// CreateObject returns nullptr for its name.
void RegisterDocumentClasses()
{
    // Named directly, so that these two do not depend on a class in the groups below deriving from
    // them.
    RegisterClass<TBaseCData>();
    RegisterClass<TFontObj>();
    registerBookClasses();
    registerLayoutClasses();
    registerMobileClasses();
    registerAuxiliaryClasses();
    registerCatalogueClasses();
}

} // namespace leafline
