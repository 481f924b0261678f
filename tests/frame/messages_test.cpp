// The five-language message table and how a thread follows the runtime's language.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ra_riz/classes/cls_component.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/frame/messages.h"
#include "ra_riz/frame/thread_state.h"
#include "ra_riz/model/error.h"
#include "ra_riz/services/services.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz {
namespace {

namespace rt = ra_riz::testing;

// One row of the expected table: message id, language number and exact text.
struct MessageRow {
  Long id;
  Long language;
  const char16_t* text;
};

// Exact to the blank; the Vietnamese texts are TCVN3 bytes as Latin-1 code units.
const MessageRow kMessages[] = {
    {5, 1038, u"Fájl megnyitási hiba: "},
    {6, 1038, u"Nem lehet üresen hagyni a mezőt!"},
    {7, 1038, u"Hibás karakterek! Számot kell megadni!"},
    {8, 1038, u"Hibás az utolsó karakter! Számot kell megadni!"},
    {9, 1038, u"Egész számot kell megadni!"},
    {10, 1038, u"Min/max. tartományon kivüli érték:"},
    {11, 1038, u"Maximum "},
    {12, 1038, u" karakter hosszú lehet a mező!"},
    {13, 1038, u"Sikertelen másolás"},
    {5, 2057, u"File open error:"},
    {6, 2057, u"Fields must be filled!"},
    {7, 2057, u"Wrong chars. You must enter number!"},
    {8, 2057, u"The last char is wrong. It must be a number!"},
    {9, 2057, u"You must enter an integer number."},
    {10, 2057, u"Out of min./max. range :"},
    {11, 2057, u"Max"},
    {12, 2057, u"  char long can be"},
    {13, 2057, u"Copy failed"},
    {5, 1066, u"Lçi më file:"},
    {6, 1066, u"§Ò nghÞ nhËp d÷ liÖu vµo miÒn!"},
    {7, 1066, u"Lçi kü tù!  §Ò nghÞ nhËp sè!"},
    {8, 1066, u" Ký tù cuèi cïng lçi! §Ò nghÞ nhËp sè!"},
    {9, 1066, u"§Ò nghÞ nhËp sè nguyªn !"},
    {10, 1066, u"TrÞ ngoµi miÒn min/max:"},
    {11, 1066, u"Max."},
    {12, 1066, u"Ký tù dµi!"},
    {13, 1066, u"Kh«ng sao chÐp ®\u00ADîc !"},
    {5, 2074, u"Greška otvaranja fajla:"},
    {6, 2074, u"Polje se nemože ostaviti prazno!"},
    {7, 2074, u"Pogrešni karakteri! Treba zadati broj!"},
    {8, 2074, u"Poslednji karakter je pogrešan! Treba zadati broj!"},
    {9, 2074, u"Treba zadati ceo broj!"},
    {10, 2074, u"Vrednost izvan min/maks.intervala:"},
    {11, 2074, u"Maksimalna"},
    {12, 2074, u" dozvoljena dužina karaktera!"},
    {13, 2074, u"Neuspešno kopiranje"},
    {5, 1048, u"Eroare deschidere fişier:"},
    {6, 1048, u"Câmpul nu poate fi lăsat liber!"},
    {7, 1048, u"Caractere eronate! Trebuie introdus număr!"},
    {8, 1048, u"Ultimul caracter este eronat! Trebuie introdus număr!"},
    {9, 1048, u"Trebuie introdus număr întreg!"},
    {10, 1048, u"Valoare în afara domeniului min/max:"},
    {11, 1048, u"Maxim"},
    {12, 1048, u" câmpul poate avea lungimea unui caracter!"},
    {13, 1048, u"Copiere nereuşită"},
};

// Message 6 in three languages, copied from the table, for the end-to-end checks through a box.
const String kFieldsEmptyHu = u"Nem lehet üresen hagyni a mezőt!";
const String kFieldsEmptyEn = u"Fields must be filled!";
const String kFieldsEmptyRo = u"Câmpul nu poate fi lăsat liber!";

// Message 6 as a user sees it: the box of an empty field.
String emptyFieldMessage(clsMix& mix, rt::Sandbox& sandbox) {
  // Boxes from earlier calls are cleared so only the one from this call is counted.
  sandbox.ui().clear();
  Boolean ok = true;
  // An empty input with the last argument true shows exactly one box, and its prompt is message 6.
  mix.fStr2Long(ok, u"", 1, 9, true);
  const auto boxes = sandbox.ui().boxes();
  // If no box or several appear, a marker text is returned so the comparison fails visibly instead
  // of indexing past the end.
  return boxes.size() == 1 ? boxes[0].prompt : u"<no single box>";
}

TEST(MessageTable, EveryIdInEveryLanguageIsExact) {
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    auto mix = clsMix::create();
    // The five languages that have rows in the table.
    for (const Long language : {1038, 2057, 1066, 2074, 1048}) {
      // The clsMix made above is subscribed, so raising the language moves the whole thread to it.
      sandbox.runtime().raise(language, u"");
      ASSERT_EQ(frame::currentMessageLanguage(), language);
      for (const MessageRow& row : kMessages) {
        if (row.language != language) continue;
        // Each failure is labelled with its id and language, since a single loop checks all 45
        // rows.
        SCOPED_TRACE(::testing::Message() << "id " << row.id << ", language " << language);
        EXPECT_EQ(frame::lookupMessage(row.id, u""), String(row.text));
        // The Hungarian text beside the id only names the message.
        EXPECT_EQ(frame::lookupMessage(row.id, u"something else"), String(row.text));
      }
    }
  });
}

