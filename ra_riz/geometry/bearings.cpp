/*
 * Computes bearings and distances between points and goes back from a bearing and a distance to
 * coordinate offsets. fGetAngle_Dist takes the survey bearing of the offsets from
 * formulas::surveyBearing, shifts it for the coordinate system, and wraps it once into a turn. It
 * writes only the outputs the caller asks for, in place where a Variant already holds a Double.
 * fGetAngle_Dist_AngleMode reuses it in geodetic form and prints the result through
 * fvRadToAngleSystem. fPolarPt adds the offsets from fdX_dY to a start point.
 */
#include "ra_riz/geometry/bearings.h"

#include <cmath>

#include "ra_riz/frame/thread_state.h"
#include "ra_riz/geometry/angles.h"
#include "ra_riz/geometry/internal/formulas.h"
#include "ra_riz/model/enum_list.h"

namespace ra_riz::geometry {
namespace {

const frame::AngleConstants& constants() { return frame::angleConstants(); }

using formulas::surveyBearing;

// A Double result into a Variant: in place when it already holds one, as a caller
// that reuses its variables across calls does.
void put(Variant& out, Double value) {
  if (auto* held = out.getIf<Double>()) {
    *held = value;
  } else {
    out = value;
  }
}

const AngleMembers kAngles;

}  // namespace

void BearingMembers::fGetAngle_Dist(Double dYs, Double dXs, Double dYd, Double dXd,
                                    enumKoordinataSystem KoordSys, Variant* rad, Variant* dist,
                                    Variant* fok) const {
  const Double dY = dYd - dYs;
  const Double dX = dXd - dXs;
  // Coincident points leave every output untouched, so outputs keep whatever the caller had in
  // them.
  if (dY == 0 && dX == 0) return;
  // The distance is written even when no angle is asked for.
  if (dist != nullptr) put(*dist, std::sqrt(dY * dY + dX * dX));
  if (rad == nullptr && fok == nullptr) return;
  const auto& c = constants();
  Double theta = surveyBearing(dY, dX, c);
  if (KoordSys == KOORDSYS_MAT) {
    // For a survey bearing of 0, the result is 2.5 pi, which the wrap below brings to pi/2.
    theta = (c.twoPi - theta) + c.halfPi;
  } else if (KoordSys == KOORDSYS_SCREEN) {
    theta = theta - c.halfPi;
  }
  // Only a single correction each way is made; a value of exactly twoPi is kept.
  if (theta > c.twoPi) {
    theta = theta - c.twoPi;
  } else if (theta < 0) {
    theta = theta + c.twoPi;
  }
  if (rad != nullptr) put(*rad, theta);
  // The text is assigned anew instead of through put, since it is not a Double.
  if (fok != nullptr) *fok = kAngles.fvRadFok(theta, true);
}

void BearingMembers::fGetAngle_Dist_AngleMode(Double dYs, Double dXs, Double dYd, Double dXd,
                                              enumKoordinataSystem /*KoordSys*/, Variant* rad,
                                              Variant* dist, Variant* Angle, Long AngleMode) const {
  // The bearing starts as a Double, so getIf is never null and coincident points read as 0.
  // KoordSys is ignored, and the geodetic system is always used.
  Variant bearing = Double{0};
  fGetAngle_Dist(dYs, dXs, dYd, dXd, KOORDSYS_GEOD, &bearing, dist);
  const Double theta = *bearing.getIf<Double>();
  if (rad != nullptr) *rad = theta;
  if (Angle != nullptr) *Angle = kAngles.fvRadToAngleSystem(theta, true, AngleMode);
}

Double BearingMembers::fdGetRad(Double dYs, Double dXs, Double dYd, Double dXd) const {
  const Double dY = dYd - dYs;
  const Double dX = dXd - dXs;
  // Coincident points give 0 instead of calling surveyBearing with zero offsets.
  if (dY == 0 && dX == 0) return 0;
  return surveyBearing(dY, dX, constants());
}

Double BearingMembers::fLi_angle(Double xs, Double ys, Double xd, Double yd) const {
  return formulas::lineAngle(xs, ys, xd, yd, constants());
}

Double BearingMembers::fGet_Dist_xy(Double xs, Double ys, Double xd, Double yd) const {
  return formulas::distance(xs, ys, xd, yd);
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
  return formulas::area(xPrevMeter, yPrevMeter, xCurrMeter, yCurrMeter, xNextMeter, yNextMeter);
}

void BearingMembers::fdX_dY(Double rad, Double t, Double& dx, Double& dy) const {
  // The bearing is measured from the y axis, so rad = 0 and t = 5 give dx = 0 and dy = 5.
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

namespace {
// listEnum runs during static initialisation to register the three enumerators and their
// description; the constant exists only to force that call.
[[maybe_unused]] const bool kSystemsListed =
    listEnum(u"enumKoordinataSystem", u"Where a direction angle starts and which way it turns.",
             {RA_RIZ_ENUMERATOR(KOORDSYS_MAT), RA_RIZ_ENUMERATOR(KOORDSYS_GEOD),
              RA_RIZ_ENUMERATOR(KOORDSYS_SCREEN)});
}  // namespace

}  // namespace ra_riz::geometry
