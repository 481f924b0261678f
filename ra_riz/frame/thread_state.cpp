/*
 * Keeps one ThreadState per thread, made on first call, and copies the shared angle constants into
 * it once.
 */
#include "ra_riz/frame/thread_state.h"

namespace ra_riz::frame {

ThreadState& threadState() {
  thread_local ThreadState state;
  return state;
}

void initialiseConstants() {
  ThreadState& s = threadState();
  if (s.constantsInitialised) return;
  const AngleConstants& c = kAngleConstants;
  s.pi = c.pi;
  s.halfPi = c.halfPi;
  s.threeHalfPi = c.threeHalfPi;
  s.twoPi = c.twoPi;
  s.constantsInitialised = true;
}

}  // namespace ra_riz::frame
