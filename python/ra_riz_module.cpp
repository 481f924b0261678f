// The Python face of the library's object model: classes made by name, members
// reached late-bound through each class's member table, and the library's values
// as Python's own.
//
// Values: None <-> Empty, ra_riz.Null <-> Null, bool, int (Long; Decimal when it
// does not fit), float (Double; Single comes out as float too), str (every 16-bit
// unit, lone surrogates included), decimal.Decimal <-> Decimal, list <-> array from
// 0 (ra_riz.Array for another lower bound), library objects <-> ra_riz.Object.
// By-reference arguments: pass an ra_riz.Ref; its .value holds what the member
// wrote back.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ra_riz/model/member_table.h"
#include "ra_riz/ra_riz.h"
#ifdef RA_RIZ_PYTHON_QT
#include "ra_riz/qt/install.h"
#endif

namespace py = pybind11;
using namespace ra_riz;

namespace {

// ---- text -------------------------------------------------------------------

// "surrogatepass" keeps a lone surrogate a code point of its own both ways.
String toUnits(py::handle text) {
  py::object bytes = py::reinterpret_steal<py::object>(
      PyUnicode_AsEncodedString(text.ptr(), "utf-16-le", "surrogatepass"));
  if (!bytes) throw py::error_already_set();
  char* data = nullptr;
  Py_ssize_t size = 0;
  PyBytes_AsStringAndSize(bytes.ptr(), &data, &size);
  String units(static_cast<std::size_t>(size) / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(data[2 * i]) |
                                     (static_cast<unsigned char>(data[2 * i + 1]) << 8));
  }
  return units;
}

py::str toPyStr(const String& units) {
  std::string bytes(units.size() * 2, '\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  int order = -1;  // little-endian, no byte-order mark read
  PyObject* text = PyUnicode_DecodeUTF16(bytes.data(), static_cast<Py_ssize_t>(bytes.size()),
                                         "surrogatepass", &order);
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

// ---- values -------------------------------------------------------------------

struct NullType {};

// An array with a lower bound other than 0.
struct PyArray {
  Long lower = 0;
  py::list items;
};

// A by-reference argument: the member's written-back value lands in value.
struct Ref {
  py::object value;
};

struct ObjectProxy {
  Object object;
};

py::object toPython(const Variant& value);
Variant fromPython(py::handle value);

py::object decimalType() {
  static py::object type = py::module_::import("decimal").attr("Decimal");
  return type;
}

py::object toPython(const Variant& value) {
  if (value.isEmpty() || value.isMissing()) return py::none();
  if (value.isNull()) return py::cast(NullType{});
  if (auto b = value.getIf<Boolean>()) return py::bool_(*b);
  if (auto i = value.getIf<Integer>()) return py::int_(*i);
  if (auto l = value.getIf<Long>()) return py::int_(*l);
  if (auto y = value.getIf<Byte>()) return py::int_(*y);
  if (auto s = value.getIf<Single>()) return py::float_(*s);
  if (auto d = value.getIf<Double>()) return py::float_(*d);
  if (auto m = value.getIf<Decimal>()) return decimalType()(m->toString('.'));
  if (auto s = value.getIf<String>()) return toPyStr(*s);
  if (const VariantArray* a = value.array()) {
    py::list items;
    if (a->isDimensioned()) {
      for (const Variant& v : a->items()) items.append(toPython(v));
    }
    if (!a->isDimensioned() || a->lbound() == 0) return items;
    return py::cast(PyArray{a->lbound(), items});
  }
  if (value.isObject()) {
    const Object& object = value.object();
    if (!object) return py::none();
    return py::cast(ObjectProxy{object});
  }
  return py::none();
}

VariantArray arrayFrom(Long lower, py::iterable items) {
  std::vector<Variant> values;
  for (py::handle item : items) values.push_back(fromPython(item));
  return VariantArray(lower, std::move(values));
}

Variant fromPython(py::handle value) {
  if (value.is_none()) return Variant();
  if (py::isinstance<NullType>(value)) return Variant(Null{});
  if (py::isinstance<py::bool_>(value)) return Variant(value.cast<bool>());
  if (py::isinstance<py::int_>(value)) {
    int overflow = 0;
    const long long n = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow == 0 && n >= INT32_MIN && n <= INT32_MAX) return Variant(static_cast<Long>(n));
    // Wider than Long: exact as a Decimal, error 6 beyond its 96 bits.
    const std::string digits = py::str(value).cast<std::string>();
    if (auto d = Decimal::parse(digits)) return Variant(*d);
    throw Error(err::kOverflow);
  }
  if (py::isinstance<py::float_>(value)) return Variant(value.cast<double>());
  if (py::isinstance<py::str>(value)) return Variant(toUnits(value));
  if (py::isinstance(value, decimalType())) {
    const std::string text = py::str(value).cast<std::string>();
    if (auto d = Decimal::parse(text)) return Variant(*d);
    throw Error(err::kOverflow);
  }
  if (py::isinstance<ObjectProxy>(value)) return Variant(value.cast<ObjectProxy&>().object);
  if (py::isinstance<PyArray>(value)) {
    auto& a = value.cast<PyArray&>();
    return Variant(arrayFrom(a.lower, a.items));
  }
  if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
    return Variant(arrayFrom(0, py::reinterpret_borrow<py::iterable>(value)));
  }
  throw Error(err::kTypeMismatch);
}

