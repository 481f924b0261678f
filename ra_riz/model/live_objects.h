/// @file
/// How many of the library's objects are alive: what a host's unload check asks.
/// Objects count from their creation through the library (create(), the class
/// registry) until the last reference to them is dropped.
#pragma once

#include <atomic>
#include <memory>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

namespace detail {
/// The count itself; only makeCounted changes it.
inline RA_RIZ_API std::atomic<long> liveObjects{0};
}  // namespace detail

/// The number of counted objects alive now, in the whole process.
/// @return the count
inline Long liveObjectCount() { return static_cast<Long>(detail::liveObjects.load()); }

/// A new object that counts as alive until its last reference goes.
/// @tparam T the class made
/// @param args its constructor's arguments
/// @return the object
template <typename T, typename... Args>
std::shared_ptr<T> makeCounted(Args&&... args) {
  auto object = std::shared_ptr<T>(new T(std::forward<Args>(args)...), [](T* p) {
    delete p;
    --detail::liveObjects;
  });
  ++detail::liveObjects;
  return object;
}

}  // namespace ra_riz
