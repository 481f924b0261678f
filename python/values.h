// The library's values as Python's own, both ways, and the few Python types the
// module adds for what Python lacks (Null, Missing, an array with its own lower
// bound, a by-reference argument). The package's __init__.py documents the mapping
// for Python users. Below the host objects: a Python object the library takes as a
// host object is made by the maker host_objects.cpp installs, and comes back as
// itself through PythonTarget.
#pragma once

#include "python/string_caster.h"

#include <unordered_map>

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/variant.h"

namespace ra_riz::python {

namespace py = pybind11;

struct NullType {};
struct MissingType {};

// An array with a lower bound other than 0.
struct PyArray {
  Long lower = 0;
  py::list items;
};

// A by-reference argument: the member's written-back value lands in value.
struct Ref {
  py::object value;
};

// A library object as the package's generated classes take it in __init__.
struct Handle {
  Object object;
};

struct ObjectProxy {
  Object object;
};

// A library object that stands for a Python object (a host object): converted back
// to Python, it is that very object.
class PythonTarget {
 public:
  virtual const py::object& target() const = 0;

 protected:
  PythonTarget() = default;
  PythonTarget(const PythonTarget&) = default;
  PythonTarget& operator=(const PythonTarget&) = default;
  ~PythonTarget() = default;
};

// Makes the library object that stands for any other Python object passed to the
// library (host_objects.cpp installs it when the module loads).
using HostObjectMaker = Object (*)(py::handle value);
void setHostObjectMaker(HostObjectMaker make);

py::object toPython(const Variant& value);
Variant fromPython(py::handle value);
// The one proxy of a library object (see canonicalProxies), or a host object's own
// Python object.
py::object objectToPython(const Object& object);

// Objects kept for the life of the process: released at exit they would reach a
// finalized interpreter.
py::handle decimalType();
// The package's generated classes by type name (ra_riz._install_classes).
py::dict& generatedClasses();
// A function of the package's own Python part.
py::handle packageFunction(const char* name);

// The one proxy of each library object that Python holds, so that the proxy alone
// accounts for Python's hold when the collector asks (and `is` means the same
// object). Entries leave as their proxies are freed. Used under the GIL only.
std::unordered_map<const Dispatch*, PyObject*>& canonicalProxies();

}  // namespace ra_riz::python