// Blanks and invisible characters that an editor or a trimming helper would lose.
TEST(MessageTable, EdgeBlanksAndSoftHyphenSurvive) {
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    auto mix = clsMix::create();
    // The helper switches language and then looks up a message, so each check below depends only
    // on its own pair of arguments.
    auto text = [&](Long language, Long id) {
      sandbox.runtime().raise(language, u"");
      return frame::lookupMessage(id, u"");
    };
    // Each check targets one edge: a trailing blank, two leading blanks, two blanks inside, a
    // U+00AD soft hyphen, and a leading blank.
    EXPECT_EQ(text(1038, 11), u"Maximum ");
    EXPECT_EQ(text(1038, 5).back(), u' ');
    EXPECT_EQ(text(2057, 12).substr(0, 3), u"  c");
    EXPECT_NE(text(1066, 7).find(u"!  \u00A7"), String::npos);
    EXPECT_NE(text(1066, 13).find(u"\u00AE\u00AD\u00EEc"), String::npos);
    EXPECT_EQ(text(1066, 8).front(), u' ');
  });
}

TEST(LanguageFollowing, StartUpAppliesTheRuntimesLanguage) {
  struct Case {
    Long runtimeLanguage;
    Long expected;
  };
  // 2057, 1048, 1038 and 100000 are kept as they are. 1031, 0 and -2057 are not supported and
  // become 1038.
  const Case cases[] = {{2057, 2057}, {1048, 1048}, {1038, 1038}, {100000, 100000},
                        {1031, 1038}, {0, 1038},    {-2057, 1038}};
  rt::onFreshThread([&] {
    rt::Sandbox sandbox;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.runtimeLanguage);
      // A supported language different from the cases is applied first, through a clsMix, so that
      // every case shows a real change, including the fallbacks to 1038.
      sandbox.runtime().setCurrent(1066, u"Vietnamese");  // something else first
      auto before = clsMix::create();
      sandbox.runtime().setCurrent(c.runtimeLanguage, u"whatever");
      // The new clsMix applies the runtime's current language when it starts, even though before
      // is still alive.
      auto mix = clsMix::create();
      EXPECT_EQ(frame::currentMessageLanguage(), c.expected);
    }
    sandbox.runtime().setCurrent(2057, u"English");
    auto mix = clsMix::create();
    // The same rule is checked once end to end, through the prompt of a box.
    EXPECT_EQ(emptyFieldMessage(*mix, sandbox), kFieldsEmptyEn);
  });
}

// Every supported id is taken as it is, anything else falls back to Hungarian
// whatever was current, and the name that comes with the id never matters.
TEST(LanguageFollowing, NotificationRules) {
  struct Case {
    Long id;
    const char16_t* name;
    Long expected;
  };
  // Among these, 2147483647 and the lowest Long show that the extremes fall back to 1038 just like
  // 0 and -1.
  const Case cases[] = {{1038, u"Hungarian", 1038},
                        {2057, u"English", 2057},
                        {1066, u"Vietnamese", 1066},
                        {100000, u"Pseudo", 100000},
                        {2074, u"Serbian", 2074},
                        {1048, u"Romanian", 1048},
                        {2057, u"Magyar", 2057},
                        {2057, u"", 2057},
                        {1048, u"English", 1048},
                        {1031, u"German", 1038},
                        {1031, u"English", 1038},
                        {1033, u"English (US)", 1038},
                        {0, u"", 1038},
                        {-1, u"Hungarian", 1038},
                        {2147483647, u"", 1038},
                        {-2147483647 - 1, u"", 1038}};
  rt::onFreshThread([&] {
    rt::Sandbox sandbox;
    auto mix = clsMix::create();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.id);
      // A different supported language is raised first (2074 when the case is 1066, otherwise
      // 1066), so the outcome always differs from what was current. For example, {1031, "German"}
      // goes from 1066 to 1038.
      sandbox.runtime().raise(c.id == 1066 ? 2074 : 1066, u"");
      sandbox.runtime().raise(c.id, c.name);
      EXPECT_EQ(frame::currentMessageLanguage(), c.expected);
    }
  });
}

