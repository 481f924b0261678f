// The Python face of the library's object model: classes made by name, members
// reached late-bound through each class's member table, the library's values as
// Python's own, and Python objects standing where the library takes a host object.
// The package's __init__.py documents the mapping for Python users.
#include <pybind11/pybind11.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "ra_riz/dialogs/list_box.h"
#include "ra_riz/model/class_registry.h"
#include "ra_riz/model/enum_list.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/ra_riz.h"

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
struct MissingType {};

// An array with a lower bound other than 0.
struct PyArray {
  Long lower = 0;
  py::list items;
};

// A by-reference argument: the member's written-back value lands in value.
struct Ref {
  py::object value;
};

// A library object as the package's generated classes take it in __init__.
struct Handle {
  Object object;
};

struct ObjectProxy {
  Object object;
};

py::object toPython(const Variant& value);
Variant fromPython(py::handle value);

// Objects kept for the life of the process: released at exit they would reach a
// finalized interpreter.
py::handle decimalType() {
  static py::handle type = py::object(py::module_::import("decimal").attr("Decimal")).release();
  return type;
}
// ra_riz.Error, made when the module loads.
py::handle& errorType() {
  static py::handle type;
  return type;
}
// ra_riz.NoSuchMemberError: an ra_riz.Error that is also an AttributeError.
py::handle& noSuchMemberType() {
  static py::handle type;
  return type;
}
// ra_riz.Null and ra_riz.Missing: one object each, so that `is` tests them.
py::handle& nullObject() {
  static py::handle object;
  return object;
}
py::handle& missingObject() {
  static py::handle object;
  return object;
}
py::dict& generatedClasses() {
  static auto* classes = new py::dict();
  return *classes;
}
py::handle packageFunction(const char* name) {
  static std::unordered_map<std::string, py::handle> found;
  auto& slot = found[name];
  if (!slot) slot = py::object(py::module_::import("ra_riz").attr(name)).release();
  return slot;
}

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

// ---- host objects ------------------------------------------------------------------

// The Python object behind a host object. The library may drop its last reference
// on any thread and at any time, so the reference is released under the GIL, and
// left alone once the interpreter is gone.
class HostObject {
 public:
  explicit HostObject(py::object target) : target_(std::move(target)) {}
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;
  virtual ~HostObject();

  const py::object& target() const { return target_; }

  // A call of the library on the object, by the rules in __init__.py; nullopt when
  // the object has no such member, so that a typed interface can answer its default.
  std::optional<Variant> forward(StringView name, InvokeKind kind, std::span<Variant> args) const;

  String hostTypeName() const {
    py::gil_scoped_acquire gil;
    py::object own = py::getattr(target_, "type_name", py::none());
    if (py::isinstance<py::str>(own)) return toUnits(own);
    return toUnits(py::type::handle_of(target_).attr("__name__"));
  }
  // The name of its class or of any class it derives from.
  bool hostIsA(StringView name) const {
    py::gil_scoped_acquire gil;
    if (name == hostTypeName()) return true;
    for (py::handle base : py::type::handle_of(target_).attr("__mro__")) {
      if (toUnits(base.attr("__name__")) == name) return true;
    }
    return false;
  }

 private:
  py::object attribute(StringView name) const;
  py::object target_;
};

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

HostObject::~HostObject() {
  if (!Py_IsInitialized()) {
    target_.release();
    return;
  }
  py::gil_scoped_acquire gil;
  auto& wrappers = hostWrappers();
  auto found = wrappers.find(hostKeyOf(target_.ptr()));
  if (found != wrappers.end() && found->second.expired()) wrappers.erase(found);
  target_ = py::object();
}

