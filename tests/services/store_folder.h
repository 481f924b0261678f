// The fixture of the settings store's tests: a folder of each test's own, which
// the store accepts (only its user may write it), removed with its content.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace ra_riz::testing {

class StoreFolderTest : public ::testing::Test {
 protected:
  /// A file in the folder; by default the store's usual name.
  std::string path(const std::string& name = "settings.sqlite3") const { return dir_ + "/" + name; }

  TempDir temp_{"ra_riz_store"};
  std::string dir_ = temp_.root().string();
};

}  // namespace ra_riz::testing
