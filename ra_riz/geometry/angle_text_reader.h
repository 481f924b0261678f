/// @file
/// Angle text typed by people, and every angle text the printers of angles.h write,
/// read back into radians. Reachable by name as clsMix.fbAngleFromText(sText, eKind,
/// dRad, [bFloored], [iFailure]).
///
/// A text is: blanks, an optional sign (+, - or U+2212), blanks, then one to three
/// parts, then blanks. A part is a number (ASCII digits with at most one decimal
/// separator, the user's or "."), optionally followed, after blanks, by its unit sign:
///   eatDms  degrees ° º ˚ d D, minutes ' ′ ’ ´, seconds " ″ ” or two minute signs;
///   eatGon  gon g, centigon c, centi-centigon cc.
/// A part without a sign is in the unit after the previous part's (degrees or gon
/// first), so "57 17 44.81", "57°17'44.81" and "57.5" (decimal degrees) all read.
/// Units stand in their order; any may be left out ("57° 44.81\"", "30'"). Only the
/// last part may have a fraction. Minutes and seconds are below 60, centigon and
/// centi-centigon below 100, wherever they stand.
///   eatPacked  one number, degrees + minutes/100 + seconds/10000 (57.174481), with
///              the exponent form the platform's number text uses for small values
///              ("5E-05"); the two digits after the point are minutes, the next two
///              whole seconds.
/// Blanks are spaces, tabs and the no-break spaces U+00A0, U+2009, U+202F.
///
/// The sign: by default a minus negates the whole angle, as people write it and as
/// fPrintFokPercMp, fAngle_print_fok_perc_mp and fvRad400 print it ("-0° 30'" is
/// -0.5 degrees). With bFloored, text and packed values read as fvRadFok prints
/// negative angles: the whole units are floored and the parts add to them
/// ("-58° 42' 15.19\"" and -57.578481 are both -57° 17' 44.81"). fvRadFok never
/// puts a minus before minutes or seconds alone, nor before 0 whole units that
/// parts follow, so floored text that does is refused.
///
/// Radians are the value in its last unit divided by that unit's count in half a
/// turn and multiplied by the thread's PI, as the unit conversions do: "57.5" reads
/// as exactly fFokRad(57.5), "63.661977" with eatGon as f400Rad(63.661977). Reading
/// what fvRadFok, fvRad400 or the three-part printers wrote and printing the result
/// again gives the same text. A zero angle reads as +0.
///
/// Failure codes (namespace angle_text_failure), written to *iFailure, 0 on success:
///   1 empty: nothing but blanks;
///   2 not an angle: a character that no angle of the kind has, a unit sign without
///     its number, a number without digits, more parts than units;
///   3 misplaced sign: a sign other than one before the first number, or, floored,
///     a minus that fvRadFok never prints (see above);
///   4 repeated unit: two unit signs of one kind;
///   5 units out of order: seconds before minutes, minutes before degrees;
///   6 fraction not last: a decimal separator in a part other than the last;
///   7 part out of range: minutes or seconds of 60 or more (100 or more for gon);
///   8 not finite: the text of a non-finite angle (Infinity, NaN) or a value beyond
///     the Double range;
///   9 unknown kind: eKind is none of EAngleText;
///  10 out of limits: an angle outside the limits a bearing field asked for.
/// The reader never throws; any String, lone surrogates and NULs included, gives a
/// result or a failure code. Asked to show errors, it beeps and shows the number
/// checks' message box (text/number_parse.h), captioned with the text: empty (1) as
/// an empty field, a wrong text (2 to 6, 8) as wrong characters, or as a wrong last
/// character when the text does not end in a digit or a unit sign, a part out of
/// range (7) as the range 0-59 (0-99 for gon), an angle out of limits (10) as the
/// range of the limits in the text's unit (degrees, or gon). An unknown kind is the
/// caller's mistake, not the user's, and shows nothing.
#pragma once

#include <optional>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// The kinds of angle text. Gon is 1, as AngleMode selects it.
enum EAngleText : Long {
  eatDms = 0,     ///< degrees, minutes, seconds; decimal degrees
  eatGon = 1,     ///< gon, centigon, centi-centigon; decimal gon
  eatPacked = 2,  ///< packed degrees
};

namespace geometry {

/// The failure codes of fbAngleFromText, as listed above.
namespace angle_text_failure {
inline constexpr Integer kNone = 0;             ///< the text is an angle
inline constexpr Integer kEmpty = 1;            ///< nothing but blanks
inline constexpr Integer kNotAnAngle = 2;       ///< not an angle of the kind
inline constexpr Integer kMisplacedSign = 3;    ///< a sign where none may stand
inline constexpr Integer kRepeatedUnit = 4;     ///< two unit signs of one kind
inline constexpr Integer kUnitOrder = 5;        ///< a smaller unit before a larger one
inline constexpr Integer kFractionNotLast = 6;  ///< a fraction in a part other than the last
inline constexpr Integer kPartRange = 7;        ///< minutes or seconds of 60 or more (100 for gon)
inline constexpr Integer kNotFinite = 8;        ///< an angle beyond the Double range
inline constexpr Integer kUnknownKind = 9;      ///< eKind is none of EAngleText
inline constexpr Integer kOutOfLimits = 10;     ///< outside the limits asked for
}  // namespace angle_text_failure

/// The angle-text reader that clsMix offers.
class RA_RIZ_API AngleTextReaderMembers {
 public:
  /// True and the angle in dRad when sText is an angle of the kind; false, dRad
  /// unchanged and the failure code in *iFailure otherwise.
  /// @param sText the text, any 16-bit units
  /// @param eKind the kind of text
  /// @param[out] dRad the angle in radians, on success
  /// @param bFloored true to read negative angles as fvRadFok prints them
  /// @param[out] iFailure the failure code, 0 on success, when asked for
  /// @return true when the text is an angle
  Boolean fbAngleFromText(const String& sText, EAngleText eKind, Double& dRad,
                          Boolean bFloored = false, Integer* iFailure = nullptr) const;
  /// The same, for a field a person typed in: with bShowErr a failure beeps and shows
  /// its message (see the top of the file). With either limit given the angle must
  /// lie between them, both inclusive, the missing one being 0 or a full turn (a
  /// bearing); equal limits mean no check.
  /// @param sText the text, any 16-bit units
  /// @param eKind the kind of text
  /// @param[out] dRad the angle in radians, on success
  /// @param bFloored true to read negative angles as fvRadFok prints them
  /// @param[out] iFailure the failure code, 0 on success, when asked for
  /// @param bShowErr true to beep and show the failure's message
  /// @param dMin, dMax the limits in radians; none for no check
  /// @return true when the text is an angle within the limits
  Boolean fbAngleFromText(const String& sText, EAngleText eKind, Double& dRad, Boolean bFloored,
                          Integer* iFailure, Boolean bShowErr,
                          std::optional<Double> dMin = std::nullopt,
                          std::optional<Double> dMax = std::nullopt) const;
};

}  // namespace geometry
}  // namespace ra_riz
