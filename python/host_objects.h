// Python objects standing where the library takes a host object: forms, event
// sinks, sort predicates, window-position strategies, list boxes, a host's own
// collection.
#pragma once

#include "python/string_caster.h"

#include <memory>
#include <optional>
#include <span>

#include "python/values.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"

namespace ra_riz::python {

namespace py = pybind11;

// A Python exception raised inside a host object, carried through the library as
// the library's Error when it is an ra_riz.Error (so the library sees its number),
// and raised again, the very same object, when it reaches Python.
class HostError : public Error {
 public:
  HostError(Long number, String source, String description, py::object exception)
      : Error(number, std::move(source), std::move(description)),
        exception_(exception.release().ptr(), [](PyObject* held) {
          if (!Py_IsInitialized()) return;
          py::gil_scoped_acquire gil;
          Py_DECREF(held);
        }) {}
  PyObject* exception() const { return exception_.get(); }

 private:
  std::shared_ptr<PyObject> exception_;
};

// The Python object behind a host object. The library may drop its last reference
// on any thread and at any time, so the reference is released under the GIL, and
// left alone once the interpreter is gone.
class HostObject : public PythonTarget {
 public:
  explicit HostObject(py::object target) : target_(std::move(target)) {}
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;
  HostObject(HostObject&&) = delete;
  HostObject& operator=(HostObject&&) = delete;
  virtual ~HostObject();

  const py::object& target() const override { return target_; }

  // A call of the library on the object, by the rules in __init__.py; nullopt when
  // the object has no such member, so that a typed interface can answer its default.
  std::optional<Variant> forward(StringView name, InvokeKind kind, std::span<Variant> args) const;

  String hostTypeName() const;
  // The name of its class or of any class it derives from.
  bool hostIsA(StringView name) const;

 private:
  py::object attribute(StringView name) const;
  py::object target_;
};

// The library object standing for a Python object: the same one for as long as the
// library holds it. Its kind follows the members the object has.
Object hostObjectFor(py::handle value);

}  // namespace ra_riz::python
