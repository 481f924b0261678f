#include "ra_riz/frame/thread_state.h"

#include <cmath>

namespace ra_riz::frame {

ThreadState& threadState() {
  thread_local ThreadState state;
  return state;
}

void initialiseConstants() {
  ThreadState& s = threadState();
  if (s.constantsInitialised) return;
  // 4 * arctan(1) in extended precision, rounded once: the Double nearest to pi.
  s.pi = static_cast<Double>(4.0L * std::atan(1.0L));
  s.halfPi = s.pi / 2;
  s.threeHalfPi = s.halfPi + s.pi;
  s.twoPi = s.pi + s.pi;
  s.constantsInitialised = true;
}

const ThreadState& angleConstants() {
  initialiseConstants();
  return threadState();
}

}  // namespace ra_riz::frame
