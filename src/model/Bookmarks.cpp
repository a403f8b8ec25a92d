/*
 * Copies title into content at each title notification, whether or not it changed.
 */
#include "model/Bookmarks.h"

namespace leafline {

void Tbookmark::PropertyAssigned(PropertyBase& field, bool changed)
{
    if (&field == &title)
        content = title();
    TBaseObjList::PropertyAssigned(field, changed);
}

} // namespace leafline
