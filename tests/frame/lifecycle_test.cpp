// Object lifecycle, the per-thread title, trace registry and angle constants, and
// creation by programmatic name.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>

#include "ra_riz/classes/cls_component.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/classes/library_classes.h"
#include "ra_riz/frame/messages.h"
#include "ra_riz/frame/thread_state.h"
#include "ra_riz/model/error.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz {
namespace {

namespace rt = ra_riz::testing;

// The error number a call raises; 0 when it raises nothing.
Long errorOf(const std::function<void()>& call) {
  // Only Error is caught, so any other exception escapes and fails the test that made the call.
  try {
    call();
  } catch (const Error& e) {
    return e.number();
  }
  // Returning 0 for a clean call means an error numbered 0 could not be told apart from no error
  // at all.
  return 0;
}

// std::bit_cast compares the exact 64-bit pattern, so a value one unit off in the last place
// fails, and so does a negative zero that operator== would accept.
std::uint64_t bits(Double d) { return std::bit_cast<std::uint64_t>(d); }

TEST(Lifecycle, DebugIdIsZeroAndTearDownLeavesObjectsUsable) {
  // Each body runs on a new thread because title, constants, messages and trace registry are kept
  // per thread, and several checks below expect them to start out unset.
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    auto component = clsComponent::create();
    auto mix = clsMix::create();
    EXPECT_EQ(component->lDebugId(), 0);
    EXPECT_EQ(mix->lDebugId(), 0);
    EXPECT_EQ(clsComponent::global()->lDebugId(), 0);
    EXPECT_EQ(clsMix::global()->lDebugId(), 0);

    component->sAppTitle(u"Before");
    // TearDown runs twice on each object to show that repeating it is harmless and that it leaves
    // the debug id, the title and the methods working.
    for (int i = 0; i < 2; ++i) {
      component->TearDown();
      mix->TearDown();
    }
    EXPECT_EQ(component->lDebugId(), 0);
    EXPECT_EQ(mix->lDebugId(), 0);
    EXPECT_EQ(component->sAppTitle(), u"Before");
    component->sAppTitle(u"After");
    // A brand-new component reads "After", so the title is stored for the thread, not in the
    // object that set it.
    EXPECT_EQ(clsComponent::create()->sAppTitle(), u"After");
    EXPECT_EQ(mix->get_clsMix(), mix);
    Boolean ok = false;
    // The mix still parses after TearDown: "42" gives 42 and sets ok to true.
    EXPECT_EQ(mix->fStr2Long(ok, u"42", 0, 0, false), 42);
    EXPECT_TRUE(ok);
    // Both clsMix (mix and the global one) still follow the runtime.
    EXPECT_EQ(sandbox.runtime().liveSubscribers(), 2);
  });
}

TEST(Lifecycle, AppTitleIsSharedOnItsThreadAndNowhereElse) {
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    auto first = clsComponent::create();
    EXPECT_EQ(first->sAppTitle(), u"");
    first->sAppTitle(u"Felmérés 2");
    EXPECT_EQ(clsComponent::create()->sAppTitle(), u"Felmérés 2");
    EXPECT_EQ(clsComponent::global()->sAppTitle(), u"Felmérés 2");

    String seenElsewhere = u"unset";
    // The other thread reads its own empty title, and its write to the global component must not
    // reach this thread's title checked just after.
    std::thread other([&] {
      seenElsewhere = clsComponent::create()->sAppTitle();
      clsComponent::global()->sAppTitle(u"Other thread");
    });
    other.join();
    EXPECT_EQ(seenElsewhere, u"");
    EXPECT_EQ(first->sAppTitle(), u"Felmérés 2");

    // Any text is kept as it is, the empty one and odd code units included.
    for (const String& title : {String(u"a\0b", 3), String(u"\xD800 x"), String(u"  "), String()}) {
      // String(u"a\0b", 3) keeps the embedded NUL only because the length is passed. The lone
      // surrogate, the blanks and the empty string must also come back unchanged through a
      // different object.
      clsComponent::global()->sAppTitle(title);
      EXPECT_EQ(first->sAppTitle(), title);
    }
  });
}

TEST(Lifecycle, TraceCollectionIsMadeEmptyOnceAndSharedByEveryClsDebug) {
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    auto first = clsDebug::create();
    // Creating a clsDebug leaves the registry null; it is made on the first colTraceObj call.
    EXPECT_EQ(frame::threadState().traceCollection, nullptr) << "made before it was asked for";
    auto trace = first->colTraceObj();
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(trace->Count(), 0);
    // A second call hands back the same collection rather than a fresh empty one.
    EXPECT_EQ(first->colTraceObj(), trace);
    // One item is added so the count of 1 checked later proves that the same collection is shared.
    trace->Add(Variant(u"probe"), Variant(u"k"));

    // Library work on the thread never touches the registry.
    auto mix = clsMix::create();
    Boolean ok = true;
    // An unparsable "x", with the last argument true, must still leave the registry's count at 1.
    mix->fStr2Long(ok, u"x", 0, 0, true);

    auto second = clsDebug::create();
    EXPECT_EQ(second->colTraceObj(), trace);
    EXPECT_EQ(clsDebug::global()->colTraceObj(), trace);
    EXPECT_EQ(trace->Count(), 1);
    EXPECT_EQ(second->colTraceObj()->Item(Variant(u"k")), Variant(u"probe"));
    // The component name is the same "RA_Riz" that prefixes the programmatic names used by
    // createLibraryObject.
    EXPECT_EQ(first->sComponentName(), u"RA_Riz");
    EXPECT_EQ(clsDebug::global()->sComponentName(), u"RA_Riz");
  });
}