// A host's test whose objects exist before its sandbox: the sandbox's runtime is
// followed from the next message on, its current language and its changes alike.
TEST(LanguageFollowing, ASandboxMadeAfterTheObjectsIsFollowedAtTheNextMessage) {
  rt::onFreshThread([] {
    // This mix is created before any sandbox exists on the thread.
    auto mix = clsMix::create();
    {
      // The earlier sandbox lives only inside this block; its 1048 and the clsMix made under it
      // end with the block.
      rt::Sandbox earlier;
      earlier.runtime().setCurrent(1048, u"Romanian");
      auto other = clsMix::create();
    }
    rt::Sandbox sandbox;
    // After the new sandbox appears, the first message comes out as kFieldsEmptyHu, not in the
    // earlier 1048.
    EXPECT_EQ(emptyFieldMessage(*mix, sandbox), kFieldsEmptyHu);
    sandbox.runtime().raise(2057, u"English");
    // A change raised by the new runtime reaches the mix that existed before it.
    EXPECT_EQ(emptyFieldMessage(*mix, sandbox), kFieldsEmptyEn);
    EXPECT_EQ(sandbox.runtime().sourcesCreated(), 1);  // its tables, not the earlier one's
  });
}

TEST(LanguageFollowing, NotificationReachesEveryLaterLookupThroughAnyObject) {
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    // The current language is set before any clsMix exists, so the first creation applies it.
    sandbox.runtime().setCurrent(2057, u"English");
    auto first = clsMix::create();
    auto second = clsMix::create();
    EXPECT_EQ(emptyFieldMessage(*first, sandbox), kFieldsEmptyEn);

    sandbox.runtime().raise(1048, u"Romanian");
    EXPECT_EQ(emptyFieldMessage(*first, sandbox), kFieldsEmptyRo);
    EXPECT_EQ(emptyFieldMessage(*second, sandbox), kFieldsEmptyRo);
    // The global clsMix, never used before here, also gives the Romanian text, because the
    // language belongs to the thread and not to each object.
    EXPECT_EQ(emptyFieldMessage(*clsMix::global(), sandbox), kFieldsEmptyRo);

    sandbox.runtime().raise(1031, u"German");
    // 1031 is not supported, so every object falls back to Hungarian.
    EXPECT_EQ(emptyFieldMessage(*second, sandbox), kFieldsEmptyHu);

    // The pseudo-language is accepted; the embedded source serves it English.
    sandbox.runtime().raise(100000, u"Pseudo");
    EXPECT_EQ(frame::currentMessageLanguage(), 100000);
    EXPECT_EQ(emptyFieldMessage(*first, sandbox), kFieldsEmptyEn);
  });
}

TEST(LanguageFollowing, ReleasingAClsMixEndsItsSubscription) {
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    auto& runtime = sandbox.runtime();
    auto first = clsMix::create();
    auto second = clsMix::create();
    auto component = clsComponent::create();  // does not follow the runtime
    // Neither clsComponent nor clsDebug subscribes, so the count of 2 covers only the two clsMix.
    auto debug = clsDebug::create();
    EXPECT_EQ(runtime.liveSubscribers(), 2);

    // extra keeps the first clsMix alive after first is reset, so its subscription must survive.
    auto extra = first->get_clsMix();
    first.reset();
    EXPECT_EQ(runtime.liveSubscribers(), 2) << "a reference is still held";
    extra.reset();
    EXPECT_EQ(runtime.liveSubscribers(), 1);

    runtime.raise(2057, u"English");
    EXPECT_EQ(frame::currentMessageLanguage(), 2057);
    // With the last clsMix gone, nothing on this thread follows the runtime any more.
    second.reset();
    EXPECT_EQ(runtime.liveSubscribers(), 0);
    runtime.raise(1048, u"Romanian");
    EXPECT_EQ(frame::currentMessageLanguage(), 2057) << "no one is listening any more";
  });
}

