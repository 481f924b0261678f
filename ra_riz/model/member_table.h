/// @file
/// Calls by name through one declarative table per class. Each entry names a member,
/// its kind, its parameters (member_decl.h: names, directions, defaults), its one-line
/// doc and an adapter that converts the Variant arguments, calls the member and writes
/// by-reference arguments back. Most entries name the C++ member and let
/// Members<C>::member derive the adapter, the types and the argument counts from it;
/// the few whose calls need more (a result written only on success, a record of
/// arguments) bring their own adapter and write the types into the declaration.
///
/// Rules of a call: names match without regard to ASCII case; a method and a
/// property get answer each other's calls; unknown members raise 438, a wrong
/// number of arguments 450, and an argument that does not convert 13 (6 when it
/// does not fit). Omitted optional arguments arrive as Missing.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

#include "ra_riz/model/array.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/member_decl.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

/// Conversion of an argument to a parameter type, with the platform's errors.
/// @tparam T the parameter type
/// @param v the argument
/// @return the argument as a T
/// @throws Error 13 (err::kTypeMismatch) for a value that does not convert, 94 for
/// Null, 6 (err::kOverflow) for one that does not fit
template <typename T>
T fromVariant(const Variant& v);

/// The argument as it is.
/// @param v the argument
/// @return v itself
template <>
inline Variant fromVariant<Variant>(const Variant& v) {
  return v;
}
/// As Variant::toText gives it.
/// @param v the argument
/// @return its text
/// @throws Error as Variant::toText raises it
template <>
inline String fromVariant<String>(const Variant& v) {
  return v.toText();
}
/// As Variant::toDouble gives it.
/// @param v the argument
/// @return its number
/// @throws Error as Variant::toDouble raises it
template <>
inline Double fromVariant<Double>(const Variant& v) {
  return v.toDouble();
}
/// As Variant::toDouble gives it, rounded to Single; error 6 for a value that would
/// round beyond the Single range.
/// @param v the argument
/// @return its number as a Single
/// @throws Error 6 (err::kOverflow) beyond the Single range; otherwise as
/// Variant::toDouble raises it
template <>
inline Single fromVariant<Single>(const Variant& v) {
  const Double value = v.toDouble();
  // The midpoint between the largest Single and 2^128 already rounds to infinity.
  if (std::fabs(value) >= 0x1.ffffffp+127) throw Error(err::kOverflow);
  return static_cast<Single>(value);
}
/// As Variant::toLong gives it: halves to even, error 6 beyond the Long range.
/// @param v the argument
/// @return its whole number
/// @throws Error as Variant::toLong raises it
template <>
inline Long fromVariant<Long>(const Variant& v) {
  return v.toLong();
}
/// As Variant::toInteger gives it: halves to even, error 6 beyond -32768..32767.
/// @param v the argument
/// @return its whole number
/// @throws Error as Variant::toInteger raises it
template <>
inline Integer fromVariant<Integer>(const Variant& v) {
  return v.toInteger();
}
/// As Variant::toLong gives it; error 6 outside 0..255.
/// @param v the argument
/// @return its whole number
/// @throws Error 6 (err::kOverflow) outside 0..255; otherwise as Variant::toLong
/// raises it
template <>
inline Byte fromVariant<Byte>(const Variant& v) {
  const Long value = v.toLong();
  if (value < 0 || value > 255) throw Error(err::kOverflow);
  return static_cast<Byte>(value);
}
/// As Variant::toBoolean gives it.
/// @param v the argument
/// @return its truth value
/// @throws Error as Variant::toBoolean raises it
template <>
inline Boolean fromVariant<Boolean>(const Variant& v) {
  return v.toBoolean();
}
/// The object reference; none for Empty or Missing, error 13 for a value that is not
/// an object.
/// @param v the argument
/// @return the object, or none
/// @throws Error 13 (err::kTypeMismatch) for a value that is not an object
template <>
inline Object fromVariant<Object>(const Variant& v) {
  if (v.isEmpty() || v.isMissing()) return nullptr;
  return v.object();
}

/// Which arguments the last call by name on this thread wrote back (0-based), for
/// callers that show by-reference results, changed or not.
/// @return the positions written, each once, in the order written
RA_RIZ_API const std::vector<std::size_t>& writtenBackByLastCall();

