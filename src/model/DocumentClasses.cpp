// The registrations of every document family: reading creates items of these classes by
// name.
#include "model/ClassRegistry.h"

namespace leafline {

void RegisterDocumentClasses()
{
    RegisterClass<TBaseCData>();
    RegisterClass<TFontObj>();
}

} // namespace leafline
