/// @file
/// Message boxes, the beep, the events pump and the check-all box as real Qt
/// windows. Every window is made and shown on the GUI thread; a call from another
/// thread waits there for the answer.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/services/user_interface.h"

namespace ra_riz::qt {

/// The user-interface service on Qt: message boxes, the beep, the events pump and
/// the check-all box.
class RA_RIZ_API QtUserInterface : public UserInterface {
 public:
  /// Styles 0 (OK), 48 (warning, OK), 4 and 260 (Yes/No, Yes or No the default).
  /// @param prompt the text shown
  /// @param style the sum of mb:: values
  /// @param title the caption
  /// @return the answer
  Long msgBox(const String& prompt, Long style, const String& title) override;
  void beep() override;
  /// Runs the calling thread's pending events: on the GUI thread that keeps the
  /// host's windows alive while the library waits (fShellAndWait); on another
  /// thread it serves that thread's own event queue and touches no widget.
  void doEvents() override;
  /// Closes the widget behind a form from formFor(); other forms are asked to
  /// unload themselves.
  /// @param form the host's form
  /// @throws Error as the form's Unload raises it
  void unloadForm(const Object& form) override;
  void runCheckAllBox(dialogs::CheckAllBox& box) override;
};

}  // namespace ra_riz::qt
