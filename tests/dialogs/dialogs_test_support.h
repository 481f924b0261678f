// Helpers shared by the dialog tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "ra_riz/model/error.h"
#include "ra_riz/services/services.h"
#include "ra_riz/testing/scripted_common_dialogs.h"

namespace ra_riz::test {

// The platform error f raises, or nothing when it returns normally.
template <typename F>
std::optional<Error> raised(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const Error& e) {
    return e;
  }
  return std::nullopt;
}

// Installs a common-dialog service for the life of the object and puts back the
// one before, since the registry is process-wide.
template <typename Service = testing::ScriptedCommonDialogs>
class ScopedCommonDialogs {
 public:
  ScopedCommonDialogs()
      : service_(std::make_shared<Service>()),
        previous_(platform::install(std::shared_ptr<CommonDialogs>(service_))) {}
  ~ScopedCommonDialogs() { platform::install(previous_); }
  ScopedCommonDialogs(const ScopedCommonDialogs&) = delete;
  ScopedCommonDialogs& operator=(const ScopedCommonDialogs&) = delete;

  Service& operator*() { return *service_; }
  Service* operator->() { return service_.get(); }

 private:
  std::shared_ptr<Service> service_;
  std::shared_ptr<CommonDialogs> previous_;
};

}  // namespace ra_riz::test
