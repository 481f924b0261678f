/// @file
/// The tagged value of the automation model, with the one Variant ordering and the
/// conversions every member uses. Copies behave as deep ones: an array in a Variant
/// is copied with it, text is shared but never changed while shared, while an
/// Object is a shared handle.
#pragma once

#include <atomic>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "ra_riz/model/array.h"
#include "ra_riz/model/decimal.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

class Dispatch;
/// A reference-counted automation object; an empty pointer is "no object".
using Object = std::shared_ptr<Dispatch>;

/// The value of a Variant never assigned: 0 or "" as its use needs.
struct RA_RIZ_API Empty {
  /// All Empty values are equal.
  friend bool operator==(Empty, Empty) { return true; }
};
/// No valid value: conversions raise error 94, and comparisons with it are false.
struct RA_RIZ_API Null {
  /// All Null values are the same value (compare() still gives no order for them).
  friend bool operator==(Null, Null) { return true; }
};
/// An omitted optional argument.
struct RA_RIZ_API Missing {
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
class RA_RIZ_API ArrayBox {
 public:
  /// Takes the array.
  /// @param array the array owned from now on
  explicit ArrayBox(VariantArray array);
  /// A deep copy of the other's array.
  /// @param other the box copied
  ArrayBox(const ArrayBox& other);
  /// Takes the other's array, leaving it none: it may then only be assigned or destroyed.
  ArrayBox(ArrayBox&&) noexcept = default;
  /// Replaces the array with a deep copy of the other's.
  /// @param other the box copied
  /// @return this box
  ArrayBox& operator=(const ArrayBox& other);
  /// Takes the other's array, leaving it none, as the move constructor does.
  /// @return this box
  ArrayBox& operator=(ArrayBox&&) noexcept = default;
  ~ArrayBox();
  /// The array it owns.
  /// @return the array, owned by this box
  ///@{
  VariantArray& get() { return *array_; }
  const VariantArray& get() const { return *array_; }
  ///@}

 private:
  std::unique_ptr<VariantArray> array_;
};

namespace detail {
/// The text of a Variant, shared by its copies: a copy counts one more holder
/// instead of copying the units. Shared text is never changed; a writer first takes
/// a copy of its own (see Variant::getIf).
struct RA_RIZ_API SharedText {
  /// Holds the text for its first holder.
  /// @param t the text, any 16-bit units
  explicit SharedText(String t) : text(std::move(t)) {}
  /// Holders beyond this count copy the text instead: the count cannot wrap.
  static constexpr std::uint32_t kMaxHolders = 0xFFFF0000u;
  /// How many Variants share the text; the last one frees it.
  std::atomic<std::uint32_t> holders{1};
  /// Set once a writer holds a pointer into the text: from then on copies copy the
  /// units, so that a write through that pointer reaches no other Variant.
  bool exclusive = false;
  /// The text itself, never changed while shared.
  String text;
};
}  // namespace detail

/// The tagged value: Empty, Null, Missing, a number, text, an object or an array.
///
/// 24 bytes: a kind and a 16-byte payload. Text lives in a counted buffer shared by
/// copies (immutable while shared), an array in a box copied with the Variant, an
/// Object is its shared handle; the other kinds are held in place.
class RA_RIZ_API Variant {
 public:
  Variant() noexcept = default;
  /// A Variant holding Empty, Null or Missing, as the argument's type says.
  ///@{
  Variant(Empty) noexcept {}
  Variant(Null) noexcept : kind_(Kind::Null) { new (&u_.null) Null{}; }
  Variant(Missing) noexcept : kind_(Kind::Missing) { new (&u_.missing) Missing{}; }
  ///@}
  /// A Variant holding the value as its own type; text of any form becomes a String,
  /// and any object pointer an Object.
  /// @param v the value to hold
  ///@{
  Variant(Integer v) noexcept : kind_(Kind::Integer) { u_.integer = v; }
  Variant(Long v) noexcept : kind_(Kind::Long) { u_.long_ = v; }
  Variant(Single v) noexcept : kind_(Kind::Single) { u_.single = v; }
  Variant(Double v) noexcept : kind_(Kind::Double) { u_.double_ = v; }
  Variant(Decimal v) noexcept : kind_(Kind::Decimal) { new (&u_.decimal) Decimal(v); }
  Variant(Boolean v) noexcept : kind_(Kind::Boolean) { u_.boolean = v; }
  Variant(Byte v) noexcept : kind_(Kind::Byte) { u_.byte = v; }
  Variant(String v) : kind_(Kind::String) { u_.text = new detail::SharedText(std::move(v)); }
  Variant(StringView v) : Variant(String(v)) {}
  Variant(const char16_t* v) : Variant(String(v)) {}
  Variant(Object v) noexcept : kind_(Kind::Object) { new (&u_.object) Object(std::move(v)); }
  Variant(VariantArray v);
  template <typename D>
  requires std::is_base_of_v<Dispatch, D> Variant(std::shared_ptr<D> v)
      : Variant(Object(std::move(v))) {}
  ///@}