namespace detail {
/// The calling thread's list behind writtenBackByLastCall(): invokeByTable clears it,
/// CallArgs::set adds to it.
/// @return the calling thread's list
RA_RIZ_API std::vector<std::size_t>& writtenBack();
}  // namespace detail

/// A declared default as a value: true, false, a number (a Long where it is whole
/// and fits, else a Double) or "text"; Empty for no text.
/// @param text the default as the declaration writes it
/// @return its value
RA_RIZ_API Variant declaredDefault(std::u16string_view text);

/// The arguments of one call; by-reference ones are written back in place.
class RA_RIZ_API CallArgs {
 public:
  /// Over the caller's arguments, which by-reference results are written into, with
  /// the member's declaration for the defaults of omitted ones.
  /// @param args the caller's arguments, which must outlive this object
  /// @param declaration the member's parameters (member_decl.h), also kept by view
  explicit CallArgs(std::span<Variant> args, std::u16string_view declaration = {})
      : args_(args), declaration_(declaration) {}
  /// How many arguments the caller passed, omitted ones (Missing) included.
  /// @return the count of arguments
  std::size_t size() const { return args_.size(); }
  /// Whether argument i (0-based) was passed and is not Missing.
  /// @param i the argument's position, 0-based
  /// @return true when the argument was passed
  bool supplied(std::size_t i) const { return i < args_.size() && !args_[i].isMissing(); }

  /// An argument; left out, the declared default (Missing for a Variant, the type's
  /// zero value otherwise, when none is declared), or error 450 when it is required.
  /// @tparam T the parameter type
  /// @param i the argument's position, 0-based
  /// @return the argument converted to T, or its default
  /// @throws Error 450 (err::kWrongArgumentCount) when a required one is left out;
  /// 13, 94 or 6 when it does not convert (see fromVariant)
  template <typename T>
  T get(std::size_t i) const {
    if (supplied(i)) return convert<T>(i);
    const ParamDecl param = paramAt(declaration_, i);
    if (!param.optional) throw Error(err::kWrongArgumentCount);
    if (!param.defaultText.empty()) return fromVariant<T>(declaredDefault(param.defaultText));
    if constexpr (std::is_same_v<T, Variant>) return Variant(Missing{});
    return T{};
  }
  /// An optional argument with a default of the adapter's own.
  /// @tparam T the parameter type
  /// @param i the argument's position, 0-based
  /// @param fallback the value for an omitted argument
  /// @return the argument converted to T, or fallback
  /// @throws Error 13, 94 or 6 when it does not convert (see fromVariant)
  template <typename T>
  T get(std::size_t i, T fallback) const {
    return supplied(i) ? convert<T>(i) : fallback;
  }
  /// An object argument of a given class; 13 for another object, none when omitted.
  /// @tparam C the class asked for
  /// @param i the argument's position, 0-based
  /// @return the object, or none when omitted or no object
  /// @throws Error 13 (err::kTypeMismatch) for a value that is not a C
  template <typename C>
  std::shared_ptr<C> object(std::size_t i) const {
    const auto o = get<Object>(i, nullptr);
    if (!o) return nullptr;
    auto typed = std::dynamic_pointer_cast<C>(o);
    if (!typed) {
      failedAt_ = i;
      throw Error(err::kTypeMismatch);
    }
    return typed;
  }
  /// A Variant array passed by reference, changed in place.
  /// @param i the argument's position, 0-based
  /// @return the caller's array
  /// @throws Error 450 (err::kWrongArgumentCount) when omitted, 13 (err::kTypeMismatch)
  /// when the argument is not an array
  VariantArray& array(std::size_t i) {
    if (!supplied(i)) throw Error(err::kWrongArgumentCount);
    VariantArray* a = args_[i].array();
    if (a == nullptr) {
      failedAt_ = i;
      throw Error(err::kTypeMismatch);
    }
    return *a;
  }
  /// A typed array: converted in, written back by setArray.
  /// @tparam T the element type
  /// @param i the argument's position, 0-based
  /// @return a converted copy with the same bounds, or an undimensioned array
  /// @throws Error as array() raises it, or 13, 94 or 6 for an element that does not
  /// convert
  template <typename T>
  Array<T> typedArray(std::size_t i) {
    const VariantArray& a = array(i);
    if (!a.isDimensioned()) return Array<T>();
    std::vector<T> items;
    try {
      for (const Variant& v : a.items()) items.push_back(fromVariant<T>(v));
    } catch (const Error&) {
      failedAt_ = i;
      throw;
    }
    return Array<T>(a.lbound(), std::move(items));
  }
  /// Writes a typed array back as a Variant array with the same bounds (or none), as
  /// set() does.
  /// @tparam T the element type
  /// @param i the argument's position, 0-based
  /// @param a the array written back
  template <typename T>
  void setArray(std::size_t i, const Array<T>& a) {
    set(i, toVariantArray(a));
  }
  /// Writes a by-reference argument back; an omitted one has nowhere to go.
  /// @param i the argument's position, 0-based
  /// @param value the value written back
  void set(std::size_t i, Variant value) {
    if (!supplied(i)) return;
    args_[i] = std::move(value);
    auto& written = detail::writtenBack();
    if (std::find(written.begin(), written.end(), i) == written.end()) written.push_back(i);
  }

