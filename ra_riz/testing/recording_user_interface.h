// A user-interface double: records every box and beep in order, and answers boxes
// from a script (OK when the script is empty).
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "ra_riz/platform/user_interface.h"

namespace ra_riz::testing {

struct ShownBox {
  String prompt;
  Long style = 0;
  String title;
  friend bool operator==(const ShownBox&, const ShownBox&) = default;
};

class RecordingUserInterface : public UserInterface {
 public:
  enum class Event { Beep, Box, DoEvents, Unload };

  Long msgBox(const String& prompt, Long style, const String& title) override;
  void beep() override;
  void doEvents() override;
  // Recorded, then passed to the form's own Unload as the default does.
  void unloadForm(const Object& form) override;

  // Queues answers for the next boxes, in order.
  void answer(Long reply);

  std::vector<ShownBox> boxes() const;
  std::vector<Event> events() const;
  int beeps() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<ShownBox> boxes_;
  std::vector<Event> events_;
  std::deque<Long> answers_;
};

}  // namespace ra_riz::testing
