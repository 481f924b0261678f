/// @file
/// Bearings, distances, areas and polar points in the survey, mathematical and
/// screen conventions. Degenerate segments leave outputs alone or give 0, never an
/// error.
///
/// Which value is east: every member here takes east before north. The survey
/// members (dYs, dXs, ...) follow survey practice, where X is north and Y is east,
/// and take Y (east) before X (north). The lower-case members (xs, ys, x1, y1, ...)
/// use the mathematical x (east) and y (north) and take x first. A north-first
/// call gives the mirror image without any error.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

/// The conventions fGetAngle_Dist can measure a direction angle in.
enum enumKoordinataSystem : Long {
  KOORDSYS_MAT = 0,     ///< from +Y turning toward +X
  KOORDSYS_GEOD = 1,    ///< survey bearing: from +X turning toward +Y
  KOORDSYS_SCREEN = 2,  ///< from +Y turning toward -X
};

namespace geometry {

/// The bearing, distance and area members that clsMix offers.
class RA_RIZ_API BearingMembers {
 public:
  /// Length, direction angle in the chosen convention (any unknown value acts as
  /// KOORDSYS_GEOD) and its degree text, each written only when supplied. A
  /// segment of length 0 writes nothing. dYs, dXs: start east, north; dYd, dXd:
  /// destination east, north.
  /// @param dYs, dXs the start, east and north, in one length unit
  /// @param dYd, dXd the destination, east and north, in that unit
  /// @param KoordSys the convention of the angle
  /// @param[out] rad the direction angle, in radians
  /// @param[out] dist the length, in the unit of the coordinates
  /// @param[out] fok the angle as degree text
  void fGetAngle_Dist(Double dYs, Double dXs, Double dYd, Double dXd, enumKoordinataSystem KoordSys,
                      Variant* rad = nullptr, Variant* dist = nullptr,
                      Variant* fok = nullptr) const;
  /// Always the survey bearing, whatever KoordSys says; Angle is degree text, or gon
  /// text when AngleMode is 1. A segment of length 0 gives angle 0.
  /// @param dYs, dXs the start, east and north, in one length unit
  /// @param dYd, dXd the destination, east and north, in that unit
  /// @param KoordSys not used
  /// @param[out] rad the survey bearing, in radians
  /// @param[out] dist the length, in the unit of the coordinates
  /// @param[out] Angle the bearing as degree or gon text
  /// @param AngleMode 1 for gon, any other value for degrees
  void fGetAngle_Dist_AngleMode(Double dYs, Double dXs, Double dYd, Double dXd,
                                enumKoordinataSystem KoordSys, Variant* rad = nullptr,
                                Variant* dist = nullptr, Variant* Angle = nullptr,
                                Long AngleMode = 0) const;
  /// The survey bearing (from north toward east) before any range step; 0 for a
  /// segment of length 0. Y is east, X north: start east, start north, then the
  /// destination's.
  /// @param dYs, dXs the start, east and north
  /// @param dYd, dXd the destination, east and north
  /// @return the bearing in radians
  Double fdGetRad(Double dYs, Double dXs, Double dYd, Double dXd) const;
  /// Counter-clockwise from +x (east), in [0, 2 pi]; 0 for a segment of length 0.
  /// x is east, y north.
  /// @param xs, ys the start
  /// @param xd, yd the destination
  /// @return the angle in radians
  Double fLi_angle(Double xs, Double ys, Double xd, Double yd) const;
  /// The plane distance from (xs, ys) to (xd, yd); x east, y north.
  /// @param xs, ys the start
  /// @param xd, yd the destination
  /// @return the distance, in the unit of the coordinates
  Double fGet_Dist_xy(Double xs, Double ys, Double xd, Double yd) const;
  /// The distance in space between two points.
  /// @param x1, y1, z1 the first point
  /// @param x2, y2, z2 the second point
  /// @return the distance, in the unit of the coordinates
  Double fGet_Dist_xyz(Double x1, Double y1, Double z1, Double x2, Double y2, Double z2) const;
  /// Signed area of Prev, Curr, Next: positive clockwise (x east, y north).
  /// @param xPrevMeter, yPrevMeter the previous point, in metres
  /// @param xCurrMeter, yCurrMeter the current point, in metres
  /// @param xNextMeter, yNextMeter the next point, in metres
  /// @return the signed area of the triangle, in square metres
  Double fGet_Area_nm(Double xPrevMeter, Double yPrevMeter, Double xCurrMeter, Double yCurrMeter,
                      Double xNextMeter, Double yNextMeter) const;
  /// Differences along a bearing measured from +y (north) toward +x (east): dx is
  /// the east difference, dy the north one.
  /// @param rad the bearing in radians
  /// @param t the distance
  /// @param[out] dx, dy the east and north differences, in the unit of t
  void fdX_dY(Double rad, Double t, Double& dx, Double& dy) const;
  /// The point at distance t from (x1, y1) along bearing rad, by fdX_dY; x east,
  /// y north, so rad is a survey bearing.
  /// @param x1, y1 the start, east and north
  /// @param rad the bearing in radians
  /// @param t the distance, in the unit of the coordinates
  /// @param[out] x2, y2 the point reached
  void fPolarPt(Double x1, Double y1, Double rad, Double t, Double& x2, Double& y2) const;
};

}  // namespace geometry
}  // namespace ra_riz
