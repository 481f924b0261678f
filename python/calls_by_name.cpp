// Calls by name from Python: a library object's members looked up in its type's
// member table, Python's arguments laid out by the member's declaration, and the
// library's classes made by name; also the listings the package's generated classes
// and stubs are made from.
#include "python/string_caster.h"

#include <structmember.h>

#include <algorithm>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "python/collector.h"
#include "python/host_objects.h"
#include "python/values.h"
#include "ra_riz/model/class_registry.h"
#include "ra_riz/model/enum_list.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/ra_riz.h"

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

// The entry a call by name takes, for its declaration; none for a type without a
// table (a host's object).
const MemberInfo* declaredEntry(const Object& object, const String& name, InvokeKind kind) {
  // Looked up once per type, name and kind: the tables never change once loaded. Used
  // under the GIL only.
  static auto* cache = new std::unordered_map<String, const MemberInfo*>();
  String key = object->typeName();
  key += u'\0';
  for (char16_t c : name) key += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  key += static_cast<char16_t>(kind);
  if (const auto found = cache->find(key); found != cache->end()) return found->second;
  const MemberInfo* info = declaredMember(object->typeName(), name, kind);
  if (info != nullptr) cache->emplace(std::move(key), info);
  return info;
}

// What a parameter the host left out holds while the member writes it: an array
// parameter needs an array to fill.
Variant placeholderFor(const ParamInfo& param) {
  if (param.type.starts_with(u"Array<")) return Variant(VariantArray(0, {}));
  return Variant();
}

// The arguments of a Python call laid out by the member's declaration. Positional
// arguments fill the parameters in order, except that an out-only parameter with a
// required one after it (fStr2Long's bOk) is skipped: it can only come back in the
// result, or by keyword. When any argument is a Ref, or there are more than that order
// has, they fill every parameter in order, as a call by name does.
struct BoundCall {
  std::vector<Variant> values;
  std::vector<py::object> refs;       // the Ref at each position, or none
  std::vector<std::size_t> returned;  // positions whose written value is returned
};

// Whether a Python call fills the parameter by position only when it names every one.
bool skippedByPosition(const std::vector<ParamInfo>& params, std::size_t i) {
  if (params[i].dir != ParamDir::Out) return false;
  for (std::size_t j = i + 1; j < params.size(); ++j) {
    if (params[j].dir != ParamDir::Out && !params[j].optional) return true;
  }
  return false;
}

