/// @file
/// Angle units and angle text: radians inside, degrees (60-based parts) and gon
/// (400 a turn, 100-based parts) at the interface. Results are fixed to the last
/// bit by the order of the operations, which the code keeps as written.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"

namespace ra_riz::geometry {

/// The angle-unit members that clsMix offers.
class RA_RIZ_API AngleMembers {
 public:
  /// One division, then one multiplication.
  Double fFokRad(Double fok) const;
  /// Degrees: radian / pi, then * 180.
  Double fRadFok(Double radian) const;
  Double f400Rad(Double fok) const;  ///< fok holds gon
  /// Gon: radian / pi, then * 200.
  Double fRad400(Double radian) const;
  /// fRad400 when to400, else fRadFok.
  Double fAngle_radian2degree(Double radian, Boolean to400) const;
  /// Radians from gon when is400 (as f400Rad), else from degrees (as fFokRad).
  Double fAngle_degree2radian(Double Value, Boolean is400) const;

  /// Whole degrees (carrying the sign), minutes, seconds rounded to hundredths.
  /// Error 6 when the whole degrees do not fit an Integer.
  void fRadFokPercMp(Double radian, Integer& fok, Integer& perc, Double& mp) const;
  /// The same in degrees, or in gon, centigon and centi-centigon when to400.
  void fAngle_radian2fok_perc_mp(Double radian, Integer& fok, Integer& perc, Double& mp,
                                 Boolean to400) const;
  /// The split of fAngle_radian2fok_perc_mp with the sign apart, so that an angle
  /// between -1 and 0 units keeps it: iSign is -1 below 0, else 1; fok, perc and mp
  /// are the parts of the magnitude, never negative. An angle whose parts all round
  /// to 0 has iSign 1. Error 6 as fAngle_radian2fok_perc_mp.
  void fAngle_radian2sign_fok_perc_mp(Double radian, Integer& iSign, Integer& fok, Integer& perc,
                                      Double& mp, Boolean to400 = false) const;

  /// Fixed columns: fPrintLong(fok, fokWidth) fokCh fPrintLong(perc, percWidth) percCh
  /// fPrintDouble(mp, 2, mpWidth) mpCh. A fokCh of "@" (also when omitted) means
  /// the degree sign, which is then written back into *fokCh.
  String fPrintFokPercMp(Integer fok, Integer perc, Double mp, Byte fokWidth = 5,
                         Byte percWidth = 4, Byte mpWidth = 6, String* fokCh = nullptr,
                         const String& percCh = u"'", const String& mpCh = u"''") const;
  /// The same with the marks of the unit system: g c cc, or the degree sign ' ''.
  Variant fAngle_print_fok_perc_mp(Integer fok, Integer perc, Double mp, Boolean is400,
                                   Byte fokWidth = 5, Byte percWidth = 4, Byte mpWidth = 6) const;

  /// Degrees rounded once at hundredths of a second and split with floor: text
  /// (57° 17' 44.81") when F_P_M, else the packed Double (57.174481).
  /// Error 6 for |rad| above about 104.11.
  Variant fvRadFok(Double rad, Boolean F_P_M = false) const;
  /// Gon text: "63g 66c 19.77cc" when G_C_CC, else six decimals ("63.661977").
  String fvRad400(Double rad, Boolean G_C_CC = false) const;
  /// fvRad400 when AngleMode is 1, fvRadFok otherwise.
  Variant fvRadToAngleSystem(Double rad, Boolean bSeparal = false, Long AngleMode = 0) const;

  /// At most one correction each way: below 0 adds a turn, then at or above a turn
  /// subtracts one.
  void fRadLimit(Double& ang) const;
  /// Tenths of a degree into 0 to 3599 by at most one turn each way: above 3599
  /// subtracts 3600, then below 0 adds 3600, and a 3600 left becomes 0. Only
  /// -3600 to 7200 is sure to land in range.
  void fFok10Limit(Long& fok10) const;
  /// Whole tenths of a degree, rounded (halves to even) and put in 0 to 3599 by
  /// fFok10Limit. Error 6 when the tenths do not fit a Long.
  Long fRadFok10(Double radian) const;
  /// Turns a text direction (tenths of a degree) strictly between 900 and 2700 by 1800.
  Boolean fbCorrectTxDir(Long& wrDirFok10) const;
};

/// The degree sign (U+00B0) that follows whole degrees in angle text.
inline constexpr char16_t kDegreeSign = u'\u00B0';

}  // namespace ra_riz::geometry
