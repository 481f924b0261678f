// The language of the library's messages, chosen by a Python host (ra_riz.set_language).
#include "python/string_caster.h"

#include <memory>
#include <string>

#include "ra_riz/services/language_runtime.h"
#include "ra_riz/services/services.h"

namespace ra_riz::python {

namespace py = pybind11;

namespace {

// A Python host has no language runtime of its own: the library's in-process one
// carries the choice, so every thread takes it at its next message.
Long setLanguage(py::handle language) {
  Long id = 0;
  String name;
  if (py::isinstance<py::str>(language)) {
    const auto code = language.cast<std::string>();
    id = languageIdForCode(code);
    name = String(code.begin(), code.end());
  } else if (py::isinstance<py::int_>(language) && !py::isinstance<py::bool_>(language)) {
    id = language.cast<Long>();
  }
  if (id == 0) {
    throw py::value_error(
        "ra_riz.set_language: a language is \"hu\", \"en\", \"vi\", \"sr\", \"ro\" or its id "
        "(1038, 2057, 1066, 2074, 1048)");
  }
  if (auto runtime =
          std::dynamic_pointer_cast<InProcessLanguageRuntime>(platform::languageRuntime())) {
    runtime->setLanguage(id, name);
  } else {
    platform::install(
        std::shared_ptr<LanguageRuntime>(std::make_shared<InProcessLanguageRuntime>(id, name)));
  }
  return id;
}

}  // namespace

void init_language(py::module_& m) {
  m.def("set_language", &setLanguage, py::arg("language"),
        "Chooses the language of the library's messages for every thread, from its next "
        "message on: \"hu\" (the default), \"en\", \"vi\", \"sr\", \"ro\", or a language id "
        "(2057 is English). An id the library has no texts for selects Hungarian. Returns "
        "the id. LANG and the locale do not choose it; this call does.");
}

}  // namespace ra_riz::python
