// The library object's proxy, ra_riz.Object: any member by name as an attribute
// (read at once for a parameterless property, else called), assignment by name, and
// an object with Count and Item as a Python sequence; ra_riz.Member, a member looked
// up on an object and called as a method.
#include "python/string_caster.h"

#include <optional>
#include <string>
#include <vector>

#include "python/argument_binding.h"
#include "python/proxy_collector.h"
#include "python/values.h"
#include "ra_riz/model/member_table.h"

namespace ra_riz::python {

namespace py = pybind11;

namespace {

std::vector<MemberInfo> membersNamed(const Object& object, StringView name) {
  std::vector<MemberInfo> found;
  for (MemberInfo& info : membersOf(object->typeName())) {
    if (sameMemberName(info.name, name)) found.push_back(std::move(info));
  }
  return found;
}

// A member looked up on an object, called as a method.
struct BoundMember {
  Object object;
  String name;
};

py::object getAttribute(const ObjectProxy& self, const std::string& attr) {
  if (attr.rfind("__", 0) == 0) throw py::attribute_error(attr);
  const String name = unitsOf(py::str(attr));
  bool method = false;
  bool property = false;
  for (const MemberInfo& info : membersNamed(self.object, name)) {
    if (info.kind == InvokeKind::Method) method = true;
    if (info.kind == InvokeKind::PropertyGet && info.minArgs == 0) property = true;
  }
  // A parameterless property reads at once; anything else is called. A type whose
  // members are not listed is called by name.
  if (property && !method) return callMember(self.object, name, InvokeKind::PropertyGet, {});
  if (!property && !method && !membersOf(self.object->typeName()).empty()) {
    if (membersNamed(self.object, name).empty()) throwNoSuchMember(name);
  }
  return py::cast(BoundMember{self.object, name});
}

void setAttribute(const ObjectProxy& self, const std::string& attr, py::handle value) {
  const String name = unitsOf(py::str(attr));
  Variant v = fromPython(value);
  const InvokeKind kind = v.isObject() ? InvokeKind::PropertySet : InvokeKind::PropertyLet;
  self.object->invoke(name, kind, std::span<Variant>(&v, 1));
}

py::list memberNames(const ObjectProxy& self) {
  py::list names;
  String previous;
  for (const MemberInfo& info : membersOf(self.object->typeName())) {
    if (info.name == previous) continue;
    names.append(info.name);
    previous = info.name;
  }
  return names;
}

// How many items an object has, when it has a Count.
std::optional<Long> countOf(const ObjectProxy& self) {
  try {
    return self.object->get(u"Count").toLong();
  } catch (const Error& e) {
    if (e.number() != err::kNoSuchMember) throw;
    return std::nullopt;
  }
}

}  // namespace

void init_object_proxy(py::module_& m) {
  py::class_<BoundMember>(m, "Member",
                          "A member looked up by name on an object, called as a method.")
      .def("__call__",
           [](const BoundMember& b, const py::args& args, const py::kwargs& kwargs) {
             return callMember(b.object, b.name, InvokeKind::Method, args, kwargs);
           })
      .def("__repr__", [](const BoundMember& b) {
        return "<ra_riz member " + toUtf8(b.object->typeName()) + "." + toUtf8(b.name) + ">";
      });

  py::class_<ObjectProxy>(m, "Object",
                          "A library object; any member by name, without regard to case.",
                          py::custom_type_setup(takePartInGc))
      .def(py::init([](const Handle& handle) { return ObjectProxy{handle.object}; }))
      .def("__getattr__", &getAttribute)
      .def("__setattr__", &setAttribute)
      .def("__dir__", &memberNames)
      .def("get",
           [](const ObjectProxy& self, const std::string& name, const py::args& args) {
             return callMember(self.object, unitsOf(py::str(name)), InvokeKind::PropertyGet, args);
           })
      // The four kinds of call by name, for the generated classes.
      .def(
          "_call",
          [](const ObjectProxy& self, const String& name, const py::args& args,
             const py::kwargs& kwargs) {
            return callMember(self.object, name, InvokeKind::Method, args, kwargs);
          },
          py::arg("name"), py::pos_only())
      .def(
          "_get",
          [](const ObjectProxy& self, const String& name, const py::args& args,
             const py::kwargs& kwargs) {
            return callMember(self.object, name, InvokeKind::PropertyGet, args, kwargs);
          },
          py::arg("name"), py::pos_only())
      .def("_let",
           [](const ObjectProxy& self, const String& name, const py::args& args) {
             return callMember(self.object, name, InvokeKind::PropertyLet, args);
           })
      .def("_set",
           [](const ObjectProxy& self, const String& name, const py::args& args) {
             return callMember(self.object, name, InvokeKind::PropertySet, args);
           })
      .def("__eq__",
           [](const ObjectProxy& self, py::handle other) {
             return py::isinstance<ObjectProxy>(other) &&
                    other.cast<ObjectProxy&>().object == self.object;
           })
      .def("__hash__",
           [](const ObjectProxy& self) { return std::hash<Dispatch*>()(self.object.get()); })
      // A Collection (or any object with Count and Item) as a Python sequence: len,
      // iteration, and [i] from 0 (negative from the end) or [key].
      .def("__len__",
           [](const ObjectProxy& self) {
             const auto count = countOf(self);
             if (!count) {
               throw py::type_error("object of type '" + toUtf8(self.object->typeName()) +
                                    "' has no len()");
             }
             return *count;
           })
      // Any object is true, as Python's are; one with a Count is false when empty.
      .def("__bool__",
           [](const ObjectProxy& self) {
             const auto count = countOf(self);
             return !count || *count != 0;
           })
      .def("__iter__",
           [](const ObjectProxy& self) {
             py::list items;
             const Long count = self.object->get(u"Count").toLong();
             for (Long i = 1; i <= count; ++i) {
               Variant index(i);
               items.append(toPython(self.object->get(u"Item", std::span<Variant>(&index, 1))));
             }
             return py::iter(items);
           })
      .def("__getitem__",
           [](const ObjectProxy& self, py::handle key) {
             Variant index = fromPython(key);
             if (auto* position = index.getIf<Long>()) {
               const Long count = self.object->get(u"Count").toLong();
               const Long i = *position < 0 ? count + *position : *position;
               if (i < 0 || i >= count) throw py::index_error();
               index = Variant(i + 1);
             }
             return toPython(self.object->get(u"Item", std::span<Variant>(&index, 1)));
           })
      .def_property_readonly("type_name",
                             [](const ObjectProxy& self) { return self.object->typeName(); })
      .def("__repr__", [](const ObjectProxy& self) {
        return "<ra_riz.Object " + toUtf8(self.object->typeName()) + ">";
      });
}

}  // namespace ra_riz::python