py::object HostObject::attribute(StringView name) const {
  // Only a missing attribute sends the lookup on; a property that raises raises.
  const py::str exact = toPyStr(String(name));
  if (PyObject* found = PyObject_GetAttr(target_.ptr(), exact.ptr())) {
    return py::reinterpret_steal<py::object>(found);
  }
  if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw py::error_already_set();
  PyErr_Clear();
  for (py::handle candidate : py::list(py::module_::import("builtins").attr("dir")(target_))) {
    if (sameMemberName(toUnits(candidate), name)) return target_.attr(candidate);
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
    py::setattr(target_, toPyStr(String(name)), toPython(args[0]));
    return Variant();
  }
  if (!callable) {
    if (!args.empty()) throw Error(err::kWrongArgumentCount, String(name));
    if (assigning) throwNoSuchMember(name);
    return fromPython(member);
  }
  py::tuple refs =
      py::reinterpret_borrow<py::tuple>(packageFunction("_host_ref_positions")(member));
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
      return py::isinstance<py::str>(value) ? toUnits(value) : String();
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

// The library object standing for a Python object: the same one for as long as the
// library holds it. Its kind follows the members the object has.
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
  py::object target = py::reinterpret_borrow<py::object>(value);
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

// ---- values both ways ---------------------------------------------------------------

// The one proxy of each library object that Python holds, so that the proxy alone
// accounts for Python's hold when the collector asks (and `is` means the same
// object). Entries leave as their proxies are freed. Used under the GIL only.
std::unordered_map<const Dispatch*, PyObject*>& canonicalProxies() {
  static auto* proxies = new std::unordered_map<const Dispatch*, PyObject*>();
  return *proxies;
}

py::object objectToPython(const Object& object) {
  if (!object) return py::none();
  if (auto* host = dynamic_cast<const HostObject*>(object.get())) return host->target();
  auto& proxies = canonicalProxies();
  if (auto found = proxies.find(object.get()); found != proxies.end()) {
    return py::reinterpret_borrow<py::object>(found->second);
  }
  PyObject* cls = PyDict_GetItem(generatedClasses().ptr(), toPyStr(object->typeName()).ptr());
  py::object made = cls != nullptr ? py::reinterpret_borrow<py::object>(cls)(Handle{object})
                                   : py::cast(ObjectProxy{object});
  proxies[object.get()] = made.ptr();
  return made;
}

py::object toPython(const Variant& value) {
  if (value.isEmpty()) return py::none();
  if (value.isMissing()) return py::reinterpret_borrow<py::object>(missingObject());
  if (value.isNull()) return py::reinterpret_borrow<py::object>(nullObject());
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
  if (value.isObject()) return objectToPython(value.object());
  return py::none();
}

// The containers being turned into arrays, outermost first: a list that holds
// itself would otherwise recurse until the stack runs out.
class Nesting {
 public:
  explicit Nesting(py::handle container) {
    auto& open = containers();
    if (std::find(open.begin(), open.end(), container.ptr()) != open.end()) {
      throw py::value_error(
          "ra_riz: a list or tuple that contains itself cannot be passed to the library");
    }
    if (open.size() >= kDeepest) {
      throw py::value_error("ra_riz: arrays nested more than " + std::to_string(kDeepest) +
                            " deep cannot be passed to the library");
    }
    open.push_back(container.ptr());
  }
  ~Nesting() { containers().pop_back(); }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  static constexpr std::size_t kDeepest = 100;
  static std::vector<PyObject*>& containers() {
    thread_local std::vector<PyObject*> open;
    return open;
  }
};

VariantArray arrayFrom(py::handle container, Long lower, py::iterable items) {
  Nesting nesting(container);
  std::vector<Variant> values;
  for (py::handle item : items) values.push_back(fromPython(item));
  return VariantArray(lower, std::move(values));
}

Variant fromPython(py::handle value) {
  if (value.is_none()) return Variant();
  if (py::isinstance<MissingType>(value)) return Variant(Missing{});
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
    return Variant(arrayFrom(value, a.lower, a.items));
  }
  if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
    return Variant(arrayFrom(value, 0, py::reinterpret_borrow<py::iterable>(value)));
  }
  if (py::isinstance<Ref>(value)) throw Error(err::kTypeMismatch);  // a Ref is not a value
  if (PyBytes_Check(value.ptr()) || PyByteArray_Check(value.ptr())) {
    // Shown by its start, so that the argument can be told among the others.
    std::string shown = py::repr(value).cast<std::string>();
    if (shown.size() > 40) shown = shown.substr(0, 36) + "...";
    throw py::type_error("ra_riz: bytes (" + shown +
                         ") where the library takes text; turn them into str first, "
                         "for example with ra_riz.decode(data, 852)");
  }
  return Variant(hostObjectFor(value));
}

