/// @file
/// A user-interface double: records every box and beep in order, and answers boxes
/// from a script (OK when the script is empty).
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "ra_riz/dialogs/check_all_box.h"
#include "ra_riz/model/export.h"
#include "ra_riz/services/user_interface.h"

namespace ra_riz::testing {

/// One message box as the library asked for it.
struct RA_RIZ_API ShownBox {
  String prompt;   ///< the message
  Long style = 0;  ///< buttons, icon and default button, as msgBox takes them
  String title;    ///< the caption
  friend bool operator==(const ShownBox&, const ShownBox&) = default;  ///< field by field
};

/// One event a scripted check-all window delivers: press button `value` (0-based),
/// click the check box to `value` (1 checked, 0 not), press key `value`, or ask to
/// close from the close box.
struct RA_RIZ_API CheckAllStep {
  /// What the step does.
  ///@{
  enum class Kind { Press, Click, Key, CloseRequest } kind;
  ///@}
  Long value = 0;  ///< the button, check state or key; unused by CloseRequest
};

/// What a check-all box showed and how it ended.
struct RA_RIZ_API ShownCheckAllBox {
  String title;                            ///< the window title
  String labelText;                        ///< the prompt as the label shows it
  dialogs::CheckAllLayout layout;          ///< the layout before the script ran
  Long focus = 0;                          ///< the control focused on activation
  std::vector<bool> closeRequestsAllowed;  ///< one per CloseRequest step
  Long result = 0;                         ///< the box's coded result
};

/// Records what the library shows and answers from a script; safe to use from any
/// thread.
class RA_RIZ_API RecordingUserInterface : public UserInterface {
 public:
  /// What the library asked for, one per call.
  enum class Event { Beep, Box, DoEvents, Unload, CheckAllBox };

  Long msgBox(const String& prompt, Long style, const String& title) override;
  void beep() override;
  void doEvents() override;
  /// Recorded, then passed to the form's own Unload as the default does.
  /// @param form the host's form
  /// @throws Error as the form's Unload raises it
  void unloadForm(const Object& form) override;
  /// Lays the box out with the label size and frame set below, then plays the
  /// script; when the script ends with the window still open, the default button
  /// is pressed.
  /// @param box the window model, which receives the events
  void runCheckAllBox(dialogs::CheckAllBox& box) override;
  /// The steps the next check-all boxes play, in order; replaces any left over.
  /// @param steps the events, in order
  void scriptCheckAll(std::vector<CheckAllStep> steps);
  /// Label size in twips; frame height (title bar and borders) and border width.
  /// @param labelWidth, labelHeight the label's size, in twips
  /// @param frameHeight the frame's height, in twips
  /// @param borderWidth the border's width, in twips
  void checkAllMetrics(Double labelWidth, Double labelHeight, Double frameHeight,
                       Double borderWidth);
  /// Every check-all box shown, in order.
  /// @return the boxes
  std::vector<ShownCheckAllBox> checkAllBoxes() const;

  /// Queues answers for the next boxes, in order.
  /// @param reply the answer a box gives (mb::kIdOk, ...)
  void answer(Long reply);

  /// @return the boxes
  std::vector<ShownBox> boxes() const;  ///< every message box shown, in order
  std::vector<Event> events() const;    ///< every event, in order
  int beeps() const;                    ///< the number of Beep events

  /// @fn std::vector<Event> events() const
  /// @return the events

  /// @fn int beeps() const
  /// @return the count

  /// Forgets boxes, events, check-all boxes, queued answers and the check-all
  /// script; the metrics stay.
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<ShownBox> boxes_;
  std::vector<Event> events_;
  std::deque<Long> answers_;
  std::deque<CheckAllStep> checkAllScript_;
  std::vector<ShownCheckAllBox> checkAllBoxes_;
  Double labelWidth_ = 1500;
  Double labelHeight_ = 600;
  Double frameHeight_ = 400;
  Double borderWidth_ = 60;
};

}  // namespace ra_riz::testing