  /// A copy: text is shared (a count, no allocation), an array copied, an Object
  /// the same reference.
  /// @param other the value copied
  Variant(const Variant& other) {
    if (isInPlace(other.kind_)) {
      copyInPlace(other);
    } else {
      copyHeld(other);
    }
  }
  /// Takes the other's value; the other is left Empty.
  /// @param other the value taken
  Variant(Variant&& other) noexcept { take(other); }
  /// The value of the other, as a copy or a move gives it. The old value goes last,
  /// once this Variant holds the new one: its release may run a host's code.
  /// @param other the value to copy or to take (left Empty by a move)
  /// @return this Variant
  ///@{
  Variant& operator=(const Variant& other) {
    if (isInPlace(kind_) && isInPlace(other.kind_)) {
      copyInPlace(other);
    } else if (this != &other) {
      Variant copy(other);
      swap(copy);
    }
    return *this;
  }
  Variant& operator=(Variant&& other) noexcept {
    if (this != &other) {
      Variant taken(std::move(other));
      swap(taken);
    }
    return *this;
  }
  ///@}
  ~Variant() {
    if (!isInPlace(kind_)) release();
  }
  /// Exchanges the two values.
  /// @param other the Variant whose value this one takes in exchange
  void swap(Variant& other) noexcept {
    Variant mine(std::move(*this));
    take(other);
    other.take(mine);
  }

  /// The type of the value held.
  /// @return the VarType number
  VarType varType() const;
  /// The platform's type name: "Empty", "Null", "Error" (missing), "Integer", "Long",
  /// "Single", "Double", "Decimal", "String", "Boolean", "Byte", "Variant()", or the
  /// object's own type name ("Nothing" for no object).
  /// @return the type name
  String typeName() const;

