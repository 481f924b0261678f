// clsMix: creation, the thread's instance and its lifecycle members.
#include "ra_riz/classes/cls_mix.h"

#include "ra_riz/classes/library_classes.h"
#include "ra_riz/frame/messages.h"
#include "ra_riz/frame/thread_state.h"
#include "ra_riz/model/live_objects.h"

namespace ra_riz {

frame::LanguageFollower clsMix::startUp() {
  frame::initialiseMessages();
  return frame::LanguageFollower();
}

clsMix::clsMix(Key) : language_(startUp()) {
  frame::initialiseConstants();
  // SafeCreateObject, a member of this class, finds the library's classes by name.
  frame::registerLibraryClasses();
}

std::shared_ptr<clsMix> clsMix::create() { return makeCounted<clsMix>(Key{}); }

std::shared_ptr<clsMix> clsMix::global() {
  thread_local std::shared_ptr<clsMix> instance = create();
  return instance;
}

std::shared_ptr<clsMix> clsMix::get_clsMix() {
  return std::static_pointer_cast<clsMix>(shared_from_this());
}

}  // namespace ra_riz
