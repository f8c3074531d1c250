// The Instantiate functions of the kit's own archivable classes, by class name. They are
// listed in one table, rather than found by symbol, because the kit is a static library:
// its symbols are not exported from the programs that link it.
#ifndef _KIT_INSTANTIATION_H
#define _KIT_INSTANTIATION_H

#include <Archivable.h>

namespace BPrivate {

// NULL when className is not one of the kit's archivable classes.
instantiation_func KitInstantiationFunction(const char* className);

} // namespace BPrivate

#endif // _KIT_INSTANTIATION_H
