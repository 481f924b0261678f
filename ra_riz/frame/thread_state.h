/// @file
/// Everything the library keeps per host thread. Two threads never share any of it;
/// objects on one thread share all of it.
#pragma once

#include <memory>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"
#include "ra_riz/services/language_runtime.h"

namespace ra_riz {
class IMixStrategy;
}  // namespace ra_riz

namespace ra_riz::frame {

struct ThreadState {
  String appTitle;
  std::shared_ptr<Collection> traceCollection;  ///< made on first request

  bool constantsInitialised = false;
  Double pi = 0;
  Double halfPi = 0;
  Double threeHalfPi = 0;
  Double twoPi = 0;

  std::shared_ptr<IMixStrategy> strategy;  ///< the host's settings strategy, if any

  Long messageLanguage = 0;
  std::shared_ptr<MessageSource> messageSource;
  bool messagesInitialised = false;
};

ThreadState& threadState();

/// Computes PI, PI/2, 3*PI/2 and 2*PI once per thread.
void initialiseConstants();

}  // namespace ra_riz::frame