BoundCall bindCall(const MemberInfo& info, const py::args& args, const py::kwargs& kwargs) {
  const auto& params = info.params;
  const std::string member = toUtf8(info.name);
  std::vector<std::size_t> order;  // the parameters positional arguments fill
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (!skippedByPosition(params, i)) order.push_back(i);
  }
  bool anyRef = false;
  for (py::handle arg : args) anyRef = anyRef || py::isinstance<Ref>(arg);
  const bool declared = anyRef || args.size() > order.size();

  std::vector<py::object> slots(std::max(params.size(), args.size()));
  for (std::size_t i = 0; i < args.size(); ++i) {
    slots[declared ? i : order[i]] = py::reinterpret_borrow<py::object>(args[i]);
  }
  if (kwargs) {
    for (auto [key, value] : kwargs) {
      const String name = unitsOf(key);
      std::size_t at = params.size();
      for (std::size_t i = 0; i < params.size() && at == params.size(); ++i) {
        if (params[i].name == name) at = i;
      }
      for (std::size_t i = 0; i < params.size() && at == params.size(); ++i) {
        if (sameMemberName(params[i].name, name)) at = i;
      }
      if (at == params.size()) {
        throw py::type_error(member + "() got an unexpected keyword argument '" + toUtf8(name) +
                             "'");
      }
      if (slots[at]) {
        throw py::type_error(member + "() got multiple values for argument '" + toUtf8(name) + "'");
      }
      slots[at] = py::reinterpret_borrow<py::object>(value);
    }
  }

  // An argument as the library takes it; bytes are named by their parameter.
  auto convert = [&](py::handle value, const ParamInfo* param) {
    if (param != nullptr && (PyBytes_Check(value.ptr()) || PyByteArray_Check(value.ptr()))) {
      throw py::type_error(member + "(): " + toUtf8(param->name) +
                           " takes text, not bytes; turn them into str first, for example "
                           "with ra_riz.decode(data, 852)");
    }
    return fromPython(value);
  };

  BoundCall call;
  std::size_t count = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const bool out = i < params.size() && params[i].dir == ParamDir::Out;
    if (slots[i] || (out && !declared)) count = i + 1;
  }
  call.values.resize(count, Variant(Missing{}));
  call.refs.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const ParamInfo* param = i < params.size() ? &params[i] : nullptr;
    py::object& given = slots[i];
    // Where the member only writes, None (the signature's default) leaves the parameter
    // out, and so does Missing, which is how a host leaves out any argument by position;
    // Missing asks for the value back even beside a Ref.
    const bool missing = given && py::isinstance<MissingType>(given);
    if (given && (given.is_none() || missing) && param != nullptr && param->dir == ParamDir::Out) {
      given = {};
    }
    if (given && py::isinstance<Ref>(given)) {
      call.refs[i] = given;
      call.values[i] = convert(given.cast<Ref&>().value, param);
    } else if (given) {
      if (param != nullptr && param->dir == ParamDir::Out) {
        throw py::type_error(member + "(): " + toUtf8(param->name) +
                             " is written by the member: leave it out to have it returned, "
                             "or pass an ra_riz.Ref");
      }
      call.values[i] = convert(given, param);
      if (param != nullptr && param->dir == ParamDir::InOut) call.returned.push_back(i);
    } else if (param != nullptr && param->dir == ParamDir::Out && (!declared || missing)) {
      call.values[i] = placeholderFor(*param);
      call.returned.push_back(i);
    }
  }
  return call;
}

