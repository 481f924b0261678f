/// @file
/// Calls by name through one declarative table per class: each entry names a member,
/// its kind, how many arguments it takes, and a small adapter that converts the
/// Variant arguments, calls the member and writes by-reference arguments back.
///
/// Rules of a call: names match without regard to ASCII case; a method and a
/// property get answer each other's calls; unknown members raise 438, a wrong
/// number of arguments 450, and an argument that does not convert 13 (6 when it
/// does not fit). Omitted optional arguments arrive as Missing.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>
#include <vector>

#include "ra_riz/model/array.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

/// Conversion of an argument to a parameter type, with the platform's errors.
template <typename T>
T fromVariant(const Variant& v);

/// The argument as it is.
template <>
inline Variant fromVariant<Variant>(const Variant& v) {
  return v;
}
/// As Variant::toText gives it.
template <>
inline String fromVariant<String>(const Variant& v) {
  return v.toText();
}
/// As Variant::toDouble gives it.
template <>
inline Double fromVariant<Double>(const Variant& v) {
  return v.toDouble();
}
/// As Variant::toDouble gives it, rounded to Single; error 6 for a value that would
/// round beyond the Single range.
template <>
inline Single fromVariant<Single>(const Variant& v) {
  const Double value = v.toDouble();
  // The midpoint between the largest Single and 2^128 already rounds to infinity.
  if (std::fabs(value) >= 0x1.ffffffp+127) throw Error(err::kOverflow);
  return static_cast<Single>(value);
}
/// As Variant::toLong gives it: halves to even, error 6 beyond the Long range.
template <>
inline Long fromVariant<Long>(const Variant& v) {
  return v.toLong();
}
/// As Variant::toInteger gives it: halves to even, error 6 beyond -32768..32767.
template <>
inline Integer fromVariant<Integer>(const Variant& v) {
  return v.toInteger();
}
/// As Variant::toLong gives it; error 6 outside 0..255.
template <>
inline Byte fromVariant<Byte>(const Variant& v) {
  const Long value = v.toLong();
  if (value < 0 || value > 255) throw Error(err::kOverflow);
  return static_cast<Byte>(value);
}
/// As Variant::toBoolean gives it.
template <>
inline Boolean fromVariant<Boolean>(const Variant& v) {
  return v.toBoolean();
}
/// The object reference; none for Empty or Missing, error 13 for a value that is not
/// an object.
template <>
inline Object fromVariant<Object>(const Variant& v) {
  if (v.isEmpty() || v.isMissing()) return nullptr;
  return v.object();
}

/// Which arguments the last call by name on this thread wrote back (0-based), for
/// callers that show by-reference results, changed or not.
const std::vector<std::size_t>& writtenBackByLastCall();

namespace detail {
/// The calling thread's list behind writtenBackByLastCall(): invokeByTable clears it,
/// CallArgs::set adds to it.
std::vector<std::size_t>& writtenBack();
}  // namespace detail

/// The arguments of one call; by-reference ones are written back in place.
class CallArgs {
 public:
  /// Over the caller's arguments, which by-reference results are written into.
  explicit CallArgs(std::span<Variant> args) : args_(args) {}
  /// How many arguments the caller passed, omitted ones (Missing) included.
  std::size_t size() const { return args_.size(); }
  /// Whether argument i (0-based) was passed and is not Missing.
  bool supplied(std::size_t i) const { return i < args_.size() && !args_[i].isMissing(); }

  /// A required argument.
  template <typename T>
  T get(std::size_t i) const {
    if (!supplied(i)) throw Error(err::kWrongArgumentCount);
    return fromVariant<T>(args_[i]);
  }
  /// An optional argument with its default.
  template <typename T>
  T get(std::size_t i, T fallback) const {
    return supplied(i) ? fromVariant<T>(args_[i]) : fallback;
  }
  /// An object argument of a given class; 13 for another object, none when omitted.
  template <typename C>
  std::shared_ptr<C> object(std::size_t i) const {
    const Object o = get<Object>(i, nullptr);
    if (!o) return nullptr;
    auto typed = std::dynamic_pointer_cast<C>(o);
    if (!typed) throw Error(err::kTypeMismatch);
    return typed;
  }
  /// A Variant array passed by reference, changed in place.
  VariantArray& array(std::size_t i) {
    if (!supplied(i)) throw Error(err::kWrongArgumentCount);
    VariantArray* a = args_[i].array();
    if (a == nullptr) throw Error(err::kTypeMismatch);
    return *a;
  }
  /// A typed array: converted in, written back by setArray.
  template <typename T>
  Array<T> typedArray(std::size_t i) {
    const VariantArray& a = array(i);
    if (!a.isDimensioned()) return Array<T>();
    std::vector<T> items;
    for (const Variant& v : a.items()) items.push_back(fromVariant<T>(v));
    return Array<T>(a.lbound(), std::move(items));
  }
  /// Writes a typed array back as a Variant array with the same bounds (or none), as
  /// set() does.
  template <typename T>
  void setArray(std::size_t i, const Array<T>& a) {
    if (!a.isDimensioned()) {
      set(i, VariantArray());
      return;
    }
    std::vector<Variant> items(a.items().begin(), a.items().end());
    set(i, VariantArray(a.lbound(), std::move(items)));
  }
  /// Writes a by-reference argument back; an omitted one has nowhere to go.
  void set(std::size_t i, Variant value) {
    if (!supplied(i)) return;
    args_[i] = std::move(value);
    auto& written = detail::writtenBack();
    if (std::find(written.begin(), written.end(), i) == written.end()) written.push_back(i);
  }

