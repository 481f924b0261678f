/// @file
/// The library's 16-bit strings and QString share their code units.
#pragma once

#include <QString>

#include "ra_riz/model/types.h"

namespace ra_riz::qt {

/// The same code units as a QString, every one of them: lone surrogates, NULs and a
/// leading U+FEFF or U+FFFE included (QString::fromUtf16 would take the last two for
/// a byte-order mark, dropping the one and byte-swapping the text after the other).
/// @param text any 16-bit units
/// @return the QString
inline QString toQString(const String& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

/// The same code units as a String.
/// @param text the QString
/// @return the String
inline String fromQString(const QString& text) {
  return String(reinterpret_cast<const char16_t*>(text.utf16()),
                static_cast<std::size_t>(text.size()));
}

}  // namespace ra_riz::qt
