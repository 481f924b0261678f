// Python objects standing where the library takes a host object: the wrapper of
// each kind the library knows (a sort predicate, a strategy, a list box, any other
// object) forwarding the library's calls to the Python object by name.
#include "python/host_objects.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "python/errors.h"
#include "python/values.h"
#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/dialogs/list_box.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/settings/mix_strategy.h"

namespace ra_riz::python {
namespace {

// A Python object's identity as a host object. A bound method (obj.on_item) is made
// anew on every lookup: it is known by its object and function instead.
struct HostKey {
  PyObject* object;
  PyObject* function;
  bool operator==(const HostKey&) const = default;
};
struct HostKeyHash {
  std::size_t operator()(const HostKey& key) const {
    return std::hash<PyObject*>()(key.object) * 31 + std::hash<PyObject*>()(key.function);
  }
};
HostKey hostKeyOf(PyObject* value) {
  if (PyMethod_Check(value)) return {PyMethod_GET_SELF(value), PyMethod_GET_FUNCTION(value)};
  return {value, nullptr};
}

// Which wrapper stands for which Python object, so that one object passed twice is
// one library object (an Unadvise finds its Advise). Used under the GIL only.
std::unordered_map<HostKey, std::weak_ptr<Dispatch>, HostKeyHash>& hostWrappers() {
  static auto* wrappers = new std::unordered_map<HostKey, std::weak_ptr<Dispatch>, HostKeyHash>();
  return *wrappers;
}

}  // namespace

HostObject::~HostObject() {
  if (!Py_IsInitialized()) {
    target_.release();
    return;
  }
  try {
    py::gil_scoped_acquire gil;
    auto& wrappers = hostWrappers();
    auto found = wrappers.find(hostKeyOf(target_.ptr()));
    if (found != wrappers.end() && found->second.expired()) wrappers.erase(found);
    target_ = py::object();
  } catch (...) {
    // No GIL to be had: the reference is left, as it is once the interpreter is gone.
    target_.release();
  }
}

py::object HostObject::attribute(StringView name) const {
  // Only a missing attribute sends the lookup on; a property that raises raises.
  const py::object exact = py::cast(String(name));
  if (PyObject* found = PyObject_GetAttr(target_.ptr(), exact.ptr())) {
    return py::reinterpret_steal<py::object>(found);
  }
  if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw py::error_already_set();
  PyErr_Clear();
  for (py::handle candidate : py::list(py::module_::import("builtins").attr("dir")(target_))) {
    if (sameMemberName(unitsOf(candidate), name)) return target_.attr(candidate);
  }
  return py::object();
}

std::optional<Variant> HostObject::forward(StringView name, InvokeKind kind,
                                           std::span<Variant> args) const {
  py::gil_scoped_acquire gil;
  py::object member = attribute(name);
  if (!member) {
    // A plain function stands for an object with one method.
    const bool function = PyFunction_Check(target_.ptr()) || PyMethod_Check(target_.ptr()) ||
                          PyCFunction_Check(target_.ptr());
    if (!function || kind != InvokeKind::Method) return std::nullopt;
    member = target_;
  }
  const bool callable = PyCallable_Check(member.ptr()) != 0;
  const bool assigning = kind == InvokeKind::PropertyLet || kind == InvokeKind::PropertySet;
  if (assigning && args.size() == 1 && !callable) {
    py::setattr(target_, py::cast(String(name)), toPython(args[0]));
    return Variant();
  }
  if (!callable) {
    if (!args.empty()) throw Error(err::kWrongArgumentCount, String(name));
    if (assigning) throwNoSuchMember(name);
    return fromPython(member);
  }
  auto refs = py::reinterpret_borrow<py::tuple>(packageFunction("_host_ref_positions")(member));
  std::vector<bool> byRef(args.size(), false);
  for (py::handle position : refs) {
    const auto i = position.cast<std::size_t>();
    if (i < byRef.size()) byRef[i] = true;
  }
  py::tuple values(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    py::object value = toPython(args[i]);
    values[i] = byRef[i] ? py::cast(Ref{std::move(value)}) : std::move(value);
  }
  py::object result;
  try {
    result = member(*values);
  } catch (py::error_already_set& raised) {
    // An ra_riz.Error goes on as the library's Error, so that the library sees its
    // number; any other exception passes through the library as it is.
    if (!raised.matches(errorType())) throw;
    py::object exception = raised.value();
    // The traceback travels beside the exception until Python catches it: keep it
    // on the object, which is what comes out on the far side of the library.
    if (raised.trace()) PyException_SetTraceback(exception.ptr(), raised.trace().ptr());
    auto text = [&](const char* name) {
      py::object value = py::getattr(exception, name, py::none());
      return py::isinstance<py::str>(value) ? unitsOf(value) : String();
    };
    const py::object number = py::getattr(exception, "number", py::none());
    const Long code =
        py::isinstance<py::int_>(number) ? number.cast<Long>() : err::kInvalidProcedureCall;
    String source = text("source");
    String description = text("description");
    throw HostError(code, std::move(source), std::move(description), std::move(exception));
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (byRef[i]) args[i] = fromPython(values[i].cast<Ref&>().value);
  }
  return fromPython(result);
}

String HostObject::hostTypeName() const {
  py::gil_scoped_acquire gil;
  py::object own = py::getattr(target_, "type_name", py::none());
  if (py::isinstance<py::str>(own)) return unitsOf(own);
  return unitsOf(py::type::handle_of(target_).attr("__name__"));
}

bool HostObject::hostIsA(StringView name) const {
  py::gil_scoped_acquire gil;
  if (name == hostTypeName()) return true;
  for (py::handle base : py::type::handle_of(target_).attr("__mro__")) {
    if (unitsOf(base.attr("__name__")) == name) return true;
  }
  return false;
}

namespace {

// A host object with no interface of the library's: forms, event sinks, a host's
// own collection.
class PyHost final : public Dispatch, public HostObject {
 public:
  using HostObject::HostObject;
  String typeName() const override { return hostTypeName(); }
  bool isA(StringView name) const override { return hostIsA(name); }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override {
    if (auto result = forward(name, kind, args)) return *result;
    throwNoSuchMember(name);
  }
};

// A sort predicate (Greater, Smaller, Equal); a method it lacks answers false.
class PySort final : public ISort, public HostObject {
 public:
  using HostObject::HostObject;
  Boolean Greater(Variant& smaller, Variant& greater) override {
    return predicate(u"Greater", smaller, greater, &ISort::Greater);
  }
  Boolean Smaller(Variant& smaller, Variant& greater) override {
    return predicate(u"Smaller", smaller, greater, &ISort::Smaller);
  }
  Boolean Equal(Variant& a, Variant& b) override {
    return predicate(u"Equal", a, b, &ISort::Equal);
  }
  String typeName() const override { return hostTypeName(); }
  bool isA(StringView name) const override { return name == u"ISort" || hostIsA(name); }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override {
    if (auto result = forward(name, kind, args)) return *result;
    return ISort::invoke(name, kind, args);
  }

