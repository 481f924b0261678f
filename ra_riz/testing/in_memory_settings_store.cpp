/*
 * Keeps settings in one ordered map keyed by application, section and key, and every method holds
 * the mutex for its whole body. save overwrites any earlier value, read falls back to the caller's
 * default, and list scans the whole map.
 */
#include "ra_riz/testing/in_memory_settings_store.h"

namespace ra_riz::testing {

void InMemorySettingsStore::save(const String& application, const String& section,
                                 const String& key, const String& value) {
  std::lock_guard lock(mutex_);
  values_[{application, section, key}] = value;
}

String InMemorySettingsStore::read(const String& application, const String& section,
                                   const String& key, const String& defaultValue) {
  std::lock_guard lock(mutex_);
  const auto found = values_.find({application, section, key});
  return found == values_.end() ? defaultValue : found->second;
}

std::vector<std::pair<String, String>> InMemorySettingsStore::list(const String& application,
                                                                   const String& section) {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<String, String>> rows;
  // The map is ordered by the tuple, so the rows of one section come out sorted by key.
  for (const auto& [address, value] : values_) {
    if (std::get<0>(address) == application && std::get<1>(address) == section) {
      rows.emplace_back(std::get<2>(address), value);
    }
  }
  return rows;
}

std::size_t InMemorySettingsStore::size() const {
  std::lock_guard lock(mutex_);
  return values_.size();
}

}  // namespace ra_riz::testing
