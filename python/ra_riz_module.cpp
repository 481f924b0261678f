// The Python face of the library's object model: classes made by name, members
// reached late-bound through each class's member table, the library's values as
// Python's own, and Python objects standing where the library takes a host object.
// Each part is a file of its own with an init_ function, in the order the module's
// names are made: the values and the errors before the calls whose signatures name
// them (a host's exception translated after the library's, so that it is tried
// first), the waits' wrapping last, once everything else is in place.
#include "python/string_caster.h"

namespace py = pybind11;

namespace ra_riz::python {

void init_values(py::module_& m);             // values.cpp
void init_errors(py::module_& m);             // errors.cpp
void init_host_objects(py::module_& m);       // host_objects.cpp
void init_object_proxy(py::module_& m);       // object_proxy.cpp
void init_member_descriptor(py::module_& m);  // member_descriptor.cpp
void init_factories(py::module_& m);          // factories.cpp
void init_listings(py::module_& m);           // listings.cpp
void init_text(py::module_& m);               // text.cpp
void init_language(py::module_& m);           // language.cpp
void init_gil_release(py::module_& m);        // gil_release.cpp

}  // namespace ra_riz::python

PYBIND11_MODULE(_ra_riz, m) {
  m.doc() = "RA_Riz: survey-coordinate helpers; the library's classes by name.";
  ra_riz::python::init_values(m);
  ra_riz::python::init_errors(m);
  ra_riz::python::init_host_objects(m);
  ra_riz::python::init_object_proxy(m);
  ra_riz::python::init_member_descriptor(m);
  ra_riz::python::init_factories(m);
  ra_riz::python::init_listings(m);
  ra_riz::python::init_text(m);
  ra_riz::python::init_language(m);
  ra_riz::python::init_gil_release(m);
}
