// Fork handling for the settings store: the live stores a fork waits on.
#include "ra_riz/services/internal/sqlite/fork_guard.h"

#include <pthread.h>

#include <algorithm>
#include <vector>

namespace ra_riz::sqlite {
namespace {

// The live guards, for a fork to wait on. Never destroyed: stores destroyed at
// exit still leave it.
std::mutex& liveMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::vector<ForkGuard*>& liveGuards() {
  static auto* guards = new std::vector<ForkGuard*>;
  return *guards;
}

}  // namespace

ForkGuard::ForkGuard(std::mutex& calls) : calls_(calls) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    ::pthread_atfork(
        &ForkGuard::holdAll, [] { ForkGuard::releaseAll(false); },
        [] { ForkGuard::releaseAll(true); });
  });
  std::lock_guard live(liveMutex());
  liveGuards().push_back(this);
}

ForkGuard::~ForkGuard() {
  std::lock_guard live(liveMutex());
  std::erase(liveGuards(), this);
}

void ForkGuard::holdAll() {
  liveMutex().lock();
  for (ForkGuard* guard : liveGuards()) guard->calls_.lock();
}

void ForkGuard::releaseAll(bool child) {
  for (ForkGuard* guard : liveGuards()) {
    if (child) guard->forked_ = true;
    guard->calls_.unlock();
  }
  liveMutex().unlock();
}

}  // namespace ra_riz::sqlite