// ---- waits without the GIL ----------------------------------------------------------

// Lets other Python threads run for a scope; a thread that does not hold the GIL
// (one the host started in C++) has nothing to release.
class ReleasedGil {
 public:
  ReleasedGil() {
    if (Py_IsInitialized() && PyGILState_Check()) saved_ = PyEval_SaveThread();
  }
  ~ReleasedGil() {
    if (saved_ != nullptr) PyEval_RestoreThread(saved_);
  }
  ReleasedGil(const ReleasedGil&) = delete;
  ReleasedGil& operator=(const ReleasedGil&) = delete;

 private:
  PyThreadState* saved_ = nullptr;
};

// Runs Python's signal handlers once a wait gives the GIL back, as time.sleep does:
// Ctrl-C raises KeyboardInterrupt there and unwinds through the library as a C++
// exception. Only the main thread runs handlers; elsewhere this does nothing.
void checkSignals() {
  if (!Py_IsInitialized() || !PyGILState_Check()) return;
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

// The services the library waits in (a modal box, a dialog, a child process),
// wrapped so that other Python threads run meanwhile, and so that Ctrl-C during
// the wait reaches Python when it ends (a terminal box ends when its read is
// interrupted). Callbacks into Python take the GIL again (HostObject::forward;
// PyQt's slots do the same).
class ReleasingUserInterface final : public UserInterface {
 public:
  explicit ReleasingUserInterface(std::shared_ptr<UserInterface> inner)
      : inner_(std::move(inner)) {}
  Long msgBox(const String& prompt, Long style, const String& title) override {
    Long answer = 0;
    {
      ReleasedGil released;
      answer = inner_->msgBox(prompt, style, title);
    }
    checkSignals();
    return answer;
  }
  void beep() override { inner_->beep(); }
  void doEvents() override {
    {
      ReleasedGil released;
      inner_->doEvents();
    }
    checkSignals();
  }
  void unloadForm(const Object& form) override { inner_->unloadForm(form); }
  void runCheckAllBox(dialogs::CheckAllBox& box) override {
    {
      ReleasedGil released;
      inner_->runCheckAllBox(box);
    }
    checkSignals();
  }
  const std::shared_ptr<UserInterface>& inner() const { return inner_; }

 private:
  std::shared_ptr<UserInterface> inner_;
};

class ReleasingDialogs final : public CommonDialogs {
 public:
  explicit ReleasingDialogs(std::shared_ptr<CommonDialogs> inner) : inner_(std::move(inner)) {}
  FileDialogReply fileDialog(const FileDialogRequest& request) override {
    ReleasedGil released;
    return inner_->fileDialog(request);
  }
  ColorDialogReply colorDialog(const ColorDialogRequest& request) override {
    ReleasedGil released;
    return inner_->colorDialog(request);
  }
  FontDialogReply fontDialog(const FontDialogRequest& request) override {
    ReleasedGil released;
    return inner_->fontDialog(request);
  }
  PrintDialogReply printDialog(const PrintDialogRequest& request) override {
    ReleasedGil released;
    return inner_->printDialog(request);
  }
  PageSetupReply pageSetupDialog(const PageSetupRequest& request) override {
    ReleasedGil released;
    return inner_->pageSetupDialog(request);
  }
  Long fileTitle(const String& file, String& buffer, Long bufferSize) override {
    return inner_->fileTitle(file, buffer, bufferSize);
  }
  Long sysColor(Long index) override { return inner_->sysColor(index); }
  Long defaultPrinterDC() override { return inner_->defaultPrinterDC(); }

 private:
  std::shared_ptr<CommonDialogs> inner_;
};

class ReleasingChild final : public ChildProcess {
 public:
  explicit ReleasingChild(std::unique_ptr<ChildProcess> inner) : inner_(std::move(inner)) {}
  Long processId() const override { return inner_->processId(); }
  bool running() override { return inner_->running(); }
  int exitCode() const override { return inner_->exitCode(); }
  // In slices, with Python's signals looked at between them: an interrupted wait
  // leaves the program running (its handle, dropped, still reaps it later).
  bool waitFor(int milliseconds) override {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      const int slice = static_cast<int>(std::clamp<long long>(left.count(), 0, kSliceMs));
      bool ended = false;
      {
        ReleasedGil released;
        ended = inner_->waitFor(slice);
      }
      checkSignals();
      if (ended || slice < kSliceMs) return ended;
    }
  }

 private:
  static constexpr int kSliceMs = 100;
  std::unique_ptr<ChildProcess> inner_;
};

