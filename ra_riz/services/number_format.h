/// @file
/// Picture-driven number formatting, the one formatter behind fixed-decimal and
/// angle printing.
///
/// In a picture, "0" is a digit that is always shown, the first "." is the decimal
/// point (printed as the given separator), and every other character is copied
/// as it stands. The value is rounded to as many decimals as the picture has "0"s
/// after its point; integer digits fill the integer "0"s from the right, and digits
/// that do not fit all go into the first one. A negative value gets a leading
/// minus sign, unless it rounds to zero.
///
/// Rounding starts from the exact binary value of the Double (a correctly rounded
/// decimal conversion, never a chain of float operations). A value exactly halfway
/// between two results (2.5 to "0", 0.125 to "0.00") rounds away from zero, as the
/// desktop's number formatting does. NaN and infinities print as "NaN", "Infinity"
/// and "-Infinity" whatever the picture.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// The value as the picture shows it, by the rules above; decimalSeparator stands for
/// the picture's point.
/// @param value the number
/// @param picture the picture, as above
/// @param decimalSeparator the character printed for the point
/// @return the text
RA_RIZ_API String formatPicture(Double value, StringView picture, char16_t decimalSeparator);

}  // namespace ra_riz
