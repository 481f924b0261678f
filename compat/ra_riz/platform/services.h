// Deprecated: ra_riz/platform/services.h moved to ra_riz/services/services.h; this forwarding
// header is kept for one release and goes in the next. Include "ra_riz/ra_riz.h", or the new path.
#pragma once
#if defined(__GNUC__) && !defined(__clang__)
#pragma message( \
    "ra_riz/platform/services.h is deprecated: include ra_riz/services/services.h or ra_riz/ra_riz.h")
#endif
#include "ra_riz/services/services.h"