// A runtime installed after the objects that refuses the library fails every call
// that needs a message, at once: the runtime's number and source, its description
// inside advice in the thread's language (Hungarian on a thread that has none yet).
// Nothing of the runtime is kept; once it accepts, the thread follows it.
TEST(LanguageFollowing, ARefusingRuntimeFailsEachCallWithAdvice) {
  struct Fault {
    const char* name;
    bool rt::ScriptedLanguageRuntime::*flag;
    Long number;
    const char16_t* source;
  };
  // Failures of the runtime support report ml_RuntimeSupport as the source; failures of the
  // message source report MessageSource.
  const Fault faults[] = {
      {"subscribe", &rt::ScriptedLanguageRuntime::failSubscribe, 429, u"ml_RuntimeSupport"},
      {"read language", &rt::ScriptedLanguageRuntime::failReadLanguage, 440, u"ml_RuntimeSupport"},
      {"create source", &rt::ScriptedLanguageRuntime::failCreateSource, 429, u"MessageSource"},
      {"refuse module", &rt::ScriptedLanguageRuntime::refuseModule, 440, u"MessageSource"},
  };
  struct Advice {
    Long language;  // the thread's before; 0: no object of its own, none applied
    const char16_t* before;
    const char16_t* after;
  };
  const Advice english = {
      2057, u"The language runtime the host installed refused the library (",
      u"). Install one that accepts it with platform::install, or put the previous one back."};
  const Advice hungarian = {
      1038, u"A gazdaprogram által telepített nyelvi futtatókörnyezet elutasította a könyvtárat (",
      u"). Telepítsen a platform::install hívással olyat, amely elfogadja, vagy tegye vissza az "
      u"előzőt."};
  // Each supported language has its own advice text. 100000 gets the English one, and a thread
  // with no language (0) gets the Hungarian one.
  const Advice advice[] = {
      hungarian,
      english,
      {1066, u"M«i tr\u00ADêng ng«n ng÷ do ch\u00AD¬ng tr×nh cµi ®Æt ®· tõ chèi th\u00AD viÖn (",
       u"). H·y dïng platform::install cµi ®Æt m«i tr\u00ADêng chÊp nhËn th\u00AD viÖn, hoÆc ®Æt "
       u"l¹i m«i tr\u00ADêng tr\u00ADíc ®ã."},
      {2074, u"Jezičko okruženje koje je program instalirao odbilo je biblioteku (",
       u"). Instalirajte pomoću platform::install okruženje koje je prihvata ili vratite "
       u"prethodno."},
      {1048, u"Mediul de limbă instalat de aplicaţie a refuzat biblioteca (",
       u"). Instalaţi cu platform::install unul care o acceptă sau puneţi la loc pe cel "
       u"anterior."},
      {100000, english.before, english.after},
      {0, hungarian.before, hungarian.after},
  };
  for (const Fault& f : faults) {
    for (const Advice& a : advice) {
      SCOPED_TRACE(::testing::Message() << f.name << ", language " << a.language);
      rt::onFreshThread([&] {
        std::shared_ptr<clsMix> mix;
        rt::Sandbox earlier;
        // For language 0 the mix is created on another thread, so this thread never applied a
        // language and has no clsMix start-up of its own.
        if (a.language == 0) {
          std::thread([&] { mix = clsMix::create(); }).join();
        } else {
          earlier.runtime().setCurrent(a.language, u"");
          mix = clsMix::create();
        }
        // This second sandbox replaces the earlier runtime while the mix still belongs to the
        // earlier one; its faults appear only at the next message.
        rt::Sandbox sandbox;
        // next always differs from a.language (2057 when that is 1048, else 1048), so the recovery
        // check sees a real switch.
        const Long next = a.language == 1048 ? 2057 : 1048;
        sandbox.runtime().setCurrent(next, u"");
        sandbox.runtime().*f.flag = true;
        // Two attempts show that a failure is not remembered: each call tries the runtime again
        // and fails the same way.
        for (int attempt = 0; attempt < 2; ++attempt) {
          try {
            mix->fValueErrorText(0, u"Y");
            ADD_FAILURE() << "no error";
          } catch (const Error& e) {
            EXPECT_EQ(e.number(), f.number);
            EXPECT_EQ(e.source(), f.source);
            // The description is the advice text before, the default text of the error number, and
            // the advice text after.
            EXPECT_EQ(e.description(), a.before + defaultErrorText(f.number) + a.after);
          }
          // messageLanguage is read straight from the thread state, so the check sees the thread's
          // own value, 0 included, unchanged by the failure.
          EXPECT_EQ(frame::threadState().messageLanguage, a.language);
          EXPECT_EQ(sandbox.runtime().liveSubscribers(), 0);
        }
        // A failed call shows no box at all.
        EXPECT_TRUE(sandbox.ui().boxes().empty());
        sandbox.runtime().*f.flag = false;
        // With the fault cleared, the same call succeeds: the thread takes the new runtime's
        // language and exactly one box appears.
        mix->fValueErrorText(0, u"Y");
        EXPECT_EQ(frame::currentMessageLanguage(), next);
        EXPECT_EQ(sandbox.ui().boxes().size(), 1u);
      });
    }
  }
}

