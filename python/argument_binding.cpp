// A Python call of a library member laid out by its declaration, and the values it
// writes given back (argument_binding.h).
#include "python/argument_binding.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "python/values.h"

namespace ra_riz::python {
namespace {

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

BoundCall bindCall(const MemberInfo& info, const py::args& args, const py::kwargs& kwargs) {
  const auto& params = info.params;
  const std::string member = toUtf8(info.name);
  std::vector<std::size_t> order;  // the parameters positional arguments fill
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (!info.skippedByPosition(i)) order.push_back(i);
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

}  // namespace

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

py::object callMember(const Object& object, const String& name, InvokeKind kind,
                      const py::args& args, const py::kwargs& kwargs) {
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

}  // namespace ra_riz::python
