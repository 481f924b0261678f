/// @file
/// The arguments of one call by name: each converted to its parameter's type with the
/// platform's errors, a left-out one given its declared default, and by-reference
/// ones written back in place.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ra_riz/model/array.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/member_decl.h"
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

}  // namespace ra_riz