// A call of a library member from Python. Written-back values reach the Ref passed
// for them; the others come back with the result: (result, written...), a member
// that returns nothing giving the written values alone (one of them as itself).
py::object callMember(const Object& object, const String& name, InvokeKind kind,
                      const py::args& args, const py::kwargs& kwargs = {}) {
  const MemberInfo* info = declaredEntry(object, name, kind);
  if (!info) {
    if (kwargs && !kwargs.empty()) {
      throw py::type_error(toUtf8(name) + "() of a host object takes no keyword arguments");
    }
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
  BoundCall call = bindCall(*info, args, kwargs);
  const Variant result = object->invoke(name, kind, call.values);
  for (std::size_t i = 0; i < call.refs.size(); ++i) {
    if (call.refs[i]) call.refs[i].cast<Ref&>().value = toPython(call.values[i]);
  }
  if (call.returned.empty()) return toPython(result);
  const bool nothing = info->result.empty();
  if (nothing && call.returned.size() == 1) return toPython(call.values[call.returned[0]]);
  py::tuple out(call.returned.size() + (nothing ? 0 : 1));
  std::size_t at = 0;
  if (!nothing) out[at++] = toPython(result);
  for (std::size_t i : call.returned) out[at++] = toPython(call.values[i]);
  return out;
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

const char* kindName(InvokeKind kind) {
  switch (kind) {
    case InvokeKind::Method:
      return "method";
    case InvokeKind::PropertyGet:
      return "get";
    case InvokeKind::PropertyLet:
      return "let";
    case InvokeKind::PropertySet:
      return "set";
  }
  return "method";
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

// A member of a generated class. CPython passes it the object first instead of making
// a bound method (a method descriptor), and a call whose arguments are all plain
// values of a member that only reads them goes straight to the object's invoke; any
// other call goes the way a Python method would, through the object's _call or _get.
struct MemberCall {
  String name;
  InvokeKind kind = InvokeKind::Method;
  py::object via;  // "_call" or "_get"
  // The entry last found, for objects of this C++ class: the tables never change
  // once loaded, and a library class's type name is its own.
  const std::type_info* type = nullptr;
  const MemberInfo* info = nullptr;
  bool plain = false;  // the entry has parameters it only reads
};

struct FastMember {
  PyObject_HEAD PyObject* dict;
  vectorcallfunc vectorcall;
  MemberCall* call;
};

// The most arguments a call takes on the short way; more go the long way.
constexpr std::size_t kShortCall = 8;

// A plain Python value as the library takes it; false for anything else (which
// fromPython then handles, with its errors).
bool plainValue(PyObject* value, Variant& out) {
  if (PyFloat_CheckExact(value)) {
    out = Variant(PyFloat_AS_DOUBLE(value));
  } else if (PyBool_Check(value)) {
    out = Variant(value == Py_True);
  } else if (PyLong_CheckExact(value)) {
    int overflow = 0;
    const long long n = PyLong_AsLongLongAndOverflow(value, &overflow);
    if (overflow != 0 || n < INT32_MIN || n > INT32_MAX) return false;
    out = Variant(static_cast<Long>(n));
  } else if (PyUnicode_CheckExact(value)) {
    out = Variant(unitsOf(value));
  } else if (value == Py_None) {
    out = Variant();
  } else {
    return false;
  }
  return true;
}

// The entry a call on this object takes, looked up once per C++ class; none for a
// host object, whose type name is the host's.
const MemberInfo* entryFor(MemberCall& call, const Object& object) {
  const std::type_info& type = typeid(*object);
  if (call.type == &type) return call.info;
  if (dynamic_cast<const HostObject*>(object.get()) != nullptr) return nullptr;
  call.info = declaredEntry(object, call.name, call.kind);
  call.plain =
      call.info != nullptr && std::all_of(call.info->params.begin(), call.info->params.end(),
                                          [](const ParamInfo& p) { return p.dir == ParamDir::In; });
  call.type = &type;
  return call.info;
}

// The short way; nullopt when the call needs the long one.
std::optional<py::object> shortCall(MemberCall& call, PyObject* self, PyObject* const* args,
                                    std::size_t count) {
  py::detail::make_caster<ObjectProxy> proxy;
  if (count > kShortCall || !proxy.load(self, false) || proxy.value == nullptr) return {};
  const Object& object = static_cast<ObjectProxy*>(proxy.value)->object;
  if (!object) return {};
  const MemberInfo* info = entryFor(call, object);
  if (info == nullptr || !call.plain || count > info->params.size()) return {};
  Variant values[kShortCall];
  for (std::size_t i = 0; i < count; ++i) {
    if (!plainValue(args[i], values[i])) return {};
  }
  return toPython(object->invoke(call.name, call.kind, std::span<Variant>(values, count)));
}

// A C++ exception as the Python one the module's functions raise for it.
PyObject* raisePending() {
  try {
    throw;
  } catch (py::error_already_set& e) {
    e.restore();
    return nullptr;
  } catch (...) {
    if (py::detail::apply_exception_translators(
            py::detail::get_local_internals().registered_exception_translators)) {
      return nullptr;
    }
    if (py::detail::apply_exception_translators(
            py::detail::get_internals().registered_exception_translators)) {
      return nullptr;
    }
    PyErr_SetString(PyExc_SystemError, "ra_riz: an exception escaped translation");
    return nullptr;
  }
}

PyObject* fastMemberCall(PyObject* callable, PyObject* const* args, std::size_t flags,
                         PyObject* keywords) {
  auto* member = reinterpret_cast<FastMember*>(callable);
  const std::size_t count = PyVectorcall_NARGS(flags);
  if (count == 0) {
    PyErr_SetString(PyExc_TypeError, "a member of a library class is called on an object");
    return nullptr;
  }
  try {
    const bool keywordsGiven = keywords != nullptr && PyTuple_GET_SIZE(keywords) != 0;
    if (!keywordsGiven) {
      if (auto result = shortCall(*member->call, args[0], args + 1, count - 1)) {
        return result->release().ptr();
      }
    }
    // The long way: self._call(name, *args, **kwargs), as the class's Python method did.
    py::object method = py::getattr(args[0], member->call->via);
    const std::size_t keywordCount = keywords != nullptr ? PyTuple_GET_SIZE(keywords) : 0;
    py::tuple positional(count);
    positional[0] = py::cast(member->call->name);
    for (std::size_t i = 1; i < count; ++i) {
      positional[i] = py::reinterpret_borrow<py::object>(args[i]);
    }
    py::dict named;
    for (std::size_t i = 0; i < keywordCount; ++i) {
      named[PyTuple_GET_ITEM(keywords, i)] = py::reinterpret_borrow<py::object>(args[count + i]);
    }
    PyObject* result = PyObject_Call(method.ptr(), positional.ptr(), named.ptr());
    return result;
  } catch (...) {
    return raisePending();
  }
}

PyObject* fastMemberNew(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  const char* names[] = {"name", "call", nullptr};
  PyObject* name = nullptr;
  const char* via = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "Us:_Member", const_cast<char**>(names), &name,
                                   &via)) {
    return nullptr;
  }
  const std::string_view viaName(via);
  if (viaName != "_call" && viaName != "_get") {
    PyErr_SetString(PyExc_ValueError, "a member is called through _call or _get");
    return nullptr;
  }
  auto* self = reinterpret_cast<FastMember*>(type->tp_alloc(type, 0));
  if (self == nullptr) return nullptr;
  try {
    self->call = new MemberCall{unitsOf(name),
                                viaName == "_call" ? InvokeKind::Method : InvokeKind::PropertyGet,
                                py::str(via)};
  } catch (...) {
    Py_DECREF(self);
    return raisePending();
  }
  self->vectorcall = fastMemberCall;
  return reinterpret_cast<PyObject*>(self);
}

int fastMemberTraverse(PyObject* self, visitproc visit, void* arg) {
  Py_VISIT(reinterpret_cast<FastMember*>(self)->dict);
  Py_VISIT(Py_TYPE(self));
  return 0;
}

int fastMemberClear(PyObject* self) {
  Py_CLEAR(reinterpret_cast<FastMember*>(self)->dict);
  return 0;
}

void fastMemberDealloc(PyObject* self) {
  PyTypeObject* type = Py_TYPE(self);
  PyObject_GC_UnTrack(self);
  fastMemberClear(self);
  delete reinterpret_cast<FastMember*>(self)->call;
  type->tp_free(self);
  Py_DECREF(type);
}

// Read on the class, the member itself; on an object, the member bound to it.
PyObject* fastMemberGet(PyObject* self, PyObject* object, PyObject*) {
  if (object == nullptr || object == Py_None) return Py_NewRef(self);
  return PyMethod_New(self, object);
}

PyMemberDef fastMemberMembers[] = {
    {"__dictoffset__", T_PYSSIZET, offsetof(FastMember, dict), READONLY, nullptr},
    {"__vectorcalloffset__", T_PYSSIZET, offsetof(FastMember, vectorcall), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr}};

PyGetSetDef fastMemberGetSet[] = {
    {"__dict__", PyObject_GenericGetDict, PyObject_GenericSetDict, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr}};

PyType_Slot fastMemberSlots[] = {
    {Py_tp_new, reinterpret_cast<void*>(fastMemberNew)},
    {Py_tp_dealloc, reinterpret_cast<void*>(fastMemberDealloc)},
    {Py_tp_traverse, reinterpret_cast<void*>(fastMemberTraverse)},
    {Py_tp_clear, reinterpret_cast<void*>(fastMemberClear)},
    {Py_tp_descr_get, reinterpret_cast<void*>(fastMemberGet)},
    {Py_tp_call, reinterpret_cast<void*>(PyVectorcall_Call)},
    {Py_tp_members, fastMemberMembers},
    {Py_tp_getset, fastMemberGetSet},
    {Py_tp_doc, const_cast<char*>("A member of a library class, called by name.")},
    {0, nullptr}};

PyType_Spec fastMemberSpec = {"ra_riz._Member", sizeof(FastMember), 0,
                              Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC |
                                  Py_TPFLAGS_METHOD_DESCRIPTOR | Py_TPFLAGS_HAVE_VECTORCALL,
                              fastMemberSlots};

}  // namespace

