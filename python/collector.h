// Python's garbage collector and the C++ values of the module's types that hold
// Python objects: a Ref that holds itself, or a list holding the Array it is in, is a
// cycle the collector finds and breaks like any other. The lowest of the module's
// units: it calls none of the others.
#pragma once

#include "python/string_caster.h"

#include <memory>
#include <type_traits>

namespace ra_riz::python {

namespace py = pybind11;

// The C++ value of a pybind11 instance, or null while it is not made (or freed).
template <typename T>
T* valueOf(PyObject* self) {
  auto* instance = reinterpret_cast<py::detail::instance*>(self);
  auto holder = instance->get_value_and_holder();
  if (!holder.holder_constructed()) return nullptr;
  return holder.template holder<std::unique_ptr<T>>().get();
}

// Out of the collector's sight before the value goes: its destructor may run
// Python code, and with it a collection that must not look at a half-freed value.
inline void untrackedDealloc(PyObject* self) {
  PyObject_GC_UnTrack(self);
  py::detail::pybind11_object_dealloc(self);
}

// Makes a type whose value holds one Python object (member) take part in
// collection.
template <typename T, auto member>
void holdsPythonObject(PyHeapTypeObject* heapType) {
  PyTypeObject* type = &heapType->ht_type;
  type->tp_flags |= Py_TPFLAGS_HAVE_GC;
  type->tp_traverse = [](PyObject* self, visitproc visit, void* arg) -> int {
    Py_VISIT(Py_TYPE(self));
    if (T* value = valueOf<T>(self)) Py_VISIT((value->*member).ptr());
    return 0;
  };
  type->tp_clear = [](PyObject* self) -> int {
    if (T* value = valueOf<T>(self)) {
      using Held = std::remove_reference_t<decltype(value->*member)>;
      // Replaced before the old one goes: its release may run code that reads it.
      Held old = std::move(value->*member);
      if constexpr (std::is_same_v<Held, py::object>) {
        value->*member = py::none();
      } else {
        value->*member = Held();
      }
    }
    return 0;
  };
  type->tp_dealloc = untrackedDealloc;
}

}  // namespace ra_riz::python
