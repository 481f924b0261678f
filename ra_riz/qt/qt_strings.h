/// @file
/// The library's 16-bit strings and QString share their code units.
#pragma once

#include <QString>

#include "ra_riz/model/types.h"

namespace ra_riz::qt {

inline QString toQString(const String& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline String fromQString(const QString& text) {
  return String(reinterpret_cast<const char16_t*>(text.utf16()),
                static_cast<std::size_t>(text.size()));
}

}  // namespace ra_riz::qt
