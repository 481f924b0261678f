/*
 * Saves and restores a host form's window state, position and size, either through the settings
 * store under keys prefixed by the form's Name, or through the thread's strategy object when one
 * is set. Both restore paths first set WindowState through applyState. Only a normal state (0)
 * goes on to placeAndFit, which reads Left, Top, Width and Height through a StoredNumber callback,
 * so one placement and screen-fitting routine serves both sources. Forms are reached only by
 * property name through get and let. Without a strategy, an empty application title makes both
 * save and load return at once.
 */
#include "ra_riz/settings/form_position.h"

#include <cfloat>
#include <cmath>
#include <functional>

#include "ra_riz/frame/thread_state.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"
#include "ra_riz/services/number_reader.h"
#include "ra_riz/services/services.h"
#include "ra_riz/settings/mix_strategy.h"
#include "ra_riz/settings/settings_members.h"

namespace ra_riz::settings {
namespace {

// Offset in the form's own units, used both when a stored position is negative and when a window
// is pulled back inside the screen.
constexpr Double kMargin = 100;

// Returns the same reference it was given, after raising 13 for a null object or one that is not a
// Form; placeAndFit never calls it, so restoring works on any object with the properties.
const Object& asForm(const Object& objDlg) {
  if (!objDlg || !objDlg->isA(u"Form")) throw Error(err::kTypeMismatch);
  return objDlg;
}

// Double to Single with the platform's overflow check.
Single toSingle(Double value) {
  // Only finite values are range-checked: 1e39 raises overflow, while an infinity or NaN reaches
  // the cast unchanged.
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) throw Error(err::kOverflow);
  return static_cast<Single>(value);
}

// Errors of the form, such as a missing property, propagate to the caller.
Double property(const Object& form, StringView name) { return form->get(name).toDouble(); }
void setProperty(const Object& form, StringView name, Variant value) {
  form->let(name, std::move(value));
}

// Where the stored Left, Top, Width and Height of one restore come from.
using StoredNumber = std::function<Double(StringView key)>;

// The shared steps of a restore after the window state is known to be 0.
void placeAndFit(const Object& form, const StoredNumber& stored) {
  const auto screen = platform::screen();
  // Virtual screen size in twips, from pixels times twips per pixel and rounded; for example 1920
  // pixels at 15 gives 28800.
  const Long screenW = roundToLong(screen->virtualWidthPixels() * screen->twipsPerPixelX());
  const Long screenH = roundToLong(screen->virtualHeightPixels() * screen->twipsPerPixelY());

  Single left = 0;
  Single top = 0;
  Single w = 0;
  Single h = 0;
  // Only a manually placed form takes the stored Left and Top; otherwise left and top stay 0 for
  // the checks below.
  if (form->get(u"StartUpPosition").toLong() == 0) {
    left = toSingle(stored(u"Left"));
    top = toSingle(stored(u"Top"));
    setProperty(form, u"Left", left);
    setProperty(form, u"Top", top);
  }
  bool readSize = true;
  // A Form reads its stored size only with BorderStyle 2 or 5; an object that is not a Form always
  // reads it.
  if (form->isA(u"Form")) {
    const Long border = form->get(u"BorderStyle").toLong();
    readSize = border == 2 || border == 5;
  }
  if (readSize) {
    w = toSingle(stored(u"Width"));
    h = toSingle(stored(u"Height"));
    // Zero or negative stored sizes leave the form's size as it was.
    if (w > 0 && h > 0) {
      setProperty(form, u"Width", w);
      setProperty(form, u"Height", h);
    }
  }
  // The locals left and top keep the stored negative value, so the fitting checks below still use
  // it.
  if (left < 0) setProperty(form, u"Left", Single{kMargin});
  if (top < 0) setProperty(form, u"Top", Single{kMargin});
  Double width = w;
  Double height = h;
  // When either stored size is 0, because it was not read or was stored as 0, fitting uses the
  // form's current size.
  if (w == 0 || h == 0) {
    width = property(form, u"Width");
    height = property(form, u"Height");
  }
  Double limitW = screenW;
  Double limitH = screenH;
  // If the virtual screen measures 0 in either direction, both limits fall back to the primary
  // screen.
  if (screenW == 0 || screenH == 0) {
    limitW = screen->primaryWidthTwips();
    limitH = screen->primaryHeightTwips();
  }
  // With limitW 28800, width 9600 and left 20000, the sum is 29600 > 28800, so Left becomes 28800
  // - 9600 - 100 = 19100.
  if (left + width > limitW) setProperty(form, u"Left", toSingle(limitW - width - kMargin));
  if (top + height > limitH) setProperty(form, u"Top", toSingle(limitH - height - kMargin));
}

// Sets the window state; true when the position and size are to be restored.
bool applyState(const Object& form, Integer state) {
  // Out-of-range states become 0, so a stored 5 restores as a normal window and the position
  // restore goes ahead.
  if (state < 0 || state > 2) state = 0;
  setProperty(form, u"WindowState", state);
  return state == 0;
}

}  // namespace

