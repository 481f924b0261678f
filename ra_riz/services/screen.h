/// @file
/// Screen measures for fitting windows: the virtual screen (all monitors) in pixels,
/// twips per pixel, and the primary screen in twips.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// Screen measures (see the top of the file). A twip is 1/1440 inch.
class RA_RIZ_API Screen {
 public:
  virtual ~Screen() = default;
  /// The virtual screen's size in pixels: the box around all monitors. 0 x 0 where
  /// the platform has no virtual screen.
  /// @return the width or the height, in pixels
  ///@{
  virtual Long virtualWidthPixels() const = 0;
  virtual Long virtualHeightPixels() const = 0;
  ///@}
  /// Twips per pixel across and down: 1440 / dots per inch (15 at 96 DPI).
  /// @return twips per pixel
  ///@{
  virtual Double twipsPerPixelX() const = 0;
  virtual Double twipsPerPixelY() const = 0;
  ///@}
  /// The primary screen's size in twips; windows are fitted to it when there is no
  /// virtual screen.
  /// @return the width or the height, in twips
  ///@{
  virtual Double primaryWidthTwips() const = 0;
  virtual Double primaryHeightTwips() const = 0;
  ///@}
};

/// Fixed measures: the headless default is one 1920 x 1080 screen at 15 twips per
/// pixel (96 dots per inch); hosts and tests set their own.
class RA_RIZ_API FixedScreen : public Screen {
 public:
  /// The measures as given: the virtual screen in pixels, twips per pixel, and the
  /// primary screen in twips.
  /// @param virtualWidth, virtualHeight the virtual screen, in pixels
  /// @param twipsX, twipsY twips per pixel across and down
  /// @param primaryWidth, primaryHeight the primary screen, in twips
  FixedScreen(Long virtualWidth = 1920, Long virtualHeight = 1080, Double twipsX = 15,
              Double twipsY = 15, Double primaryWidth = 1920 * 15.0,
              Double primaryHeight = 1080 * 15.0)
      : vw_(virtualWidth),
        vh_(virtualHeight),
        tx_(twipsX),
        ty_(twipsY),
        pw_(primaryWidth),
        ph_(primaryHeight) {}
  Long virtualWidthPixels() const override { return vw_; }
  Long virtualHeightPixels() const override { return vh_; }
  Double twipsPerPixelX() const override { return tx_; }
  Double twipsPerPixelY() const override { return ty_; }
  Double primaryWidthTwips() const override { return pw_; }
  Double primaryHeightTwips() const override { return ph_; }

 private:
  Long vw_;
  Long vh_;
  Double tx_;
  Double ty_;
  Double pw_;
  Double ph_;
};

}  // namespace ra_riz
