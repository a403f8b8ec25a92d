// The registrations of every document family: reading creates items of these classes by
// name. Registering a class registers its ancestors too.
#include "model/BookProj.h"
#include "model/Bookmarks.h"
#include "model/ClassRegistry.h"

namespace leafline {

namespace {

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

} // namespace

void RegisterDocumentClasses()
{
    RegisterClass<TBaseCData>();
    RegisterClass<TFontObj>();
    registerBookClasses();
}

} // namespace leafline
