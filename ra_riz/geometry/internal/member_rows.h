// The geometry area's rows of clsMix's member table, one list beside each member
// group: angles, angle text, bearings and constructions. clsMix joins them.
#pragma once

#include <optional>

#include "ra_riz/geometry/angle_text_reader.h"
#include "ra_riz/geometry/angles.h"
#include "ra_riz/geometry/bearings.h"
#include "ra_riz/geometry/constructions.h"
#include "ra_riz/model/member_table.h"

namespace ra_riz {

// Bearings take and give the coordinate system by this name.
RA_RIZ_TYPE_NAME(enumKoordinataSystem, "enumKoordinataSystem");

namespace geometry::rows {

using M = InvokeKind;
using Angle = Members<AngleMembers>;
using AngleText = Members<AngleTextReaderMembers>;
using Bearing = Members<BearingMembers>;
using Construction = Members<ConstructionMembers>;

// Angles: units, parts and text.
inline constexpr MemberEntry<AngleMembers> kAngles[] = {
    Angle::member<&AngleMembers::fFokRad>(u"fFokRad", u"fok", u"Radians from degrees."),
    Angle::member<&AngleMembers::fRadFok>(u"fRadFok", u"radian", u"Degrees from radians."),
    Angle::member<&AngleMembers::f400Rad>(u"f400Rad", u"fok", u"Radians from gon."),
    Angle::member<&AngleMembers::fRad400>(u"fRad400", u"radian", u"Gon from radians."),
    Angle::member<&AngleMembers::fAngle_radian2degree>(u"fAngle_radian2degree", u"radian, to400",
                                                       u"fRad400 when to400, else fRadFok."),
    Angle::member<&AngleMembers::fAngle_degree2radian>(
        u"fAngle_degree2radian", u"Value, is400",
        u"Radians from gon when is400 (as f400Rad), else from degrees (as fFokRad)."),
    Angle::member<&AngleMembers::fRadFokPercMp>(
        u"fRadFokPercMp", u"radian, out fok, out perc, out mp",
        u"Whole degrees (carrying the sign), minutes, seconds rounded to hundredths."),
    Angle::member<&AngleMembers::fAngle_radian2fok_perc_mp>(
        u"fAngle_radian2fok_perc_mp", u"radian, out fok, out perc, out mp, to400",
        u"The same in degrees, or in gon, centigon and centi-centigon when to400."),
    Angle::member<&AngleMembers::fAngle_radian2sign_fok_perc_mp>(
        u"fAngle_radian2sign_fok_perc_mp",
        u"radian, out iSign, out fok, out perc, out mp, to400 = false",
        u"The same split with the sign apart (iSign -1 or 1), so -0° 0' 12\" keeps its minus."),
    Angle::custom<&AngleMembers::fPrintFokPercMp>(
        u"fPrintFokPercMp", M::Method,
        u"fok: Integer, perc: Integer, mp: Double, fokWidth: Byte = 5, percWidth: Byte = 4, "
        u"mpWidth: Byte = 6, inout fokCh: String = \"@\", percCh: String = \"'\", mpCh: "
        u"String = \"''\"",
        u"String", u"Three parts of an angle printed in fixed columns, each followed by its mark.",
        [](AngleMembers& m, CallArgs& a) -> Variant {
          // Argument 6 is the inout fokCh. It is copied into a local so the member can change it
          // through a pointer, and the change can then be written back after the call.
          auto fokCh = a.get<String>(6);
          // By position, arguments 0 to 2 are the degree, minute and second parts, 3 to 5 the
          // column widths, and 6 to 8 the three marks. Only fokCh goes by pointer, and only when
          // the caller supplied it; otherwise the member receives nullptr.
          String result = m.fPrintFokPercMp(a.get<Integer>(0), a.get<Integer>(1), a.get<Double>(2),
                                            a.get<Byte>(3), a.get<Byte>(4), a.get<Byte>(5),
                                            a.supplied(6) ? &fokCh : nullptr, a.get<String>(7),
                                            a.get<String>(8));
          // The copy is written back after the call whether or not the member changed it. When
          // argument 6 was not supplied, the member saw nullptr, so the copy still holds what
          // a.get returned.
          a.set(6, fokCh);
          // The printed text becomes the call's result, which matches the String return type
          // declared in the signature text.
          return result;
        }),
    Angle::member<&AngleMembers::fAngle_print_fok_perc_mp>(
        u"fAngle_print_fok_perc_mp",
        u"fok, perc, mp, is400, fokWidth = 5, percWidth = 4, mpWidth = 6",
        u"Three parts of an angle printed with the marks of degrees or gon (is400)."),
    Angle::member<&AngleMembers::fvRadFok>(
        u"fvRadFok", u"rad, F_P_M = false",
        u"Radians as degree text, rounded once at hundredths of a second."),
    Angle::member<&AngleMembers::fvRad400>(u"fvRad400", u"rad, G_C_CC = false",
                                           u"Radians as gon text."),
    Angle::member<&AngleMembers::fvRadToAngleSystem>(
        u"fvRadToAngleSystem", u"rad, bSeparal = false, AngleMode = 0",
        u"fvRad400 when AngleMode is 1, fvRadFok otherwise."),
};

// Angles read from text.
inline constexpr MemberEntry<AngleTextReaderMembers> kAngleText[] = {
    AngleText::custom<AngleText::overload<Boolean(
        const String&, EAngleText, Double&, Boolean, Integer*, Boolean, std::optional<Double>,
        std::optional<Double>) const>(&AngleTextReaderMembers::fbAngleFromText)>(
        u"fbAngleFromText", M::Method,
        u"sText: String, eKind: EAngleText, out dRad: Double, bFloored: Boolean = false, out "
        u"iFailure?: Integer, bShowErr: Boolean = false, dMin?: Double, dMax?: Double",
        u"Boolean",
        u"True and the angle in dRad when sText is an angle of the kind (within dMin to "
        u"dMax when either is given).",
        [](AngleTextReaderMembers& m, CallArgs& a) -> Variant {
          // rad reaches argument 2 only on success, so its starting 0 never reaches the caller.
          Double rad = 0;
          // failure starts at 0 and is handed over by pointer, so argument 4 receives 0 unless the
          // member stores a code in it.
          Integer failure = 0;
          // Arguments 6 (dMin) and 7 (dMax) are optional. An unsupplied one becomes std::nullopt
          // rather than a number, so a missing bound is not confused with 0, and either bound can
          // be given without the other.
          const auto limit = [&a](std::size_t i) {
            return a.supplied(i) ? std::optional<Double>(a.get<Double>(i)) : std::nullopt;
          };
          // The kind arrives as a Long and is cast to EAngleText here without being compared to
          // the named kinds. bFloored (3) and bShowErr (5) are passed by value. The overload<>
          // signature in the entry picks the overload that takes the optional limits.
          const Boolean result =
              m.fbAngleFromText(a.get<String>(0), static_cast<EAngleText>(a.get<Long>(1)), rad,
                                a.get<Boolean>(3), &failure, a.get<Boolean>(5), limit(6), limit(7));
          // A failure leaves the caller's variable as it was, type included.
          if (result) a.set(2, rad);
          // Unlike dRad, the failure code is written back on success as well as on failure.
          a.set(4, failure);
          // The member's Boolean becomes the call's result; when it is false, dRad keeps whatever
          // the caller had in it.
          return result;
        }),
};

// Angles put into their range.
inline constexpr MemberEntry<AngleMembers> kAngleRanges[] = {
    Angle::member<&AngleMembers::fRadLimit>(u"fRadLimit", u"inout ang",
                                            u"At most one correction each way."),
    Angle::member<&AngleMembers::fFok10Limit>(
        u"fFok10Limit", u"inout fok10",
        u"Tenths of a degree into 0 to 3599 by at most one turn each way."),
    Angle::member<&AngleMembers::fRadFok10>(
        u"fRadFok10", u"radian",
        u"Whole tenths of a degree, rounded (halves to even) and put in 0 to 3599 by fFok10Limit."),
    Angle::member<&AngleMembers::fbCorrectTxDir>(
        u"fbCorrectTxDir", u"inout wrDirFok10",
        u"Turns a text direction (tenths of a degree) strictly between 900 and 2700 by 1800."),
};

// Bearings and distances.
inline constexpr MemberEntry<BearingMembers> kBearings[] = {
    Bearing::member<&BearingMembers::fGetAngle_Dist>(
        u"fGetAngle_Dist", u"dYs, dXs, dYd, dXd, KoordSys, out rad?, out dist?, out fok?",
        u"Length, direction angle in the chosen convention (any unknown value acts as "
        u"KOORDSYS_GEOD) and its degree text, each written only when supplied. Y is east, X "
        u"north: east first."),
    Bearing::member<&BearingMembers::fGetAngle_Dist_AngleMode>(
        u"fGetAngle_Dist_AngleMode",
        u"dYs, dXs, dYd, dXd, KoordSys, out rad?, out dist?, out Angle?, AngleMode = 0",
        u"As fGetAngle_Dist with the angle text of AngleMode (1 gon, else degrees); always the "
        u"survey bearing. Y is east, X north: east first."),
    Bearing::member<&BearingMembers::fdGetRad>(
        u"fdGetRad", u"dYs, dXs, dYd, dXd",
        u"The survey bearing before any range step. Y is east, X north: east first."),
    Bearing::member<&BearingMembers::fLi_angle>(
        u"fLi_angle", u"xs, ys, xd, yd",
        u"Counter-clockwise from +x, in [0, 2 pi]. x is east, y north."),
    Bearing::member<&BearingMembers::fGet_Dist_xy>(
        u"fGet_Dist_xy", u"xs, ys, xd, yd",
        u"The plane distance from (xs, ys) to (xd, yd); x east, y north."),
    Bearing::member<&BearingMembers::fGet_Dist_xyz>(u"fGet_Dist_xyz", u"x1, y1, z1, x2, y2, z2",
                                                    u"The distance in space between two points."),
    Bearing::member<&BearingMembers::fGet_Area_nm>(
        u"fGet_Area_nm", u"xPrevMeter, yPrevMeter, xCurrMeter, yCurrMeter, xNextMeter, yNextMeter",
        u"Signed area of Prev, Curr, Next, positive clockwise; x east, y north."),
    Bearing::member<&BearingMembers::fdX_dY>(
        u"fdX_dY", u"rad, t, out dx, out dy",
        u"Differences along a bearing measured from +y (north) toward +x (east)."),
    Bearing::member<&BearingMembers::fPolarPt>(
        u"fPolarPt", u"x1, y1, rad, t, out x2, out y2",
        u"The point at distance t from (x1, y1) along bearing rad, by fdX_dY; x east, y north."),
};

// Constructions.
inline constexpr MemberEntry<ConstructionMembers> kConstructions[] = {
    Construction::member<&ConstructionMembers::fCalcArcCenter>(
        u"fCalcArcCenter", u"x1, y1, x2, y2, x3, y3, out Xc, out Yc, out rad",
        u"Centre and radius (a length) of the circle through three points; x east, y north."),
    Construction::member<&ConstructionMembers::fIsect>(
        u"fIsect", u"x1, y1, x2, y2, x3, y3, x4, y4, out xIsect, out yIsect",
        u"The meeting point of the infinite lines 1-2 and 3-4; false for parallel lines. x "
        u"east, y north."),
    Construction::member<&ConstructionMembers::fOrto>(
        u"fOrto", u"x1, y1, x2, y2, abc, ord, out xRes, out yRes",
        u"The point at chainage abc and offset ord (left positive) along 1 -> 2; x east, y north."),
    Construction::member<&ConstructionMembers::fProj>(
        u"fProj",
        u"xBeg, yBeg, xEnd, yEnd, x, y, out xRes, out yRes, out abc, out ord, out blnISect = false",
        u"Foot, chainage and offset of a point on Beg -> End; x east, y north."),
    Construction::member<&ConstructionMembers::fIsect_ar>(
        u"fIsect_ar", u"xs, ys, xd, yd, d0, d1, out x, out y",
        u"The meeting point of two circles (radii |d0|, |d1|) on the "
        u"left of the direction from the first centre to the second; x east, y north (north "
        u"first answers the other point)."),
};

}  // namespace geometry::rows

}  // namespace ra_riz
