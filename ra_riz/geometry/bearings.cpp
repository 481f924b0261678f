#include "ra_riz/geometry/bearings.h"

#include <cmath>

#include "ra_riz/frame/thread_state.h"
#include "ra_riz/geometry/angles.h"

namespace ra_riz::geometry {
namespace {

const frame::ThreadState& constants() { return frame::threadState(); }

// Steps shared by the survey bearing: a zero dX becomes 1e-16 so that a direction
// along +-Y gives pi/2 or 3pi/2 without dividing by zero.
Double surveyBearing(Double dY, Double dX, const frame::ThreadState& c) {
  if (dX == 0) dX = 1e-16;
  Double theta = std::atan(dY / dX);
  if (dX < 0) {
    theta = theta + c.pi;
  } else if (dX > 0 && dY < 0) {
    theta = theta + c.twoPi;
  }
  return theta;
}

const AngleMembers kAngles;

}  // namespace

void BearingMembers::fGetAngle_Dist(Double dYs, Double dXs, Double dYd, Double dXd,
                                    enumKoordinataSystem KoordSys, Variant* rad, Variant* dist,
                                    Variant* fok) const {
  const Double dY = dYd - dYs;
  const Double dX = dXd - dXs;
  if (dY == 0 && dX == 0) return;
  if (dist != nullptr) *dist = Double{std::sqrt(dY * dY + dX * dX)};
  if (rad == nullptr && fok == nullptr) return;
  const auto& c = constants();
  Double theta = surveyBearing(dY, dX, c);
  if (KoordSys == KOORDSYS_MAT) {
    theta = (c.twoPi - theta) + c.halfPi;
  } else if (KoordSys == KOORDSYS_SCREEN) {
    theta = theta - c.halfPi;
  }
  if (theta > c.twoPi) {
    theta = theta - c.twoPi;
  } else if (theta < 0) {
    theta = theta + c.twoPi;
  }
  if (rad != nullptr) *rad = theta;
  if (fok != nullptr) *fok = kAngles.fvRadFok(theta, true);
}

void BearingMembers::fGetAngle_Dist_AngleMode(Double dYs, Double dXs, Double dYd, Double dXd,
                                              enumKoordinataSystem /*KoordSys*/, Variant* rad,
                                              Variant* dist, Variant* Angle, Long AngleMode) const {
  Variant bearing = Double{0};
  fGetAngle_Dist(dYs, dXs, dYd, dXd, KOORDSYS_GEOD, &bearing, dist);
  const Double theta = *bearing.getIf<Double>();
  if (rad != nullptr) *rad = theta;
  if (Angle != nullptr) *Angle = kAngles.fvRadToAngleSystem(theta, true, AngleMode);
}

Double BearingMembers::fdGetRad(Double dYs, Double dXs, Double dYd, Double dXd) const {
  const Double dY = dYd - dYs;
  const Double dX = dXd - dXs;
  if (dY == 0 && dX == 0) return 0;
  return surveyBearing(dY, dX, constants());
}

Double BearingMembers::fLi_angle(Double xs, Double ys, Double xd, Double yd) const {
  const Double dx = xd - xs;
  const Double dy = yd - ys;
  if (dx == 0 && dy == 0) return 0;
  const Double a = std::fabs(dx);
  const Double b = std::fabs(dy);
  const auto& c = constants();
  // The arc tangent's argument never exceeds 1.
  const Double alpha = a >= b ? std::atan(b / a) : c.halfPi - std::atan(a / b);
  if (dx >= 0 && dy >= 0) return alpha;
  if (dx < 0 && dy >= 0) return c.pi - alpha;
  if (dx < 0 && dy < 0) return alpha + c.pi;
  return c.twoPi - alpha;
}

Double BearingMembers::fGet_Dist_xy(Double xs, Double ys, Double xd, Double yd) const {
  const Double dx = xd - xs;
  const Double dy = yd - ys;
  return std::sqrt(dy * dy + dx * dx);
}

Double BearingMembers::fGet_Dist_xyz(Double x1, Double y1, Double z1, Double x2, Double y2,
                                     Double z2) const {
  const Double dx = x1 - x2;
  const Double dy = y1 - y2;
  const Double dz = z1 - z2;
  return std::sqrt(dy * dy + dx * dx + dz * dz);
}

Double BearingMembers::fGet_Area_nm(Double xPrevMeter, Double yPrevMeter, Double xCurrMeter,
                                    Double yCurrMeter, Double xNextMeter, Double yNextMeter) const {
  return ((xNextMeter - xPrevMeter) * yCurrMeter + (xPrevMeter - xCurrMeter) * yNextMeter +
          (xCurrMeter - xNextMeter) * yPrevMeter) /
         2;
}

void BearingMembers::fdX_dY(Double rad, Double t, Double& dx, Double& dy) const {
  dx = std::sin(rad) * t;
  dy = std::cos(rad) * t;
}

void BearingMembers::fPolarPt(Double x1, Double y1, Double rad, Double t, Double& x2,
                              Double& y2) const {
  Double dx = 0;
  Double dy = 0;
  fdX_dY(rad, t, dx, dy);
  x2 = dx + x1;
  y2 = dy + y1;
}

}  // namespace ra_riz::geometry
