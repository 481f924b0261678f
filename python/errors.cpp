// The library's errors as Python's exceptions (errors.h).
#include "python/errors.h"

#include <string_view>
#include <utility>

#include "ra_riz/model/error.h"

namespace ra_riz::python {
namespace {

// ra_riz.NoSuchMemberError: an ra_riz.Error that is also an AttributeError.
py::handle& noSuchMemberType() {
  static py::handle type;
  return type;
}

// The library ends the description of an argument that did not convert (error 13
// or 6 of a call by name) with the call's context: " (member: argument n, name)".
// A Python host compares description with the library's texts, so the context is
// split off into the error's own attribute, argument; None where there is none.
std::pair<String, py::object> splitArgument(const Error& e) {
  const String& text = e.description();
  auto none = [&text] { return std::pair<String, py::object>(text, py::none()); };
  if ((e.number() != err::kTypeMismatch && e.number() != err::kOverflow) || text.empty() ||
      text.back() != u')') {
    return none();
  }
  const std::size_t open = text.rfind(u" (");
  if (open == String::npos) return none();
  const std::u16string_view context =
      std::u16string_view(text).substr(open + 2, text.size() - open - 3);
  const std::size_t at = context.find(u": argument ");
  if (at == 0 || at == std::u16string_view::npos) return none();
  std::size_t digits = at + 11;
  const std::size_t first = digits;
  while (digits < context.size() && context[digits] >= u'0' && context[digits] <= u'9') ++digits;
  const bool tail = digits == context.size() ||
                    (context.substr(digits, 2) == u", " && digits + 2 < context.size());
  if (digits == first || !tail) return none();
  return {text.substr(0, open), py::cast(String(context))};
}

}  // namespace

py::handle& errorType() {
  static py::handle type;
  return type;
}

void init_errors(py::module_& m) {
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
  // NOLINTNEXTLINE(performance-unnecessary-value-param): the type pybind11 takes
  py::register_exception_translator([](std::exception_ptr pending) {
    try {
      if (pending) std::rethrow_exception(pending);
    } catch (const Error& e) {
      const py::handle type = e.number() == err::kNoSuchMember ? noSuchMember : error;
      auto [description, argument] = splitArgument(e);
      py::object exc = type(e.number(), description, e.source(), argument);
      PyErr_SetObject(type.ptr(), exc.ptr());
    }
  });
  m.def(
      "_describe", [](Long number) { return Error(number).description(); },
      "The standard description of an error number.");
}

}  // namespace ra_riz::python
