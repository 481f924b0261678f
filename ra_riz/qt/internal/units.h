/// @file
/// Twips (1/1440 inch, the library's window units) and Qt's logical pixels.
#pragma once

#include <cmath>

#include "ra_riz/model/types.h"

namespace ra_riz::qt {

/// The nearest whole pixel, halves away from zero.
/// @param twips the length, in twips
/// @param twipsPerPixel twips per logical pixel
/// @return the length, in logical pixels
inline int twipsToPixels(Double twips, Double twipsPerPixel) {
  return static_cast<int>(std::lround(twips / twipsPerPixel));
}

/// Exact: no rounding.
/// @param pixels the length, in logical pixels
/// @param twipsPerPixel twips per logical pixel
/// @return the length, in twips
inline Double pixelsToTwips(int pixels, Double twipsPerPixel) { return pixels * twipsPerPixel; }

}  // namespace ra_riz::qt
