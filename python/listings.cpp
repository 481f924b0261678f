// What the library lists about itself, for the package's generated classes and
// stubs and for hosts: each class's member table, the creatable classes and the
// enumerations.
#include "python/string_caster.h"

#include "ra_riz/model/class_registry.h"
#include "ra_riz/model/enum_list.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/ra_riz.h"

namespace ra_riz::python {

namespace py = pybind11;

namespace {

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

}  // namespace

void init_listings(py::module_& m) {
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
}

}  // namespace ra_riz::python
