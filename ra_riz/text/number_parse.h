/// @file
/// Typed-number validation: the library's single place where text a user typed
/// becomes a number and where bad input is reported.
///
/// Failure codes: 0 empty, 1 not a number, 2 last character not a digit, 3 not an
/// integer, 4 outside the limits, 5 too long (for hosts that check lengths). The
/// parsers never throw; a failure gives the code, a false flag, a neutral result
/// and, on request, one modal message box (style 48) whose caption is the rejected
/// text. The grammar of the conversions is that of ra_riz/model/user_locale.h.
#pragma once

#include <optional>

#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"

namespace ra_riz::text {

namespace failure {
inline constexpr Integer kEmpty = 0;
inline constexpr Integer kNotANumber = 1;
inline constexpr Integer kLastNotDigit = 2;
inline constexpr Integer kNotInteger = 3;
inline constexpr Integer kOutOfRange = 4;
inline constexpr Integer kTooLong = 5;
}  // namespace failure

template <typename T>
struct Parsed {
  T value{};
  std::optional<Integer> failure;  ///< empty on success
  bool ok() const { return !failure; }
};

/// The checks of fStr2Long, without any message.
Parsed<Long> parseLong(StringView text, Long min, Long max);
/// The checks of fStr_LongLong; the value is the canonical decimal text.
Parsed<String> parseLongLong(StringView text, const Variant& min, const Variant& max);

/// The message of a failure code in the thread's language; nullopt for codes that
/// show nothing. strErr1 is the minimum text, strErr2 the maximum (also for code 5).
std::optional<String> valueErrorMessage(Integer code, StringView strErr1, StringView strErr2);

/// The members that clsMix offers for typed numbers.
class NumberParseMembers {
 public:
  String fStrTrimChar(String sTxt, Boolean bVesszoPontCsere) const;
  Boolean fbIsInLongRange(Double dx) const;

  Long fStr2Long(Boolean& bOk, const String& sTxt, Long lMin, Long lMax, Boolean bShowErr) const;
  Boolean fStr2Code(const String& sTxt, Long& lCode, Long lCodeMin, Long lCodeMax,
                    Boolean bShowErr) const;
  Long fStr2Byte(Boolean& bOk, const String& sTxt, Long lMin, Long lMax, Boolean bShowErr) const;
  Boolean fbStrToKhV(const String& Str, Byte& khv, Boolean ShowErr = false) const;
  Boolean fbStrToKhM(const String& Str, Byte& khm, Boolean ShowErr = false) const;
  /// Missing limits mean the defaults 0 and 1E+20.
  String fStr_LongLong(Boolean& OK, const String& Str, Variant x_min = Integer{0},
                       Variant x_max = Double{1e20}, Boolean ShowErr = false) const;

  void fValueErrorText(Integer ErrorValue, const String& title, String strErr1 = {},
                       String strErr2 = {}) const;

  String fstrGetCurrentDecimal() const;
  String fstrUseDotDecimal(const String& strNr) const;

 private:
  /// fValueErrorText preceded by the beep, sounded even for codes that show nothing.
  void fValueErrorBeep(Integer ErrorValue, const String& title, const String& strErr1,
                       const String& strErr2) const;
};

}  // namespace ra_riz::text
