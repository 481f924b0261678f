// Deprecated: ra_riz/frame/cls_mix.h moved to ra_riz/classes/cls_mix.h; this forwarding
// header is kept for one release and goes in the next. Include "ra_riz/ra_riz.h", or the new path.
#pragma once
#if defined(__GNUC__) && !defined(__clang__)
#pragma message( \
    "ra_riz/frame/cls_mix.h is deprecated: include ra_riz/classes/cls_mix.h or ra_riz/ra_riz.h")
#endif
#include "ra_riz/classes/cls_mix.h"