// A host's own runtime may throw anything; what is not an Error becomes error 440
// with the same advice around its text.
TEST(LanguageFollowing, ARuntimesOwnExceptionIsTurnedIntoAnErrorWithAdvice) {
  struct Refusing : LanguageRuntime {
    // Subscribing throws a plain std::runtime_error, not an Error.
    std::unique_ptr<RuntimeSupport> subscribe(LanguageHandler /*handler*/) override {
      throw std::runtime_error("no subscriptions here");
    }
    // The message source works, so only the subscription fails.
    std::shared_ptr<MessageSource> createMessageSource() override {
      return std::make_shared<EmbeddedMessageSource>();
    }
  };
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    sandbox.runtime().setCurrent(2057, u"English");
    auto mix = clsMix::create();
    // The refusing runtime is installed after the mix exists, so the failure comes on the next
    // message call.
    platform::install(std::shared_ptr<LanguageRuntime>(std::make_shared<Refusing>()));
    try {
      mix->fValueErrorText(0, u"Y");
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), err::kAutomationError);
      EXPECT_EQ(e.source(), u"LanguageRuntime");
      // The thrown text "no subscriptions here" is placed between the English advice texts,
      // because the thread's language is 2057.
      EXPECT_EQ(e.description(),
                u"The language runtime the host installed refused the library (no subscriptions "
                u"here). Install one that accepts it with platform::install, or put the previous "
                u"one back.");
    }
  });
}

