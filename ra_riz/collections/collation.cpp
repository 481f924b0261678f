#include "ra_riz/collections/collation.h"

#include <dlfcn.h>
#include <unicode/ucol.h>
#include <unicode/uvernum.h>

#include <string>

#include "ra_riz/model/error.h"
#include "ra_riz/model/live_objects.h"
#include "ra_riz/model/utf.h"

namespace ra_riz {
namespace {

// ICU is loaded when the first collation is made, not with the library: it is
// most of what a program linked with the library would otherwise resolve at
// start-up, and only collation uses it. Its C entry points carry the version in
// their names (ucol_open_72), as its headers spell them.
#define RA_RIZ_ICU_NAME_(name) #name
#define RA_RIZ_ICU_NAME(name) RA_RIZ_ICU_NAME_(name)

struct IcuCollation {
  decltype(&ucol_open) open = nullptr;
  decltype(&ucol_setAttribute) setAttribute = nullptr;
  decltype(&ucol_strcoll) strcoll = nullptr;
  decltype(&ucol_close) close = nullptr;
  std::string failure;
};

const IcuCollation& icu() {
  static const IcuCollation loaded = [] {
    IcuCollation api;
    const std::string library = "libicui18n.so." + std::to_string(U_ICU_VERSION_MAJOR_NUM);
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      api.failure = ::dlerror();
      return api;
    }
    // Kept loaded for the life of the process: collators may outlive any one user.
    api.open = reinterpret_cast<decltype(api.open)>(::dlsym(handle, RA_RIZ_ICU_NAME(ucol_open)));
    api.setAttribute = reinterpret_cast<decltype(api.setAttribute)>(
        ::dlsym(handle, RA_RIZ_ICU_NAME(ucol_setAttribute)));
    api.strcoll =
        reinterpret_cast<decltype(api.strcoll)>(::dlsym(handle, RA_RIZ_ICU_NAME(ucol_strcoll)));
    api.close = reinterpret_cast<decltype(api.close)>(::dlsym(handle, RA_RIZ_ICU_NAME(ucol_close)));
    if (!api.open || !api.setAttribute || !api.strcoll || !api.close) {
      api.failure = library + " lacks the collation functions";
      api.open = nullptr;
    }
    return api;
  }();
  return loaded;
}

}  // namespace

struct HungarianCollation::Collator {
  UCollator* icu = nullptr;
  ~Collator() {
    if (icu != nullptr) ra_riz::icu().close(icu);
  }
};

HungarianCollation::HungarianCollation(Key) : collator_(std::make_unique<Collator>()) {
  const IcuCollation& api = ra_riz::icu();
  if (api.open == nullptr) {
    throw Error(err::kInvalidProcedureCall, u"HungarianCollation",
                u"ICU cannot be loaded: " + fromUtf8(api.failure));
  }
  UErrorCode status = U_ZERO_ERROR;
  collator_->icu = api.open("hu_HU", &status);
  if (U_SUCCESS(status)) api.setAttribute(collator_->icu, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
  if (U_FAILURE(status) || collator_->icu == nullptr) {
    throw Error(err::kInvalidProcedureCall, u"HungarianCollation",
                u"ICU has no Hungarian collation: " + String(u"status ") +
                    Variant(static_cast<Long>(status)).toText());
  }
}

HungarianCollation::~HungarianCollation() = default;

std::shared_ptr<HungarianCollation> HungarianCollation::create() {
  return makeCounted<HungarianCollation>(Key{});
}

int HungarianCollation::compare(const Variant& a, const Variant& b) const {
  const auto* x = a.getIf<String>();
  const auto* y = b.getIf<String>();
  if (x != nullptr && y != nullptr) {
    // ICU's comparison is const and safe from several threads on one collator.
    const UCollationResult r =
        x->size() <= INT32_MAX && y->size() <= INT32_MAX
            ? ra_riz::icu().strcoll(collator_->icu, x->data(), static_cast<int32_t>(x->size()),
                                    y->data(), static_cast<int32_t>(y->size()))
            : UCOL_EQUAL;
    if (r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
    // Equal to the collation (or a text too long for it): the code units decide, so
    // that different Strings never count as the same.
    return *x < *y ? -1 : *x == *y ? 0 : 1;
  }
  const auto order = ra_riz::compare(a, b);
  if (!order) return 0;
  return *order < 0 ? -1 : *order > 0 ? 1 : 0;
}

Boolean HungarianCollation::Greater(Variant& SmallerValue, Variant& GreaterValue) {
  return compare(SmallerValue, GreaterValue) < 0;
}

Boolean HungarianCollation::Smaller(Variant& SmallerValue, Variant& GreaterValue) {
  return compare(SmallerValue, GreaterValue) < 0;
}

Boolean HungarianCollation::Equal(Variant& Value1, Variant& Value2) {
  return compare(Value1, Value2) == 0 && ra_riz::compare(Value1, Value2).has_value();
}

}  // namespace ra_riz
