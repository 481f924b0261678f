/*
 * Answers each screen measure from Qt's primary screen, read inside a GUI-thread call through
 * fromPrimary, which returns a fixed fallback when the application has no screen at all. Twips
 * follow logical dots per inch: 1440 twips per inch at 96 DPI gives 15 twips per pixel, the same
 * value as the headless default.
 */
#include "ra_riz/qt/qt_screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "ra_riz/qt/internal/gui_thread.h"

namespace ra_riz::qt {
namespace {

// Headless measures when the application has no screen at all.
constexpr Double kDefaultTwipsPerPixel = 15;

// The fallback takes the type that f returns, so the pixel measures fall back to a Long 0 and the
// twips measures to a Double; the primary screen is looked up again on every call.
template <typename F>
auto fromPrimary(F f, decltype(f(nullptr)) fallback) {
  return onGuiThread([&] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? fallback : f(screen);
  });
}

}  // namespace

Long QtScreen::virtualWidthPixels() const {
  return fromPrimary([](const QScreen* s) { return Long{s->virtualGeometry().width()}; }, 0);
}

Long QtScreen::virtualHeightPixels() const {
  return fromPrimary([](const QScreen* s) { return Long{s->virtualGeometry().height()}; }, 0);
}

Double QtScreen::twipsPerPixelX() const {
  return fromPrimary([](const QScreen* s) { return 1440.0 / s->logicalDotsPerInchX(); },
                     kDefaultTwipsPerPixel);
}

Double QtScreen::twipsPerPixelY() const {
  return fromPrimary([](const QScreen* s) { return 1440.0 / s->logicalDotsPerInchY(); },
                     kDefaultTwipsPerPixel);
}

Double QtScreen::primaryWidthTwips() const {
  // For example, a screen 1920 pixels wide at 96 DPI gives 1920 × 1440 / 96 = 28800 twips.
  return fromPrimary(
      [](const QScreen* s) { return s->geometry().width() * 1440.0 / s->logicalDotsPerInchX(); },
      0.0);
}

Double QtScreen::primaryHeightTwips() const {
  return fromPrimary(
      [](const QScreen* s) { return s->geometry().height() * 1440.0 / s->logicalDotsPerInchY(); },
      0.0);
}

}  // namespace ra_riz::qt
