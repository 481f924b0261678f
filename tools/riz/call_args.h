// How riz call reads its arguments: shared by riz and its fuzz target.
#pragma once

#include <string>

#include "ra_riz/model/variant.h"

namespace riz {

// true, false and missing are the Boolean and Missing values; text in matching
// double or single quotes is that text; a whole number in the Long range is a Long,
// any other number with a point a Double; anything else is text.
ra_riz::Variant parseArgument(const std::string& text);

}  // namespace riz
