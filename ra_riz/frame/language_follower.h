/// @file
/// The subscription that clsMix, clsFile and the message box form hold: it applies
/// the runtime's current language on creation and every later change.
#pragma once

#include <memory>

#include "ra_riz/model/export.h"
#include "ra_riz/services/language_runtime.h"

namespace ra_riz::frame {

/// A subscription to the runtime's language changes: each one selects the thread's
/// message language (onLanguageChanged). Dropping the follower ends it.
class RA_RIZ_API LanguageFollower {
 public:
  /// Whether to apply the current language at once, or only the changes to come.
  enum Start { kApplyCurrent, kSubscribeOnly };
  /// Subscribes and, unless told otherwise, passes the current language id and name
  /// to the change handler. Errors of the runtime pass to the caller.
  /// @param start whether to apply the current language now
  /// @throws Error from the language runtime
  explicit LanguageFollower(Start start = kApplyCurrent);

 private:
  std::unique_ptr<RuntimeSupport> support_;
};

}  // namespace ra_riz::frame
