/*
 * Records every user-interface call in order under one mutex and answers from queues the test
 * fills. Message boxes take the front of the answers queue. Check-all boxes are laid out from the
 * stored metrics, then driven by steps from their own script, and each finished box is saved with
 * its layout and result.
 */
#include "ra_riz/testing/recording_user_interface.h"

#include <algorithm>

namespace ra_riz::testing {

Long RecordingUserInterface::msgBox(const String& prompt, Long style, const String& title) {
  std::lock_guard lock(mutex_);
  boxes_.push_back({prompt, style, title});
  events_.push_back(Event::Box);
  if (answers_.empty()) return mb::kIdOk;
  const Long reply = answers_.front();
  answers_.pop_front();
  return reply;
}

void RecordingUserInterface::beep() {
  std::lock_guard lock(mutex_);
  events_.push_back(Event::Beep);
}

void RecordingUserInterface::doEvents() {
  std::lock_guard lock(mutex_);
  events_.push_back(Event::DoEvents);
}

void RecordingUserInterface::unloadForm(const Object& form) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(Event::Unload);
  }
  UserInterface::unloadForm(form);
}

void RecordingUserInterface::runCheckAllBox(dialogs::CheckAllBox& box) {
  std::unique_lock lock(mutex_);
  events_.push_back(Event::CheckAllBox);
  box.sizeWindow(labelWidth_, labelHeight_, frameHeight_);
  // Controls go in the client area, the window size minus the border width and the frame height;
  // with the default 60 and 400, a 2000 by 1500 window leaves 1940 by 1100.
  box.placeControls(box.layout().windowWidth - borderWidth_,
                    box.layout().windowHeight - frameHeight_);
  ShownCheckAllBox shown{box.title(), box.labelText(), box.layout(), box.focusOnActivate(), {}, 0};
  bool closed = false;
  // Steps stop at the first one that closes the box; any left over stay queued for the next
  // check-all box.
  while (!closed && !checkAllScript_.empty()) {
    const CheckAllStep step = checkAllScript_.front();
    checkAllScript_.pop_front();
    switch (step.kind) {
      case CheckAllStep::Kind::Press:
        closed = box.buttonPressed(step.value);
        break;
      case CheckAllStep::Kind::Click:
        box.checkBoxClicked(step.value != 0);
        break;
      case CheckAllStep::Kind::Key:
        closed = box.keyPressed(static_cast<Integer>(step.value));
        break;
      case CheckAllStep::Kind::CloseRequest:
        closed = box.closeRequestAllowed();
        shown.closeRequestsAllowed.push_back(closed);
        break;
    }
  }
  // If the script ran out with the window still open, the control given by focusOnActivate is
  // pressed so the box still ends with a result.
  if (!closed) box.buttonPressed(box.focusOnActivate());
  shown.result = box.result();
  checkAllBoxes_.push_back(std::move(shown));
}

void RecordingUserInterface::scriptCheckAll(std::vector<CheckAllStep> steps) {
  std::lock_guard lock(mutex_);
  checkAllScript_.assign(steps.begin(), steps.end());
}

void RecordingUserInterface::checkAllMetrics(Double labelWidth, Double labelHeight,
                                             Double frameHeight, Double borderWidth) {
  std::lock_guard lock(mutex_);
  labelWidth_ = labelWidth;
  labelHeight_ = labelHeight;
  frameHeight_ = frameHeight;
  borderWidth_ = borderWidth;
}

std::vector<ShownCheckAllBox> RecordingUserInterface::checkAllBoxes() const {
  std::lock_guard lock(mutex_);
  return checkAllBoxes_;
}

void RecordingUserInterface::answer(Long reply) {
  std::lock_guard lock(mutex_);
  answers_.push_back(reply);
}

std::vector<ShownBox> RecordingUserInterface::boxes() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}

std::vector<RecordingUserInterface::Event> RecordingUserInterface::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

int RecordingUserInterface::beeps() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count(events_.begin(), events_.end(), Event::Beep));
}

void RecordingUserInterface::clear() {
  std::lock_guard lock(mutex_);
  boxes_.clear();
  events_.clear();
  answers_.clear();
  checkAllScript_.clear();
  checkAllBoxes_.clear();
}

}  // namespace ra_riz::testing
