// The library's values as Python's own and back, and the module's value types
// (ra_riz.Null, Missing, Array, Ref).
#include "python/values.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "python/collector.h"
#include "ra_riz/model/decimal.h"
#include "ra_riz/model/error.h"

namespace ra_riz::python {
namespace {

// ra_riz.Null and ra_riz.Missing: one object each, so that `is` tests them.
py::handle& nullObject() {
  // A handle that owns no reference: init_values stores a released reference here, which is never
  // given back, so the object lives as long as the process.
  static py::handle object;
  return object;
}
py::handle& missingObject() {
  static py::handle object;
  return object;
}

// The containers being turned into arrays, outermost first: a list that holds
// itself would otherwise recurse until the stack runs out.
class Nesting {
 public:
  // The constructor throws before it pushes, so a refused container leaves the stack as it found
  // it. No destructor runs for an object whose construction failed.
  explicit Nesting(py::handle container) {
    auto& open = containers();
    // Only containers that are still open are compared, by identity. A list that holds the same
    // inner list twice passes, because the first copy is popped before the second is entered.
    if (std::find(open.begin(), open.end(), container.ptr()) != open.end()) {
      throw py::value_error(
          "ra_riz: a list or tuple that contains itself cannot be passed to the library");
    }
    // With 100 containers open, a 101st raises, so the 101st level of nesting is refused.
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
    // Each thread keeps its own stack, so conversions on different threads never see each other's
    // containers.
    thread_local std::vector<PyObject*> open;
    return open;
  }
};

// Set by host_objects.cpp when the module loads; used under the GIL only.
HostObjectMaker& hostObjectMaker() {
  static HostObjectMaker make = nullptr;
  return make;
}

VariantArray arrayFrom(py::handle container, Long lower, const py::iterable& items) {
  // The guard lives until every item is converted. A nested list reaches arrayFrom again through
  // fromPython, and so pushes itself above this one.
  Nesting nesting(container);
  std::vector<Variant> values;
  for (py::handle item : items) values.push_back(fromPython(item));
  return VariantArray(lower, std::move(values));
}

}  // namespace

void setHostObjectMaker(HostObjectMaker make) { hostObjectMaker() = make; }

py::handle decimalType() {
  // decimal is imported on the first call only; every later call returns the same class.
  static py::handle type = py::object(py::module_::import("decimal").attr("Decimal")).release();
  return type;
}
py::dict& generatedClasses() {
  static auto* classes = new py::dict();
  return *classes;
}
py::handle packageFunction(const char* name) {
  static std::unordered_map<std::string, py::handle> found;
  auto& slot = found[name];
  // A name is looked up in the ra_riz package once; later rebinding of that attribute is not seen
  // here.
  if (!slot) slot = py::object(py::module_::import("ra_riz").attr(name)).release();
  return slot;
}

std::unordered_map<const Dispatch*, PyObject*>& canonicalProxies() {
  static auto* proxies = new std::unordered_map<const Dispatch*, PyObject*>();
  return *proxies;
}

py::object objectToPython(const Object& object) {
  // The order matters: an empty Object gives None; a host object gives back its own Python object;
  // and only a library object without a proxy gets a new one.
  if (!object) return py::none();
  if (const auto* host = dynamic_cast<const PythonTarget*>(object.get())) return host->target();
  auto& proxies = canonicalProxies();
  if (auto found = proxies.find(object.get()); found != proxies.end()) {
    // The proxy that is already recorded is returned, so two conversions of one library object are
    // `is` each other.
    return py::reinterpret_borrow<py::object>(found->second);
  }
  // A type name without a generated class falls back to a plain ObjectProxy. PyDict_GetItem gives
  // a borrowed reference, which the call then uses.
  PyObject* cls = PyDict_GetItem(generatedClasses().ptr(), py::cast(object->typeName()).ptr());
  py::object made = cls != nullptr ? py::reinterpret_borrow<py::object>(cls)(Handle{object})
                                   : py::cast(ObjectProxy{object});
  // The map holds the pointer without a reference of its own, so it does not keep the proxy alive.
  // deallocProxy erases the entry when that proxy is freed.
  proxies[object.get()] = made.ptr();
  return made;
}

py::object toPython(const Variant& value) {
  // Empty, Missing and Null are tested before the typed values, and Boolean before the integers,
  // so True stays a bool.
  if (value.isEmpty()) return py::none();
  if (value.isMissing()) return py::reinterpret_borrow<py::object>(missingObject());
  if (value.isNull()) return py::reinterpret_borrow<py::object>(nullObject());
  if (auto b = value.getIf<Boolean>()) return py::bool_(*b);
  if (auto i = value.getIf<Integer>()) return py::int_(*i);
  if (auto l = value.getIf<Long>()) return py::int_(*l);
  if (auto y = value.getIf<Byte>()) return py::int_(*y);
  if (auto s = value.getIf<Single>()) return py::float_(*s);
  if (auto d = value.getIf<Double>()) return py::float_(*d);
  // A Decimal goes through its text with a "." separator, so decimal.Decimal receives it digit for
  // digit.
  if (auto m = value.getIf<Decimal>()) return decimalType()(m->toString('.'));
  if (auto s = value.getIf<String>()) return py::cast(*s);
  if (const VariantArray* a = value.array()) {
    py::list items;
    if (a->isDimensioned()) {
      for (const Variant& v : a->items()) items.append(toPython(v));
    }
    // An undimensioned array becomes an empty list. A bound of 0 gives a plain list; any other
    // bound, such as 1 with items x and y, gives ra_riz.Array(1, [x, y]).
    if (!a->isDimensioned() || a->lbound() == 0) return items;
    return py::cast(PyArray{a->lbound(), items});
  }
  if (value.isObject()) return objectToPython(value.object());
  return py::none();
}

Variant fromPython(py::handle value) {
  if (value.is_none()) return Variant();
  if (py::isinstance<MissingType>(value)) return Variant(Missing{});
  if (py::isinstance<NullType>(value)) return Variant(Null{});
  // A bool is tested before int, as it is an int subclass; otherwise True would arrive as Long 1.
  if (py::isinstance<py::bool_>(value)) return Variant(value.cast<bool>());
  if (py::isinstance<py::int_>(value)) {
    int overflow = 0;
    const long long n = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    // For example, 2**31 is outside Long, so it arrives as the Decimal 2147483648.
    if (overflow == 0 && n >= INT32_MIN && n <= INT32_MAX) return Variant(static_cast<Long>(n));
    // Wider than Long: exact as a Decimal, error 6 beyond its 96 bits.
    const auto digits = py::str(value).cast<std::string>();
    if (auto d = Decimal::parse(digits)) return Variant(*d);
    throw Error(err::kOverflow);
  }
  if (py::isinstance<py::float_>(value)) return Variant(value.cast<double>());
  if (py::isinstance<py::str>(value)) return Variant(unitsOf(value));
  if (py::isinstance(value, decimalType())) {
    const auto text = py::str(value).cast<std::string>();
    // A Decimal whose text does not parse raises the same overflow error as an int that is too
    // wide.
    if (auto d = Decimal::parse(text)) return Variant(*d);
    throw Error(err::kOverflow);
  }
  if (py::isinstance<ObjectProxy>(value)) return Variant(value.cast<ObjectProxy&>().object);
  if (py::isinstance<PyArray>(value)) {
    auto& a = value.cast<PyArray&>();
    // The Array object itself is the guard's container, and its items list supplies the values.
    return Variant(arrayFrom(value, a.lower, a.items));
  }
  if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
    return Variant(arrayFrom(value, 0, py::reinterpret_borrow<py::iterable>(value)));
  }
  if (py::isinstance<Ref>(value)) throw Error(err::kTypeMismatch);  // a Ref is not a value
  if (PyBytes_Check(value.ptr()) || PyByteArray_Check(value.ptr())) {
    // Shown by its start, so that the argument can be told among the others.
    auto shown = py::repr(value).cast<std::string>();
    // For example, a repr of 50 characters is cut to its first 36 plus "...".
    if (shown.size() > 40) shown = shown.substr(0, 36) + "...";
    throw py::type_error("ra_riz: bytes (" + shown +
                         ") where the library takes text; turn them into str first, "
                         "for example with ra_riz.decode(data, 852)");
  }
  if (hostObjectMaker() == nullptr) throw Error(err::kTypeMismatch);  // before the module is made
  // Any other Python object is handed to the library as a host object.
  return Variant(hostObjectMaker()(value));
}

