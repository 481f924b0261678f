// Deprecated: ra_riz/platform/decimal.h moved to ra_riz/model/decimal.h; this forwarding
// header is kept for one release and goes in the next. Include "ra_riz/ra_riz.h", or the new path.
#pragma once
#if defined(__GNUC__) && !defined(__clang__)
#pragma message( \
    "ra_riz/platform/decimal.h is deprecated: include ra_riz/model/decimal.h or ra_riz/ra_riz.h")
#endif
#include "ra_riz/model/decimal.h"
