/// @file
/// The scalar types every member speaks in. Widths match the automation model the
/// library's interface was designed for, so stored values and by-reference results
/// keep their ranges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ra_riz {

using Integer = std::int16_t;  ///< -32768..32767
using Long = std::int32_t;     ///< -2147483648..2147483647
using Byte = std::uint8_t;     ///< 0..255
using Single = float;          ///< IEEE single precision
using Double = double;         ///< IEEE double precision
using Boolean = bool;          ///< as a number True is -1 and False 0 (see Variant)
/// Text counts 16-bit code units, as lengths and positions are defined.
using String = std::u16string;
using StringView = std::u16string_view;  ///< String arguments read without a copy

}  // namespace ra_riz