  /// The argument (0-based) whose conversion failed last, when the one after it
  /// has not been read: the call's error 13 or 6 then names it.
  /// @return the argument's position, or nullopt
  std::optional<std::size_t> failedArgument() const { return failedAt_; }

  /// A typed array as a Variant array with the same bounds (or none).
  /// @tparam T the element type
  /// @param a the array converted
  /// @return the Variant array
  template <typename T>
  static VariantArray toVariantArray(const Array<T>& a) {
    if (!a.isDimensioned()) return VariantArray();
    std::vector<Variant> items(a.items().begin(), a.items().end());
    return VariantArray(a.lbound(), std::move(items));
  }

 private:
  std::span<Variant> args_;
  std::u16string_view declaration_;
  mutable std::optional<std::size_t> failedAt_;

  template <typename T>
  T convert(std::size_t i) const {
    try {
      T value = fromVariant<T>(args_[i]);
      failedAt_.reset();
      return value;
    } catch (const Error&) {
      failedAt_ = i;
      throw;
    }
  }
};

/// The name a host sees for a parameter or result type. Specialised for the
/// library's classes and enumerations where an entry derives its types from them.
template <typename T>
struct TypeName;

/// @cond internal
#define RA_RIZ_TYPE_NAME(Type, Name)                   \
  template <>                                          \
  struct TypeName<Type> {                              \
    static constexpr const char16_t* value = u"" Name; \
  }
RA_RIZ_TYPE_NAME(void, "");
RA_RIZ_TYPE_NAME(Boolean, "Boolean");
RA_RIZ_TYPE_NAME(Integer, "Integer");
RA_RIZ_TYPE_NAME(Long, "Long");
RA_RIZ_TYPE_NAME(Byte, "Byte");
RA_RIZ_TYPE_NAME(Single, "Single");
RA_RIZ_TYPE_NAME(Double, "Double");
RA_RIZ_TYPE_NAME(Decimal, "Decimal");
RA_RIZ_TYPE_NAME(String, "String");
RA_RIZ_TYPE_NAME(Variant, "Variant");
RA_RIZ_TYPE_NAME(Object, "Object");
RA_RIZ_TYPE_NAME(VariantArray, "Array<Variant>");
RA_RIZ_TYPE_NAME(Array<String>, "Array<String>");
RA_RIZ_TYPE_NAME(Array<Boolean>, "Array<Boolean>");
RA_RIZ_TYPE_NAME(Array<Integer>, "Array<Integer>");
RA_RIZ_TYPE_NAME(Array<Long>, "Array<Long>");
RA_RIZ_TYPE_NAME(Array<Double>, "Array<Double>");

/// An object of a library class stands under the class's type name.
template <typename T>
struct TypeName<std::shared_ptr<T>> : TypeName<T> {};

class Collection;
RA_RIZ_TYPE_NAME(Collection, "Collection");
/// @endcond

