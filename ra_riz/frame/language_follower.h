/// @file
/// The subscription that clsMix, clsFile and the message box form hold: it applies
/// the runtime's current language on creation and every later change.
#pragma once

#include <memory>

#include "ra_riz/services/language_runtime.h"

namespace ra_riz::frame {

class LanguageFollower {
 public:
  enum Start { kApplyCurrent, kSubscribeOnly };
  /// Subscribes and, unless told otherwise, passes the current language id and name
  /// to the change handler. Errors of the runtime pass to the caller.
  explicit LanguageFollower(Start start = kApplyCurrent);

 private:
  std::unique_ptr<RuntimeSupport> support_;
};

}  // namespace ra_riz::frame
