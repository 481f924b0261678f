/// @file
/// Message boxes, the beep and the pending-events pump, as the library shows them on
/// a host's behalf.
#pragma once

#include <cstdio>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

namespace dialogs {
class CheckAllBox;
}  // namespace dialogs

/// Message box style values and answers of the platform. A style is the sum of at
/// most one value of each kind: buttons, icon, default button.
namespace mb {
inline constexpr Long kOk = 0;                ///< buttons: OK
inline constexpr Long kYesNo = 4;             ///< buttons: Yes and No
inline constexpr Long kIconExclamation = 48;  ///< icon: the warning sign
inline constexpr Long kDefButton2 = 256;      ///< default button: the second
inline constexpr Long kIdOk = 1;              ///< answer: OK
inline constexpr Long kIdCancel = 2;          ///< answer: Cancel
inline constexpr Long kIdYes = 6;             ///< answer: Yes
inline constexpr Long kIdNo = 7;              ///< answer: No
}  // namespace mb

/// Message boxes, the beep and the event pump, as a backend shows them.
class RA_RIZ_API UserInterface {
 public:
  virtual ~UserInterface() = default;
  /// A modal box; returns the answer (mb::kIdOk, kIdYes, kIdNo, ...).
  /// @param prompt the text shown
  /// @param style the sum of mb:: values
  /// @param title the caption
  /// @return the answer
  virtual Long msgBox(const String& prompt, Long style, const String& title) = 0;
  /// The desktop's alert sound, where there is one.
  virtual void beep() = 0;
  /// Lets the host's pending window events run.
  virtual void doEvents() = 0;
  /// Unloads a host form: the form closes and runs its own unload handling. The
  /// default asks the form itself, through its "Unload" method.
  /// @param form the host's form
  /// @throws Error as the form's Unload raises it; 438 without one
  virtual void unloadForm(const Object& form);
  /// Shows the check-all box modally: lays it out through the box's sizeWindow and
  /// placeControls, then feeds the window's events to it until it closes. The
  /// default has no window: it presses the default button.
  /// @param box the window model, which receives the events
  virtual void runCheckAllBox(dialogs::CheckAllBox& box);
};

/// The default backend: draws the box on a stream (stderr), and reads the answer
/// from the terminal only when standard input is one; otherwise it takes the
/// default button at once, so scripts and CI never block.
class RA_RIZ_API TerminalUserInterface : public UserInterface {
 public:
  /// Draws on out; reads answers from in only when it is a terminal (never when null).
  /// @param out where boxes are drawn; kept, not closed
  /// @param in where answers are read; kept, not closed
  explicit TerminalUserInterface(std::FILE* out = stderr, std::FILE* in = stdin);
  Long msgBox(const String& prompt, Long style, const String& title) override;
  /// A BEL character, when out is a terminal.
  void beep() override;
  void doEvents() override {}
  /// Draws the box; on a terminal reads 1-3 (press), space or x (toggle the
  /// check box), Enter (default button), esc (Escape). Without a terminal it
  /// presses the default button.
  /// @param box the window model, which receives the events
  void runCheckAllBox(dialogs::CheckAllBox& box) override;

 private:
  std::FILE* out_;
  std::FILE* in_;
};

/// The text drawing of a box, shared by the terminal backend and the command line.
/// @param prompt the text shown
/// @param style the sum of mb:: values
/// @param title the caption
/// @return the drawing in UTF-8, lines ended by LF
RA_RIZ_API std::string drawMessageBox(const String& prompt, Long style, const String& title);

/// A text measure of the check-all box's label (120 twips a character, 240 a line),
/// for windows without real fonts.
/// @param box the window model laid out
RA_RIZ_API void layoutCheckAllBoxAsText(dialogs::CheckAllBox& box);

}  // namespace ra_riz
