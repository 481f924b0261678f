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

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"

namespace ra_riz::text {

namespace failure {
inline constexpr Integer kEmpty = 0;         ///< nothing was typed
inline constexpr Integer kNotANumber = 1;    ///< the text is no number
inline constexpr Integer kLastNotDigit = 2;  ///< the last character is no ASCII digit
inline constexpr Integer kNotInteger = 3;    ///< a number, but not a whole one
inline constexpr Integer kOutOfRange = 4;    ///< a whole number outside the limits
inline constexpr Integer kTooLong = 5;       ///< longer than the host allows; hosts check it
}  // namespace failure

/// fStr2Double's decimals argument when the field takes any number of them.
inline constexpr Integer kAnyDecimals = -1;

/// What a parse gives: the value, or the failure code that stopped it.
template <typename T>
struct Parsed {
  T value{};                            ///< the parsed value; T{} after a failure
  std::optional<Integer> failure;       ///< empty on success
  bool ok() const { return !failure; }  ///< whether the parse succeeded

  /// @fn bool ok() const
  /// @return true when failure is empty
};

/// The checks of fStr2Long, without any message.
/// @param text the typed text
/// @param min, max the inclusive limits; equal limits mean no check
/// @return the value, or the failure code
RA_RIZ_API Parsed<Long> parseLong(StringView text, Long min, Long max);
/// The checks of fStr2Double, without any message: those of parseLong, where a
/// fraction fails only when it has more decimals than the field allows (trailing
/// zeros do not count): code 3 when it allows none, else code 4.
/// @param text the typed text
/// @param min, max the inclusive limits; equal limits mean no check
/// @param decimals the decimals allowed; negative for any number
/// @return the value, or the failure code
RA_RIZ_API Parsed<Double> parseDouble(StringView text, Double min, Double max,
                                      Integer decimals = kAnyDecimals);
/// A limit of a decimal field as its range message shows it: in the user's locale,
/// with exactly the decimals the field allows, or as the platform writes a Double
/// when it allows any.
/// @param limit the limit
/// @param decimals the decimals allowed; negative for any number
/// @return the text
RA_RIZ_API String doubleLimitText(Double limit, Integer decimals);
/// The checks of fStr_LongLong, in place: on success the text becomes its
/// canonical decimal form (most often it already is).
/// @param[in,out] number the typed text; its canonical form on success, untouched
///                on a failure
/// @param min, max the inclusive limits, any numeric values
/// @return the failure code, or nullopt on success
RA_RIZ_API std::optional<Integer> parseLongLong(String& number, const Variant& min,
                                                const Variant& max);

/// The message of a failure code in the thread's language; nullopt for codes that
/// show nothing. strErr1 is the minimum text, strErr2 the maximum (also for code 5).
/// @param code a failure code (failure::)
/// @param strErr1 the minimum, as text
/// @param strErr2 the maximum, as text
/// @return the message, or nullopt
RA_RIZ_API std::optional<String> valueErrorMessage(Integer code, StringView strErr1,
                                                   StringView strErr2);

/// The members that clsMix offers for typed numbers.
class RA_RIZ_API NumberParseMembers {
 public:
  /// sTxt made ready for parsing: apostrophes, semicolons, tabs and double quotes
  /// become blanks, commas become points (bVesszoPontCsere) or blanks; then blanks
  /// are trimmed at both ends and each inner run of them becomes one. Only U+0020
  /// counts as a blank.
  /// @param sTxt the typed text
  /// @param bVesszoPontCsere true to turn commas into points, false into blanks
  /// @return the cleaned text
  String fStrTrimChar(String sTxt, Boolean bVesszoPontCsere) const;
  /// Whether dx lies in -2147483647 to 2147483647: the most negative Long is left
  /// out, and NaN gives false.
  /// @param dx the number
  /// @return true when it lies in the range
  Boolean fbIsInLongRange(Double dx) const;