 private:
  std::span<Variant> args_;
};

/// One row of a class's member table.
template <typename C>
struct MemberEntry {
  const char16_t* name;  ///< "" for the default member
  InvokeKind kind;       ///< a method and a property get answer each other's calls
  int minArgs;           ///< fewer raise error 450
  int maxArgs;           ///< more raise error 450
  /// The adapter: converts the arguments, calls the member, writes results back.
  Variant (*call)(C& self, CallArgs& args);
};

/// Whether two member names are the same, ASCII letters compared without regard to
/// case and every other code unit exactly.
bool sameMemberName(StringView a, StringView b);

/// A call by name through a class's table, by the rules at the top of the file: what
/// the class's invoke() does. A let or set takes either kind of assigning entry,
/// preferring its own. Clears the written-back list before the member runs.
template <typename C>
Variant invokeByTable(C& self, std::span<const MemberEntry<C>> table, StringView name,
                      InvokeKind kind, std::span<Variant> args) {
  auto compatible = [kind](InvokeKind entry) {
    const bool reading = kind == InvokeKind::Method || kind == InvokeKind::PropertyGet;
    if (reading) return entry == InvokeKind::Method || entry == InvokeKind::PropertyGet;
    return entry == InvokeKind::PropertyLet || entry == InvokeKind::PropertySet;
  };
  const MemberEntry<C>* found = nullptr;
  for (const auto& entry : table) {
    if (!sameMemberName(entry.name, name) || !compatible(entry.kind)) continue;
    // A let prefers a let entry, a set a set entry.
    if (found == nullptr || entry.kind == kind) found = &entry;
  }
  if (found == nullptr) throwNoSuchMember(name);
  const auto count = static_cast<int>(args.size());
  if (count < found->minArgs || count > found->maxArgs) {
    throw Error(err::kWrongArgumentCount, String(name));
  }
  detail::writtenBack().clear();
  CallArgs callArgs(args);
  return found->call(self, callArgs);
}

/// One member of a class as a host that lists members sees it: for completion,
/// for a scripting language's dir(), for type stubs.
struct MemberInfo {
  String name;      ///< as the table spells it
  InvokeKind kind;  ///< a property has one entry for its get and one for each let or set
  int minArgs;      ///< arguments a call must pass (for a let or set, the value included)
  int maxArgs;      ///< arguments a call may pass
};

namespace detail {
/// Keeps a type's members for membersOf; the first record of a type name stands.
void recordMembers(StringView typeName, std::vector<MemberInfo> members);
}  // namespace detail

/// Records a class's member table under its type name, so that membersOf finds it.
/// Returns true, so that the table's own file can record it as it loads:
/// `const bool kListed = listMembers<clsMix>(u"clsMix", kMixMembers);`.
template <typename C>
bool listMembers(StringView typeName, std::span<const MemberEntry<C>> table) {
  std::vector<MemberInfo> members;
  members.reserve(table.size());
  for (const auto& entry : table) {
    members.push_back({String(entry.name), entry.kind, entry.minArgs, entry.maxArgs});
  }
  detail::recordMembers(typeName, std::move(members));
  return true;
}

/// The members recorded for a type name, in table order; empty for a type without a
/// table (a host's own object, a type name no class of the library has).
std::vector<MemberInfo> membersOf(StringView typeName);

/// Every type name with recorded members, in the order of the names; for type
/// stubs and other listings of the whole object model.
std::vector<String> typesWithMembers();

/// Whether a table names the member (for hosts that ask before calling).
template <typename C>
bool hasMember(std::span<const MemberEntry<C>> table, StringView name) {
  for (const auto& entry : table) {
    if (sameMemberName(entry.name, name)) return true;
  }
  return false;
}

}  // namespace ra_riz
