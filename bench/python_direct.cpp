// The peer of a late-bound Python call: the same C++ members bound directly with
// pybind11, as a host that wrote its own binding would have them. No name lookup,
// no Variant between Python and the member.
#include <pybind11/pybind11.h>

#include "ra_riz/ra_riz.h"

namespace py = pybind11;

PYBIND11_MODULE(ra_riz_direct_bench, m) {
  py::class_<ra_riz::clsMix, std::shared_ptr<ra_riz::clsMix>>(m, "clsMix")
      .def(py::init(&ra_riz::clsMix::create))
      .def("fRadFok", &ra_riz::clsMix::fRadFok);
  py::class_<ra_riz::Collection, std::shared_ptr<ra_riz::Collection>>(m, "Collection")
      .def(py::init(&ra_riz::Collection::create))
      .def("Add", [](ra_riz::Collection& c, double item) { c.Add(ra_riz::Variant(item)); })
      .def("Count", &ra_riz::Collection::Count);
}
