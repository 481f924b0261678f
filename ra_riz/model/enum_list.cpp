// The recorded enumerations hosts list.
#include "ra_riz/model/enum_list.h"

#include <map>
#include <mutex>

namespace ra_riz {
namespace {

// The mutex serializes listEnum and enumerations(); std::less<> lets the map be searched by string
// views without building a String.
struct EnumLists {
  std::mutex mutex;
  std::map<String, EnumInfo, std::less<>> byName;
};
// A function-local static is built on first use, so a listEnum call from another file's static
// initializer always finds the registry ready.
EnumLists& enumLists() {
  static EnumLists lists;
  return lists;
}

// "err::kOverflow" -> "Overflow", "eatDms" -> "eatDms".
String hostName(std::u16string_view cppName) {
  if (const auto colon = cppName.rfind(u':'); colon != std::u16string_view::npos) {
    cppName.remove_prefix(colon + 1);
  }
  // The k is dropped only when an uppercase letter follows, so a name such as "kind" stays whole.
  if (cppName.size() > 1 && cppName[0] == u'k' && cppName[1] >= u'A' && cppName[1] <= u'Z') {
    cppName.remove_prefix(1);
  }
  return String(cppName);
}

}  // namespace

bool listEnum(StringView name, StringView doc, std::initializer_list<EnumValue> values) {
  EnumInfo info{String(name), String(doc), {}};
  for (const auto& [cppName, value] : values) info.values.emplace_back(hostName(cppName), value);
  auto& lists = enumLists();
  std::lock_guard lock(lists.mutex);
  // try_emplace ignores a second listing under a name already recorded, so the first one wins.
  lists.byName.try_emplace(info.name, std::move(info));
  return true;
}

std::vector<EnumInfo> enumerations() {
  auto& lists = enumLists();
  std::lock_guard lock(lists.mutex);
  std::vector<EnumInfo> all;
  // Copies are returned, so callers hold a snapshot that later listings do not change.
  for (const auto& [name, info] : lists.byName) all.push_back(info);
  return all;
}

}  // namespace ra_riz
