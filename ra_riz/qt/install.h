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
/// services; the other services stay as they are. Qt's own texts (qtbase_*.qm,
/// Debian's qttranslations5-l10n or qt6-translations-l10n) are the host's: they
/// are installed application-wide only when the host speaks the library's language
/// on the calling thread (Hungarian until one is chosen) by its locale (QLocale's
/// default, or the user's) and has translated none of Qt's texts itself; a later
/// call installs or removes them again by the same rule. The standard buttons of
/// the library's message boxes speak the library's language in any host.
RA_RIZ_API void install();

/// Whether one of the library's windows (a message box, the check-all box, a
/// common dialog) is shown now. GUI thread only.
/// @return true while one is open
RA_RIZ_API bool libraryWindowOpen();

/// Closes every library window that is open, each as dismissed without an answer
/// (as by Escape, even where Escape is refused): the call that showed it returns.
/// For a host that stops on Ctrl-C. GUI thread only.
RA_RIZ_API void closeLibraryWindows();

}  // namespace ra_riz::qt
