/*
 * Serves message texts from a fixed table of nine ids by five languages, and keeps one
 * process-wide current language with per-thread change notification. EmbeddedMessageSource answers
 * getString only after loadStringTables has accepted the library's handle.
 * InProcessLanguageRuntime guards the language, a version counter and the subscriber list with one
 * mutex; each setLanguage bumps the version, and each Subscriber records its thread and the last
 * version it heard. deliverPending runs the calling thread's handlers that are behind, and the
 * Support returned by subscribe removes its Subscriber when destroyed.
 */
#include "ra_riz/services/language_runtime.h"

#include <algorithm>
#include <array>
#include <exception>

#include "ra_riz/model/error.h"

namespace ra_riz {
namespace {

// Column order of kMessages: getString turns a language id into its index here, so 1066 selects
// column 2.
constexpr std::array<Long, 5> kTableLanguages = {1038, 2057, 1066, 2074, 1048};
// Message ids kFirstId..kFirstId+8 map to rows 0..8.
constexpr Long kFirstId = 5;
constexpr Long kPseudoLanguage = 100000;

// Ids 5..13; columns in the order of kTableLanguages. The Vietnamese column holds
// TCVN3 bytes, each as the code unit of the same number.
constexpr const char16_t* kMessages[9][5] = {
    {u"F\u00E1jl megnyit\u00E1si hiba: ", u"File open error:", u"L\u00E7i m\u00EB file:",
     u"Gre\u0161ka otvaranja fajla:", u"Eroare deschidere fi\u015Fier:"},
    {u"Nem lehet \u00FCresen hagyni a mez\u0151t!", u"Fields must be filled!",
     u"\u00A7\u00D2 ngh\u00DE nh\u00CBp d\u00F7 li\u00D6u v\u00B5o mi\u00D2n!",
     u"Polje se nemo\u017Ee ostaviti prazno!", u"C\u00E2mpul nu poate fi l\u0103sat liber!"},
    {u"Hib\u00E1s karakterek! Sz\u00E1mot kell megadni!", u"Wrong chars. You must enter number!",
     u"L\u00E7i k\u00FC t\u00F9!  \u00A7\u00D2 ngh\u00DE nh\u00CBp s\u00E8!",
     u"Pogre\u0161ni karakteri! Treba zadati broj!",
     u"Caractere eronate! Trebuie introdus num\u0103r!"},
    {u"Hib\u00E1s az utols\u00F3 karakter! Sz\u00E1mot kell megadni!",
     u"The last char is wrong. It must be a number!",
     u" K\u00FD t\u00F9 cu\u00E8i c\u00EFng l\u00E7i! \u00A7\u00D2 ngh\u00DE nh\u00CBp s\u00E8!",
     u"Poslednji karakter je pogre\u0161an! Treba zadati broj!",
     u"Ultimul caracter este eronat! Trebuie introdus num\u0103r!"},
    {u"Eg\u00E9sz sz\u00E1mot kell megadni!", u"You must enter an integer number.",
     u"\u00A7\u00D2 ngh\u00DE nh\u00CBp s\u00E8 nguy\u00AAn !", u"Treba zadati ceo broj!",
     u"Trebuie introdus num\u0103r \u00EEntreg!"},
    {u"Min/max. tartom\u00E1nyon kiv\u00FCli \u00E9rt\u00E9k:", u"Out of min./max. range :",
     u"Tr\u00DE ngo\u00B5i mi\u00D2n min/max:", u"Vrednost izvan min/maks.intervala:",
     u"Valoare \u00EEn afara domeniului min/max:"},
    {u"Maximum ", u"Max", u"Max.", u"Maksimalna", u"Maxim"},
    {u" karakter hossz\u00FA lehet a mez\u0151!", u"  char long can be",
     u"K\u00FD t\u00F9 d\u00B5i!", u" dozvoljena du\u017Eina karaktera!",
     u" c\u00E2mpul poate avea lungimea unui caracter!"},
    {u"Sikertelen m\u00E1sol\u00E1s", u"Copy failed",
     u"Kh\u00ABng sao ch\u00D0p \u00AE\u00AD\u00EEc !", u"Neuspe\u0161no kopiranje",
     u"Copiere nereu\u015Fit\u0103"},
};

}  // namespace

// Sets loaded_ only on success; a refused handle throws and leaves an earlier successful load in
// effect.
void EmbeddedMessageSource::loadStringTables(Long moduleHandle) {
  if (moduleHandle != kLibraryModuleHandle) {
    throw Error(err::kInvalidProcedureCall, u"MessageSource", u"No string tables in this module");
  }
  loaded_ = true;
}

String EmbeddedMessageSource::getString(Long id, Long languageId) {
  if (!loaded_) {
    throw Error(err::kInvalidProcedureCall, u"MessageSource", u"String tables are not loaded");
  }
  if (languageId == kPseudoLanguage) languageId = 2057;
  const auto column = std::find(kTableLanguages.begin(), kTableLanguages.end(), languageId);
  // The range and language checks come before any indexing, so an unmatched column is never used.
  // Id 14 gives the empty text, and so does any language not in kTableLanguages. Id 7 with
  // language 100000 reads row 2, column 1.
  if (id < kFirstId || id >= kFirstId + 9 || column == kTableLanguages.end()) return {};
  return kMessages[id - kFirstId][column - kTableLanguages.begin()];
}

// Holds the runtime weakly, so a subscription never keeps the runtime alive, and its Subscriber
// strongly, so it can erase exactly that entry.
class InProcessLanguageRuntime::Support : public RuntimeSupport {
 public:
  Support(std::weak_ptr<InProcessLanguageRuntime> runtime, std::shared_ptr<Subscriber> subscriber)
      : runtime_(std::move(runtime)), subscriber_(std::move(subscriber)) {}
  // If the runtime is already gone there is no list to leave. A handler already running for this
  // Subscriber holds its own copy in deliverPending, so the object outlives the call.
  ~Support() override {
    if (auto runtime = runtime_.lock()) {
      std::lock_guard lock(runtime->mutex_);
      std::erase(runtime->subscribers_, subscriber_);
    }
  }
  Long languageId() override {
    auto runtime = alive();
    std::lock_guard lock(runtime->mutex_);
    return runtime->languageId_;
  }
  String language() override {
    auto runtime = alive();
    std::lock_guard lock(runtime->mutex_);
    return runtime->language_;
  }

