/// @file
/// Everything the library keeps per host thread. Two threads never share any of it;
/// objects on one thread share all of it.
///
/// A call uses the state of the thread it runs on, whichever thread made the
/// object: an object made on one thread and used on another takes the title,
/// settings strategy and message language of the calling thread. The angle
/// constants are the same everywhere, and are computed on the calling thread when
/// it has made no object yet (angleConstants()).
#pragma once

#include <memory>
#include <numbers>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"
#include "ra_riz/services/language_runtime.h"

namespace ra_riz {
class IMixStrategy;
}  // namespace ra_riz

namespace ra_riz::frame {

/// The state of one thread, reached through threadState().
struct RA_RIZ_API ThreadState {
  /// The application's title as the host set it through clsComponent: the
  /// application that settings are stored under, and the default caption ("RA_Riz"
  /// while it is empty).
  String appTitle;
  std::shared_ptr<Collection> traceCollection;  ///< made on first request

  bool constantsInitialised = false;  ///< set by initialiseConstants()
  /// PI, PI/2, 3*PI/2 and 2*PI; 0 until initialiseConstants() runs.
  ///@{
  Double pi = 0;
  Double halfPi = 0;
  Double threeHalfPi = 0;
  Double twoPi = 0;
  ///@}

  std::shared_ptr<IMixStrategy> strategy;  ///< the host's settings strategy, if any

  Long messageLanguage = 0;  ///< messages are looked up in it; 0 until one is applied
  std::shared_ptr<MessageSource> messageSource;  ///< made by initialiseMessages()
  bool messagesInitialised = false;              ///< whether its string tables are loaded
};

/// The calling thread's state, made on first use and gone with the thread.
/// @return the state
RA_RIZ_API ThreadState& threadState();

/// Computes PI, PI/2, 3*PI/2 and 2*PI once per thread.
RA_RIZ_API void initialiseConstants();

/// PI, PI/2, 3*PI/2 and 2*PI as initialiseConstants() gives them to a thread.
struct AngleConstants {
  Double pi;           ///< the Double nearest to pi
  Double halfPi;       ///< pi / 2
  Double threeHalfPi;  ///< pi / 2 + pi
  Double twoPi;        ///< pi + pi
};

/// The angle constants every reader of pi and its multiples goes through: the same
/// bits on every thread, so an object answers the same on a thread where no object
/// was made. pi is the Double nearest to it, which 4 * arctan(1) in extended
/// precision rounds to; constants, so that a formula folds them in.
inline constexpr AngleConstants kAngleConstants{std::numbers::pi, std::numbers::pi / 2,
                                                std::numbers::pi / 2 + std::numbers::pi,
                                                std::numbers::pi + std::numbers::pi};

/// The angle constants (kAngleConstants), as formulas take them.
/// @return the constants
constexpr const AngleConstants& angleConstants() { return kAngleConstants; }

}  // namespace ra_riz::frame
