// The library's errors in Python: ra_riz.Error (number, source, description, and the
// argument of a call that did not convert), ra_riz.NoSuchMemberError, and the
// translation of the library's Error into them.
#pragma once

#include "python/string_caster.h"

namespace ra_riz::python {

namespace py = pybind11;

// ra_riz.Error, made when the module loads; kept for the life of the process.
py::handle& errorType();

}  // namespace ra_riz::python