TEST(Lifecycle, ClsMixPropertyHandsOutANewReferenceToTheSameObject) {
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    auto mix = clsMix::create();
    // The count is read first so the next check can show that get_clsMix adds exactly one owning
    // reference.
    const auto before = mix.use_count();
    auto again = mix->get_clsMix();
    EXPECT_EQ(again.get(), mix.get());
    EXPECT_EQ(mix.use_count(), before + 1);
    EXPECT_EQ(clsMix::global()->get_clsMix(), clsMix::global());
    // The global clsMix is its own object, distinct from any created one.
    EXPECT_NE(clsMix::global(), mix);
  });
}

TEST(Constants, ExactToTheBitAfterManyObjects) {
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    const frame::ThreadState& s = frame::threadState();
    // On a fresh thread the flag is false and every constant is still zero.
    EXPECT_FALSE(s.constantsInitialised);
    // clsDebug sets up messages but computes no constants, so pi stays at 0.0.
    clsDebug::create();  // messages only: no constants yet
    EXPECT_FALSE(s.constantsInitialised);
    EXPECT_EQ(s.pi, 0.0);
    // Twenty creations must give the same result as one, because only the first computes the
    // values.
    for (int i = 0; i < 10; ++i) {
      clsMix::create();
      clsComponent::create();
    }
    EXPECT_TRUE(s.constantsInitialised);
    // The bit patterns and the decimal literals below name the same four doubles, so both sets of
    // checks must agree.
    EXPECT_EQ(bits(s.pi), 0x400921FB54442D18u);
    EXPECT_EQ(bits(s.halfPi), 0x3FF921FB54442D18u);
    EXPECT_EQ(bits(s.threeHalfPi), 0x4012D97C7F3321D2u);
    EXPECT_EQ(bits(s.twoPi), 0x401921FB54442D18u);
    EXPECT_EQ(s.pi, 3.141592653589793);
    EXPECT_EQ(s.halfPi, 1.5707963267948966);
    EXPECT_EQ(s.threeHalfPi, 4.71238898038469);
    EXPECT_EQ(s.twoPi, 6.283185307179586);
    // The value the formulas fold in is the one 4 * arctan(1) rounds to.
    EXPECT_EQ(frame::angleConstants().pi, static_cast<Double>(4.0L * std::atan(1.0L)));
  });
}

TEST(Constants, ComputedByTheFirstMixOrComponentAndNeverAgain) {
  const std::function<void()> makers[] = {[] { clsMix::create(); }, [] { clsComponent::create(); }};
  for (const auto& make : makers) {
    // Each maker gets its own fresh thread, so each one is the first creator on that thread.
    rt::onFreshThread([&] {
      rt::Sandbox sandbox;
      make();
      frame::ThreadState& s = frame::threadState();
      ASSERT_TRUE(s.constantsInitialised);
      EXPECT_EQ(s.pi, 3.141592653589793);
      // Later objects find the flag set and leave the values alone.
      s.pi = 3.0;
      // The planted 3.0 acts as a marker: if either creation recomputed the constants, pi would go
      // back to 3.141592653589793.
      clsMix::create();
      clsComponent::create();
      EXPECT_EQ(s.pi, 3.0);
    });
  }
}

TEST(LibraryClasses, CreatedByProgrammaticName) {
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    // The name is the component name, a dot and the class name.
    const Object mix = frame::createLibraryObject(u"RA_Riz.clsMix");
    ASSERT_NE(std::dynamic_pointer_cast<clsMix>(mix), nullptr);
    // One live subscriber shows that the clsMix start-up step ran, not just its constructor.
    EXPECT_EQ(sandbox.runtime().liveSubscribers(), 1) << "the initialiser did not run";
    const Object component = frame::createLibraryObject(u"RA_Riz.clsComponent");
    ASSERT_NE(std::dynamic_pointer_cast<clsComponent>(component), nullptr);
    const Object debug = frame::createLibraryObject(u"RA_Riz.clsDebug");
    ASSERT_NE(std::dynamic_pointer_cast<clsDebug>(debug), nullptr);
    // typeName gives the bare class name, without the "RA_Riz." prefix.
    EXPECT_EQ(debug->typeName(), u"clsDebug");
    // Each creation gives a new object.
    EXPECT_NE(frame::createLibraryObject(u"RA_Riz.clsMix"), mix);

    // Matching is exact: an unknown class, a missing prefix, an empty string, a trailing blank, an
    // empty class part and the bare prefix all fail with kCantCreateObject.
    for (const char16_t* unknown :
         {u"RA_Riz.NoSuchClass", u"clsMix", u"", u"RA_Riz.clsMix ", u"RA_Riz.", u"RA_Riz"}) {
      // The name's length labels each failing case in the test output.
      SCOPED_TRACE(std::u16string_view(unknown).size());
      EXPECT_EQ(errorOf([&] { frame::createLibraryObject(unknown); }), err::kCantCreateObject);
    }
  });
}