void init_values(py::module_& m) {
  py::class_<NullType>(m, "NullType", "The type of ra_riz.Null, the library's Null.")
      .def("__repr__", [](const NullType&) { return "ra_riz.Null"; })
      .def("__eq__",
           [](const NullType&, py::handle other) { return py::isinstance<NullType>(other); })
      .def("__hash__", [](const NullType&) { return 0x52415a; });
  m.attr("Null") = NullType{};
  nullObject() = py::object(m.attr("Null")).release();

  py::class_<MissingType>(m, "MissingType", "The type of ra_riz.Missing, an argument left out.")
      .def("__repr__", [](const MissingType&) { return "ra_riz.Missing"; })
      .def("__eq__",
           [](const MissingType&, py::handle other) { return py::isinstance<MissingType>(other); })
      .def("__hash__", [](const MissingType&) { return 0x4d5353; });
  m.attr("Missing") = MissingType{};
  missingObject() = py::object(m.attr("Missing")).release();

  // Registering _Handle lets objectToPython pass a Handle to a generated class's constructor.
  [[maybe_unused]] const py::class_<Handle> handle(m, "_Handle");

  py::class_<PyArray>(m, "Array", "An array with a lower bound other than 0.",
                      py::custom_type_setup(holdsPythonObject<PyArray, &PyArray::items>))
      .def(py::init([](Long lower, const py::iterable& items) {
             // Any iterable is copied into a new list, so a tuple or a generator is accepted, and
             // later changes to the source leave the Array as it was.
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
             // The items are compared with Python's own list equality, element by element.
             return py::bool_(a.lower == b.lower && a.items.equal(b.items));
           })
      .def("__repr__", [](const PyArray& a) {
        return "ra_riz.Array(" + std::to_string(a.lower) + ", " +
               py::repr(a.items).cast<std::string>() + ")";
      });
  m.attr("Array").attr("__hash__") = py::none();

  py::class_<Ref>(
      m, "Ref", "A by-reference argument: after the call .value holds what the member wrote back.",
      py::custom_type_setup(holdsPythonObject<Ref, &Ref::value>))
      .def(py::init([](py::object value) { return Ref{std::move(value)}; }),
           py::arg("value") = py::none())
      .def_readwrite("value", &Ref::value)
      .def("__repr__", [](const Ref& r) {
        return "ra_riz.Ref(" + py::repr(r.value).cast<std::string>() + ")";
      });
}

}  // namespace ra_riz::python
