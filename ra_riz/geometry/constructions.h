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
  Boolean fCalcArcCenter(Double x1, Double y1, Double x2, Double y2, Double x3, Double y3,
                         Double& Xc, Double& Yc, Double& rad) const;
  /// The infinite lines 1-2 and 3-4; false when parallel or a pair coincides.
  Boolean fIsect(Double x1, Double y1, Double x2, Double y2, Double x3, Double y3, Double x4,
                 Double y4, Double& xIsect, Double& yIsect) const;
  /// The point at chainage abc and offset ord (left positive) along 1 -> 2.
  void fOrto(Double x1, Double y1, Double x2, Double y2, Double abc, Double ord, Double& xRes,
             Double& yRes) const;
  /// Foot, chainage and offset of a point on Beg -> End; *blnISect tells whether the
  /// foot lies on the segment. A line shorter than 1e-6 both ways counts as a point:
  /// ord is then the plain distance.
  void fProj(Double xBeg, Double yBeg, Double xEnd, Double yEnd, Double x, Double y, Double& xRes,
             Double& yRes, Double& abc, Double& ord, Boolean* blnISect = nullptr) const;
  /// The meeting point of two circles (radii |d0|, |d1|) on the left of the direction
  /// from the first centre (xs east, ys north) to the second (xd, yd); false when
  /// they do not meet.
  Boolean fIsect_ar(Double xs, Double ys, Double xd, Double yd, Double d0, Double d1, Double& x,
                    Double& y) const;
};

}  // namespace ra_riz::geometry
