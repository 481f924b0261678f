/// @file
/// Fork handling for the settings store: a fork never catches a store inside a
/// call, and a child knows which stores it inherited.
#pragma once

#include <mutex>

namespace ra_riz::sqlite {

/// A child of a fork gets the parent's connections as they were, with no other
/// thread: one caught inside a call would leave its store locked for good, and
/// SQLite's own state half changed. While a guard lives, a fork therefore waits
/// until no call holds its store's mutex, and the child's guard is marked, so that
/// the store lets its parent's connection go untouched.
class ForkGuard {
 public:
  /// Guards the store whose calls run under calls, which must outlive the guard.
  explicit ForkGuard(std::mutex& calls);
  ~ForkGuard();
  ForkGuard(const ForkGuard&) = delete;
  ForkGuard& operator=(const ForkGuard&) = delete;

  /// Whether this is a child of a fork that has not called the store yet; under
  /// the store's mutex.
  bool forked() const { return forked_; }
  /// Marks the parent's connection let go; under the store's mutex.
  void clear() { forked_ = false; }

 private:
  static void holdAll();
  static void releaseAll(bool child);

  std::mutex& calls_;
  bool forked_ = false;
};

}  // namespace ra_riz::sqlite