void init_calls(py::module_& m) {
  PyObject* memberType = PyType_FromSpec(&fastMemberSpec);
  if (memberType == nullptr) throw py::error_already_set();
  m.add_object("_Member", py::reinterpret_steal<py::object>(memberType));

  py::class_<BoundMember>(m, "Member")
      .def("__call__",
           [](const BoundMember& b, const py::args& args, const py::kwargs& kwargs) {
             return callMember(b.object, b.name, InvokeKind::Method, args, kwargs);
           })
      .def("__repr__", [](const BoundMember& b) {
        return "<ra_riz member " + toUtf8(b.object->typeName()) + "." + toUtf8(b.name) + ">";
      });

  py::class_<ObjectProxy>(m, "Object", py::custom_type_setup(takePartInGc))
      .def(py::init([](const Handle& handle) { return ObjectProxy{handle.object}; }))
      .def("__getattr__", &getAttribute)
      .def("__setattr__", &setAttribute)
      .def("__dir__", &memberNames)
      .def("get",
           [](const ObjectProxy& self, const std::string& name, py::args args) {
             return callMember(self.object, unitsOf(py::str(name)), InvokeKind::PropertyGet,
                               std::move(args));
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
           [](const ObjectProxy& self, const String& name, py::args args) {
             return callMember(self.object, name, InvokeKind::PropertyLet, std::move(args));
           })
      .def("_set",
           [](const ObjectProxy& self, const String& name, py::args args) {
             return callMember(self.object, name, InvokeKind::PropertySet, std::move(args));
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

  m.def(
      "create", [](const String& name) { return objectToPython(frame::createLibraryObject(name)); },
      py::arg("name"), "A new object of a library class, by programmatic name (RA_Riz.clsMix).");
  // ra_riz.use_qt() (the package's __init__.py) installs the Qt backend through
  // ra_riz._qt5 or ra_riz._qt6, then this: the library's waits give up the GIL.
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
      "member_tables",
      [] {
        auto direction = [](ParamDir dir) {
          return dir == ParamDir::Out ? "out" : dir == ParamDir::InOut ? "inout" : "in";
        };
        py::dict tables;
        for (const String& type : typesWithMembers()) {
          py::list members;
          for (const MemberInfo& info : membersOf(type)) {
            py::list params;
            for (const ParamInfo& p : info.params) {
              params.append(
                  py::make_tuple(p.name, direction(p.dir), p.optional, p.defaultText, p.type));
            }
            members.append(py::make_tuple(info.name, kindName(info.kind), info.minArgs,
                                          info.maxArgs, py::tuple(params), info.result, info.doc));
          }
          tables[py::cast(type)] = members;
        }
        return tables;
      },
      "Every class's members as the library declares them: {type name: [(name, kind, fewest "
      "arguments, most arguments, parameters, result type, doc)]}, kind one of method, get, "
      "let, set; each parameter (name, direction in|out|inout, optional, default text, type).");
  m.def(
      "_creatable_classes",
      [] {
        frame::registerLibraryClasses();
        py::dict found;
        for (const String& type : typesWithMembers()) {
          const String progId = u"RA_Riz." + type;
          if (platform::isRegistered(progId)) found[py::cast(progId)] = type;
        }
        return found;
      },
      "{programmatic name: type name} of the library classes a host may create.");
  m.def(
      "enumerations",
      [] {
        py::dict all;
        for (const EnumInfo& e : ra_riz::enumerations()) {
          py::list values;
          for (const auto& [name, value] : e.values) values.append(py::make_tuple(name, value));
          all[py::cast(e.name)] = py::make_tuple(e.doc, values);
        }
        return all;
      },
      "The library's enumerations and constants: {name: (doc, [(member, value)])}.");
  m.def(
      "_install_classes",
      [](py::dict classes) {
        for (auto [name, cls] : classes) generatedClasses()[name] = cls;
      },
      "Makes library objects of these type names instances of these Object subclasses.");
}

}  // namespace ra_riz::python
