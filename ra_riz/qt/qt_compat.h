/// @file
/// Where Qt 5.15 and Qt 6 differ for this backend, and nothing else: the backend's
/// sources build unchanged against either, and only this header looks at the
/// version.
#pragma once

#include <QFont>
#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>
#include <array>
#include <utility>

namespace ra_riz::qt {

/// The Qt major version this backend is built against (5 or 6).
inline constexpr int kQtMajorVersion = QT_VERSION_MAJOR;

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)

/// Sets font's weight from the 1..1000 scale of font records (400 regular, 700
/// bold). Qt 6 weighs on that scale itself.
/// @param[out] font the font changed
/// @param weight 1..1000
inline void setFontWeight(QFont& font, int weight) {
  font.setWeight(static_cast<QFont::Weight>(weight));
}

/// font's weight on the 1..1000 scale.
/// @param font the font
/// @return 1..1000
inline int fontWeight(const QFont& font) { return static_cast<int>(font.weight()); }

/// Where Qt's own translations (qtbase_*.qm) are installed.
/// @return the folder
inline QString translationsPath() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

#else

namespace compat_detail {
/// Qt 5's named weights (0..99) and the same weights on the 1..1000 scale; between
/// two names the scales are linear, as Qt 5 converts them itself.
inline constexpr std::array<std::pair<int, int>, 9> kWeights{{{0, 100},
                                                              {12, 200},
                                                              {25, 300},
                                                              {50, 400},
                                                              {57, 500},
                                                              {63, 600},
                                                              {75, 700},
                                                              {81, 800},
                                                              {87, 900}}};
}  // namespace compat_detail

/// Sets font's weight from the 1..1000 scale of font records (400 regular, 700
/// bold); Qt 5 weighs on its own 0..99 scale.
/// @param[out] font the font changed
/// @param weight 1..1000
inline void setFontWeight(QFont& font, int weight) {
  const auto& w = compat_detail::kWeights;
  if (weight <= w.front().second) return font.setWeight(w.front().first);
  for (std::size_t i = 1; i < w.size(); ++i) {
    if (weight <= w[i].second) {
      const auto [q0, c0] = w[i - 1];
      const auto [q1, c1] = w[i];
      return font.setWeight(q0 + ((weight - c0) * (q1 - q0) + (c1 - c0) / 2) / (c1 - c0));
    }
  }
  font.setWeight(99);
}

/// font's weight on the 1..1000 scale.
/// @param font the font
/// @return 1..1000
inline int fontWeight(const QFont& font) {
  const auto& w = compat_detail::kWeights;
  const int weight = font.weight();
  if (weight <= w.front().first) return w.front().second;
  for (std::size_t i = 1; i < w.size(); ++i) {
    if (weight <= w[i].first) {
      const auto [q0, c0] = w[i - 1];
      const auto [q1, c1] = w[i];
      return c0 + ((weight - q0) * (c1 - c0) + (q1 - q0) / 2) / (q1 - q0);
    }
  }
  return 1000;
}

/// Where Qt's own translations (qtbase_*.qm) are installed.
/// @return the folder
inline QString translationsPath() { return QLibraryInfo::location(QLibraryInfo::TranslationsPath); }

#endif

}  // namespace ra_riz::qt
