/// @file
/// The rows of a member table. Each row names a member, its kind, its parameters
/// (member_decl.h: names, directions, defaults), its one-line doc and an adapter that
/// converts the Variant arguments, calls the member and writes by-reference arguments
/// back. Most rows name the C++ member and let Members<C>::member derive the adapter,
/// the types and the argument counts from it; the few whose calls need more (a result
/// written only on success, a record of arguments) bring their own adapter and write
/// the types into the declaration. A class that joins member groups joins their rows
/// (joinMembers).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ra_riz/model/call_args.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/member_decl.h"
#include "ra_riz/model/type_name.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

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

// The name the library gives a type, or null for a type it does not name.
template <typename T>
consteval const char16_t* knownTypeName() {
  if constexpr (requires { TypeName<T>::value; }) {
    return TypeName<T>::value;
  } else {
    return nullptr;
  }
}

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
  static constexpr const char16_t* kKnownTypes[sizeof...(A) + 1] = {u"",
                                                                    knownTypeName<Value<A>>()...};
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
  /// @return the entry; a declaration that does not read stops the build (the tables
  /// are constexpr). Not consteval: clang 14 turns a lambda converted to a function
  /// pointer inside a consteval call into its call operator, which then runs with
  /// its arguments shifted.
  static constexpr MemberEntry<C> custom(const char16_t* name, InvokeKind kind,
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

  /// An entry with an adapter of its own that calls the C++ member Fn with the
  /// declared parameters, in their order. Besides what custom() checks, the build
  /// checks the declaration against Fn as member() does (the count, and out or inout
  /// exactly where Fn writes), and each declared type against Fn's where the library
  /// names that type. What the adapter does with the result is its own.
  /// @tparam Fn the member function the adapter calls, a pointer to a member of C
  /// @param name the member's name as hosts call it; "" for the default member
  /// @param kind how the member is reached
  /// @param params the parameters' declaration (member_decl.h), each with its type
  /// @param result the result's type name; "" for none
  /// @param doc one line for hosts that list members
  /// @param call the adapter
  /// @return the entry; a declaration that does not fit Fn stops the build (not
  /// consteval, as above)
  template <auto Fn>
  static constexpr MemberEntry<C> custom(const char16_t* name, InvokeKind kind,
                                         const char16_t* params, const char16_t* result,
                                         const char16_t* doc,
                                         Variant (*call)(C& self, CallArgs& args)) {
    using S = adapt::Signature<decltype(Fn)>;
    if (paramCount(params) != static_cast<int>(S::kArity)) {
      adapt::declarationError("the declaration's parameters differ from the member's");
    }
    forEachParam(params, [](std::size_t i, const ParamDecl& p) {
      if ((p.dir != ParamDir::In) != S::kWrites[i + 1]) {
        adapt::declarationError("out or inout where the member writes, and only there");
      }
      const char16_t* type = S::kKnownTypes[i + 1];
      if (type != nullptr && p.type != std::u16string_view(type)) {
        adapt::declarationError("the declared type differs from the member's");
      }
    });
    return custom(name, kind, params, result, doc, call);
  }
};

/// @cond internal
namespace adapt {
// A joined row calls its group's row with the joining object seen as that group.
template <typename C, const auto& Rows, std::size_t I>
Variant callJoined(C& self, CallArgs& a) {
  return Rows[I].call(self, a);
}

template <typename C, const auto& Rows, std::size_t N, std::size_t... I>
consteval void appendRows(std::array<MemberEntry<C>, N>& all, std::size_t& at,
                          std::index_sequence<I...>) {
  ((all[at++] = {Rows[I].name, Rows[I].kind, Rows[I].params, Rows[I].result, Rows[I].doc,
                 &callJoined<C, Rows, I>, Rows[I].types, Rows[I].minArgs, Rows[I].maxArgs}),
   ...);
}
}  // namespace adapt
/// @endcond

/// One table for a class that joins member groups: the rows of each group's list, in
/// the order given, each calling its member on the object seen as that group. A
/// class's own rows are a list of its own.
/// @tparam C the joining class, derived from every group whose rows it joins
/// @tparam Rows the lists, each a `constexpr MemberEntry<G>[]` of a group G of C
/// @return the joined table
template <typename C, const auto&... Rows>
consteval auto joinMembers() {
  std::array<MemberEntry<C>, (std::size(Rows) + ...)> all{};
  std::size_t at = 0;
  (adapt::appendRows<C, Rows>(all, at, std::make_index_sequence<std::size(Rows)>()), ...);
  return all;
}

}  // namespace ra_riz
