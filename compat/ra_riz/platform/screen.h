// Deprecated: ra_riz/platform/screen.h moved to ra_riz/services/screen.h; this forwarding
// header is kept for one release and goes in the next. Include "ra_riz/ra_riz.h", or the new path.
#pragma once
#if defined(__GNUC__) && !defined(__clang__)
#pragma message( \
    "ra_riz/platform/screen.h is deprecated: include ra_riz/services/screen.h or ra_riz/ra_riz.h")
#endif
#include "ra_riz/services/screen.h"
