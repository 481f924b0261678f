/// @file
/// The Qt desktop backend in one call, for the Qt the host links (ra_riz_qt on Qt 6,
/// ra_riz_qt5 on Qt 5.15; this header serves both): after install() the library's message
/// boxes, beep, events pump, check-all box, screen measures and common dialogs are
/// Qt's. Call it once the QApplication exists; a call from any thread then shows
/// its windows on the GUI thread.
#pragma once

#include "ra_riz/model/export.h"

namespace ra_riz::qt {

/// Installs the Qt user interface, screen and common dialogs as the library's
/// services; the other services stay as they are.
RA_RIZ_API void install();

}  // namespace ra_riz::qt
