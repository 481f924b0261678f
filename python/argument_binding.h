// Calls of a library member from Python: the arguments of a Python call laid out by
// the member's declaration, and the values the member writes returned with its
// result or left in the Refs passed for them.
#pragma once

#include "python/string_caster.h"

#include <cstddef>
#include <vector>

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/member_table.h"

namespace ra_riz::python {

namespace py = pybind11;

// The entry a call by name takes, for its declaration; none for a type without a
// table (a host's object).
const MemberInfo* declaredEntry(const Object& object, const String& name, InvokeKind kind);

// A call of a library member from Python. Written-back values reach the Ref passed
// for them; the others come back with the result: (result, written...), a member
// that returns nothing giving the written values alone (one of them as itself).
py::object callMember(const Object& object, const String& name, InvokeKind kind,
                      const py::args& args, const py::kwargs& kwargs = {});

}  // namespace ra_riz::python
