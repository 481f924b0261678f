/// @file
/// The screen measures from Qt's screens: the virtual desktop spanned by all
/// screens, and the primary screen. Twips per pixel follow the primary screen's
/// logical dots per inch (1440 / DPI), as Qt's logical pixels are what widgets use.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/services/screen.h"

namespace ra_riz::qt {

/// The screen service on Qt's screens. Without any screen, sizes are 0 and twips
/// per pixel 15.
class RA_RIZ_API QtScreen : public Screen {
 public:
  Long virtualWidthPixels() const override;
  Long virtualHeightPixels() const override;
  Double twipsPerPixelX() const override;
  Double twipsPerPixelY() const override;
  Double primaryWidthTwips() const override;
  Double primaryHeightTwips() const override;
};

}  // namespace ra_riz::qt
