/// @file
/// A call by name through a class's member table.
///
/// Rules of a call: names match without regard to ASCII case; a method and a
/// property get answer each other's calls; unknown members raise 438, a wrong
/// number of arguments 450, and an argument that does not convert 13 (6 when it
/// does not fit). Omitted optional arguments arrive as Missing.
#pragma once

#include <atomic>
#include <functional>
#include <span>
#include <string>

#include "ra_riz/model/call_args.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/member_decl.h"
#include "ra_riz/model/member_entry.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

namespace detail {
/// A code unit as member names compare it: ASCII capitals as small letters.
/// @param unit the unit
/// @return the unit folded
constexpr char16_t foldedUnit(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}
}  // namespace detail

/// Whether two member names are the same, ASCII letters compared without regard to
/// case and every other code unit exactly.
/// @param a, b the names compared
/// @return true when they name the same member
RA_RIZ_API bool sameMemberName(StringView a, StringView b);

/// A call by name through a class's table, by the rules at the top of the file: what
/// the class's invoke() does. A let or set takes either kind of assigning entry,
/// preferring its own. Clears the written-back list before the member runs.
/// @tparam C the class called
/// @param self the object called
/// @param table the class's member table
/// @param name the member's name
/// @param kind how the member is reached
/// @param args the arguments; by-reference ones are written back
/// @return the member's result
/// @throws Error 438 (err::kNoSuchMember) for no such member, 450
/// (err::kWrongArgumentCount) for a wrong number of arguments, 13 or 6 for an
/// argument that does not convert (its text names the argument), and what the member
/// raises
template <typename C>
Variant invokeByTable(C& self, std::span<const MemberEntry<C>> table, StringView name,
                      InvokeKind kind, std::span<Variant> args) {
  auto compatible = [kind](InvokeKind entry) {
    const bool reading = kind == InvokeKind::Method || kind == InvokeKind::PropertyGet;
    if (reading) return entry == InvokeKind::Method || entry == InvokeKind::PropertyGet;
    return entry == InvokeKind::PropertyLet || entry == InvokeKind::PropertySet;
  };
  // A host calls the same few members over and over: the entry each kind found last
  // is tried first. The tables are constant, so a stale or another thread's entry is
  // still an entry of C; it is taken only when it is of this table and this name.
  static std::atomic<const MemberEntry<C>*> lastFound[4];
  auto& last = lastFound[static_cast<std::size_t>(kind) & 3];
  const MemberEntry<C>* found = last.load(std::memory_order_relaxed);
  const auto inTable = [&table](const MemberEntry<C>* entry) {
    const std::less<const MemberEntry<C>*> before;
    return !before(entry, table.data()) && before(entry, table.data() + table.size());
  };
  if (found == nullptr || !inTable(found) || !sameMemberName(found->name, name)) {
    found = nullptr;
    const char16_t first = detail::foldedUnit(name.empty() ? u'\0' : name.front());
    for (const auto& entry : table) {
      // The first unit rules out almost every entry before the name is measured.
      if (detail::foldedUnit(entry.name[0]) != first) continue;
      if (!sameMemberName(entry.name, name) || !compatible(entry.kind)) continue;
      // A let prefers a let entry, a set a set entry.
      if (found == nullptr || entry.kind == kind) found = &entry;
    }
    if (found == nullptr) throwNoSuchMember(name);
    last.store(found, std::memory_order_relaxed);
  }
  const auto count = static_cast<int>(args.size());
  if (count < found->minArgs || count > found->maxArgs) {
    throw Error(err::kWrongArgumentCount, String(name));
  }
  detail::writtenBack().clear();
  CallArgs callArgs(args, found->params);
  try {
    return found->call(self, callArgs);
  } catch (const Error& e) {
    const auto at = callArgs.failedArgument();
    if (!at || (e.number() != err::kTypeMismatch && e.number() != err::kOverflow)) throw;
    // The number stays the one hosts test; the text says which argument did not
    // convert, which a long parameter list leaves a host to guess otherwise.
    const String position = fromAscii(std::to_string(*at + 1));
    const std::u16string_view param = paramAt(found->params, *at).name;
    throw Error(e.number(), e.source(),
                e.description() + u" (" + String(found->name) + u": argument " + position +
                    (param.empty() ? String() : u", " + String(param)) + u")",
                e.helpFile(), e.helpContext());
  }
}

/// Whether a table names the member (for hosts that ask before calling).
/// @tparam C the class
/// @param table the class's member table
/// @param name the member's name, without regard to ASCII case
/// @return true when the table has an entry of that name
template <typename C>
bool hasMember(std::span<const MemberEntry<C>> table, StringView name) {
  for (const auto& entry : table) {
    if (sameMemberName(entry.name, name)) return true;
  }
  return false;
}

}  // namespace ra_riz