// Each member holds its own reference to the form: the host's strategy or the
// form's own properties may drop the variable the caller passed.
void FormPositionMembers::fFormKeyPress(Integer iKeyAscii, const Object& passed) const {
  const Object objDlg = passed;
  const Object& form = asForm(objDlg);
  // asForm runs first, so a non-Form raises 13 even for keys other than Escape; the unload itself
  // goes through the user interface backend.
  if (iKeyAscii == 27) platform::userInterface()->unloadForm(form);
}

void FormPositionMembers::fFormSetup(const Object& passed) const {
  const Object objDlg = passed;
  setProperty(asForm(objDlg), u"KeyPreview", true);
}

void FormPositionMembers::fSaveFormPos(const Object& passed) const {
  const Object objDlg = passed;
  // The strategy is read from the thread state on every call, so installing one changes where the
  // next save goes.
  const auto strategy = frame::threadState().strategy;
  if (!strategy) {
    if (frame::threadState().appTitle.empty()) return;
    const Object& form = asForm(objDlg);
    const SettingsMembers store;
    const String name = form->get(u"Name").toText();
    // Keys are the form's Name plus a suffix, such as "frmMainLeft"; this is the same naming that
    // fLoadFormPos reads back.
    store.fSaveSettingNr1(name + u"WinState", form->get(u"WindowState"));
    store.fSaveSettingNr1(name + u"Left", form->get(u"Left"));
    store.fSaveSettingNr1(name + u"Top", form->get(u"Top"));
    // Width and Height are written only for a normal window, so the stored size stays that of the
    // last normal window.
    if (form->get(u"WindowState").toLong() == 0) {
      store.fSaveSettingNr1(name + u"Width", form->get(u"Width"));
      store.fSaveSettingNr1(name + u"Height", form->get(u"Height"));
    }
    return;
  }
  // ExtractCategory runs before the Form check, so the strategy sees the object even when it then
  // fails with 13.
  const Variant category = strategy->ExtractCategory(objDlg);
  const Object& form = asForm(objDlg);
  strategy->IntegerValue(category, u"WinState", form->get(u"WindowState").toInteger());
  strategy->LongValue(category, u"Left", roundToLong(property(form, u"Left")));
  strategy->LongValue(category, u"Top", roundToLong(property(form, u"Top")));
  if (form->get(u"WindowState").toLong() == 0) {
    strategy->LongValue(category, u"Width", roundToLong(property(form, u"Width")));
    strategy->LongValue(category, u"Height", roundToLong(property(form, u"Height")));
  }
}

void FormPositionMembers::fLoadFormPos(const Object& passed, Boolean /*bLoadMainIcon*/) const {
  const Object objDlg = passed;
  const auto strategy = frame::threadState().strategy;
  if (!strategy) {
    if (frame::threadState().appTitle.empty()) return;
    // The null check comes after the title check, so an empty title returns quietly even for a
    // null form.
    if (!objDlg) throw Error(err::kObjectNotSet);
    const SettingsMembers store;
    const String name = objDlg->get(u"Name").toText();
    // Each stored number is found under the form's Name plus the key, and its text is parsed by
    // readNumberInvariant.
    auto stored = [&](StringView key) {
      return readNumberInvariant(store.fGetSetting(name + String(key)).toText());
    };
    const String stateText = store.fGetSetting(name + u"WinState").toText();
    // A missing WinState counts as 0, so the position restore still runs.
    const Integer state =
        stateText.empty() ? Integer{0} : roundToInteger(readNumberInvariant(stateText));
    if (!applyState(objDlg, state)) return;
    placeAndFit(objDlg, stored);
    return;
  }
  try {
    const Variant category = strategy->ExtractCategory(objDlg);
    // In this path ExtractCategory is called even when the title is empty.
    if (frame::threadState().appTitle.empty()) return;
    // Nothing stored leaves the form alone, so a missing one is no fault yet.
    if (!strategy->CheckInteger(category, u"WinState")) return;
    // A null form is only detected after CheckInteger succeeds, and the error then goes to
    // OnLoadFormPosError.
    if (!objDlg) throw Error(err::kObjectNotSet);
    if (!applyState(objDlg, strategy->IntegerValue(category, u"WinState"))) return;
    // Values come through LongValue, so the restored Left, Top, Width and Height are whole
    // numbers.
    placeAndFit(objDlg, [&](StringView key) -> Double {
      return strategy->LongValue(category, String(key));
    });
  } catch (const Error& e) {
    // Only Error exceptions are routed here. Anything OnLoadFormPosError itself raises leaves the
    // catch block and reaches the caller.
    strategy->OnLoadFormPosError(objDlg, e.number(), e.source(), e.description(), e.helpFile(),
                                 e.helpContext());
  }
}

}  // namespace ra_riz::settings