class ReleasingLauncher final : public ProcessLauncher {
 public:
  explicit ReleasingLauncher(std::shared_ptr<ProcessLauncher> inner) : inner_(std::move(inner)) {}
  std::unique_ptr<ChildProcess> start(const String& commandLine) override {
    return std::make_unique<ReleasingChild>(inner_->start(commandLine));
  }

 private:
  std::shared_ptr<ProcessLauncher> inner_;
};

// Wraps whichever backends are installed now; a service already wrapped is left.
void releaseTheGilInWaits() {
  auto ui = platform::userInterface();
  if (!dynamic_cast<ReleasingUserInterface*>(ui.get())) {
    platform::install(
        std::shared_ptr<UserInterface>(std::make_shared<ReleasingUserInterface>(std::move(ui))));
  }
  auto dialogs = platform::commonDialogs();
  if (!dynamic_cast<ReleasingDialogs*>(dialogs.get())) {
    platform::install(
        std::shared_ptr<CommonDialogs>(std::make_shared<ReleasingDialogs>(std::move(dialogs))));
  }
  auto launcher = platform::processLauncher();
  if (!dynamic_cast<ReleasingLauncher*>(launcher.get())) {
    platform::install(
        std::shared_ptr<ProcessLauncher>(std::make_shared<ReleasingLauncher>(std::move(launcher))));
  }
}

