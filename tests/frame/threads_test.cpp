// Two host threads never see each other's title, trace registry, language or
// constants. A change of the language reaches each thread on that thread.
#include <gtest/gtest.h>

#include <barrier>
#include <functional>
#include <memory>
#include <thread>

#include "ra_riz/classes/cls_component.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/frame/messages.h"
#include "ra_riz/frame/thread_state.h"
#include "ra_riz/services/services.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz {
namespace {

namespace rt = ra_riz::testing;

class Threads : public ::testing::Test {
 protected:
  Threads() { platform::install(std::shared_ptr<LanguageRuntime>(runtime)); }
  // The sandbox puts back whatever runtime was there before it.
  rt::Sandbox sandbox;
  std::shared_ptr<InProcessLanguageRuntime> runtime =
      std::make_shared<InProcessLanguageRuntime>(1038, u"Hungarian");
};

TEST_F(Threads, ShareNoTitleTraceOrConstants) {
  std::barrier step(2);
  std::thread first([&] {
    auto component = clsComponent::create();
    component->sAppTitle(u"first");
    clsDebug::create()->colTraceObj()->Add(Variant(u"from first"));
    step.arrive_and_wait();  // 1: the first thread is set up
    step.arrive_and_wait();  // 2: the second thread has done the same
    EXPECT_EQ(component->sAppTitle(), u"first");
    const auto trace = clsDebug::create()->colTraceObj();
    EXPECT_EQ(trace->Count(), 1);
    EXPECT_EQ(trace->Item(Variant(Long{1})), Variant(u"from first"));
  });
  std::thread second([&] {
    step.arrive_and_wait();  // 1
    const frame::ThreadState& s = frame::threadState();
    EXPECT_FALSE(s.constantsInitialised);
    EXPECT_FALSE(s.messagesInitialised);
    EXPECT_EQ(s.traceCollection, nullptr);
    auto component = clsComponent::create();
    EXPECT_TRUE(s.constantsInitialised);
    EXPECT_EQ(component->sAppTitle(), u"");
    component->sAppTitle(u"second");
    const auto trace = clsDebug::create()->colTraceObj();
    EXPECT_EQ(trace->Count(), 0);
    trace->Add(Variant(u"from second"));
    step.arrive_and_wait();  // 2
  });
  first.join();
  second.join();
}

// setLanguage on one thread updates that thread's subscribers at once, and reaches
// the other thread's subscriber on that thread, at its next message lookup.
TEST_F(Threads, LanguageChangeReachesAnotherThreadAtItsNextLookup) {
  std::barrier step(2);
  Long otherBeforeLookup = -1;
  Long otherAfterLookup = -1;
  String otherText;
  Long changerAtOnce = -1;
  Long changerLater = -1;
  Long bystander = -1;

  std::thread other([&] {
    auto mix = clsMix::create();
    step.arrive_and_wait();  // 1: subscribed
    step.arrive_and_wait();  // 2: the language changed elsewhere
    otherBeforeLookup = frame::threadState().messageLanguage;
    otherText = frame::lookupMessage(6, u"Nem lehet üresen hagyni a mezőt!");
    otherAfterLookup = frame::threadState().messageLanguage;
    step.arrive_and_wait();  // 3
  });
  std::thread changer([&] {
    auto mix = clsMix::create();
    step.arrive_and_wait();  // 1
    runtime->setLanguage(2057, u"English");
    changerAtOnce = frame::threadState().messageLanguage;
    step.arrive_and_wait();  // 2
    step.arrive_and_wait();  // 3: the other thread's handler ran there, not here
    changerLater = frame::currentMessageLanguage();
  });
  other.join();
  changer.join();

  // A thread without a subscriber keeps its own language.
  std::thread idle([&] {
    clsComponent::create();
    bystander = frame::currentMessageLanguage();
  });
  idle.join();

  EXPECT_EQ(changerAtOnce, 2057);
  EXPECT_EQ(otherBeforeLookup, 1038);
  EXPECT_EQ(otherText, u"Fields must be filled!");
  EXPECT_EQ(otherAfterLookup, 2057);
  EXPECT_EQ(changerLater, 2057);
  EXPECT_EQ(bystander, 0);
}

// A host that installs another runtime, before or after its objects exist: each
// thread takes the new runtime's language at its next message, and its changes from
// then on, the raising thread at once and the other at its next lookup.
TEST_F(Threads, ARuntimeInstalledBeforeOrAfterObjectsIsFollowedOnEveryThread) {
  const auto message = [] { return frame::lookupMessage(6, u"Nem lehet üresen hagyni a mezőt!"); };
  for (const bool objectsFirst : {false, true}) {
    SCOPED_TRACE(objectsFirst ? "objects first" : "runtime first");
    const auto english = std::make_shared<InProcessLanguageRuntime>(2057, u"English");
    std::barrier step(2);
    String hostText;
    String otherText;
    Long hostAfterRaise = -1;
    Long otherBeforeLookup = -1;
    Long otherAfterLookup = -1;
    std::thread other([&] {
      std::shared_ptr<clsMix> mix;
      if (objectsFirst) mix = clsMix::create();
      step.arrive_and_wait();  // 1: the host installed its runtime
      if (!objectsFirst) mix = clsMix::create();
      otherText = message();
      step.arrive_and_wait();  // 2: looked up
      step.arrive_and_wait();  // 3: the host raised a change
      otherBeforeLookup = frame::threadState().messageLanguage;
      otherAfterLookup = frame::currentMessageLanguage();
    });
    std::thread host([&] {
      std::shared_ptr<clsMix> mix;
      if (objectsFirst) mix = clsMix::create();
      platform::install(std::shared_ptr<LanguageRuntime>(english));
      if (!objectsFirst) mix = clsMix::create();
      hostText = message();
      step.arrive_and_wait();  // 1
      step.arrive_and_wait();  // 2
      english->setLanguage(1048, u"Romanian");
      hostAfterRaise = frame::threadState().messageLanguage;
      step.arrive_and_wait();  // 3
    });
    host.join();
    other.join();
    platform::install(std::shared_ptr<LanguageRuntime>(runtime));
    EXPECT_EQ(hostText, u"Fields must be filled!");
    EXPECT_EQ(otherText, u"Fields must be filled!");
    EXPECT_EQ(hostAfterRaise, 1048);
    EXPECT_EQ(otherBeforeLookup, 2057);  // delivered on its own thread, not the host's
    EXPECT_EQ(otherAfterLookup, 1048);
  }
}

TEST_F(Threads, EachThreadFollowsOnlyItsOwnSubscriptions) {
  // A thread whose clsMix is gone no longer follows; a live one on another
  // thread still does.
  std::barrier step(2);
  Long released = -1;
  Long live = -1;
  std::thread releasing([&] {
    clsMix::create();        // made and released at once
    step.arrive_and_wait();  // 1
    step.arrive_and_wait();  // 2: the language changed
    released = frame::currentMessageLanguage();
  });
  std::thread keeping([&] {
    auto mix = clsMix::create();
    step.arrive_and_wait();  // 1
    runtime->setLanguage(1048, u"Romanian");
    step.arrive_and_wait();  // 2
    live = frame::currentMessageLanguage();
  });
  releasing.join();
  keeping.join();
  EXPECT_EQ(released, 1038);
  EXPECT_EQ(live, 1048);
}

// An object answers the same on a thread where no library object was made: the
// angle constants are computed there on first use. Its settings are the calling
// thread's, whichever thread made it.
TEST_F(Threads, AnObjectMadeOnOneThreadAnswersTheSameOnAnother) {
  std::shared_ptr<clsMix> mix;
  std::thread maker([&] {
    mix = clsMix::create();
    clsComponent::create()->sAppTitle(u"maker");
  });
  maker.join();
  struct Seen {
    Double degrees = 0;
    String gon;
    Double bearing = 0;
    String title;
  } seen;
  std::thread user([&] {
    seen.degrees = mix->fRadFok(1);
    seen.gon = mix->fvRad400(1, true);
    seen.bearing = mix->fLi_angle(0, 0, -1, 0);
    seen.title = clsComponent::create()->sAppTitle();
  });
  user.join();
  EXPECT_EQ(seen.degrees, mix->fRadFok(1));
  EXPECT_NEAR(seen.degrees, 57.29577951308232, 1e-12);
  EXPECT_EQ(seen.gon, mix->fvRad400(1, true));
  EXPECT_EQ(seen.bearing, mix->fLi_angle(0, 0, -1, 0));
  EXPECT_NEAR(seen.bearing, 3.141592653589793, 1e-12);
  EXPECT_EQ(seen.title, u"") << "the calling thread's title, not the maker's";
}

// A change reaches the changing thread and another thread at each one's next call,
// whether the objects were made before the runtime was installed, before the change
// or after it, and whichever thread made them; a thread with no object of its own
// calls the other thread's. The in-process runtime and the test double alike.
TEST(RuntimeThreads, AChangeReachesBothThreadsAtTheirNextCall) {
  enum When { kBeforeTheRuntime, kBeforeTheChange, kAfterTheChange };
  struct Case {
    const char* name;
    When made;
    bool changerHasOne;
    bool otherHasOne;
  };
  const Case cases[] = {
      {"both, before the runtime", kBeforeTheRuntime, true, true},
      {"the changer's, before the runtime", kBeforeTheRuntime, true, false},
      {"the other's, before the runtime", kBeforeTheRuntime, false, true},
      {"both, before the change", kBeforeTheChange, true, true},
      {"the changer's, before the change", kBeforeTheChange, true, false},
      {"the other's, before the change", kBeforeTheChange, false, true},
      {"both, after the change", kAfterTheChange, true, true},
      {"the changer's, after the change", kAfterTheChange, true, false},
      {"the other's, after the change", kAfterTheChange, false, true},
  };
  struct Runtime {
    std::shared_ptr<LanguageRuntime> installed;
    std::function<void(Long)> change;
  };
  const std::pair<const char*, std::function<Runtime()>> kinds[] = {
      {"in-process",
       [] {
         auto r = std::make_shared<InProcessLanguageRuntime>();
         return Runtime{r, [r](Long id) { r->setLanguage(id, u""); }};
       }},
      {"scripted",
       [] {
         auto r = std::make_shared<rt::ScriptedLanguageRuntime>();
         return Runtime{r, [r](Long id) { r->raise(id, u""); }};
       }},
  };
  const String english = u"Fields must be filled!";
  const String romanian = u"Câmpul nu poate fi lăsat liber!";
  for (const auto& [kind, make] : kinds) {
    const auto& makeRuntime = make;  // clang 14 lambdas cannot capture a binding
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << kind << ", " << c.name);
      rt::Sandbox sandbox;
      Runtime runtime;
      std::shared_ptr<clsMix> changerMix;
      std::shared_ptr<clsMix> otherMix;
      String changerSaw[2];
      String otherSaw[2];
      std::barrier step(2);
      // Both threads take every step; in a step for one of them, only that one acts.
      const auto run = [&](bool changer) {
        std::shared_ptr<clsMix>& own = changer ? changerMix : otherMix;
        const std::shared_ptr<clsMix>& theirs = changer ? otherMix : changerMix;
        const bool hasOne = changer ? c.changerHasOne : c.otherHasOne;
        const auto makeIf = [&](When when) {
          if (hasOne && c.made == when) own = clsMix::create();
        };
        const auto box = [&] {
          (own ? own : theirs)->fValueErrorText(0, u"Y");  // message 6
          return sandbox.ui().boxes().back().prompt;
        };
        const auto by = [&](bool byChanger, const std::function<void()>& act) {
          if (changer == byChanger) act();
          step.arrive_and_wait();
        };
        makeIf(kBeforeTheRuntime);
        step.arrive_and_wait();
        by(true, [&] {
          runtime = makeRuntime();
          platform::install(runtime.installed);
        });
        makeIf(kBeforeTheChange);
        step.arrive_and_wait();
        by(true, [&] { runtime.change(2057); });
        makeIf(kAfterTheChange);
        step.arrive_and_wait();
        by(true, [&] { changerSaw[0] = box(); });
        by(false, [&] { otherSaw[0] = box(); });
        by(true, [&] { runtime.change(1048); });
        by(true, [&] { changerSaw[1] = box(); });
        by(false, [&] { otherSaw[1] = box(); });
      };
      std::thread changer(run, true);
      std::thread other(run, false);
      changer.join();
      other.join();
      EXPECT_EQ(changerSaw[0], english);
      EXPECT_EQ(otherSaw[0], english);
      EXPECT_EQ(changerSaw[1], romanian);
      EXPECT_EQ(otherSaw[1], romanian);
    }
  }
}

}  // namespace
}  // namespace ra_riz
