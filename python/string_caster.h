// The library's String as Python's str, both ways: a String is any run of 16-bit
// units, and "surrogatepass" keeps a lone surrogate a code point of its own, so
// every String reaches Python and comes back unit for unit (a NUL is a character
// like any other). It takes the place of pybind11's caster for std::u16string, which
// refuses lone surrogates; every file of the module includes it before it converts
// a String, so that all of them use this one.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <type_traits>

#include "ra_riz/model/types.h"

static_assert(std::is_same_v<ra_riz::String, std::u16string>,
              "the caster below stands in for pybind11's own for std::u16string");

namespace pybind11::detail {

template <>
struct type_caster<ra_riz::String> {
  PYBIND11_TYPE_CASTER(ra_riz::String, const_name("str"));

  // A str (or a subclass) only: anything else is for another overload.
  bool load(handle source, bool /*convert*/) {
    if (!source || !PyUnicode_Check(source.ptr())) return false;
    auto bytes = reinterpret_steal<object>(
        PyUnicode_AsEncodedString(source.ptr(), "utf-16-le", "surrogatepass"));
    if (!bytes) throw error_already_set();
    char* data = nullptr;
    Py_ssize_t size = 0;
    PyBytes_AsStringAndSize(bytes.ptr(), &data, &size);
    value.assign(static_cast<std::size_t>(size) / 2, u'\0');
    for (std::size_t i = 0; i < value.size(); ++i) {
      value[i] = static_cast<char16_t>(static_cast<unsigned char>(data[2 * i]) |
                                       (static_cast<unsigned char>(data[2 * i + 1]) << 8));
    }
    return true;
  }

  static handle cast(const ra_riz::String& units, return_value_policy /*policy*/,
                     handle /*parent*/) {
    std::string bytes(units.size() * 2, '\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
      bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    int order = -1;  // little-endian, no byte-order mark read
    PyObject* text = PyUnicode_DecodeUTF16(bytes.data(), static_cast<Py_ssize_t>(bytes.size()),
                                           "surrogatepass", &order);
    if (text == nullptr) throw error_already_set();
    return text;
  }
};

}  // namespace pybind11::detail

namespace ra_riz::python {

// The units of a str. Anything else raises TypeError, as Python's codecs do; the
// caster alone would raise pybind11's cast error instead.
inline String unitsOf(pybind11::handle text) {
  pybind11::detail::make_caster<String> caster;
  if (!caster.load(text, true)) {
    PyErr_BadArgument();
    throw pybind11::error_already_set();
  }
  return pybind11::detail::cast_op<String&&>(std::move(caster));
}

}  // namespace ra_riz::python
