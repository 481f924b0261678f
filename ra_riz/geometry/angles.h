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
  /// @param fok the angle in degrees
  /// @return the angle in radians
  Double fFokRad(Double fok) const;
  /// Degrees: radian / pi, then * 180.
  /// @param radian the angle in radians
  /// @return the angle in degrees
  Double fRadFok(Double radian) const;
  /// @param fok the angle in gon
  /// @return the angle in radians
  Double f400Rad(Double fok) const;  ///< fok holds gon
  /// Gon: radian / pi, then * 200.
  /// @param radian the angle in radians
  /// @return the angle in gon
  Double fRad400(Double radian) const;
  /// fRad400 when to400, else fRadFok.
  /// @param radian the angle in radians
  /// @param to400 true for gon, false for degrees
  /// @return the angle in gon or degrees
  Double fAngle_radian2degree(Double radian, Boolean to400) const;
  /// Radians from gon when is400 (as f400Rad), else from degrees (as fFokRad).
  /// @param Value the angle in gon or degrees
  /// @param is400 true when Value is in gon
  /// @return the angle in radians
  Double fAngle_degree2radian(Double Value, Boolean is400) const;

  /// Whole degrees (carrying the sign), minutes, seconds rounded to hundredths.
  /// Error 6 when the whole degrees do not fit an Integer.
  /// @param radian the angle in radians
  /// @param[out] fok whole degrees
  /// @param[out] perc minutes
  /// @param[out] mp seconds
  /// @throws Error 6 (err::kOverflow) when the whole degrees do not fit an Integer
  void fRadFokPercMp(Double radian, Integer& fok, Integer& perc, Double& mp) const;
  /// The same in degrees, or in gon, centigon and centi-centigon when to400.
  /// @param radian the angle in radians
  /// @param[out] fok whole degrees or gon
  /// @param[out] perc minutes or centigon
  /// @param[out] mp seconds or centi-centigon
  /// @param to400 true for gon
  /// @throws Error 6 (err::kOverflow) when the whole units do not fit an Integer
  void fAngle_radian2fok_perc_mp(Double radian, Integer& fok, Integer& perc, Double& mp,
                                 Boolean to400) const;
  /// The split of fAngle_radian2fok_perc_mp with the sign apart, so that an angle
  /// between -1 and 0 units keeps it: iSign is -1 below 0, else 1; fok, perc and mp
  /// are the parts of the magnitude, never negative. An angle whose parts all round
  /// to 0 has iSign 1. Error 6 as fAngle_radian2fok_perc_mp.
  /// @param radian the angle in radians
  /// @param[out] iSign -1 or 1
  /// @param[out] fok whole degrees or gon of the magnitude
  /// @param[out] perc minutes or centigon of the magnitude
  /// @param[out] mp seconds or centi-centigon of the magnitude
  /// @param to400 true for gon
  /// @throws Error 6 (err::kOverflow) when the whole units do not fit an Integer
  void fAngle_radian2sign_fok_perc_mp(Double radian, Integer& iSign, Integer& fok, Integer& perc,
                                      Double& mp, Boolean to400 = false) const;

  /// Fixed columns: fPrintLong(fok, fokWidth) fokCh fPrintLong(perc, percWidth) percCh
  /// fPrintDouble(mp, 2, mpWidth) mpCh. A fokCh of "@" (also when omitted) means
  /// the degree sign, which is then written back into *fokCh.
  /// @param fok whole degrees
  /// @param perc minutes
  /// @param mp seconds, printed with 2 decimals
  /// @param fokWidth, percWidth, mpWidth the columns' least widths, in 16-bit units
  /// @param[in,out] fokCh the mark after the degrees; null or "@" for the degree sign
  /// @param percCh the mark after the minutes
  /// @param mpCh the mark after the seconds
  /// @return the text
  String fPrintFokPercMp(Integer fok, Integer perc, Double mp, Byte fokWidth = 5,
                         Byte percWidth = 4, Byte mpWidth = 6, String* fokCh = nullptr,
                         const String& percCh = u"'", const String& mpCh = u"''") const;
  /// The same with the marks of the unit system: g c cc, or the degree sign ' ''.
  /// @param fok whole degrees or gon
  /// @param perc minutes or centigon
  /// @param mp seconds or centi-centigon
  /// @param is400 true for gon
  /// @param fokWidth, percWidth, mpWidth the columns' least widths, in 16-bit units
  /// @return the text, as a Variant
  Variant fAngle_print_fok_perc_mp(Integer fok, Integer perc, Double mp, Boolean is400,
                                   Byte fokWidth = 5, Byte percWidth = 4, Byte mpWidth = 6) const;

  /// Degrees rounded once at hundredths of a second and split with floor: text
  /// (57° 17' 44.81") when F_P_M, else the packed Double (57.174481).
  /// Error 6 for |rad| above about 104.11.
  /// @param rad the angle in radians
  /// @param F_P_M true for text, false for the packed number
  /// @return the text or the packed degrees (DD.MMSSss)
  /// @throws Error 6 (err::kOverflow) when the degrees do not fit
  Variant fvRadFok(Double rad, Boolean F_P_M = false) const;
  /// Gon text: "63g 66c 19.77cc" when G_C_CC, else six decimals ("63.661977").
  /// @param rad the angle in radians
  /// @param G_C_CC true for the parts, false for decimal gon
  /// @return the text
  String fvRad400(Double rad, Boolean G_C_CC = false) const;
  /// fvRad400 when AngleMode is 1, fvRadFok otherwise.
  /// @param rad the angle in radians
  /// @param bSeparal true for the parts with their marks (passed on as F_P_M or G_C_CC)
  /// @param AngleMode 1 for gon, any other value for degrees
  /// @return what fvRad400 or fvRadFok gives
  /// @throws Error 6 (err::kOverflow) as fvRadFok raises it
  Variant fvRadToAngleSystem(Double rad, Boolean bSeparal = false, Long AngleMode = 0) const;

  /// At most one correction each way: below 0 adds a turn, then at or above a turn
  /// subtracts one.
  /// @param[in,out] ang the angle in radians
  void fRadLimit(Double& ang) const;
  /// Tenths of a degree into 0 to 3599 by at most one turn each way: above 3599
  /// subtracts 3600, then below 0 adds 3600, and a 3600 left becomes 0. Only
  /// -3600 to 7200 is sure to land in range.
  /// @param[in,out] fok10 the direction in tenths of a degree
  void fFok10Limit(Long& fok10) const;
  /// Whole tenths of a degree, rounded (halves to even) and put in 0 to 3599 by
  /// fFok10Limit. Error 6 when the tenths do not fit a Long.
  /// @param radian the angle in radians
  /// @return tenths of a degree, 0 to 3599
  /// @throws Error 6 (err::kOverflow) when the tenths do not fit a Long
  Long fRadFok10(Double radian) const;
  /// Turns a text direction (tenths of a degree) strictly between 900 and 2700 by 1800.
  /// @param[in,out] wrDirFok10 the direction in tenths of a degree
  /// @return true when it was turned
  Boolean fbCorrectTxDir(Long& wrDirFok10) const;
};

/// The degree sign (U+00B0) that follows whole degrees in angle text.
inline constexpr char16_t kDegreeSign = u'\u00B0';

}  // namespace ra_riz::geometry
