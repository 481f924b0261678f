#include "ra_riz/collections/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "ra_riz/model/error.h"
#include "ra_riz/model/live_objects.h"

namespace ra_riz {

struct HungarianCollation::Collator {
  std::unique_ptr<icu::Collator> icu;
};

HungarianCollation::HungarianCollation(Key) : collator_(std::make_unique<Collator>()) {
  UErrorCode status = U_ZERO_ERROR;
  collator_->icu.reset(icu::Collator::createInstance(icu::Locale("hu", "HU"), status));
  if (U_SUCCESS(status)) collator_->icu->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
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
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        collator_->icu->compare(x->data(), static_cast<int32_t>(x->size()), y->data(),
                                static_cast<int32_t>(y->size()), status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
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
