// Deprecated: ra_riz/platform/class_registry.h moved to ra_riz/model/class_registry.h; this
// forwarding header is kept for one release and goes in the next. Include "ra_riz/ra_riz.h", or the
// new path.
#pragma once
#if defined(__GNUC__) && !defined(__clang__)
#pragma message( \
    "ra_riz/platform/class_registry.h is deprecated: include ra_riz/model/class_registry.h or ra_riz/ra_riz.h")
#endif
#include "ra_riz/model/class_registry.h"
