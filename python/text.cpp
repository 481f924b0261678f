// 8-bit text: a code page's bytes as str and back (ra_riz.decode, ra_riz.encode).
#include "python/string_caster.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/code_page.h"
#include "ra_riz/services/services.h"

namespace ra_riz::python {

namespace py = pybind11;

namespace {

// A page by number (named as the library names it: 852 is CP852) or by the name
// glibc's iconv knows ("CWI", "ISO-8859-2"); None is the library's installed user page.
std::string codePageName(py::handle codepage) {
  // None names no page of its own; this phrase is used only where a name is shown, as the encoding
  // of a UnicodeEncodeError, since codePageFor answers None before it looks the name up.
  if (codepage.is_none()) return "the user's code page";
  // A bool is an int in Python, so True and False are ruled out here and fall through to the
  // TypeError instead of being read as pages 1 and 0.
  if (py::isinstance<py::int_>(codepage) && !py::isinstance<py::bool_>(codepage)) {
    return CodePage::iconvName(std::to_string(codepage.cast<long long>()));
  }
  if (py::isinstance<py::str>(codepage)) return codepage.cast<std::string>();
  throw py::type_error("ra_riz: a code page is a number (852), a name (\"CWI\") or None");
}

// Made once a name.
std::shared_ptr<const CodePage> codePageFor(py::handle codepage) {
  const std::string name = codePageName(codepage);
  if (codepage.is_none()) return platform::codePage();
  static std::map<std::string, std::shared_ptr<const CodePage>> made;
  // Indexing inserts an empty entry first; if fromIconv throws, that empty entry stays, so a later
  // call with the same name tries iconv again rather than reusing the failure.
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

String decodeBytes(const py::bytes& data, py::handle codepage) {
  const auto page = codePageFor(codepage);
  const std::string_view bytes = data;
  // One unit per byte, so the str is exactly as long as the data, and toChar gives every byte a
  // character.
  String units(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    units[i] = page->toChar(static_cast<Byte>(bytes[i]));
  }
  return units;
}

py::bytes encodeText(const py::str& text, py::handle codepage, const std::string& errors) {
  // The errors value is checked before the page is looked up, so a bad value raises ValueError
  // even for an unknown page.
  if (errors != "strict" && errors != "replace" && errors != "ignore") {
    throw py::value_error("ra_riz.encode: errors is 'strict', 'replace' or 'ignore'");
  }
  const auto page = codePageFor(codepage);
  const String units = unitsOf(text);
  std::string out;
  out.reserve(units.size());
  // A surrogate pair advances i twice but position once. For "a😀b", the units are a, D83D, DE00,
  // b; the pair is at i = 1 and 2, and is reported at position 1 to 2, as Python indexes the str.
  Py_ssize_t position = 0;  // in code points, as Python counts the text
  for (std::size_t i = 0; i < units.size(); ++i, ++position) {
    const bool pair = i + 1 < units.size() && units[i] >= 0xD800 && units[i] < 0xDC00 &&
                      units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
    // A pair never maps to an 8-bit code, so it is handled as a character the page lacks. A lone
    // surrogate goes to toCode as a single unit.
    const auto code = pair ? std::nullopt : page->toCode(units[i]);
    if (pair) ++i;
    if (code) {
      out.push_back(static_cast<char>(*code));
    } else if (errors == "replace") {
      out.push_back('?');
    } else if (errors == "strict") {
      // The error's encoding is the page's name as codePageName gives it, and its object is the
      // caller's own str.
      py::object error =
          py::module_::import("builtins")
              .attr("UnicodeEncodeError")(codePageName(codepage), text, position, position + 1,
                                          "the code page has no such character");
      // The exception is raised as the very instance built above, with its own type, so Python
      // sees its fields unchanged.
      PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
      throw py::error_already_set();
    }
  }
  return py::bytes(out);
}

}  // namespace

void init_text(py::module_& m) {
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
}

}  // namespace ra_riz::python