 private:
  std::shared_ptr<InProcessLanguageRuntime> alive() const {
    auto runtime = runtime_.lock();
    // Error 440 once every owner of the runtime has released it.
    if (!runtime) throw Error(err::kAutomationError, u"ml_RuntimeSupport");
    return runtime;
  }
  std::weak_ptr<InProcessLanguageRuntime> runtime_;
  std::shared_ptr<Subscriber> subscriber_;
};

InProcessLanguageRuntime::InProcessLanguageRuntime(Long languageId, String language)
    : languageId_(languageId), language_(std::move(language)) {}

void InProcessLanguageRuntime::setLanguage(Long languageId, String language) {
  // Null when the runtime is not held by a shared_ptr; otherwise keeps it alive through
  // deliverPending.
  const auto keep = weak_from_this().lock();  // a handler may release the runtime
  {
    std::lock_guard lock(mutex_);
    languageId_ = languageId;
    language_ = std::move(language);
    // Makes every subscriber due again, but only this thread's are delivered here; others wait for
    // their own deliverPending.
    ++version_;
  }
  deliverPending();
}

// Leaves version_ alone, so no handler treats this as a change; handlers only hear it with the
// next setLanguage.
void InProcessLanguageRuntime::setCurrentQuietly(Long languageId, String language) {
  std::lock_guard lock(mutex_);
  languageId_ = languageId;
  language_ = std::move(language);
}

std::pair<Long, String> InProcessLanguageRuntime::currentLanguage() const {
  std::lock_guard lock(mutex_);
  return {languageId_, language_};
}

int InProcessLanguageRuntime::subscriberCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(subscribers_.size());
}

std::unique_ptr<RuntimeSupport> InProcessLanguageRuntime::subscribe(LanguageHandler handler) {
  std::lock_guard lock(mutex_);
  // Seen starts at the current version, so a new subscriber is not told of changes made before it
  // joined.
  auto subscriber = std::make_shared<Subscriber>(
      Subscriber{std::this_thread::get_id(), std::move(handler), version_});
  subscribers_.push_back(subscriber);
  return std::make_unique<Support>(weak_from_this(), std::move(subscriber));
}

std::shared_ptr<MessageSource> InProcessLanguageRuntime::createMessageSource() {
  return std::make_shared<EmbeddedMessageSource>();
}

// Handlers run only for Subscribers recorded with the calling thread's id.
void InProcessLanguageRuntime::deliverPending() {
  const auto keep = weak_from_this().lock();  // a handler may release the runtime
  const auto self = std::this_thread::get_id();
  std::exception_ptr failure;
  // One handler at a time, each looked up afresh and run unlocked: a handler may
  // change the language again (the others then get the newer one), subscribe, drop
  // a subscription (never called after that) or throw (the others still run).
  for (;;) {
    std::shared_ptr<Subscriber> due;
    Long id = 0;
    String name;
    {
      std::lock_guard lock(mutex_);
      const auto found = std::find_if(subscribers_.begin(), subscribers_.end(), [&](const auto& s) {
        return s->thread == self && s->seen != version_;
      });
      if (found == subscribers_.end()) break;
      due = *found;
      // Marked before the unlocked call, so a handler that calls deliverPending again is not run
      // twice for the same version. If it calls setLanguage, version_ moves on and the handlers
      // already served become due again.
      due->seen = version_;
      id = languageId_;
      name = language_;
    }
    try {
      due->handler(id, name);
    } catch (...) {
      // Only the first exception is kept; later ones are dropped so every due handler still runs.
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

// Exact, case-sensitive match: "HU" gives 0. The ids are those of kTableLanguages in the same
// order.
Long languageIdForCode(std::string_view code) {
  if (code == "hu") return 1038;
  if (code == "en") return 2057;
  if (code == "vi") return 1066;
  if (code == "sr") return 2074;
  if (code == "ro") return 1048;
  return 0;
}

}  // namespace ra_riz
