/// @file
/// The library's 16-bit strings and QString share their code units.
#pragma once

#include <QString>

#include "ra_riz/model/types.h"

namespace ra_riz::qt {

/// The same code units as a QString, but for a first unit of U+FEFF or U+FFFE:
/// QString::fromUtf16 takes it for a byte-order mark and drops it, and after U+FFFE
/// it swaps the bytes of all the units that follow.
inline QString toQString(const String& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

/// The same code units as a String.
inline String fromQString(const QString& text) {
  return String(reinterpret_cast<const char16_t*>(text.utf16()),
                static_cast<std::size_t>(text.size()));
}

}  // namespace ra_riz::qt