 private:
  Boolean predicate(StringView name, Variant& a, Variant& b,
                    Boolean (ISort::*fallback)(Variant&, Variant&)) {
    Variant args[] = {a, b};
    auto result = forward(name, InvokeKind::Method, args);
    if (!result) return (this->*fallback)(a, b);
    a = std::move(args[0]);
    b = std::move(args[1]);
    return result->toBoolean();
  }
};

// A window-position strategy; a member it lacks does what the library's own
// interface does (nothing, 0, false, empty).
class PyStrategy final : public IMixStrategy, public HostObject {
 public:
  using HostObject::HostObject;
  Long LongValue(Variant category, String key) override {
    if (auto v = read(u"LongValue", category, key)) return v->toLong();
    return 0;
  }
  void LongValue(Variant category, String key, Long value) override {
    write(u"LongValue", category, key, value);
  }
  Integer IntegerValue(Variant category, String key) override {
    if (auto v = read(u"IntegerValue", category, key)) return v->toInteger();
    return 0;
  }
  void IntegerValue(Variant category, String key, Integer value) override {
    write(u"IntegerValue", category, key, value);
  }
  Boolean CheckInteger(Variant category, String key) override {
    Variant args[] = {std::move(category), Variant(std::move(key))};
    auto v = forward(u"CheckInteger", InvokeKind::Method, args);
    return v && v->toBoolean();
  }
  Boolean BoolValue(Variant category, String key) override {
    auto v = read(u"BoolValue", category, key);
    return v && v->toBoolean();
  }
  void BoolValue(Variant category, String key, Boolean value) override {
    write(u"BoolValue", category, key, value);
  }
  String StringValue(Variant category, String key) override {
    if (auto v = read(u"StringValue", category, key)) return v->toText();
    return {};
  }
  void StringValue(Variant category, String key, String value) override {
    write(u"StringValue", category, key, std::move(value));
  }
  Variant ExtractCategory(ra_riz::Object form) override {
    Variant args[] = {Variant(std::move(form))};
    return forward(u"ExtractCategory", InvokeKind::Method, args).value_or(Variant());
  }
  void OnLoadFormPosError(ra_riz::Object form, Long number, Variant source, Variant description,
                          Variant helpFile, Variant helpContext) override {
    Variant args[] = {Variant(std::move(form)), Variant(number),     std::move(source),
                      std::move(description),   std::move(helpFile), std::move(helpContext)};
    forward(u"OnLoadFormPosError", InvokeKind::Method, args);
  }
  String typeName() const override { return hostTypeName(); }
  bool isA(StringView name) const override { return name == u"IMixStrategy" || hostIsA(name); }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override {
    if (auto result = forward(name, kind, args)) return *result;
    return IMixStrategy::invoke(name, kind, args);
  }

