/// @file
/// The plane formulas the geometry members share, inline so that a member that
/// needs several of them pays no call for each, and reads the thread's constants
/// once.
#pragma once

#include <cmath>

#include "ra_riz/frame/thread_state.h"
#include "ra_riz/model/types.h"

namespace ra_riz::geometry::formulas {

/// The distance between two points.
inline Double distance(Double xs, Double ys, Double xd, Double yd) {
  const Double dx = xd - xs;
  const Double dy = yd - ys;
  return std::sqrt(dy * dy + dx * dx);
}

/// The direction from the first point to the second, from +x toward +y, in
/// [0, 2 pi); 0 for the same point. One arc tangent of a ratio that never exceeds 1,
/// then the quadrant.
inline Double lineAngle(Double xs, Double ys, Double xd, Double yd,
                        const frame::AngleConstants& c) {
  const Double dx = xd - xs;
  const Double dy = yd - ys;
  if (dx == 0 && dy == 0) return 0;
  const Double a = std::fabs(dx);
  const Double b = std::fabs(dy);
  const Double alpha = a >= b ? std::atan(b / a) : c.halfPi - std::atan(a / b);
  if (dx >= 0 && dy >= 0) return alpha;
  if (dx < 0 && dy >= 0) return c.pi - alpha;
  if (dx < 0 && dy < 0) return alpha + c.pi;
  return c.twoPi - alpha;
}

/// The survey bearing of a difference (from +X toward +Y): a zero dX becomes 1e-16
/// so that a direction along +-Y gives pi/2 or 3pi/2 without dividing by zero.
inline Double surveyBearing(Double dY, Double dX, const frame::AngleConstants& c) {
  if (dX == 0) dX = 1e-16;
  Double theta = std::atan(dY / dX);
  if (dX < 0) {
    theta = theta + c.pi;
  } else if (dX > 0 && dY < 0) {
    theta = theta + c.twoPi;
  }
  return theta;
}

/// Twice-halved signed area of the triangle: positive when the current point lies
/// to the left of the way from the previous point to the next.
inline Double area(Double xPrev, Double yPrev, Double xCurr, Double yCurr, Double xNext,
                   Double yNext) {
  return ((xNext - xPrev) * yCurr + (xPrev - xCurr) * yNext + (xCurr - xNext) * yPrev) / 2;
}

}  // namespace ra_riz::geometry::formulas
