// The error number a call raises, for tables of expected errors.
#pragma once

#include <functional>

#include "ra_riz/model/error.h"

namespace ra_riz {

// 0 when the call raises nothing.
inline Long errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

}  // namespace ra_riz
