/// @file
/// A settings store that lives in memory, for host tests.
#pragma once

#include <map>
#include <mutex>
#include <tuple>

#include "ra_riz/model/export.h"
#include "ra_riz/services/settings_store.h"

namespace ra_riz::testing {

/// Settings kept in a map by application, section and key; safe to use from any
/// thread.
class RA_RIZ_API InMemorySettingsStore : public SettingsStore {
 public:
  void save(const String& application, const String& section, const String& key,
            const String& value) override;
  String read(const String& application, const String& section, const String& key,
              const String& defaultValue) override;
  std::vector<std::pair<String, String>> list(const String& application,
                                              const String& section) override;
  /// Number of values stored.
  /// @return the count
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::tuple<String, String, String>, String> values_;
};

}  // namespace ra_riz::testing
