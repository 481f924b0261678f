/*
 * Gives every IMixStrategy virtual a body that does nothing and answers 0, false, the empty text
 * or Empty, so a host overrides only what it needs. Because CheckInteger answers false here,
 * fLoadFormPos restores nothing through a bare strategy.
 */
#include "ra_riz/settings/mix_strategy.h"

namespace ra_riz {

// NOLINTBEGIN(performance-unnecessary-value-param): a host overrides these signatures.
Long IMixStrategy::LongValue(Variant, String) { return 0; }
void IMixStrategy::LongValue(Variant, String, Long) {}
Integer IMixStrategy::IntegerValue(Variant, String) { return 0; }
void IMixStrategy::IntegerValue(Variant, String, Integer) {}
Boolean IMixStrategy::CheckInteger(Variant, String) { return false; }
Boolean IMixStrategy::BoolValue(Variant, String) { return false; }
void IMixStrategy::BoolValue(Variant, String, Boolean) {}
String IMixStrategy::StringValue(Variant, String) { return {}; }
void IMixStrategy::StringValue(Variant, String, String) {}
Variant IMixStrategy::ExtractCategory(ra_riz::Object) { return {}; }
void IMixStrategy::OnLoadFormPosError(ra_riz::Object, Long, Variant, Variant, Variant, Variant) {}
// NOLINTEND(performance-unnecessary-value-param)

}  // namespace ra_riz
