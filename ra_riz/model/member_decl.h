/// @file
/// A member's parameters, declared once in its member table entry as a signature
/// text, for example "out bOk, sText, lMin, lMax, bShowErr = false". Calls by name,
/// the Python classes and stubs, `riz call --help` and the argument counts all read
/// this one declaration.
///
/// Each parameter, separated by commas:  [out|inout] name[?] [: Type] [= default]
///   - out: the member writes the argument back and a host need not pass one;
///   - inout: the member reads the argument and writes it back;
///   - ?: optional with no default; left out, a Variant parameter arrives as Missing
///     and any other as the member's own default (its type's zero value where the
///     entry calls the member directly);
///   - = default: optional with this default: true, false, a number or "text";
///   - : Type, the type's name where the entry's adapter is its own; entries that
///     name the C++ member take the types from it.
/// A parameter without ? or a default is required, and so is every one before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ra_riz/model/export.h"

namespace ra_riz {

/// Which way a parameter's value goes.
enum class ParamDir : std::uint8_t {
  In,     ///< the member reads it
  Out,    ///< the member writes it back and does not read it
  InOut,  ///< the member reads it and writes it back
};

/// One parameter of a declaration, as views into its text.
struct RA_RIZ_API ParamDecl {
  std::u16string_view name;         ///< as the declaration spells it
  std::u16string_view type;         ///< empty where the C++ member gives it
  std::u16string_view defaultText;  ///< empty when there is none
  ParamDir dir = ParamDir::In;      ///< which way the value goes
  bool optional = false;            ///< may be left out
};

/// @cond internal
namespace decl {

constexpr bool isNameUnit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_';
}

constexpr std::u16string_view trim(std::u16string_view s) {
  while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
  return s;
}

// Reads one parameter; false when it does not follow the grammar above.
constexpr bool parseOne(std::u16string_view text, ParamDecl& out) {
  text = trim(text);
  out = ParamDecl{};
  for (const auto& [word, dir] : {std::pair{std::u16string_view(u"out "), ParamDir::Out},
                                  std::pair{std::u16string_view(u"inout "), ParamDir::InOut}}) {
    if (text.starts_with(word)) {
      out.dir = dir;
      text = trim(text.substr(word.size()));
      break;
    }
  }
  std::size_t n = 0;
  while (n < text.size() && isNameUnit(text[n])) ++n;
  if (n == 0 || (text[0] >= u'0' && text[0] <= u'9')) return false;
  out.name = text.substr(0, n);
  text = trim(text.substr(n));
  if (text.starts_with(u"?")) {
    out.optional = true;
    text = trim(text.substr(1));
  }
  if (text.starts_with(u":")) {
    text = trim(text.substr(1));
    std::size_t t = 0;
    while (t < text.size() && (isNameUnit(text[t]) || text[t] == u'<' || text[t] == u'>')) ++t;
    if (t == 0) return false;
    out.type = text.substr(0, t);
    text = trim(text.substr(t));
  }
  if (text.starts_with(u"=")) {
    if (out.optional) return false;  // ? and a default say the same thing twice
    out.defaultText = trim(text.substr(1));
    out.optional = true;
    return !out.defaultText.empty();
  }
  return text.empty();
}

// The next parameter's text from `at` on, ending at a comma outside quotes; `last`
// tells that no comma followed.
constexpr std::u16string_view nextPiece(std::u16string_view text, std::size_t& at, bool& last) {
  const std::size_t begin = at;
  bool quoted = false;
  while (at < text.size() && (quoted || text[at] != u',')) {
    if (text[at] == u'"') quoted = !quoted;
    ++at;
  }
  const std::u16string_view piece = text.substr(begin, at - begin);
  last = at >= text.size();
  if (!last) ++at;  // the comma
  return piece;
}

}  // namespace decl
/// @endcond

/// Calls visit(index, const ParamDecl&) for each parameter of a declaration, in
/// order; false (having stopped) at the first one that does not follow the grammar.
/// @tparam Visit a callable taking (std::size_t, const ParamDecl&)
/// @param text the declaration
/// @param visit called once per parameter
/// @return true when the whole declaration reads
template <typename Visit>
constexpr bool forEachParam(std::u16string_view text, Visit&& visit) {
  if (decl::trim(text).empty()) return true;
  std::size_t at = 0;
  for (std::size_t index = 0;; ++index) {
    bool last = false;
    ParamDecl param;
    if (!decl::parseOne(decl::nextPiece(text, at, last), param)) return false;
    visit(index, param);
    if (last) return true;
  }
}

/// The parameter at a position; a default ParamDecl (no name) past the end.
/// @param text the declaration
/// @param position 0-based
/// @return the parameter, its views into text
constexpr ParamDecl paramAt(std::u16string_view text, std::size_t position) {
  ParamDecl found;
  forEachParam(text, [&](std::size_t i, const ParamDecl& p) {
    if (i == position) found = p;
  });
  return found;
}

/// How many parameters a declaration has; -1 when it is malformed.
/// @param text the declaration
/// @return the count, or -1
constexpr int paramCount(std::u16string_view text) {
  int count = 0;
  const bool ok = forEachParam(text, [&](std::size_t, const ParamDecl&) { ++count; });
  return ok ? count : -1;
}

/// How many arguments a call must pass: up to and including the last required one.
/// @param text the declaration
/// @return the count
constexpr int requiredCount(std::u16string_view text) {
  int required = 0;
  forEachParam(text, [&](std::size_t i, const ParamDecl& p) {
    if (!p.optional) required = static_cast<int>(i) + 1;
  });
  return required;
}

}  // namespace ra_riz