/// One row of a class's member table. Made by Members::member or Members::custom, which
/// check the declaration and count the arguments from it.
template <typename C>
struct MemberEntry {
  const char16_t* name;    ///< "" for the default member
  InvokeKind kind;         ///< a method and a property get answer each other's calls
  const char16_t* params;  ///< the parameters (member_decl.h)
  const char16_t* result;  ///< the result's type name; "" for none
  const char16_t* doc;     ///< one line
  /// The adapter: converts the arguments, calls the member, writes results back.
  Variant (*call)(C& self, CallArgs& args);
  const char16_t* const* types;  ///< one per parameter where derived; else in params
  int minArgs;                   ///< fewer raise error 450
  int maxArgs;                   ///< more raise error 450
};

/// @cond internal
namespace adapt {

template <typename T>
inline constexpr bool kIsSharedPtr = false;
template <typename T>
inline constexpr bool kIsSharedPtr<std::shared_ptr<T>> = true;
template <typename T>
inline constexpr bool kIsArray = false;
template <typename T>
inline constexpr bool kIsArray<Array<T>> = true;
template <typename T>
struct Element;
template <typename T>
struct Element<Array<T>> {
  using type = T;
};
template <typename T>
using ElementOf = typename Element<T>::type;

// A parameter the member writes: a non-const reference or an optional output.
template <typename P>
inline constexpr bool kWrites = (std::is_lvalue_reference_v<P> &&
                                 !std::is_const_v<std::remove_reference_t<P>>) ||
                                std::is_pointer_v<P>;

template <typename P>
using Value = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<P>>>;

// An argument converted to what the member takes.
template <typename T>
T take(CallArgs& a, std::size_t i) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(a.get<Long>(i));
  } else if constexpr (kIsSharedPtr<T> && !std::is_same_v<T, Object>) {
    return a.object<typename T::element_type>(i);
  } else if constexpr (std::is_same_v<T, VariantArray>) {
    return a.array(i);
  } else if constexpr (kIsArray<T>) {
    return a.typedArray<ElementOf<T>>(i);
  } else {
    return a.get<T>(i);
  }
}

// A value the member gives back, as a Variant.
template <typename T>
Variant give(T&& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_enum_v<V>) {
    return Variant(static_cast<Long>(value));
  } else if constexpr (kIsArray<V> && !std::is_same_v<V, VariantArray>) {
    return Variant(CallArgs::toVariantArray(value));
  } else {
    return Variant(std::forward<T>(value));
  }
}

// One argument on its way to the member and, where the member writes it, back.
template <typename P>
class Arg {
  using T = Value<P>;

 public:
  Arg(CallArgs& a, std::size_t i) : supplied_(a.supplied(i)) {
    if constexpr (std::is_same_v<T, VariantArray> && kWrites<P>) {
      array_ = &a.array(i);  // sorted or filled in place
    } else if constexpr (std::is_pointer_v<P>) {
      if (supplied_) value_ = take<T>(a, i);
    } else {
      value_ = take<T>(a, i);
    }
  }
  decltype(auto) pass() {
    if constexpr (std::is_same_v<T, VariantArray> && kWrites<P>) {
      return (*array_);
    } else if constexpr (std::is_pointer_v<P>) {
      return supplied_ ? &value_ : static_cast<T*>(nullptr);
    } else if constexpr (kWrites<P>) {
      return (value_);
    } else {
      return static_cast<const T&>(value_);
    }
  }
  void writeBack(CallArgs& a, std::size_t i) {
    if constexpr (kWrites<P> && !std::is_same_v<T, VariantArray>) {
      if (supplied_) a.set(i, give(value_));
    }
  }

 private:
  bool supplied_;
  T value_{};
  VariantArray* array_ = nullptr;
};

template <typename F>
struct Signature;
template <typename R, typename B, typename... A>
struct Signature<R (B::*)(A...)> {
  using Result = R;
  using Params = std::tuple<A...>;
  static constexpr std::size_t kArity = sizeof...(A);
  static constexpr bool kWrites[sizeof...(A) + 1] = {false, adapt::kWrites<A>...};
  static constexpr bool kPointer[sizeof...(A) + 1] = {false, std::is_pointer_v<A>...};
  static constexpr const char16_t* kTypes[sizeof...(A) + 1] = {u"", TypeName<Value<A>>::value...};
};
// The qualifiers change nothing an adapter reads.
template <typename R, typename B, typename... A>
struct Signature<R (B::*)(A...) const> : Signature<R (B::*)(A...)> {};
template <typename R, typename B, typename... A>
struct Signature<R (B::*)(A...) noexcept> : Signature<R (B::*)(A...)> {};
template <typename R, typename B, typename... A>
struct Signature<R (B::*)(A...) const noexcept> : Signature<R (B::*)(A...)> {};