  /// Whether it holds that type; an Object counts even when it is no object.
  /// @return true when the value is of that type
  ///@{
  bool isEmpty() const { return kind_ == Kind::Empty; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isMissing() const { return kind_ == Kind::Missing; }
  bool isString() const { return kind_ == Kind::String; }
  bool isObject() const { return kind_ == Kind::Object; }
  bool isArray() const { return kind_ == Kind::Array; }
  ///@}
  /// Integer, Long, Single, Double, Decimal, Boolean or Byte.
  /// @return true for any of these types
  bool isNumeric() const;

  /// The value held if it is of type T exactly (a Long is not an Integer), else null.
  /// Reading text copies nothing: the pointer is into the shared buffer. The
  /// non-const form hands out a pointer to write through, so for text it first
  /// takes a copy of its own when the buffer is shared.
  /// @tparam T the type asked for
  /// @return the value held, or null when it holds another type
  ///@{
  template <typename T>
  const T* getIf() const {
    return kind_ == kindOf<T>() ? held<T>() : nullptr;
  }
  template <typename T>
  T* getIf() {
    if (kind_ != kindOf<T>()) return nullptr;
    if constexpr (std::is_same_v<T, String>) ownText();
    return const_cast<T*>(std::as_const(*this).held<T>());
  }
  ///@}
  /// The array held, or null for any other value.
  /// @return the array, or null
  ///@{
  const VariantArray* array() const;
  VariantArray* array();
  ///@}
  /// The object reference; error 13 when the Variant holds something else.
  /// @return the object reference, possibly no object
  /// @throws Error 13 (err::kTypeMismatch) when the value is not an Object
  const Object& object() const;

  /// Conversions with the platform's rules. Text uses the user's locale for numbers
  /// ("0,5" under a comma locale; 15 significant digits for Double, 7 for Single,
  /// exponent form as 1E+20); Boolean reads "True"/"False".
  /// Errors: Null -> 94, no object -> 91, array or object without default -> 13,
  /// unparsable text -> 13, out of range -> 6.
  /// @return the value as text
  /// @throws Error 94 for Null, 91 for no object, 13 for an array, an object without a
  /// default value, Missing, or unreadable text, and 6 when out of range
  String toText() const;
  /// The number as a Double: Empty is 0, True -1, text is read in the user's locale.
  /// @return the number
  /// @throws Error 94 (err::kInvalidUseOfNull) for Null, 13 (err::kTypeMismatch) for a
  /// value with no number, 6 (err::kOverflow) when out of range
  Double toDouble() const;
  /// @return the number rounded
  /// @throws Error 94 for Null, 13 for a value with no number, 6 when it does not fit
  Long toLong() const;        ///< halves to even
  Integer toInteger() const;  ///< halves to even

  /// @fn Integer toInteger() const
  /// @return the number rounded
  /// @throws Error 94 for Null, 13 for a value with no number, 6 when it does not fit

  /// Text "True" or "False" (also in lower or upper case) reads as itself; any other
  /// value is true when its number, as toDouble gives it, is not 0.
  /// @return the truth value
  /// @throws Error 94 for Null, 13 for a value with no number
  Boolean toBoolean() const;
  /// The numeric value as an exact decimal; error 13 for non-numbers, 6 when out of range.
  /// @return the exact decimal
  /// @throws Error 94 for Null, 13 for a non-number, 6 when out of range
  Decimal toDecimal() const;

  /// The same type and the same value, as a copy is to its original: unlike compare(),
  /// an Integer 1 is not a Long 1; NaN equals NaN, Decimals need the same scale,
  /// objects the same reference, arrays the same bounds and equal elements.
  /// @param a, b the values compared
  /// @return true when they are the same value of the same type
  friend RA_RIZ_API bool operator==(const Variant& a, const Variant& b);

 private:
  // The kinds held in place come first: copying them copies the payload's bytes.
  enum class Kind : std::uint8_t {
    Empty,
    Null,
    Missing,
    Integer,
    Long,
    Single,
    Double,
    Decimal,
    Boolean,
    Byte,
    String,
    Object,
    Array,
  };
  static constexpr bool isInPlace(Kind k) { return k < Kind::String; }

  template <typename T>
  static constexpr Kind kindOf() {
    if constexpr (std::is_same_v<T, Empty>) return Kind::Empty;
    if constexpr (std::is_same_v<T, Null>) return Kind::Null;
    if constexpr (std::is_same_v<T, Missing>) return Kind::Missing;
    if constexpr (std::is_same_v<T, Integer>) return Kind::Integer;
    if constexpr (std::is_same_v<T, Long>) return Kind::Long;
    if constexpr (std::is_same_v<T, Single>) return Kind::Single;
    if constexpr (std::is_same_v<T, Double>) return Kind::Double;
    if constexpr (std::is_same_v<T, Decimal>) return Kind::Decimal;
    if constexpr (std::is_same_v<T, Boolean>) return Kind::Boolean;
    if constexpr (std::is_same_v<T, Byte>) return Kind::Byte;
    if constexpr (std::is_same_v<T, String>) return Kind::String;
    if constexpr (std::is_same_v<T, Object>) return Kind::Object;
    if constexpr (std::is_same_v<T, ArrayBox>) return Kind::Array;
  }
  // The payload as T; only for the kind that holds a T.
  template <typename T>
  const T* held() const {
    if constexpr (std::is_same_v<T, Empty>) return &u_.empty;
    if constexpr (std::is_same_v<T, Null>) return &u_.null;
    if constexpr (std::is_same_v<T, Missing>) return &u_.missing;
    if constexpr (std::is_same_v<T, Integer>) return &u_.integer;
    if constexpr (std::is_same_v<T, Long>) return &u_.long_;
    if constexpr (std::is_same_v<T, Single>) return &u_.single;
    if constexpr (std::is_same_v<T, Double>) return &u_.double_;
    if constexpr (std::is_same_v<T, Decimal>) return &u_.decimal;
    if constexpr (std::is_same_v<T, Boolean>) return &u_.boolean;
    if constexpr (std::is_same_v<T, Byte>) return &u_.byte;
    if constexpr (std::is_same_v<T, String>) return &u_.text->text;
    if constexpr (std::is_same_v<T, Object>) return &u_.object;
    if constexpr (std::is_same_v<T, ArrayBox>) return &u_.array;
  }

  // Both hold a kind held in place.
  void copyInPlace(const Variant& other) noexcept {
    std::memcpy(static_cast<void*>(&u_), static_cast<const void*>(&other.u_), sizeof u_);
    kind_ = other.kind_;
  }
  // This holds nothing yet (Empty); the other text, an Object or an array.
  void copyHeld(const Variant& other);
  // This holds nothing yet (Empty); takes the other's value and leaves it Empty.
  void take(Variant& other) noexcept {
    if (isInPlace(other.kind_) || other.kind_ == Kind::String) {
      std::memcpy(static_cast<void*>(&u_), static_cast<const void*>(&other.u_), sizeof u_);
    } else if (other.kind_ == Kind::Object) {
      new (&u_.object) Object(std::move(other.u_.object));
      other.u_.object.~Object();
    } else {
      new (&u_.array) ArrayBox(std::move(other.u_.array));
      other.u_.array.~ArrayBox();
    }
    kind_ = other.kind_;
    other.kind_ = Kind::Empty;
  }
  // Lets go of text, an Object or an array; leaves Empty.
  void release() noexcept;
  // Makes the text this Variant's own before a writer gets a pointer into it.
  void ownText();

  template <typename F>
  decltype(auto) visit(F&& f) const;

  // Every byte starts at zero: copies of the kinds held in place copy all 16, also
  // those a small value leaves unused.
  union Payload {
    Payload() : bytes{} {}
    ~Payload() {}  // NOLINT(modernize-use-equals-default): for this union, = default is deleted
    std::uint64_t bytes[2];
    Empty empty;
    Null null;
    Missing missing;
    Integer integer;
    Long long_;
    Single single;
    Double double_;
    Decimal decimal;
    Boolean boolean;
    Byte byte;
    detail::SharedText* text;
    Object object;
    ArrayBox array;
  };
  Kind kind_ = Kind::Empty;
  Payload u_;
  friend RA_RIZ_API bool sameRepresentation(const Variant&, const Variant&);
};
static_assert(sizeof(Variant) <= 24);

/// The Variant ordering: numbers (Boolean and Decimal included) compare numerically
/// and exactly; strings by code units; any number is less than any string; Empty is 0
/// or "" as its partner needs. nullopt when Null (or a NaN) takes part: every test on
/// it counts as false. Arrays and objects without a default value raise error 13.
/// @param a, b the values ordered
/// @return the order of a against b, or nullopt when there is none
/// @throws Error 13 (err::kTypeMismatch) for an array or an object without a default value
RA_RIZ_API std::optional<std::strong_ordering> compare(const Variant& a, const Variant& b);

namespace detail {
/// Raises error 6; out of line, so that the inline conversions stay small.
[[noreturn]] RA_RIZ_API void throwOverflow();
}  // namespace detail

/// Floating-point to whole number: nearest, halves to even (the default rounding
/// mode); error 6 when it does not fit. Inline: angle splitting calls them per part.
/// @param value the number to round
/// @return the nearest whole number
/// @throws Error 6 (err::kOverflow) when the result does not fit its type or value is NaN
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
