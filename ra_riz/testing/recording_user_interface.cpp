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
}

}  // namespace ra_riz::testing
