/*
 * Solves the plane constructions declared in the header from the shared inline formulas: distance
 * for lengths, lineAngle for directions (with the thread's angle constants from
 * frame::angleConstants) and area for the side a point lies on. fOrto goes from chainage and
 * offset to a point, and fProj from a point back to its foot, chainage and offset; both take
 * offsets as positive to the left of the direction. fCalcArcCenter, fIsect and fIsect_ar each
 * solve a small linear system in closed form, and they write their outputs only after every
 * failure test has passed.
 */
#include "ra_riz/geometry/constructions.h"

#include <cmath>

#include "ra_riz/frame/thread_state.h"
#include "ra_riz/geometry/internal/formulas.h"

namespace ra_riz::geometry {
using formulas::area;
using formulas::distance;
using formulas::lineAngle;

Boolean ConstructionMembers::fCalcArcCenter(Double x1, Double y1, Double x2, Double y2, Double x3,
                                            Double y3, Double& Xc, Double& Yc, Double& rad) const {
  const Double dx2 = x2 - x1;
  const Double dy2 = y2 - y1;
  const Double dx3 = x3 - x1;
  const Double dy3 = y3 - y1;
  // e and f are the right-hand sides of the two perpendicular-bisector equations 2*dx*Xc + 2*dy*Yc
  // = |Pk|^2 - |P1|^2. For (0,0), (2,0), (0,2): e = 4, f = 4, g = 8, which gives centre (1, 1) and
  // radius sqrt 2.
  const Double e = (x1 + x2) * dx2 + (y1 + y2) * dy2;
  const Double f = (x3 + x1) * dx3 + (y3 + y1) * dy3;
  const Double g = 2 * ((y3 - y2) * dx2 - (x3 - x2) * dy2);
  // g is twice the cross product of P1->P2 and P1->P3. It is zero exactly when the points are
  // collinear or two of them coincide, and the NaN test catches non-numeric input.
  if (g == 0 || std::isnan(g)) return false;
  Xc = (e * dy3 - f * dy2) / g;
  Yc = (f * dx2 - e * dx3) / g;
  rad = distance(Xc, Yc, x1, y1);
  return true;
}

Boolean ConstructionMembers::fIsect(Double x1, Double y1, Double x2, Double y2, Double x3,
                                    Double y3, Double x4, Double y4, Double& xIsect,
                                    Double& yIsect) const {
  const Double ux = x2 - x1;
  const Double uy = y2 - y1;
  const Double vx = x4 - x3;
  const Double vy = y4 - y3;
  // den is the cross product of the two directions, so it is zero for parallel lines or a
  // zero-length pair; the !(> 0) form rejects NaN too.
  const Double den = vy * ux - uy * vx;
  if (!(std::fabs(den) > 0)) return false;
  const Double t = ((y1 - y3) * ux - (x1 - x3) * uy) / den;
  xIsect = t * vx + x3;
  yIsect = vy * t + y3;
  return true;
}

void ConstructionMembers::fOrto(Double x1, Double y1, Double x2, Double y2, Double abc, Double ord,
                                Double& xRes, Double& yRes) const {
  const auto& c = frame::angleConstants();
  // When the two points coincide, lineAngle gives 0 and the construction runs along +x.
  const Double alpha = lineAngle(x1, y1, x2, y2, c);
  const Double px = std::cos(alpha) * abc + x1;
  const Double py = std::sin(alpha) * abc + y1;
  // A quarter turn added to alpha points to the left of 1 -> 2, so a positive ord lands on the
  // left.
  const Double beta = alpha + c.halfPi;
  xRes = std::cos(beta) * ord + px;
  yRes = std::sin(beta) * ord + py;
}

void ConstructionMembers::fProj(Double xBeg, Double yBeg, Double xEnd, Double yEnd, Double x,
                                Double y, Double& xRes, Double& yRes, Double& abc, Double& ord,
                                Boolean* blnISect) const {
  const auto& c = frame::angleConstants();
  auto onSegment = [blnISect](Boolean value) {
    if (blnISect != nullptr) *blnISect = value;
  };
  ord = 0;
  abc = 0;
  const Double dx = xEnd - xBeg;
  const Double dy = yEnd - yBeg;
  // Each component is tested on its own absolute value, so the threshold is in coordinate units.
  if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6) {
    ord = distance(xBeg, yBeg, x, y);
    xRes = xBeg;
    yRes = yBeg;
    onSegment(true);
    return;
  }
  onSegment(false);
  const Double len = std::sqrt(dy * dy + dx * dx);
  if (x == xBeg && y == yBeg) {
    xRes = x;
    yRes = y;
    abc = 0;
    ord = 0;
    onSegment(true);
    return;
  }
  if (x == xEnd && y == yEnd) {
    xRes = xEnd;
    yRes = yEnd;
    abc = len;
    ord = 0;
    onSegment(true);
    return;
  }
  const Double alpha = lineAngle(xBeg, yBeg, xEnd, yEnd, c);
  const Double beta = alpha + c.halfPi;
  const Double u = std::cos(beta) * len;
  const Double v = std::sin(beta) * len;
  // (u, v) is the left normal scaled to len, so the denominator is plus or minus len^2 and is
  // never zero here. For Beg (0,0), End (4,0), P (1,2): t = -0.5, the foot is (1,0), ord is 2 and
  // abc is 1.
  const Double t = ((yBeg - y) * dx - (xBeg - x) * dy) / (v * dx - u * dy);
  xRes = u * t + x;
  yRes = v * t + y;
  // A point on the line (zero area) counts as the right-hand side.
  const Double side = area(xBeg, yBeg, x, y, xEnd, yEnd) > 0 ? 1 : -1;
  ord = side * distance(x, y, xRes, yRes);
  const Double delta = std::fabs(alpha - lineAngle(xBeg, yBeg, xRes, yRes, c));
  // A delta near 0 or near 2 pi (alpha just above 0 while the foot's angle is just below 2 pi)
  // means the foot lies ahead of Beg. A delta near pi means it lies behind, which makes abc
  // negative.
  const Double direction = delta < c.halfPi ? 1 : (delta <= c.threeHalfPi ? -1 : 1);
  abc = direction * distance(xBeg, yBeg, xRes, yRes);
  onSegment(abc >= 0 && abc <= len);
}

Boolean ConstructionMembers::fIsect_ar(Double xs, Double ys, Double xd, Double yd, Double d0,
                                       Double d1, Double& x, Double& y) const {
  const Double d = distance(xs, ys, xd, yd);
  const Double r0 = std::fabs(d0);
  const Double r1 = std::fabs(d1);
  // Circles too far apart fail here. When one circle lies inside the other, |a| exceeds r0 and the
  // next test fails instead.
  if (!(r0 + r1 >= d)) return false;
  const Double alpha = lineAngle(xs, ys, xd, yd, frame::angleConstants());
  // a is the distance from the first centre, along the line of centres, to the common chord, and h
  // is half that chord. For centres (0,0) and (6,0) with radii 5 and 5: a = 3, h = 4, and the
  // point is (3, 4).
  const Double a = (r0 * r0 - r1 * r1 + d * d) * 0.5 / d;
  // Fails for NaN too, so coincident centres (d = 0) give false.
  if (!(r0 * r0 - a * a >= 0)) return false;
  const Double h = std::sqrt(r0 * r0 - a * a);
  x = xs + a * std::cos(alpha) - h * std::sin(alpha);
  y = ys + a * std::sin(alpha) + h * std::cos(alpha);
  return true;
}

}  // namespace ra_riz::geometry
