/// @file
/// Plane constructions in mathematical coordinates: the circle through three
/// points, line intersection, chainage and offset both ways, and the intersection
/// of two circles. x is east (right), y north (up), and each point is given x
/// first: east before north, as the survey members' Y before X. A point given
/// north first is mirrored, and fIsect_ar then answers the other intersection. Boolean members
/// leave their outputs as they were when they return false. No tolerances: nearly degenerate input
/// gives far points.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz::geometry {

/// The plane-construction members that clsMix offers.
class RA_RIZ_API ConstructionMembers {
 public:
  /// Centre and radius (a length) of the circle through three points; false when
  /// they are collinear or two coincide.
  /// @param x1, y1, x2, y2, x3, y3 the three points, east and north
  /// @param[out] Xc, Yc the centre
  /// @param[out] rad the radius, in the unit of the coordinates
  /// @return true when there is such a circle
  Boolean fCalcArcCenter(Double x1, Double y1, Double x2, Double y2, Double x3, Double y3,
                         Double& Xc, Double& Yc, Double& rad) const;
  /// The infinite lines 1-2 and 3-4; false when parallel or a pair coincides.
  /// @param x1, y1, x2, y2 two points of the first line
  /// @param x3, y3, x4, y4 two points of the second line
  /// @param[out] xIsect, yIsect the intersection
  /// @return true when the lines meet in one point
  Boolean fIsect(Double x1, Double y1, Double x2, Double y2, Double x3, Double y3, Double x4,
                 Double y4, Double& xIsect, Double& yIsect) const;
  /// The point at chainage abc and offset ord (left positive) along 1 -> 2.
  /// @param x1, y1 the line's start
  /// @param x2, y2 a second point giving its direction
  /// @param abc the chainage from the start, in the unit of the coordinates
  /// @param ord the offset, left positive, in that unit
  /// @param[out] xRes, yRes the point
  void fOrto(Double x1, Double y1, Double x2, Double y2, Double abc, Double ord, Double& xRes,
             Double& yRes) const;
  /// Foot, chainage and offset of a point on Beg -> End; *blnISect tells whether the
  /// foot lies on the segment. A line shorter than 1e-6 both ways counts as a point:
  /// ord is then the plain distance.
  /// @param xBeg, yBeg the segment's start
  /// @param xEnd, yEnd its end
  /// @param x, y the point projected
  /// @param[out] xRes, yRes the foot
  /// @param[out] abc the chainage from the start, in the unit of the coordinates
  /// @param[out] ord the offset, left positive, in that unit
  /// @param[out] blnISect whether the foot lies on the segment, when asked for
  void fProj(Double xBeg, Double yBeg, Double xEnd, Double yEnd, Double x, Double y, Double& xRes,
             Double& yRes, Double& abc, Double& ord, Boolean* blnISect = nullptr) const;
  /// The meeting point of two circles (radii |d0|, |d1|) on the left of the direction
  /// from the first centre (xs east, ys north) to the second (xd, yd); false when
  /// they do not meet.
  /// @param xs, ys the first centre
  /// @param xd, yd the second centre
  /// @param d0, d1 the radii, in the unit of the coordinates; the sign is ignored
  /// @param[out] x, y the meeting point
  /// @return true when the circles meet
  Boolean fIsect_ar(Double xs, Double ys, Double xd, Double yd, Double d0, Double d1, Double& x,
                    Double& y) const;
};

}  // namespace ra_riz::geometry
