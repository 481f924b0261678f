// The package's ways to make library objects: ra_riz.create by programmatic name,
// Collection(), each class's thread instance (clsMix() ...), and the generated
// classes that library objects become (_install_classes).
#include "python/string_caster.h"

#include "python/values.h"
#include "ra_riz/ra_riz.h"

namespace ra_riz::python {

namespace py = pybind11;

void init_factories(py::module_& m) {
  m.def(
      "create", [](const String& name) { return objectToPython(frame::createLibraryObject(name)); },
      py::arg("name"), "A new object of a library class, by programmatic name (RA_Riz.clsMix).");
  m.def(
      "Collection", [] { return objectToPython(Collection::create()); },
      "A new, empty Collection (Add, Remove, Item, Count; len, iteration, [i] and [key]).");
  m.def(
      "clsMix", [] { return objectToPython(clsMix::global()); }, "The thread's clsMix.");
  m.def("clsComponent", [] { return objectToPython(clsComponent::global()); });
  m.def("clsDebug", [] { return objectToPython(clsDebug::global()); });
  m.def("clsFile", [] { return objectToPython(clsFile::global()); });
  m.def("clsHunCharConv", [] { return objectToPython(clsHunCharConv::global()); });

  m.def(
      "_install_classes",
      [](const py::dict& classes) {
        for (auto [name, cls] : classes) generatedClasses()[name] = cls;
      },
      "Makes library objects of these type names instances of these Object subclasses.");
}

}  // namespace ra_riz::python
