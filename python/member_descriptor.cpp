// ra_riz._Member, the members of the package's generated classes: a type written
// against CPython's own API, so that a call is a method descriptor's vectorcall.
// A call of plain values to a member that only reads them goes straight to the
// object's invoke; any other goes through the object's _call or _get.
#include "python/string_caster.h"

#include <structmember.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "python/argument_binding.h"
#include "python/values.h"
#include "ra_riz/model/member_table.h"

namespace ra_riz::python {

namespace py = pybind11;

namespace {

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
  const Dispatch& target = *object;
  const std::type_info& type = typeid(target);
  if (call.type == &type) return call.info;
  if (dynamic_cast<const PythonTarget*>(object.get()) != nullptr) return nullptr;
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

void init_member_descriptor(py::module_& m) {
  PyObject* memberType = PyType_FromSpec(&fastMemberSpec);
  if (memberType == nullptr) throw py::error_already_set();
  m.add_object("_Member", py::reinterpret_steal<py::object>(memberType));
}

}  // namespace ra_riz::python
