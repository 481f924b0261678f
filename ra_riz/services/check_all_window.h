/// @file
/// The window model of the message box with a check-all box: a prompt, one to
/// three buttons, and a check box whose state is folded into the result (button
/// number, plus 10 when "same for all" was checked; 0 when dismissed). It owns the
/// arguments, the layout in twips and the event rules; a user-interface backend
/// (UserInterface::runCheckAllBox) supplies the window that shows it and feeds its
/// events in. It sits with the services so that backends can run it without
/// reaching up into the dialogs area, which holds the members that show it
/// (dialogs/check_all_box.h); its namespace stays dialogs, where backends name it.
#pragma once

#include <array>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz::dialogs {

/// Where everything goes, in twips. The window sizes are outer sizes; the inner
/// (client) size is what the window reports once they are set.
struct RA_RIZ_API CheckAllLayout {
  /// One control: its place in the window's inner area, whether it shows, its text.
  struct Box {
    /// The place and size, in twips.
    ///@{
    Double left = 0;
    Double top = 0;
    Double width = 0;
    Double height = 0;
    ///@}
    bool visible = false;  ///< whether the control shows
    String caption;        ///< the text it shows
  };
  /// The window's outer size, as sizeWindow works it out.
  ///@{
  Double windowWidth = 0;
  Double windowHeight = 0;
  ///@}
  Box label;                   ///< the prompt
  Box checkBox;                ///< the "same for all" box
  std::array<Box, 3> buttons;  ///< left to right; those past the button count are hidden
};

/// The window model described at the top of the file.
class RA_RIZ_API CheckAllBox {
 public:
  /// Control sizes, in twips.
  ///@{
  static constexpr Double kButtonWidth = 1215;
  static constexpr Double kButtonHeight = 330;
  static constexpr Double kCheckBoxHeight = 330;
  ///@}

  /// Error 1001 (source "frmMsgBoxWithChkAll/1") for cntButton outside 1..3, and
  /// (source "frmMsgBoxWithChkAll/2") for defaultButton outside 1..cntButton.
  /// @param prompt the text shown
  /// @param title the window's title
  /// @param showChkAll true to show the check box
  /// @param captionChkAll the check box's text
  /// @param cntButton how many buttons show, 1 to 3
  /// @param captions the buttons' texts, left to right
  /// @param defaultButton the button with the focus, from 1
  /// @param enableEsc true to let Escape and the close box dismiss the window
  /// @throws Error 1001 for a button count or default button out of range
  CheckAllBox(const String& prompt, String title, Boolean showChkAll, String captionChkAll,
              Long cntButton, std::array<String, 3> captions, Long defaultButton,
              Boolean enableEsc);

  /// The window's title, as given.
  /// @return the title
  const String& title() const { return title_; }
  /// The prompt with an empty line above and below, as the label shows it.
  /// @return the label's text
  const String& labelText() const { return labelText_; }
  /// How many buttons show, 1 to 3.
  /// @return the count
  Long buttonCount() const { return cntButton_; }
  /// Whether the check box shows.
  /// @return true when it shows
  Boolean showsCheckBox() const { return showChkAll_; }

  /// The window's outer size from the label size (the label sizes itself to its
  /// text) and the frame height (outer minus inner height: title bar and borders).
  /// @param labelWidth, labelHeight the label's size, in twips
  /// @param frameHeight the frame's height, in twips
  void sizeWindow(Double labelWidth, Double labelHeight, Double frameHeight);
  /// As above, with each button as wide as its caption needs: kButtonWidth is the
  /// least width, so a layout whose captions fit is the one above.
  /// @param labelWidth, labelHeight the label's size, in twips
  /// @param frameHeight the frame's height, in twips
  /// @param buttonWidths the width each button's caption needs, left to right, in twips
  void sizeWindow(Double labelWidth, Double labelHeight, Double frameHeight,
                  const std::array<Double, 3>& buttonWidths);
  /// The controls' places once the window reports its inner size.
  /// @param innerWidth, innerHeight the inner size, in twips
  void placeControls(Double innerWidth, Double innerHeight);
  /// Where sizeWindow and placeControls put everything; empty before them.
  /// @return the layout
  const CheckAllLayout& layout() const { return layout_; }

  // Events of the window; those that return a bool say whether it is to close now.
  /// The 0-based index of the button that gets the focus when the window activates.
  /// @return the index
  Long focusOnActivate() const { return defaultIndex_; }
  /// The button at a 0-based index was pressed: it is the answer, and the window
  /// closes (true).
  /// @param index the button, 0-based
  /// @return true
  bool buttonPressed(Long index);
  /// The check box was clicked and now shows checked or not.
  /// @param checked the box's state
  void checkBoxClicked(Boolean checked) { checked_ = checked; }
  /// Escape (27) closes the window without an answer when enableEsc allows; other
  /// keys do nothing.
  /// @param keyAscii the key's character code
  /// @return true when the window closes
  bool keyPressed(Integer keyAscii);
  /// Whether a close request from the close box or system menu is allowed.
  /// @return true when it may close
  bool closeRequestAllowed() const { return enableEsc_; }

  /// The number of the button pressed, from 1; 0 while none was.
  /// @return the button, or 0
  Long pressedButton() const { return pressed_; }
  /// Whether the check box is checked; placeControls clears it.
  /// @return true when checked
  Boolean checkAllState() const { return checked_; }
  /// 0 when no button was pressed, else the button number (+10 when checked).
  /// @return the result
  Long result() const;

 private:
  String title_;
  String labelText_;
  Boolean showChkAll_;
  String captionChkAll_;
  Long cntButton_;
  std::array<String, 3> captions_;
  Long defaultIndex_ = 0;
  Boolean enableEsc_;
  Long pressed_ = 0;
  Boolean checked_ = false;
  CheckAllLayout layout_;
};

}  // namespace ra_riz::dialogs
