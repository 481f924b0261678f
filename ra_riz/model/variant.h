/// @file
/// The tagged value of the automation model, with the one Variant ordering and the
/// conversions every member uses. Copies are deep: an array in a Variant is copied
/// with it, while an Object is a shared handle.
#pragma once

#include <cmath>
#include <compare>
#include <memory>
#include <optional>
#include <variant>

#include "ra_riz/model/array.h"
#include "ra_riz/model/decimal.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

class Dispatch;
/// A reference-counted automation object; an empty pointer is "no object".
using Object = std::shared_ptr<Dispatch>;

/// The value of a Variant never assigned: 0 or "" as its use needs.
struct Empty {
  /// All Empty values are equal.
  friend bool operator==(Empty, Empty) { return true; }
};
/// No valid value: conversions raise error 94, and comparisons with it are false.
struct Null {
  /// All Null values are the same value (compare() still gives no order for them).
  friend bool operator==(Null, Null) { return true; }
};
/// An omitted optional argument.
struct Missing {
  /// All Missing values are equal.
  friend bool operator==(Missing, Missing) { return true; }
};

/// The automation VarType numbers, so that hosts that inspect them see familiar values.
enum class VarType : int {
  Empty = 0,
  Null = 1,
  Integer = 2,
  Long = 3,
  Single = 4,
  Double = 5,
  String = 8,
  Object = 9,
  Missing = 10,  ///< the platform reports an omitted argument as an error value
  Boolean = 11,
  Decimal = 14,
  Byte = 17,
  Array = 8204,  ///< array of Variant
};

class Variant;
/// The one kind of array a Variant holds.
using VariantArray = Array<Variant>;

/// Owns an array inside a Variant and copies it with the Variant.
class ArrayBox {
 public:
  /// Takes the array.
  explicit ArrayBox(VariantArray array);
  /// A deep copy of the other's array.
  ArrayBox(const ArrayBox& other);
  /// Takes the other's array, leaving it none: it may then only be assigned or destroyed.
  ArrayBox(ArrayBox&&) noexcept = default;
  /// Replaces the array with a deep copy of the other's.
  ArrayBox& operator=(const ArrayBox& other);
  /// Takes the other's array, leaving it none, as the move constructor does.
  ArrayBox& operator=(ArrayBox&&) noexcept = default;
  ~ArrayBox();
  /// The array it owns.
  ///@{
  VariantArray& get() { return *array_; }
  const VariantArray& get() const { return *array_; }
  ///@}

 private:
  std::unique_ptr<VariantArray> array_;
};

/// The tagged value: Empty, Null, Missing, a number, text, an object or an array.
class Variant {
 public:
  Variant() = default;
  /// A Variant holding the value as its own type; text of any form becomes a String,
  /// and any object pointer an Object.
  ///@{
  Variant(Empty) {}
  Variant(Null v) : value_(v) {}
  Variant(Missing v) : value_(v) {}
  Variant(Integer v) : value_(v) {}
  Variant(Long v) : value_(v) {}
  Variant(Single v) : value_(v) {}
  Variant(Double v) : value_(v) {}
  Variant(Decimal v) : value_(v) {}
  Variant(Boolean v) : value_(v) {}
  Variant(Byte v) : value_(v) {}
  Variant(String v) : value_(std::move(v)) {}
  Variant(StringView v) : value_(String(v)) {}
  Variant(const char16_t* v) : value_(String(v)) {}
  Variant(Object v) : value_(std::move(v)) {}
  Variant(VariantArray v) : value_(ArrayBox(std::move(v))) {}
  template <typename D>
  requires std::is_base_of_v<Dispatch, D> Variant(std::shared_ptr<D> v)
      : value_(Object(std::move(v))) {}
  ///@}

  /// The type of the value held.
  VarType varType() const;
  /// The platform's type name: "Empty", "Null", "Error" (missing), "Integer", "Long",
  /// "Single", "Double", "Decimal", "String", "Boolean", "Byte", "Variant()", or the
  /// object's own type name ("Nothing" for no object).
  String typeName() const;

  /// Whether it holds that type; an Object counts even when it is no object.
  ///@{
  bool isEmpty() const { return std::holds_alternative<Empty>(value_); }
  bool isNull() const { return std::holds_alternative<Null>(value_); }
  bool isMissing() const { return std::holds_alternative<Missing>(value_); }
  bool isString() const { return std::holds_alternative<String>(value_); }
  bool isObject() const { return std::holds_alternative<Object>(value_); }
  bool isArray() const { return std::holds_alternative<ArrayBox>(value_); }
  ///@}
  /// Integer, Long, Single, Double, Decimal, Boolean or Byte.
  bool isNumeric() const;

  /// The value held if it is of type T exactly (a Long is not an Integer), else null.
  ///@{
  template <typename T>
  const T* getIf() const {
    return std::get_if<T>(&value_);
  }
  template <typename T>
  T* getIf() {
    return std::get_if<T>(&value_);
  }
  ///@}
  /// The array held, or null for any other value.
  ///@{
  const VariantArray* array() const;
  VariantArray* array();
  ///@}
  /// The object reference; error 13 when the Variant holds something else.
  const Object& object() const;

  /// Conversions with the platform's rules. Text uses the user's locale for numbers
  /// ("0,5" under a comma locale; 15 significant digits for Double, 7 for Single,
  /// exponent form as 1E+20); Boolean reads "True"/"False".
  /// Errors: Null -> 94, no object -> 91, array or object without default -> 13,
  /// unparsable text -> 13, out of range -> 6.
  String toText() const;
  /// The number as a Double: Empty is 0, True -1, text is read in the user's locale.
  Double toDouble() const;
  Long toLong() const;        ///< halves to even
  Integer toInteger() const;  ///< halves to even
  /// Text "True" or "False" (also in lower or upper case) reads as itself; any other
  /// value is true when its number, as toDouble gives it, is not 0.
  Boolean toBoolean() const;
  /// The numeric value as an exact decimal; error 13 for non-numbers, 6 when out of range.
  Decimal toDecimal() const;

  /// The same type and the same value, as a copy is to its original: unlike compare(),
  /// an Integer 1 is not a Long 1; NaN equals NaN, Decimals need the same scale,
  /// objects the same reference, arrays the same bounds and equal elements.
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  using Storage = std::variant<Empty, Null, Missing, Integer, Long, Single, Double, Decimal, String,
                               Boolean, Byte, Object, ArrayBox>;
  Storage value_;
  friend bool sameRepresentation(const Variant&, const Variant&);
};

/// The Variant ordering: numbers (Boolean and Decimal included) compare numerically
/// and exactly; strings by code units; any number is less than any string; Empty is 0
/// or "" as its partner needs. nullopt when Null (or a NaN) takes part: every test on
/// it counts as false. Arrays and objects without a default value raise error 13.
std::optional<std::strong_ordering> compare(const Variant& a, const Variant& b);

namespace detail {
/// Raises error 6; out of line, so that the inline conversions stay small.
[[noreturn]] void throwOverflow();
}  // namespace detail

/// Floating-point to whole number: nearest, halves to even (the default rounding
/// mode); error 6 when it does not fit. Inline: angle splitting calls them per part.
///@{
inline Long roundToLong(Double value) {
  const double r = std::nearbyint(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) detail::throwOverflow();
  return static_cast<Long>(r);
}
inline Integer roundToInteger(Double value) {
  const double r = std::nearbyint(value);
  if (!(r >= -32768.0 && r <= 32767.0)) detail::throwOverflow();
  return static_cast<Integer>(r);
}
///@}

}  // namespace ra_riz
