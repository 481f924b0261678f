// Member names matched as hosts spell them.
#include "ra_riz/model/invoke_by_table.h"

namespace ra_riz {

bool sameMemberName(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (detail::foldedUnit(a[i]) != detail::foldedUnit(b[i])) return false;
  }
  return true;
}

}  // namespace ra_riz