template <typename C, auto Fn, typename... A, std::size_t... I>
Variant callWith(C& self, CallArgs& a, std::tuple<A...>*, std::index_sequence<I...>) {
  std::tuple<Arg<A>...> args{Arg<A>(a, I)...};  // converted left to right
  using R = typename Signature<decltype(Fn)>::Result;
  if constexpr (std::is_void_v<R>) {
    (self.*Fn)(std::get<I>(args).pass()...);
    (std::get<I>(args).writeBack(a, I), ...);
    return {};
  } else {
    R result = (self.*Fn)(std::get<I>(args).pass()...);
    (std::get<I>(args).writeBack(a, I), ...);
    return give(std::move(result));
  }
}

// The adapter of an entry that names its C++ member.
template <typename C, auto Fn>
Variant call(C& self, CallArgs& a) {
  using S = Signature<decltype(Fn)>;
  return callWith<C, Fn>(self, a, static_cast<typename S::Params*>(nullptr),
                         std::make_index_sequence<S::kArity>());
}

// Stops the build: consteval evaluation cannot pass a call to this function.
inline void declarationError(const char*) {}

}  // namespace adapt
/// @endcond

/// The builders of a class's member table.
template <typename C>
struct Members {
  /// An entry that calls the C++ member Fn: the adapter, the parameter and result
  /// types and the argument counts come from Fn; the declaration names the
  /// parameters and must match Fn's in number, and out or inout exactly where Fn
  /// writes (a non-const reference, or an optional output pointer declared with ?).
  /// @tparam Fn the member function, a pointer to a member of C
  /// @param name the member's name as hosts call it; "" for the default member
  /// @param params the parameters' declaration (member_decl.h), without types
  /// @param doc one line for hosts that list members
  /// @param kind how the member is reached
  /// @return the entry; a declaration that does not fit Fn stops the build
  template <auto Fn>
  static consteval MemberEntry<C> member(const char16_t* name, const char16_t* params,
                                         const char16_t* doc,
                                         InvokeKind kind = InvokeKind::Method) {
    using S = adapt::Signature<decltype(Fn)>;
    if (paramCount(params) != static_cast<int>(S::kArity)) {
      adapt::declarationError("the declaration's parameters differ from the member's");
    }
    forEachParam(params, [](std::size_t i, const ParamDecl& p) {
      if (!p.type.empty()) adapt::declarationError("the member gives the types");
      if ((p.dir != ParamDir::In) != S::kWrites[i + 1]) {
        adapt::declarationError("out or inout where the member writes, and only there");
      }
      if (S::kPointer[i + 1] && !p.optional) {
        adapt::declarationError("an optional output is declared optional (?)");
      }
    });
    return {name,
            kind,
            params,
            TypeName<std::remove_cvref_t<typename S::Result>>::value,
            doc,
            &adapt::call<C, Fn>,
            S::kTypes + 1,
            requiredCount(params),
            static_cast<int>(S::kArity)};
  }

  /// One overload of an overloaded member of C's own, by its signature, for member<>:
  /// `member<T::overload<void(const Variant&)>(&Collection::Remove)>`.
  /// @tparam Signature the overload's function type
  /// @param chosen the member, as `&C::name`
  /// @return the pointer to that overload
  template <typename Signature>
  static constexpr auto overload(Signature C::*chosen) {
    return chosen;
  }