// A runtime that cannot subscribe or cannot tell its language means no clsMix at
// all: the error reaches the caller, nothing stays subscribed, and the next
// attempt succeeds once the runtime works.
TEST(LibraryClasses, ClsMixIsNotCreatedWhenTheRuntimeFails) {
  struct Case {
    const char* name;
    // A pointer to a bool member lets one loop body switch on a different fault of the same
    // runtime for each case.
    bool rt::ScriptedLanguageRuntime::*fault;
    Long error;
  };
  const Case cases[] = {{"subscribe", &rt::ScriptedLanguageRuntime::failSubscribe, 429},
                        {"read language", &rt::ScriptedLanguageRuntime::failReadLanguage, 440}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::onFreshThread([&] {
      rt::Sandbox sandbox;
      auto& runtime = sandbox.runtime();
      // A known current language is set so that, once the fault is cleared, the last check can
      // show it was read.
      runtime.setCurrent(2057, u"English");
      runtime.*c.fault = true;
      std::shared_ptr<clsMix> made;
      EXPECT_EQ(errorOf([&] { made = clsMix::create(); }), c.error);
      // create threw before the assignment, so made is still null.
      EXPECT_EQ(made, nullptr);
      EXPECT_EQ(errorOf([] { frame::createLibraryObject(u"RA_Riz.clsMix"); }), c.error);
      // global() fails too, so a failed attempt leaves nothing cached; each call tries again.
      EXPECT_EQ(errorOf([] { clsMix::global(); }), c.error);
      EXPECT_EQ(runtime.liveSubscribers(), 0);
      // A language of 0 means no language has been applied to the thread yet.
      EXPECT_EQ(frame::currentMessageLanguage(), 0);

      runtime.*c.fault = false;
      EXPECT_NE(clsMix::create(), nullptr);
      EXPECT_NE(clsMix::global(), nullptr);
      // The clsMix from create() on the line above was a temporary released at the end of that
      // statement, so only the global one stays subscribed.
      EXPECT_EQ(runtime.liveSubscribers(), 1);  // the global one
      EXPECT_EQ(frame::currentMessageLanguage(), 2057);
    });
  }
}

// A message source that cannot be made or refuses the module fails every creation
// that needs it; the thread stays uninitialised and tries again each time.
TEST(LibraryClasses, MessageInitialisationFailsCreationAndIsRetried) {
  struct Case {
    const char* name;
    bool rt::ScriptedLanguageRuntime::*fault;
    int sourcesAfterFailures;
    int loadsAfterFailures;
  };
  // When the source cannot be made, nothing is created or loaded. When the module is refused, one
  // source is made and kept, and each of the three creations tries a load, so the count reaches 3.
  const Case cases[] = {{"create source", &rt::ScriptedLanguageRuntime::failCreateSource, 0, 0},
                        {"refuse module", &rt::ScriptedLanguageRuntime::refuseModule, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::onFreshThread([&] {
      rt::Sandbox sandbox;
      auto& runtime = sandbox.runtime();
      runtime.*c.fault = true;
      // Every one of the three classes needs messages, so every creation fails while the fault is
      // on.
      EXPECT_NE(errorOf([] { clsComponent::create(); }), 0);
      EXPECT_NE(errorOf([] { clsDebug::create(); }), 0);
      EXPECT_NE(errorOf([] { clsMix::create(); }), 0);
      const frame::ThreadState& s = frame::threadState();
      EXPECT_FALSE(s.messagesInitialised);
      EXPECT_FALSE(s.constantsInitialised) << "constants come after the messages";
      EXPECT_EQ(runtime.liveSubscribers(), 0);
      // In both cases the counts show whether the source was made, and how many loads were tried,
      // before anything succeeded.
      EXPECT_EQ(runtime.sourcesCreated(), c.sourcesAfterFailures);
      EXPECT_EQ(runtime.tablesLoaded(), c.loadsAfterFailures);

      runtime.*c.fault = false;
      auto mix = clsMix::create();
      EXPECT_TRUE(s.messagesInitialised);
      // After recovery there is still a single source; in the refusing case the one made earlier
      // is used again.
      EXPECT_EQ(runtime.sourcesCreated(), 1);
      EXPECT_EQ(runtime.tablesLoaded(), c.loadsAfterFailures + 1);
      // Once messagesInitialised is set, later creations load no more tables.
      for (int i = 0; i < 5; ++i) clsDebug::create();
      EXPECT_EQ(runtime.tablesLoaded(), c.loadsAfterFailures + 1);
      // Message 9 comes back as its 1038 row, which matches the text passed beside the id here.
      EXPECT_EQ(frame::lookupMessage(9, u"Egész számot kell megadni!"),
                u"Egész számot kell megadni!");
    });
  }
}

}  // namespace
}  // namespace ra_riz