// ---- calls ----------------------------------------------------------------------

std::vector<MemberInfo> membersNamed(const Object& object, StringView name) {
  std::vector<MemberInfo> found;
  for (MemberInfo& info : membersOf(object->typeName())) {
    if (sameMemberName(info.name, name)) found.push_back(std::move(info));
  }
  return found;
}

py::object callMember(const Object& object, const String& name, InvokeKind kind, py::args args) {
  std::vector<Variant> values;
  values.reserve(args.size());
  for (py::handle arg : args) {
    values.push_back(py::isinstance<Ref>(arg) ? fromPython(arg.cast<Ref&>().value)
                                              : fromPython(arg));
  }
  const Variant result = object->invoke(name, kind, values);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (py::isinstance<Ref>(args[i])) args[i].cast<Ref&>().value = toPython(values[i]);
  }
  return toPython(result);
}

// A member looked up on an object, called as a method.
struct BoundMember {
  Object object;
  String name;
};

py::object getAttribute(const ObjectProxy& self, const std::string& attr) {
  if (attr.rfind("__", 0) == 0) throw py::attribute_error(attr);
  const String name = toUnits(py::str(attr));
  bool method = false;
  bool property = false;
  for (const MemberInfo& info : membersNamed(self.object, name)) {
    if (info.kind == InvokeKind::Method) method = true;
    if (info.kind == InvokeKind::PropertyGet && info.minArgs == 0) property = true;
  }
  // A parameterless property reads at once; anything else is called. A type whose
  // members are not listed (a host's own object) is called by name.
  if (property && !method) return callMember(self.object, name, InvokeKind::PropertyGet, {});
  if (!property && !method && !membersOf(self.object->typeName()).empty()) {
    if (membersNamed(self.object, name).empty()) throwNoSuchMember(name);
  }
  return py::cast(BoundMember{self.object, name});
}

void setAttribute(const ObjectProxy& self, const std::string& attr, py::handle value) {
  const String name = toUnits(py::str(attr));
  Variant v = fromPython(value);
  const InvokeKind kind = v.isObject() ? InvokeKind::PropertySet : InvokeKind::PropertyLet;
  self.object->invoke(name, kind, std::span<Variant>(&v, 1));
}

py::list memberNames(const ObjectProxy& self) {
  py::list names;
  String previous;
  for (const MemberInfo& info : membersOf(self.object->typeName())) {
    if (info.name == previous) continue;
    names.append(toPyStr(info.name));
    previous = info.name;
  }
  return names;
}

}  // namespace