  /// An entry with an adapter of its own; each parameter declares its type, and
  /// result names the result's type ("" for none).
  /// @param name the member's name as hosts call it; "" for the default member
  /// @param kind how the member is reached
  /// @param params the parameters' declaration (member_decl.h), each with its type
  /// @param result the result's type name; "" for none
  /// @param doc one line for hosts that list members
  /// @param call the adapter
  /// @return the entry; a declaration that does not read stops the build
  static consteval MemberEntry<C> custom(const char16_t* name, InvokeKind kind,
                                         const char16_t* params, const char16_t* result,
                                         const char16_t* doc,
                                         Variant (*call)(C& self, CallArgs& args)) {
    const int count = paramCount(params);
    if (count < 0) adapt::declarationError("the declaration does not read");
    forEachParam(params, [](std::size_t, const ParamDecl& p) {
      if (p.type.empty()) adapt::declarationError("each parameter declares its type");
    });
    return {name, kind, params, result, doc, call, nullptr, requiredCount(params), count};
  }
};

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

/// One parameter of a member as a host that lists members sees it.
struct RA_RIZ_API ParamInfo {
  String name;                  ///< as declared
  ParamDir dir = ParamDir::In;  ///< which way the value goes
  bool optional = false;        ///< may be left out
  String defaultText;           ///< the declared default as written; empty for none
  String type;                  ///< "Long", "String", "Variant", "Array<String>", an enum, a class
};

/// One member of a class as a host that lists members sees it: for completion,
/// for a scripting language's dir(), for type stubs and help.
struct RA_RIZ_API MemberInfo {
  String name;      ///< as the table spells it
  InvokeKind kind;  ///< a property has one entry for its get and one for each let or set
  int minArgs;      ///< arguments a call must pass (for a let or set, the value included)
  int maxArgs;      ///< arguments a call may pass
  std::vector<ParamInfo> params;  ///< maxArgs of them, in order
  String result;                  ///< the result's type name; empty for none
  String doc;                     ///< one line
};

/// A table entry's declaration as the listing gives it.
/// @param declaration the entry's parameters (member_decl.h)
/// @param types one type name per parameter, or null when the declaration has them
/// @return one record per parameter, in order
RA_RIZ_API std::vector<ParamInfo> paramInfos(std::u16string_view declaration,
                                             const char16_t* const* types);

namespace detail {
/// Keeps a type's members for membersOf; the first record of a type name stands.
/// @param typeName the type's name
/// @param members its members, in table order
RA_RIZ_API void recordMembers(StringView typeName, std::vector<MemberInfo> members);
/// The same, with the members made by `list` when they are first asked for: a
/// program that never lists a type does not parse its declarations at start-up.
/// @param typeName the type's name
/// @param list makes its members, in table order
RA_RIZ_API void recordMembersLater(StringView typeName,
                                   std::function<std::vector<MemberInfo>()> list);
}  // namespace detail

/// Records a class's member table under its type name, so that membersOf finds it.
/// Returns true, so that the table's own file can record it as it loads:
/// `const bool kListed = listMembers<clsMix>(u"clsMix", kMixMembers);`.
/// @tparam C the class
/// @param typeName the name hosts see the class under
/// @param table the class's member table
/// @return true
template <typename C>
bool listMembers(StringView typeName, std::span<const MemberEntry<C>> table) {
  detail::recordMembersLater(typeName, [table] {
    std::vector<MemberInfo> members;
    members.reserve(table.size());
    for (const auto& entry : table) {
      members.push_back({String(entry.name), entry.kind, entry.minArgs, entry.maxArgs,
                         paramInfos(entry.params, entry.types), String(entry.result),
                         String(entry.doc)});
    }
    return members;
  });
  return true;
}

/// The members recorded for a type name, in table order; empty for a type without a
/// table (a host's own object, a type name no class of the library has).
/// @param typeName the type's name, compared exactly
/// @return its members, or none
RA_RIZ_API std::vector<MemberInfo> membersOf(StringView typeName);

/// The recorded entry a call by name of that kind takes (by the rules of
/// invokeByTable), or null for none. The entry lives as long as the process, so a
/// host may keep the pointer.
/// @param typeName the type's name, compared exactly
/// @param name the member's name, without regard to ASCII case
/// @param kind how the call reaches it
/// @return the entry, or null
RA_RIZ_API const MemberInfo* declaredMember(StringView typeName, StringView name, InvokeKind kind);

/// Every type name with recorded members, in the order of the names; for type
/// stubs and other listings of the whole object model.
/// @return the type names, sorted
RA_RIZ_API std::vector<String> typesWithMembers();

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
