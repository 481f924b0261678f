/// @file
/// The scalar types every member speaks in. Widths match the automation model the
/// library's interface was designed for, so stored values and by-reference results
/// keep their ranges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ra_riz {

using Integer = std::int16_t;
using Long = std::int32_t;
using Byte = std::uint8_t;
using Single = float;
using Double = double;
using Boolean = bool;
/// Text counts 16-bit code units, as lengths and positions are defined.
using String = std::u16string;
using StringView = std::u16string_view;

}  // namespace ra_riz
