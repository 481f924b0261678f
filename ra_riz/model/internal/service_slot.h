/// @file
/// The holder of one installable service: its default backend is made on first use,
/// a host's replaces it, and readers on any thread get a pointer that keeps the
/// service alive for as long as they hold it. Used by the locale (model) and by the
/// registry of the other services.
#pragma once

#include <memory>
#include <mutex>

namespace ra_riz::platform {

/// One service of type Service, Default until a host installs another.
template <typename Service, typename Default>
class ServiceSlot {
 public:
  /// The installed service, or a new Default if none is (or none was left).
  std::shared_ptr<Service> get() {
    std::lock_guard lock(mutex_);
    if (!service_) service_ = std::make_shared<Default>();
    return service_;
  }
  /// Installs service and returns the one it replaces.
  std::shared_ptr<Service> set(std::shared_ptr<Service> service) {
    std::lock_guard lock(mutex_);
    std::swap(service_, service);
    return service;
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<Service> service_;
};

}  // namespace ra_riz::platform
