/// @file
/// The user's number conventions. Conversions are built on the two separators and can
/// be overridden by a host's own backend.
///
/// Text to number, the grammar accepted by textToLong, textToDouble and textToDecimal:
///   blanks* [+|-] digits-with-groups [sep digits*] [(E|e) [+|-] digits] blanks*
///   or the same with the integer digits omitted ("-,5").
/// - blanks are spaces (U+0020) only;
/// - digits are ASCII 0-9;
/// - a group separator may stand only between two integer digits, anywhere (1.2.3 is
///   123 under a German-style locale); when the locale groups with a no-break space
///   (U+00A0, U+202F), a plain space is accepted there as well;
/// - the decimal separator is the locale's; with no digits on either side of it the
///   text is not a number;
/// - no currency signs, parentheses, hexadecimal or trailing signs.
/// textToLong rounds the exact decimal value to the nearest whole number, halves to
/// even ("2,5" -> 2), and fails when the result is outside the Long range.
/// textToDouble is correctly rounded and fails on overflow (underflow gives 0).
/// textToDecimal rounds past 28 decimal places, halves to even, and fails when the
/// integer part needs more than 96 bits.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ra_riz/model/decimal.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// A number as written: value = (-1)^negative * digits * 10^exponent.
struct RA_RIZ_API ScannedNumber {
  bool negative = false;  ///< a leading minus sign
  std::string digits;     ///< ASCII digits, at least one
  long exponent = 0;      ///< the power of ten the digits are scaled by
};

/// The scanner of the grammar above; nullopt when the text is not a number.
/// @param text the text read
/// @param decimalSeparator the locale's decimal separator
/// @param groupSeparator the locale's group separator; 0 for none
/// @return the number as written, or nullopt
RA_RIZ_API std::optional<ScannedNumber> scanNumber(StringView text, char16_t decimalSeparator,
                                                   char16_t groupSeparator);

/// The user's number conventions, as the top of the file describes them. A backend
/// gives the separators; the conversions may be replaced too.
class RA_RIZ_API UserLocale {
 public:
  virtual ~UserLocale() = default;

  /// The character between the integer and fractional digits ('.', ',', ...).
  /// @return the separator
  virtual char16_t decimalSeparator() const = 0;
  /// 0 when the locale does not group digits.
  /// @return the separator, or 0
  virtual char16_t groupSeparator() const = 0;

  /// Text to number by the grammar and rules at the top of the file; nullopt when
  /// the text is not a number or its value does not fit.
  /// @param text the text read
  /// @return the value, or nullopt
  ///@{
  virtual std::optional<Long> textToLong(StringView text) const;
  virtual std::optional<Double> textToDouble(StringView text) const;
  virtual std::optional<Decimal> textToDecimal(StringView text) const;
  ///@}

  /// The platform's number-to-text: 15 significant digits for Double (7 for
  /// Single), no grouping, the locale's decimal separator, and the exponent form
  /// "1E+20" / "1E-05" when the decimal exponent is below -4 or at least the
  /// precision.
  /// @param value the number written
  /// @return its text
  ///@{
  virtual String numberToText(Double value) const;
  virtual String numberToText(Single value) const;
  ///@}
};

/// Fixed separators, for hosts and tests that decide the conventions themselves.
class RA_RIZ_API FixedLocale : public UserLocale {
 public:
  /// The given separators; a group separator of 0 for no grouping.
  /// @param decimalSeparator the decimal separator
  /// @param groupSeparator the group separator; 0 for none
  explicit FixedLocale(char16_t decimalSeparator = u'.', char16_t groupSeparator = u',')
      : decimal_(decimalSeparator), group_(groupSeparator) {}
  char16_t decimalSeparator() const override { return decimal_; }
  char16_t groupSeparator() const override { return group_; }

 protected:
  char16_t decimal_;  ///< what decimalSeparator() returns
  char16_t group_;    ///< what groupSeparator() returns; 0 for none
};

/// The environment's numeric locale (LC_ALL, LC_NUMERIC, LANG), read once with
/// newlocale() so that the process-wide C locale is never touched. A locale that is
/// not installed falls back to "." without grouping.
class RA_RIZ_API EnvironmentLocale : public FixedLocale {
 public:
  EnvironmentLocale();
};

}  // namespace ra_riz

namespace ra_riz::platform {

/// The locale every conversion between numbers and text follows, Variant's own
/// included: EnvironmentLocale until a host installs another (the previous one is
/// returned). It is kept here, beside the value model that reads it, rather than
/// with the other services of services/services.h, which declares it again.
/// @return the locale; never null
RA_RIZ_API std::shared_ptr<UserLocale> userLocale();
/// Installs the locale conversions follow from now on; nullptr restores the
/// environment's. Returns the previous one.
/// @param service the host's locale; nullptr for the environment's
/// @return the locale installed before
RA_RIZ_API std::shared_ptr<UserLocale> install(std::shared_ptr<UserLocale> service);

}  // namespace ra_riz::platform
