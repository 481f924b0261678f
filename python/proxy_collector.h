// Python's garbage collector and the library's objects: a cycle that runs through
// the library (a host object that holds, through the library, the proxy that holds
// it) is found and broken like any other.
#pragma once

#include "python/string_caster.h"

namespace ra_riz::python {

// Makes the type of library objects' proxies (ObjectProxy) take part in collection.
void takePartInGc(PyHeapTypeObject* heapType);

}  // namespace ra_riz::python