PYBIND11_MODULE(ra_riz, m) {
  m.doc() = "RA_Riz: survey-coordinate helpers; the library's classes by name.";

  static py::exception<Error> error(m, "Error");
  py::register_exception_translator([](std::exception_ptr pending) {
    try {
      if (pending) std::rethrow_exception(pending);
    } catch (const Error& e) {
      py::object exc = py::reinterpret_borrow<py::object>(error.ptr())(toPyStr(e.description()));
      exc.attr("number") = e.number();
      exc.attr("source") = toPyStr(e.source());
      exc.attr("description") = toPyStr(e.description());
      PyErr_SetObject(error.ptr(), exc.ptr());
    }
  });

  py::class_<NullType>(m, "NullType")
      .def("__repr__", [](const NullType&) { return "ra_riz.Null"; })
      .def("__eq__",
           [](const NullType&, py::handle other) { return py::isinstance<NullType>(other); })
      .def("__hash__", [](const NullType&) { return 0x52415a; });
  m.attr("Null") = NullType{};

  py::class_<PyArray>(m, "Array")
      .def(py::init([](Long lower, py::iterable items) {
             py::list list;
             for (py::handle item : items) list.append(item);
             return PyArray{lower, list};
           }),
           py::arg("lower"), py::arg("items"))
      .def_readonly("lower", &PyArray::lower)
      .def_readonly("items", &PyArray::items)
      .def("__repr__", [](const PyArray& a) {
        return "ra_riz.Array(" + std::to_string(a.lower) + ", " +
               py::repr(a.items).cast<std::string>() + ")";
      });

  py::class_<Ref>(m, "Ref")
      .def(py::init([](py::object value) { return Ref{std::move(value)}; }),
           py::arg("value") = py::none())
      .def_readwrite("value", &Ref::value)
      .def("__repr__", [](const Ref& r) {
        return "ra_riz.Ref(" + py::repr(r.value).cast<std::string>() + ")";
      });

  py::class_<BoundMember>(m, "Member")
      .def("__call__",
           [](const BoundMember& b, py::args args) {
             return callMember(b.object, b.name, InvokeKind::Method, std::move(args));
           })
      .def("__repr__", [](const BoundMember& b) {
        return "<ra_riz member " + toUtf8(b.object->typeName()) + "." + toUtf8(b.name) + ">";
      });

  py::class_<ObjectProxy>(m, "Object")
      .def("__getattr__", &getAttribute)
      .def("__setattr__", &setAttribute)
      .def("__dir__", &memberNames)
      .def("get",
           [](const ObjectProxy& self, const std::string& name, py::args args) {
             return callMember(self.object, toUnits(py::str(name)), InvokeKind::PropertyGet,
                               std::move(args));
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
      .def("__len__", [](const ObjectProxy& self) { return self.object->get(u"Count").toLong(); })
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
      .def_property_readonly(
          "type_name", [](const ObjectProxy& self) { return toPyStr(self.object->typeName()); })
      .def("__repr__", [](const ObjectProxy& self) {
        return "<ra_riz.Object " + toUtf8(self.object->typeName()) + ">";
      });

  m.def(
      "create",
      [](const std::string& name) {
        return ObjectProxy{frame::createLibraryObject(toUnits(py::str(name)))};
      },
      py::arg("name"), "A new object of a library class, by programmatic name (RA_Riz.clsMix).");
  m.def(
      "use_qt",
      [] {
#ifdef RA_RIZ_PYTHON_QT
        ra_riz::qt::install();
#else
        throw Error(err::kCantCreateObject, u"ra_riz.use_qt",
                    u"This library was built without its Qt backend");
#endif
      },
      "Shows the library's boxes and dialogs with Qt, as windows of the running "
      "QApplication (make it first, for example with PyQt6).");
  m.def(
      "Collection", [] { return ObjectProxy{Collection::create()}; },
      "A new, empty Collection (Add, Remove, Item, Count; len, iteration, [i] and [key]).");
  m.def(
      "clsMix", [] { return ObjectProxy{clsMix::global()}; }, "The thread's clsMix.");
  m.def("clsComponent", [] { return ObjectProxy{clsComponent::global()}; });
  m.def("clsDebug", [] { return ObjectProxy{clsDebug::global()}; });
  m.def("clsFile", [] { return ObjectProxy{clsFile::global()}; });
  m.def("clsHunCharConv", [] { return ObjectProxy{clsHunCharConv::global()}; });
}
