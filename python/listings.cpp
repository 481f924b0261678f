// What the library lists about itself, for the package's generated classes and
// stubs and for hosts: each class's member table as records (ra_riz.MemberEntry and
// ra_riz.Param, whose fields are laid out here alone), the creatable classes and the
// enumerations.
#include "python/string_caster.h"

#include <string>
#include <utility>
#include <vector>

#include "python/argument_binding.h"
#include "ra_riz/model/class_registry.h"
#include "ra_riz/model/enum_list.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/ra_riz.h"

namespace ra_riz::python {

namespace py = pybind11;

namespace {

// Turns a member's kind into the text of its kind field; a value outside the four named kinds also
// reads as "method". fromRecord never reads this field back.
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

// Anything but Out or InOut reads as "in". fromRecord maps any text but "out" and "inout" back to
// In, so a record round-trips to the same direction.
const char* directionName(ParamDir dir) {
  return dir == ParamDir::Out ? "out" : dir == ParamDir::InOut ? "inout" : "in";
}

// One field of a record: its name, its type as a stub writes it, and its value.
template <typename T>
struct Field {
  // The field name, and through it the named tuple's field order, comes from the position of this
  // entry in its array.
  const char* name;
  // Text for the stubs only: nothing checks it against what value returns.
  const char* type;
  py::object (*value)(const T& from);
};

// The record classes, named tuples made when the module loads; kept for the life
// of the process.
py::handle& paramClass() {
  // Empty until init_listings fills it, so init_listings must run before record is called with it.
  // The handle owns no reference, which is why recordClass releases its class.
  static py::handle made;
  return made;
}
py::handle& memberClass() {
  static py::handle made;
  return made;
}

template <typename T, std::size_t N>
py::object record(py::handle cls, const Field<T> (&fields)[N], const T& from) {
  // Values are made in array order and passed positionally. recordClass built the class's field
  // names from the same array, so field i always gets fields[i].value.
  py::tuple values(N);
  for (std::size_t i = 0; i < N; ++i) values[i] = fields[i].value(from);
  return cls(*values);
}

// The order here is Param's field order: name, direction, optional, default, type.
const Field<ParamInfo> kParamFields[] = {
    {"name", "str", [](const ParamInfo& p) { return py::cast(p.name); }},
    {"direction", "str",
     [](const ParamInfo& p) -> py::object { return py::str(directionName(p.dir)); }},
    {"optional", "bool", [](const ParamInfo& p) -> py::object { return py::bool_(p.optional); }},
    {"default", "str", [](const ParamInfo& p) { return py::cast(p.defaultText); }},
    {"type", "str", [](const ParamInfo& p) { return py::cast(p.type); }},
};

// A record read back into the library's own form, so that the rules made on it
// (skipping by position, the declaration's text) are the library's.
MemberInfo fromRecord(const py::handle& entry) {
  // Only name, result and params are read from the record; kind, the argument counts and doc keep
  // their value-initialised defaults.
  MemberInfo info{};
  info.name = entry.attr("name").cast<String>();
  info.result = entry.attr("result").cast<String>();
  for (py::handle p : entry.attr("params")) {
    ParamInfo param;
    param.name = p.attr("name").cast<String>();
    // The direction goes through str first, so a value that is not a str is compared by its text
    // instead of failing the cast.
    const auto direction = py::str(p.attr("direction")).cast<std::string>();
    param.dir = direction == "out"     ? ParamDir::Out
                : direction == "inout" ? ParamDir::InOut
                                       : ParamDir::In;
    param.optional = p.attr("optional").cast<bool>();
    param.defaultText = p.attr("default").cast<String>();
    param.type = p.attr("type").cast<String>();
    info.params.push_back(std::move(param));
  }
  return info;
}

// The order here is MemberEntry's field order, which member_tables and _record_fields both follow.
const Field<MemberInfo> kMemberFields[] = {
    {"name", "str", [](const MemberInfo& e) { return py::cast(e.name); }},
    {"kind", "str", [](const MemberInfo& e) -> py::object { return py::str(kindName(e.kind)); }},
    {"min_args", "int", [](const MemberInfo& e) -> py::object { return py::int_(e.minArgs); }},
    {"max_args", "int", [](const MemberInfo& e) -> py::object { return py::int_(e.maxArgs); }},
    {"params", "tuple[Param, ...]",
     [](const MemberInfo& e) -> py::object {
       // One Param record per declared parameter, in order: a member with two parameters gives a
       // tuple of two Param records.
       py::tuple params(e.params.size());
       for (std::size_t i = 0; i < e.params.size(); ++i) {
         params[i] = record(paramClass(), kParamFields, e.params[i]);
       }
       return params;
     }},
    {"result", "str", [](const MemberInfo& e) { return py::cast(e.result); }},
    {"doc", "str", [](const MemberInfo& e) { return py::cast(e.doc); }},
};

// A named tuple class of the package (ra_riz.<name>) with these fields.
template <typename T, std::size_t N>
py::handle recordClass(const char* name, const char* doc, const Field<T> (&fields)[N]) {
  py::list names;
  for (const Field<T>& field : fields) names.append(field.name);
  // namedtuple takes the list of field names, so the class's positional order matches the Field
  // array.
  py::object cls = py::module_::import("collections").attr("namedtuple")(name, names);
  cls.attr("__module__") = "ra_riz";
  cls.attr("__doc__") = doc;
  // The strong reference is handed over to the handle and never dropped, which keeps the class
  // alive for the process.
  return cls.release();
}

// [(field, type)] of a record, for the stubs.
template <typename T, std::size_t N>
py::list fieldTypes(const Field<T> (&fields)[N]) {
  py::list out;
  for (const Field<T>& field : fields) out.append(py::make_tuple(field.name, field.type));
  return out;
}

}  // namespace

void init_listings(py::module_& m) {
  // Both classes are made before any of the functions below is defined, so no record is built
  // against an empty handle.
  paramClass() = recordClass("Param",
                             "A parameter as the library declares it: name, direction (in, out, "
                             "inout), optional, default as declared (\"\" for none), type name.",
                             kParamFields);
  memberClass() = recordClass("MemberEntry",
                              "A member table entry: name, kind (method, get, let, set), fewest "
                              "and most arguments, parameters, result type name (\"\" for "
                              "none), one-line doc.",
                              kMemberFields);
  m.attr("Param") = paramClass();
  m.attr("MemberEntry") = memberClass();
  m.def(
      "member_tables",
      [] {
        py::dict tables;
        // Each type with a member table becomes one key, holding its entries as MemberEntry
        // records in the order membersOf gives them.
        for (const String& type : typesWithMembers()) {
          py::list members;
          for (const MemberInfo& info : membersOf(type)) {
            members.append(record(memberClass(), kMemberFields, info));
          }
          tables[py::cast(type)] = members;
        }
        return tables;
      },
      "Every class's members as the library declares them: {type name: [MemberEntry]}.");
  m.def(
      "_record_fields",
      [] {
        py::dict all;
        all["Param"] = fieldTypes(kParamFields);
        all["MemberEntry"] = fieldTypes(kMemberFields);
        return all;
      },
      "{record class: [(field, type)]}, for the stubs.");
  m.def(
      "_skipped_by_position",
      [](const py::handle& entry) {
        // The record is rebuilt into a MemberInfo so the library's own rule decides. For an entry
        // with three parameters the result is three bools, one per position.
        const MemberInfo declared = fromRecord(entry);
        py::list skipped;
        for (std::size_t i = 0; i < declared.params.size(); ++i) {
          skipped.append(declared.skippedByPosition(i));
        }
        return skipped;
      },
      "[bool] for this entry's parameters (ra_riz.MemberEntry): whether a Python call's "
      "positional arguments pass the parameter by, as calls do, for the generated "
      "signatures.");
  m.def(
      "_declaration", [](const py::handle& entry) { return fromRecord(entry).declaration(); },
      "The entry (ra_riz.MemberEntry) as the library declares it, as riz call --list "
      "shows it.");
  m.def(
      "_creatable_classes",
      [] {
        // Registers the library's classes before any of them is looked up below.
        frame::registerLibraryClasses();
        py::dict found;
        for (const String& type : typesWithMembers()) {
          // The programmatic name is the type name with "RA_Riz." in front; only names the
          // platform reports as registered make it into the result.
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
          // Each enumeration's values become (member, value) pairs, kept in the order e.values
          // holds them.
          for (const auto& [name, value] : e.values) values.append(py::make_tuple(name, value));
          all[py::cast(e.name)] = py::make_tuple(e.doc, values);
        }
        return all;
      },
      "The library's enumerations and constants: {name: (doc, [(member, value)])}.");
}

}  // namespace ra_riz::python