// ---- calls ----------------------------------------------------------------------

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
      const String name = toUnits(key);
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
    // None where the member only writes is the signature's default: left out.
    if (given && given.is_none() && param != nullptr && param->dir == ParamDir::Out) given = {};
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
    } else if (param != nullptr && param->dir == ParamDir::Out && !declared) {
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
  const String name = toUnits(py::str(attr));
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

// ---- the garbage collector --------------------------------------------------------

// The C++ value of a pybind11 instance, or null while it is not made (or freed).
template <typename T>
T* valueOf(PyObject* self) {
  auto* instance = reinterpret_cast<py::detail::instance*>(self);
  auto holder = instance->get_value_and_holder();
  if (!holder.holder_constructed()) return nullptr;
  return holder.template holder<std::unique_ptr<T>>().get();
}

ObjectProxy* proxyOf(PyObject* self) {
  ObjectProxy* proxy = valueOf<ObjectProxy>(self);
  return proxy != nullptr && proxy->object ? proxy : nullptr;
}

// Out of the collector's sight before the value goes: its destructor may run
// Python code, and with it a collection that must not look at a half-freed value.
void untrackedDealloc(PyObject* self) {
  PyObject_GC_UnTrack(self);
  py::detail::pybind11_object_dealloc(self);
}

// A Ref's value and an Array's items are Python objects held from C++: a Ref that
// holds itself, or a list holding the Array it is in, is a cycle like any other.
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

// The collector learns the Python objects that a proxy alone keeps alive through the
// library: the targets of the host objects among the library objects that only
// this proxy and each other hold. Each such target is held by one host object, and
// that host object by this subgraph alone, so each is reported once, by one proxy.
int traverseProxy(PyObject* self, visitproc visit, void* arg) {
  Py_VISIT(Py_TYPE(self));
  ObjectProxy* proxy = proxyOf(self);
  if (proxy == nullptr) return 0;
  std::vector<const Dispatch*> owned;
  try {
    owned = heldOnlyThrough(*proxy->object);
  } catch (...) {
    return 0;  // out of memory: report nothing, which only keeps objects alive
  }
  for (const Dispatch* object : owned) {
    if (const auto* host = dynamic_cast<const HostObject*>(object)) Py_VISIT(host->target().ptr());
  }
  return 0;
}

// Empties the library objects that only this proxy keeps alive, which releases the
// host objects among them and so breaks the cycle. The proxy keeps its object.
void dropOwned(const Dispatch& root, bool onlyWhenCycle) {
  std::vector<Object> owned;
  bool cycle = false;
  for (const Dispatch* object : heldOnlyThrough(root)) {
    // More than one holder inside the set: a cycle (or, rarely, two paths to one).
    if (object->weak_from_this().use_count() > 1) cycle = true;
    owned.push_back(std::const_pointer_cast<Dispatch>(object->shared_from_this()));
  }
  if (onlyWhenCycle && !cycle) return;
  for (const Object& object : owned) object->dropHeld();
}

int clearProxy(PyObject* self) {
  ObjectProxy* proxy = proxyOf(self);
  if (proxy == nullptr) return 0;
  try {
    dropOwned(*proxy->object, false);
  } catch (...) {
    PyErr_Clear();
  }
  return 0;
}

// The last reference from Python: a cycle left inside the library (a collection
// that holds itself) has nothing else to free it.
void deallocProxy(PyObject* self) {
  PyObject_GC_UnTrack(self);
  if (ObjectProxy* proxy = proxyOf(self)) {
    auto& proxies = canonicalProxies();
    if (auto found = proxies.find(proxy->object.get());
        found != proxies.end() && found->second == self) {
      proxies.erase(found);
    }
    try {
      dropOwned(*proxy->object, true);
    } catch (py::error_already_set& e) {
      e.discard_as_unraisable("ra_riz: freeing a library object");
    } catch (...) {
    }
  }
  py::detail::pybind11_object_dealloc(self);
}

void takePartInGc(PyHeapTypeObject* heapType) {
  PyTypeObject* type = &heapType->ht_type;
  type->tp_flags |= Py_TPFLAGS_HAVE_GC;
  type->tp_traverse = traverseProxy;
  type->tp_clear = clearProxy;
  // pybind11's own deallocation (inherited from its base when the type is readied)
  // runs after deallocProxy.
  type->tp_dealloc = deallocProxy;
}

// ---- 8-bit text ---------------------------------------------------------------------

// A page by number (852 is CP852) or by the name glibc's iconv knows ("CWI",
// "ISO-8859-2"); None is the library's installed user page.
std::string codePageName(py::handle codepage) {
  if (codepage.is_none()) return "the user's code page";
  if (py::isinstance<py::int_>(codepage) && !py::isinstance<py::bool_>(codepage)) {
    return "CP" + std::to_string(codepage.cast<long long>());
  }
  if (py::isinstance<py::str>(codepage)) return codepage.cast<std::string>();
  throw py::type_error("ra_riz: a code page is a number (852), a name (\"CWI\") or None");
}

// Made once a name.
std::shared_ptr<const CodePage> codePageFor(py::handle codepage) {
  const std::string name = codePageName(codepage);
  if (codepage.is_none()) return platform::codePage();
  static std::map<std::string, std::shared_ptr<const CodePage>> made;
  auto& page = made[name];
  if (!page) {
    try {
      page = std::make_shared<const CodePage>(CodePage::fromIconv(name));
    } catch (const Error& e) {
      throw py::value_error("ra_riz: " + name + ": " + toUtf8(e.description()));
    }
  }
  return page;
}

py::str decodeBytes(const py::bytes& data, py::handle codepage) {
  const auto page = codePageFor(codepage);
  const std::string_view bytes = data;
  String units(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    units[i] = page->toChar(static_cast<Byte>(bytes[i]));
  }
  return toPyStr(units);
}

py::bytes encodeText(const py::str& text, py::handle codepage, const std::string& errors) {
  if (errors != "strict" && errors != "replace" && errors != "ignore") {
    throw py::value_error("ra_riz.encode: errors is 'strict', 'replace' or 'ignore'");
  }
  const auto page = codePageFor(codepage);
  const String units = toUnits(text);
  std::string out;
  out.reserve(units.size());
  Py_ssize_t position = 0;  // in code points, as Python counts the text
  for (std::size_t i = 0; i < units.size(); ++i, ++position) {
    const bool pair = i + 1 < units.size() && units[i] >= 0xD800 && units[i] < 0xDC00 &&
                      units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
    const auto code = pair ? std::nullopt : page->toCode(units[i]);
    if (pair) ++i;
    if (code) {
      out.push_back(static_cast<char>(*code));
    } else if (errors == "replace") {
      out.push_back('?');
    } else if (errors == "strict") {
      py::object error =
          py::module_::import("builtins")
              .attr("UnicodeEncodeError")(codePageName(codepage), text, position, position + 1,
                                          "the code page has no such character");
      PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
      throw py::error_already_set();
    }
  }
  return py::bytes(out);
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

PYBIND11_MODULE(_ra_riz, m) {
  m.doc() = "RA_Riz: survey-coordinate helpers; the library's classes by name.";

  errorType() = py::exception<Error>(m, "Error").release();
  static py::handle error = errorType();
  {
    py::tuple bases = py::make_tuple(error, py::handle(PyExc_AttributeError));
    PyObject* type = PyErr_NewExceptionWithDoc(
        "ra_riz.NoSuchMemberError",
        "Error 438: the object has no such member. Also an AttributeError, so that "
        "hasattr() and getattr() with a default work.",
        bases.ptr(), nullptr);
    if (type == nullptr) throw py::error_already_set();
    noSuchMemberType() = type;
    m.attr("NoSuchMemberError") = py::handle(type);
  }
  static py::handle noSuchMember = noSuchMemberType();
  py::register_exception_translator([](std::exception_ptr pending) {
    try {
      if (pending) std::rethrow_exception(pending);
    } catch (const HostError& e) {
      // The host's own exception, the very object it raised.
      PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(e.exception())), e.exception());
    } catch (const Error& e) {
      const py::handle type = e.number() == err::kNoSuchMember ? noSuchMember : error;
      py::object exc = type(e.number(), toPyStr(e.description()), toPyStr(e.source()));
      PyErr_SetObject(type.ptr(), exc.ptr());
    }
  });
  m.def(
      "_describe", [](Long number) { return toPyStr(Error(number).description()); },
      "The standard description of an error number.");

  py::class_<NullType>(m, "NullType")
      .def("__repr__", [](const NullType&) { return "ra_riz.Null"; })
      .def("__eq__",
           [](const NullType&, py::handle other) { return py::isinstance<NullType>(other); })
      .def("__hash__", [](const NullType&) { return 0x52415a; });
  m.attr("Null") = NullType{};
  nullObject() = py::object(m.attr("Null")).release();

  py::class_<MissingType>(m, "MissingType")
      .def("__repr__", [](const MissingType&) { return "ra_riz.Missing"; })
      .def("__eq__",
           [](const MissingType&, py::handle other) { return py::isinstance<MissingType>(other); })
      .def("__hash__", [](const MissingType&) { return 0x4d5353; });
  m.attr("Missing") = MissingType{};
  missingObject() = py::object(m.attr("Missing")).release();

  py::class_<Handle>(m, "_Handle");

  py::class_<PyArray>(m, "Array",
                      py::custom_type_setup(holdsPythonObject<PyArray, &PyArray::items>))
      .def(py::init([](Long lower, py::iterable items) {
             py::list list;
             for (py::handle item : items) list.append(item);
             return PyArray{lower, list};
           }),
           py::arg("lower"), py::arg("items"))
      .def_readonly("lower", &PyArray::lower)
      .def_readonly("items", &PyArray::items)
      // Equal by value, as the lists it stands beside; mutable, so not hashable.
      .def("__eq__",
           [](const PyArray& a, py::handle other) -> py::object {
             if (!py::isinstance<PyArray>(other)) {
               return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             }
             const auto& b = other.cast<const PyArray&>();
             return py::bool_(a.lower == b.lower && a.items.equal(b.items));
           })
      .def("__repr__", [](const PyArray& a) {
        return "ra_riz.Array(" + std::to_string(a.lower) + ", " +
               py::repr(a.items).cast<std::string>() + ")";
      });
  m.attr("Array").attr("__hash__") = py::none();

  py::class_<Ref>(m, "Ref", py::custom_type_setup(holdsPythonObject<Ref, &Ref::value>))
      .def(py::init([](py::object value) { return Ref{std::move(value)}; }),
           py::arg("value") = py::none())
      .def_readwrite("value", &Ref::value)
      .def("__repr__", [](const Ref& r) {
        return "ra_riz.Ref(" + py::repr(r.value).cast<std::string>() + ")";
      });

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
             return callMember(self.object, toUnits(py::str(name)), InvokeKind::PropertyGet,
                               std::move(args));
           })
      // The four kinds of call by name, for the generated classes.
      .def(
          "_call",
          [](const ObjectProxy& self, py::str name, const py::args& args,
             const py::kwargs& kwargs) {
            return callMember(self.object, toUnits(name), InvokeKind::Method, args, kwargs);
          },
          py::arg("name"), py::pos_only())
      .def(
          "_get",
          [](const ObjectProxy& self, py::str name, const py::args& args,
             const py::kwargs& kwargs) {
            return callMember(self.object, toUnits(name), InvokeKind::PropertyGet, args, kwargs);
          },
          py::arg("name"), py::pos_only())
      .def("_let",
           [](const ObjectProxy& self, py::str name, py::args args) {
             return callMember(self.object, toUnits(name), InvokeKind::PropertyLet,
                               std::move(args));
           })
      .def("_set",
           [](const ObjectProxy& self, py::str name, py::args args) {
             return callMember(self.object, toUnits(name), InvokeKind::PropertySet,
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
      .def_property_readonly(
          "type_name", [](const ObjectProxy& self) { return toPyStr(self.object->typeName()); })
      .def("__repr__", [](const ObjectProxy& self) {
        return "<ra_riz.Object " + toUtf8(self.object->typeName()) + ">";
      });

  m.def(
      "decode",
      [](const py::bytes& data, py::handle codepage) { return decodeBytes(data, codepage); },
      py::arg("data"), py::arg("codepage") = py::none(),
      "The text of 8-bit data in a code page: a number (852, 850, 1250, ...), a name "
      "glibc's iconv knows (\"CWI\", \"ISO-8859-2\") or None for the library's user page. "
      "Never fails: a byte the page leaves undefined reads as the C1 control of its "
      "number (or U+F700 plus it), as the library reads it, and encode gives it back.");
  m.def(
      "encode",
      [](const py::str& text, py::handle codepage, const std::string& errors) {
        return encodeText(text, codepage, errors);
      },
      py::arg("text"), py::arg("codepage") = py::none(), py::arg("errors") = "strict",
      "The 8-bit data of text in a code page (as decode names them). A character the "
      "page lacks raises UnicodeEncodeError (errors=\"strict\"), becomes ? (\"replace\") "
      "or is left out (\"ignore\").");
  m.def(
      "create",
      [](py::str name) { return objectToPython(frame::createLibraryObject(toUnits(name))); },
      py::arg("name"), "A new object of a library class, by programmatic name (RA_Riz.clsMix).");
  // ra_riz.use_qt() (the package's __init__.py) installs the Qt backend through
  // ra_riz._qt5 or ra_riz._qt6, then this: the library's waits give up the GIL.
  m.def("_release_the_gil_in_waits", [] { releaseTheGilInWaits(); });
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
              params.append(py::make_tuple(toPyStr(p.name), direction(p.dir), p.optional,
                                           toPyStr(p.defaultText), toPyStr(p.type)));
            }
            members.append(py::make_tuple(toPyStr(info.name), kindName(info.kind), info.minArgs,
                                          info.maxArgs, py::tuple(params), toPyStr(info.result),
                                          toPyStr(info.doc)));
          }
          tables[toPyStr(type)] = members;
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
          if (platform::isRegistered(progId)) found[toPyStr(progId)] = toPyStr(type);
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
          for (const auto& [name, value] : e.values)
            values.append(py::make_tuple(toPyStr(name), value));
          all[toPyStr(e.name)] = py::make_tuple(toPyStr(e.doc), values);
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

  releaseTheGilInWaits();
}