 private:
  std::optional<Variant> read(StringView name, Variant& category, String& key) {
    Variant args[] = {category, Variant(key)};
    return forward(name, InvokeKind::PropertyGet, args);
  }
  void write(StringView name, Variant& category, String& key, Variant value) {
    Variant args[] = {category, Variant(key), std::move(value)};
    forward(name, InvokeKind::PropertyLet, args);
  }
};

// A list box: ListCount, SelCount, Selected(index) and Selected(index, value).
class PyListBox final : public Dispatch, public IListBox, public HostObject {
 public:
  using HostObject::HostObject;
  Long ListCount() const override {
    return need(u"ListCount", InvokeKind::PropertyGet, {}).toLong();
  }
  Long SelCount() const override { return need(u"SelCount", InvokeKind::PropertyGet, {}).toLong(); }
  Boolean Selected(Long index) const override {
    Variant args[] = {Variant(index)};
    return need(u"Selected", InvokeKind::PropertyGet, args).toBoolean();
  }
  void Selected(Long index, Boolean value) override {
    Variant args[] = {Variant(index), Variant(value)};
    need(u"Selected", InvokeKind::PropertyLet, args);
  }
  String typeName() const override { return hostTypeName(); }
  bool isA(StringView name) const override { return name == u"ListBox" || hostIsA(name); }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override {
    return need(name, kind, args);
  }

 private:
  Variant need(StringView name, InvokeKind kind, std::span<Variant> args) const {
    if (auto result = forward(name, kind, args)) return *result;
    throwNoSuchMember(name);
  }
};

}  // namespace

Object hostObjectFor(py::handle value) {
  auto& wrappers = hostWrappers();
  if (auto found = wrappers.find(hostKeyOf(value.ptr())); found != wrappers.end()) {
    if (Object existing = found->second.lock()) return existing;
  }
  // Asked of the class and the instance's own dictionary, so that a property is not
  // run (and its errors not swallowed) just to choose the kind.
  py::object own = py::getattr(value, "__dict__", py::none());
  auto has = [&](const char* name) {
    return py::hasattr(py::type::handle_of(value), name) ||
           (py::isinstance<py::dict>(own) && own.contains(name));
  };
  auto target = py::reinterpret_borrow<py::object>(value);
  Object made;
  if (has("Greater") || has("Smaller")) {
    made = std::make_shared<PySort>(std::move(target));
  } else if (has("ExtractCategory") || has("LongValue") || has("IntegerValue") ||
             has("CheckInteger")) {
    made = std::make_shared<PyStrategy>(std::move(target));
  } else if (has("ListCount") && has("SelCount") && has("Selected")) {
    made = std::make_shared<PyListBox>(std::move(target));
  } else {
    made = std::make_shared<PyHost>(std::move(target));
  }
  wrappers[hostKeyOf(value.ptr())] = made;
  return made;
}

void init_host_objects(py::module_& /*m*/) {
  setHostObjectMaker(hostObjectFor);
  // Tried before the translation of the library's Error (init_errors), which it is.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): the type pybind11 takes
  py::register_exception_translator([](std::exception_ptr pending) {
    try {
      if (pending) std::rethrow_exception(pending);
    } catch (const HostError& e) {
      // The host's own exception, the very object it raised.
      PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(e.exception())), e.exception());
    }
  });
}

}  // namespace ra_riz::python