  /// The whole number typed in sTxt, with bOk true. Checks in order: empty (code 0),
  /// last character not an ASCII digit (2), not a number in the user's locale or
  /// beyond the Long range (1), a fraction (3; "3.0" passes), outside lMin to lMax
  /// inclusive (4; equal limits mean no check). A failure gives 0 and bOk false
  /// and, with bShowErr, a beep and the code's message box.
  /// @param[out] bOk true on success
  /// @param sTxt the typed text
  /// @param lMin, lMax the inclusive limits
  /// @param bShowErr true to beep and show the failure's message
  /// @return the number, or 0 on failure
  Long fStr2Long(Boolean& bOk, const String& sTxt, Long lMin, Long lMax, Boolean bShowErr) const;
  /// The decimal number typed in sTxt, with bOk true: fStr2Long's checks in its
  /// order, codes and beep, where a fraction passes. With iDecimals zero or more, a
  /// number with more decimals (trailing zeros do not count) fails: with code 3
  /// when none are allowed, else with code 4, whose message then shows the limits
  /// written with iDecimals decimals. The range message shows the limits in the
  /// user's locale. A failure gives 0 and bOk false.
  /// @param[out] bOk true on success
  /// @param sTxt the typed text, with the user's decimal separator
  /// @param dMin, dMax the inclusive limits; equal limits mean no check
  /// @param bShowErr true to beep and show the failure's message
  /// @param iDecimals the decimals allowed; negative (the default) for any number
  /// @return the number, or 0 on failure
  Double fStr2Double(Boolean& bOk, const String& sTxt, Double dMin, Double dMax, Boolean bShowErr,
                     Integer iDecimals = kAnyDecimals) const;
  /// fStr2Long that writes lCode only on success; returns whether it succeeded.
  /// @param sTxt the typed text
  /// @param[in,out] lCode receives the number on success; kept otherwise
  /// @param lCodeMin, lCodeMax the inclusive limits
  /// @param bShowErr true to beep and show the failure's message
  /// @return true on success
  Boolean fStr2Code(const String& sTxt, Long& lCode, Long lCodeMin, Long lCodeMax,
                    Boolean bShowErr) const;
  /// fStr2Long under another name: no byte range of its own, only lMin to lMax.
  /// @param[out] bOk true on success
  /// @param sTxt the typed text
  /// @param lMin, lMax the inclusive limits
  /// @param bShowErr true to beep and show the failure's message
  /// @return the number, or 0 on failure
  Long fStr2Byte(Boolean& bOk, const String& sTxt, Long lMin, Long lMax, Boolean bShowErr) const;
  /// A whole number 0 to 255 by the checks of fStr2Long, stored in the byte only on
  /// success; with ShowErr a failure beeps and shows its message. Both do the same.
  /// @param Str the typed text
  /// @param[in,out] khv receives the number on success; kept otherwise
  /// @param ShowErr true to beep and show the failure's message
  /// @return true on success
  ///@{
  Boolean fbStrToKhV(const String& Str, Byte& khv, Boolean ShowErr = false) const;
  /// The same as fbStrToKhV.
  /// @param Str the typed text
  /// @param[in,out] khm receives the number on success; kept otherwise
  /// @param ShowErr true to beep and show the failure's message
  /// @return true on success
  Boolean fbStrToKhM(const String& Str, Byte& khm, Boolean ShowErr = false) const;
  ///@}
  /// Missing limits mean the defaults 0 and 1E+20.
  /// @param[out] OK true on success
  /// @param Str the typed text
  /// @param x_min, x_max the inclusive limits, any numeric values
  /// @param ShowErr true to beep and show the failure's message
  /// @return the canonical decimal text, or "" on failure
  String fStr_LongLong(Boolean& OK, const String& Str, Variant x_min = Integer{0},
                       Variant x_max = Double{1e20}, Boolean ShowErr = false) const;

  /// Shows the message of failure code ErrorValue (see valueErrorMessage) in one
  /// message box, style 48, captioned title; codes without a message show nothing.
  /// Never beeps.
  /// @param ErrorValue a failure code (failure::)
  /// @param title the message box's caption
  /// @param strErr1 the minimum, as text
  /// @param strErr2 the maximum, as text
  void fValueErrorText(Integer ErrorValue, const String& title, const String& strErr1 = {},
                       const String& strErr2 = {}) const;

  /// The user's decimal separator, as a one-character text.
  /// @return the separator
  String fstrGetCurrentDecimal() const;
  /// strNr with its first user decimal separator turned into a point; the rest as
  /// it was.
  /// @param strNr the number's text
  /// @return the text with a point for the separator
  String fstrUseDotDecimal(const String& strNr) const;

 private:
  /// fValueErrorText preceded by the beep, sounded even for codes that show nothing.
  void fValueErrorBeep(Integer ErrorValue, const String& title, const String& strErr1,
                       const String& strErr2) const;
};

}  // namespace ra_riz::text
