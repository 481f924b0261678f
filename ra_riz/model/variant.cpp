// The Variant: its ordering and conversions.
#include "ra_riz/model/variant.h"

#include <cmath>
#include <cstdio>

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/model/utf.h"

namespace ra_riz {

// Moves the array onto the heap, so the box stays one pointer wide inside the Variant's 16-byte
// payload.
ArrayBox::ArrayBox(VariantArray array) : array_(std::make_unique<VariantArray>(std::move(array))) {}
ArrayBox::ArrayBox(const ArrayBox& other) : array_(std::make_unique<VariantArray>(*other.array_)) {}
ArrayBox& ArrayBox::operator=(const ArrayBox& other) {
  // The copy is built before the old array is dropped, so a throwing element copy leaves this box
  // unchanged.
  if (this != &other) array_ = std::make_unique<VariantArray>(*other.array_);
  return *this;
}
ArrayBox::~ArrayBox() = default;

namespace {

// Counts one more holder, unless the count is at its ceiling.
bool holdText(detail::SharedText* text) {
  // Relaxed: the new holder reaches the text through a holder that already sees it.
  if (text->holders.fetch_add(1, std::memory_order_relaxed) < detail::SharedText::kMaxHolders) {
    // The check is on the count before the increment, so at most kMaxHolders holders are ever
    // recorded.
    return true;
  }
  // Undoes the increment and reports failure; the caller then gives the new Variant its own copy
  // of the units.
  text->holders.fetch_sub(1, std::memory_order_relaxed);
  return false;
}

}  // namespace

Variant::Variant(VariantArray v) {
  // kind_ is set only after the box is built, so if construction throws the Variant is still the
  // default Empty.
  new (&u_.array) ArrayBox(std::move(v));
  kind_ = Kind::Array;
}

void Variant::copyHeld(const Variant& other) {
  switch (other.kind_) {
    case Kind::String: {
      detail::SharedText* text = other.u_.text;
      // Shared text is refused when a writer may hold a pointer into it (exclusive) or when the
      // count is at its ceiling; either way the copy gets a fresh buffer with one holder.
      if (text->exclusive || !holdText(text)) text = new detail::SharedText(text->text);
      u_.text = text;
      break;
    }
    case Kind::Object:
      new (&u_.object) Object(other.u_.object);
      break;
    case Kind::Array:
      new (&u_.array) ArrayBox(other.u_.array);
      break;
    default:
      // copyInPlace sets kind_ itself, hence the early return.
      copyInPlace(other);
      return;
  }
  // The kind is set last, so a throwing copy leaves this Variant Empty and its destructor releases
  // nothing.
  kind_ = other.kind_;
}

void Variant::release() noexcept {
  // kind_ becomes Empty before any destructor runs, so anything reached from an Object's release
  // sees this Variant as Empty and cannot release it twice.
  const Kind kind = std::exchange(kind_, Kind::Empty);
  switch (kind) {
    case Kind::String:
      // Acquire-release: the last holder must see every other holder's reads done
      // before it frees the buffer.
      if (u_.text->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete u_.text;
      break;
    case Kind::Object:
      u_.object.~Object();
      break;
    case Kind::Array:
      u_.array.~ArrayBox();
      break;
    default:
      break;
  }
  // Starts an Empty in the payload storage, matching the kind set above.
  new (&u_.empty) Empty{};
}

void Variant::ownText() {
  detail::SharedText* text = u_.text;
  // Only this Variant can add holders to a buffer it holds alone, so a count of 1
  // stays 1 while the writer uses the pointer.
  if (text->holders.load(std::memory_order_acquire) != 1) {
    // A buffer with other holders is copied first, and this Variant then drops its hold on the old
    // one.
    auto* own = new detail::SharedText(text->text);
    // Other holders may have released between the load and this decrement; if this turns out to be
    // the last hold, the old buffer is freed here.
    if (text->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete text;
    u_.text = text = own;
  }
  // From now on copyHeld copies the units of this buffer instead of sharing it.
  text->exclusive = true;
}

template <typename F>
decltype(auto) Variant::visit(F&& f) const {
  // Passes the payload as its own type; for text the visitor receives the String inside the shared
  // buffer, never the SharedText.
  switch (kind_) {
    case Kind::Empty:
      return f(u_.empty);
    case Kind::Null:
      return f(u_.null);
    case Kind::Missing:
      return f(u_.missing);
    case Kind::Integer:
      return f(u_.integer);
    case Kind::Long:
      return f(u_.long_);
    case Kind::Single:
      return f(u_.single);
    case Kind::Double:
      return f(u_.double_);
    case Kind::Decimal:
      return f(u_.decimal);
    case Kind::Boolean:
      return f(u_.boolean);
    case Kind::Byte:
      return f(u_.byte);
    case Kind::String:
      return f(u_.text->text);
    case Kind::Object:
      return f(u_.object);
    case Kind::Array:
      return f(u_.array);
  }
  __builtin_unreachable();
}

namespace {

// Combines several lambdas into one callable whose operator() overloads are chosen by argument
// type, as visit needs.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// What a value means when compared or converted.
struct Numeric {
  // Whole comes from Integer, Long, Byte and Boolean; Floating from Single and Double; Exact from
  // Decimal. Only the field matching kind is meaningful.
  enum class Kind { Whole, Floating, Exact };
  static Numeric whole(long long v) { return {Kind::Whole, v, 0, {}}; }
  static Numeric floating(double v) { return {Kind::Floating, 0, v, {}}; }
  static Numeric exact(const Decimal& v) { return {Kind::Exact, 0, 0, v}; }
  Kind kind;
  long long wholeValue;
  double floatingValue;
  Decimal exactValue;
};

// A default member may itself return an object; follow the chain to a plain value,
// giving up on chains that never end.
const Variant& resolveDefault(const Variant& v, Variant& holder) {
  // Each step replaces holder with the object's default value, so the returned reference is either
  // v or holder, and holder must outlive its use. A missing object raises 91, no default raises
  // 13, and the 33rd object in a chain also raises 13.
  constexpr int kMaxDepth = 32;
  const Variant* current = &v;
  for (int depth = 0; const auto* object = current->getIf<Object>(); ++depth) {
    if (!*object) throw Error(err::kObjectNotSet);
    if (depth == kMaxDepth) throw Error(err::kTypeMismatch);
    auto value = (*object)->defaultValue();
    if (!value) throw Error(err::kTypeMismatch);
    holder = std::move(*value);
    current = &holder;
  }
  return *current;
}

std::optional<Numeric> numericOf(const Variant& v) {
  if (auto p = v.getIf<Integer>()) return Numeric::whole(*p);
  if (auto p = v.getIf<Long>()) return Numeric::whole(*p);
  if (auto p = v.getIf<Byte>()) return Numeric::whole(*p);
  // Boolean True takes part as -1 and False as 0.
  if (auto p = v.getIf<Boolean>()) return Numeric::whole(*p ? -1 : 0);
  if (auto p = v.getIf<Single>()) return Numeric::floating(*p);
  if (auto p = v.getIf<Double>()) return Numeric::floating(*p);
  if (auto p = v.getIf<Decimal>()) return Numeric::exact(*p);
  // Empty, Null, Missing, String, Object and array have no number here.
  return std::nullopt;
}

std::optional<std::strong_ordering> compareNumeric(const Numeric& a, const Numeric& b) {
  using K = Numeric::Kind;
  if (a.kind == K::Whole && b.kind == K::Whole) return a.wholeValue <=> b.wholeValue;
  if (a.kind == K::Exact || b.kind == K::Exact) {
    auto exact = [](const Numeric& n) {
      return n.kind == K::Exact ? n.exactValue : Decimal::fromInteger(n.wholeValue);
    };
    if (a.kind == K::Floating) {
      // With the floating value on the left, the order is computed with the operands swapped and
      // then reversed: 0 <=> less gives greater.
      auto r = compareExact(b.exactValue, a.floatingValue);
      if (!r) return std::nullopt;
      return 0 <=> *r;
    }
    if (b.kind == K::Floating) return compareExact(a.exactValue, b.floatingValue);
    return exact(a) <=> exact(b);
  }
  // Whole numbers here are at most 32 bits wide, so double holds them exactly.
  const double x = a.kind == K::Whole ? static_cast<double>(a.wholeValue) : a.floatingValue;
  const double y = b.kind == K::Whole ? static_cast<double>(b.wholeValue) : b.floatingValue;
  // A NaN on either side leaves the pair unordered.
  if (std::isnan(x) || std::isnan(y)) return std::nullopt;
  if (x < y) return std::strong_ordering::less;
  if (x > y) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

}  // namespace

VarType Variant::varType() const {
  return visit(Overloaded{
      [](const Empty&) { return VarType::Empty; },
      [](const Null&) { return VarType::Null; },
      [](const Missing&) { return VarType::Missing; },
      [](const Integer&) { return VarType::Integer; },
      [](const Long&) { return VarType::Long; },
      [](const Single&) { return VarType::Single; },
      [](const Double&) { return VarType::Double; },
      [](const Decimal&) { return VarType::Decimal; },
      [](const String&) { return VarType::String; },
      [](const Boolean&) { return VarType::Boolean; },
      [](const Byte&) { return VarType::Byte; },
      [](const Object&) { return VarType::Object; },
      [](const ArrayBox&) { return VarType::Array; },
  });
}

// Switches on varType so that every kind maps to one name; an Object defers to the object's own
// typeName.
String Variant::typeName() const {
  switch (varType()) {
    case VarType::Empty:
      return u"Empty";
    case VarType::Null:
      return u"Null";
    case VarType::Missing:
      // The platform reports an omitted argument as an error value, so Missing is named "Error".
      return u"Error";
    case VarType::Integer:
      return u"Integer";
    case VarType::Long:
      return u"Long";
    case VarType::Single:
      return u"Single";
    case VarType::Double:
      return u"Double";
    case VarType::Decimal:
      return u"Decimal";
    case VarType::String:
      return u"String";
    case VarType::Boolean:
      return u"Boolean";
    case VarType::Byte:
      return u"Byte";
    case VarType::Array:
      return u"Variant()";
    case VarType::Object: {
      const Object& o = u_.object;
      return o ? o->typeName() : u"Nothing";
    }
  }
  return {};
}

// Boolean counts as numeric; text does not, even text that reads as a number.
bool Variant::isNumeric() const { return numericOf(*this).has_value(); }

const VariantArray* Variant::array() const {
  return kind_ == Kind::Array ? &u_.array.get() : nullptr;
}

VariantArray* Variant::array() { return kind_ == Kind::Array ? &u_.array.get() : nullptr; }

const Object& Variant::object() const {
  if (kind_ != Kind::Object) throw Error(err::kTypeMismatch);
  return u_.object;
}

// Default members are resolved first, so an object converts through its default value. The locale
// is fetched once and used only by the Single, Double and Decimal branches.
String Variant::toText() const {
  Variant holder;
  const Variant& v = resolveDefault(*this, holder);
  const auto locale = platform::userLocale();
  return v.visit(Overloaded{
      [](const Empty&) -> String { return {}; },
      [](const Null&) -> String { throw Error(err::kInvalidUseOfNull); },
      [](const Missing&) -> String { throw Error(err::kTypeMismatch); },
      [](const Integer& x) { return fromAscii(std::to_string(x)); },
      [](const Long& x) { return fromAscii(std::to_string(x)); },
      [](const Byte& x) { return fromAscii(std::to_string(x)); },
      [&](const Single& x) { return locale->numberToText(x); },
      [&](const Double& x) { return locale->numberToText(x); },
      [&](const Decimal& x) {
        // The Decimal is printed with '.' and each '.' is then swapped for the locale's separator:
        // 1.5 becomes "1,5" under a comma locale.
        String text = fromAscii(x.toString('.'));
        for (auto& c : text) {
          if (c == u'.') c = locale->decimalSeparator();
        }
        return text;
      },
      [](const String& x) { return x; },
      [](const Boolean& x) -> String { return x ? u"True" : u"False"; },
      [](const Object&) -> String { throw Error(err::kTypeMismatch); },
      [](const ArrayBox&) -> String { throw Error(err::kTypeMismatch); },
  });
}

Double Variant::toDouble() const {
  Variant holder;
  const Variant& v = resolveDefault(*this, holder);
  // Empty reads as 0 before Null is checked; text is parsed by the user's locale, and any other
  // value goes through numericOf, so True gives -1.
  if (v.isEmpty()) return 0;
  if (v.isNull()) throw Error(err::kInvalidUseOfNull);
  if (const auto* s = v.getIf<String>()) {
    const auto value = platform::userLocale()->textToDouble(*s);
    if (!value) throw Error(err::kTypeMismatch);
    return *value;
  }
  const auto n = numericOf(v);
  if (!n) throw Error(err::kTypeMismatch);
  switch (n->kind) {
    case Numeric::Kind::Whole:
      return static_cast<double>(n->wholeValue);
    case Numeric::Kind::Floating:
      return n->floatingValue;
    case Numeric::Kind::Exact:
      return n->exactValue.toDouble();
  }
  return 0;
}

void detail::throwOverflow() { throw Error(err::kOverflow); }

Long Variant::toLong() const {
  Variant holder;
  const Variant& v = resolveDefault(*this, holder);
  // Integer, Long, Byte and Boolean need no rounding, only the range check.
  if (const auto n = numericOf(v); n && n->kind == Numeric::Kind::Whole) {
    if (n->wholeValue < INT32_MIN || n->wholeValue > INT32_MAX) throw Error(err::kOverflow);
    return static_cast<Long>(n->wholeValue);
  }
  if (const auto* d = v.getIf<Decimal>()) {
    // Round the exact value, not its nearest double.
    const auto whole = d->roundToWhole();
    if (!whole || *whole < INT32_MIN || *whole > INT32_MAX) throw Error(err::kOverflow);
    return static_cast<Long>(*whole);
  }
  return roundToLong(v.toDouble());
}

Integer Variant::toInteger() const {
  const Long whole = toLong();
  // Range is checked after the Long conversion: 40000 passes toLong, then raises error 6 here.
  if (whole < -32768 || whole > 32767) throw Error(err::kOverflow);
  return static_cast<Integer>(whole);
}

Boolean Variant::toBoolean() const {
  Variant holder;
  const Variant& v = resolveDefault(*this, holder);
  if (const auto* b = v.getIf<Boolean>()) return *b;
  if (const auto* s = v.getIf<String>()) {
    if (*s == u"True" || *s == u"true" || *s == u"TRUE") return true;
    if (*s == u"False" || *s == u"false" || *s == u"FALSE") return false;
  }
  return v.toDouble() != 0;
}

Decimal Variant::toDecimal() const {
  Variant holder;
  const Variant& v = resolveDefault(*this, holder);
  // Empty gives a default-constructed Decimal; Null, or text the locale cannot read, raises below.
  if (v.isEmpty()) return {};
  const auto n = numericOf(v);
  if (!n) {
    if (const auto* s = v.getIf<String>()) {
      if (auto d = platform::userLocale()->textToDecimal(*s)) return *d;
    }
    throw Error(v.isNull() ? err::kInvalidUseOfNull : err::kTypeMismatch);
  }
  switch (n->kind) {
    case Numeric::Kind::Whole:
      return Decimal::fromInteger(n->wholeValue);
    case Numeric::Kind::Exact:
      return n->exactValue;
    case Numeric::Kind::Floating: {
      if (!std::isfinite(n->floatingValue)) throw Error(err::kOverflow);
      // The platform keeps the significant digits it prints: 15 for Double, 7 for Single.
      const int digits = v.getIf<Single>() != nullptr ? 7 : 15;
      // 40 bytes hold the longest E form at 15 digits, such as "-1.79769313486232E+308".
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, n->floatingValue);
      auto d = Decimal::parse(buffer);
      // The parse fails, and raises 6, when the printed value is beyond what a Decimal holds.
      if (!d) throw Error(err::kOverflow);
      return *d;
    }
  }
  return {};
}

std::optional<std::strong_ordering> compare(const Variant& a0, const Variant& b0) {
  // Sorting compares like with like nearly always: those pairs skip the general path
  // (with the same answers).
  if (const auto* x = a0.getIf<Double>()) {
    if (const auto* y = b0.getIf<Double>()) {
      if (std::isnan(*x) || std::isnan(*y)) return std::nullopt;
      if (*x < *y) return std::strong_ordering::less;
      if (*x > *y) return std::strong_ordering::greater;
      return std::strong_ordering::equal;
    }
  } else if (const Long* x = a0.getIf<Long>()) {
    // Only Double/Double, Long/Long and String/String pairs take a fast path; any other pair
    // continues to the general path below.
    if (const Long* y = b0.getIf<Long>()) return *x <=> *y;
  } else if (const auto* x = a0.getIf<String>()) {
    if (const auto* y = b0.getIf<String>()) return *x <=> *y;
  }
  Variant ha;
  Variant hb;
  const Variant& a = resolveDefault(a0, ha);
  const Variant& b = resolveDefault(b0, hb);
  // Object defaults are resolved first, so an object whose default is an array is rejected here
  // too.
  if (a.isArray() || b.isArray() || a.isMissing() || b.isMissing()) {
    throw Error(err::kTypeMismatch);
  }
  // Null against anything, Null included, is unordered.
  if (a.isNull() || b.isNull()) return std::nullopt;
  if (a.isEmpty() && b.isEmpty()) return std::strong_ordering::equal;
  const auto* sa = a.getIf<String>();
  const auto* sb = b.getIf<String>();
  if (sa || sb) {
    if (sa && sb) return *sa <=> *sb;
    if (a.isEmpty()) return String() <=> *sb;
    if (b.isEmpty()) return *sa <=> String();
    // Between a number and a string, the string is always the greater; Empty takes the part of ""
    // beside a string.
    return sa ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  const Numeric zero = Numeric::whole(0);
  // By now strings, Null, Missing and arrays are handled and objects resolved, so only numeric
  // kinds reach value(); Empty counts as 0, so Empty is less than Double 0.5.
  const auto na = a.isEmpty() ? zero : numericOf(a).value();
  const auto nb = b.isEmpty() ? zero : numericOf(b).value();
  return compareNumeric(na, nb);
}

bool sameRepresentation(const Variant& a, const Variant& b) {
  // Different kinds never match, so Integer 1 and Long 1 differ here though compare() calls them
  // equal.
  if (a.kind_ != b.kind_) return false;
  return a.visit([&b](const auto& x) -> bool {
    using T = std::decay_t<decltype(x)>;
    // Safe because both kinds are equal, so b holds a T too.
    const T& y = *b.held<T>();
    if constexpr (std::is_same_v<T, ArrayBox>) {
      // Arrays match by their own ==; Objects fall to the last branch, where shared_ptr ==
      // compares the pointers held.
      return x.get() == y.get();
    } else if constexpr (std::is_same_v<T, Single> || std::is_same_v<T, Double>) {
      return x == y || (std::isnan(x) && std::isnan(y));
    } else if constexpr (std::is_same_v<T, Decimal>) {
      // Equal Decimal values must also match in scale, so 1.0 and 1.00 are not the same
      // representation.
      return x == y && x.scale() == y.scale();
    } else {
      return x == y;
    }
  });
}

bool operator==(const Variant& a, const Variant& b) { return sameRepresentation(a, b); }

}  // namespace ra_riz