// What a host's own handler may do inside a change, with the library's subscriber
// (a clsMix's) and another host handler after it in the same round: every later
// handler gets the latest language, a dropped subscription is never called again
// (what its handler holds may be gone), a subscription made inside hears the next
// change, and an exception passes out once the others have run. The in-process
// runtime and the test double alike.
TEST(LanguageFollowing, AHostsHandlerMayActInsideTheChange) {
  enum Act {
    kRaiseAgain,
    kSubscribe,
    kDropItself,
    kDropTheNext,
    kDropTheObject,
    kReleaseTheRuntime,
    kCallTheLibrary,
    kThrow
  };
  struct Case {
    const char* name;
    Act act;
    Long language;            // the thread's after the first change, 2057
    std::vector<Long> later;  // what the last handler heard of both changes, 2057 and 1048
    int firstCalls;           // how often the acting handler was called
  };
  // Examples: for change again, the first handler sets 2074 inside the 2057 round, so the thread
  // ends at 2074, last hears 2074 and then 1048, and first runs three times. For drop the next
  // one's, last hears nothing. For release the runtime, the second change is skipped, so first
  // runs once and the thread ends at the new runtime's 1066.
  const Case cases[] = {
      {"change again", kRaiseAgain, 2074, {2074, 1048}, 3},
      {"subscribe", kSubscribe, 2057, {2057, 1048}, 2},
      {"drop its own subscription", kDropItself, 2057, {2057, 1048}, 1},
      {"drop the next one's", kDropTheNext, 2057, {}, 2},
      {"release the last clsMix", kDropTheObject, 1038, {2057, 1048}, 2},
      {"release the runtime", kReleaseTheRuntime, 1066, {2057}, 1},
      {"call the library", kCallTheLibrary, 2057, {2057, 1048}, 2},
      {"throw", kThrow, 2057, {2057, 1048}, 2},
  };
  using Make = std::function<std::shared_ptr<InProcessLanguageRuntime>()>;
  // The scripted runtime converts to shared_ptr<InProcessLanguageRuntime>, so both kinds run the
  // same cases through the same interface.
  const std::pair<const char*, Make> runtimes[] = {
      {"in-process", [] { return std::make_shared<InProcessLanguageRuntime>(); }},
      {"scripted", [] { return std::make_shared<rt::ScriptedLanguageRuntime>(); }}};
  for (const auto& [kind, make] : runtimes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << kind << ", " << c.name);
      // make is captured by an explicit init-capture because it comes from a structured binding.
      rt::onFreshThread([&, &make = make] {
        rt::Sandbox sandbox;
        auto runtime = make();
        // The weak pointer lets the release case check that the dropped runtime was really freed.
        const std::weak_ptr<InProcessLanguageRuntime> watch = runtime;
        platform::install(std::shared_ptr<LanguageRuntime>(runtime));
        std::unique_ptr<RuntimeSupport> first;
        std::unique_ptr<RuntimeSupport> last;
        std::unique_ptr<RuntimeSupport> inside;
        std::vector<Long> lastHeard;
        std::vector<Long> insideHeard;
        // The vector is freed with last's subscription in the drop-the-next case, so any call to
        // that dropped handler would touch freed memory.
        auto lastsOwn = std::make_unique<std::vector<Long>>();  // freed with its subscription
        std::shared_ptr<clsMix> mix;
        String box;
        int firstCalls = 0;
        // first subscribes before the mix and last after it, so in each round it is the first
        // handler called, ahead of the library's subscriber and of last.
        first = runtime->subscribe([&](Long /*id*/, const String& /*name*/) {
          // The handler acts only on its first call; later calls are only counted.
          if (++firstCalls > 1) return;
          switch (c.act) {
            case kRaiseAgain:
              runtime->setLanguage(2074, u"Serbian");
              break;
            case kSubscribe:
              inside = runtime->subscribe(
                  [&](Long id, const String& /*name*/) { insideHeard.push_back(id); });
              break;
            case kDropItself:
              first.reset();
              break;
            case kDropTheNext:
              last.reset();
              lastsOwn.reset();
              break;
            case kDropTheObject:
              mix.reset();
              break;
            case kReleaseTheRuntime:
              platform::install(std::shared_ptr<LanguageRuntime>(
                  std::make_shared<InProcessLanguageRuntime>(1066, u"Vietnamese")));
              runtime.reset();
              break;
            case kCallTheLibrary:
              mix->fValueErrorText(0, u"Y");
              box = sandbox.ui().boxes().back().prompt;
              break;
            case kThrow:
              throw std::runtime_error("the host's own");
          }
        });
        // The clsMix subscribes here, between the two host handlers.
        mix = clsMix::create();
        // last holds only a raw pointer to lastsOwn, which is why it must never run once its
        // subscription is dropped.
        last = runtime->subscribe([&lastHeard, own = lastsOwn.get()](Long id, const String&) {
          own->push_back(id);
          lastHeard.push_back(id);
        });

        if (c.act == kThrow) {
          // The host's exception must come out of setLanguage only after the other handlers have
          // run, so the language is still 2057.
          EXPECT_THROW(runtime->setLanguage(2057, u"English"), std::runtime_error);
        } else {
          runtime->setLanguage(2057, u"English");
        }
        EXPECT_EQ(frame::currentMessageLanguage(), c.language);
        // In the release case runtime is null, so the second change is skipped.
        if (runtime) runtime->setLanguage(1048, u"Romanian");
        EXPECT_EQ(lastHeard, c.later);
        EXPECT_EQ(firstCalls, c.firstCalls);
        if (c.act == kSubscribe) {
          EXPECT_EQ(insideHeard, std::vector<Long>{1048});
        }
        if (c.act == kCallTheLibrary) {
          EXPECT_EQ(box, kFieldsEmptyEn);
        }
        if (c.act == kReleaseTheRuntime) {
          EXPECT_TRUE(watch.expired());
        }
      });
    }
  }
}

// Twelve objects of all three classes and the global clsMix share one source and one table load
// for the thread.
TEST(MessageInitialisation, ModuleIsHandedToTheSourceOncePerThread) {
  rt::onFreshThread([] {
    rt::Sandbox sandbox;
    std::vector<Object> objects;
    for (int i = 0; i < 4; ++i) {
      objects.push_back(clsDebug::create());
      objects.push_back(clsMix::create());
      objects.push_back(clsComponent::create());
    }
    objects.push_back(clsMix::global());
    EXPECT_EQ(sandbox.runtime().sourcesCreated(), 1);
    EXPECT_EQ(sandbox.runtime().tablesLoaded(), 1);
  });
}

}  // namespace
}  // namespace ra_riz
