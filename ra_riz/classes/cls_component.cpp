// clsComponent and clsDebug: the application title and the trace registry.
#include "ra_riz/classes/cls_component.h"
#include "ra_riz/model/live_objects.h"

#include "ra_riz/frame/messages.h"
#include "ra_riz/frame/thread_state.h"

namespace ra_riz {

clsComponent::clsComponent(Key) {
  frame::initialiseMessages();
  frame::initialiseConstants();
}

std::shared_ptr<clsComponent> clsComponent::create() { return makeCounted<clsComponent>(Key{}); }

std::shared_ptr<clsComponent> clsComponent::global() {
  // Because the instance is thread_local, each thread makes its own instance on its first call,
  // and every later call on that thread returns the same object.
  thread_local std::shared_ptr<clsComponent> instance = create();
  return instance;
}

// The title lives in thread state, not in the object, so all clsComponent objects on one thread
// read and set the same title.
String clsComponent::sAppTitle() const { return frame::threadState().appTitle; }

void clsComponent::sAppTitle(const String& sAppTitleIn) {
  frame::threadState().appTitle = sAppTitleIn;
}

clsDebug::clsDebug(Key) { frame::initialiseMessages(); }

std::shared_ptr<clsDebug> clsDebug::create() { return makeCounted<clsDebug>(Key{}); }

std::shared_ptr<clsDebug> clsDebug::global() {
  thread_local std::shared_ptr<clsDebug> instance = create();
  return instance;
}

std::shared_ptr<Collection> clsDebug::colTraceObj() const {
  auto& trace = frame::threadState().traceCollection;
  // The collection is made once per thread; later calls return that same collection, holding
  // whatever the host added.
  if (!trace) trace = Collection::create();
  return trace;
}

}  // namespace ra_riz
