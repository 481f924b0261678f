// Small helpers shared by the value-model tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ra_riz/model/error.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"

namespace ra_riz::test {

// Passes when f raises the platform error with the given number, and only then.
template <typename F>
::testing::AssertionResult raisesError(Long number, F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const Error& e) {
    if (e.number() == number) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "raised error " << e.number() << " (" << e.what() << "), expected " << number;
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "threw a non-platform exception: " << e.what();
  }
  return ::testing::AssertionFailure() << "raised nothing, expected error " << number;
}

#define EXPECT_RAISES(number, statement) \
  EXPECT_TRUE(::ra_riz::test::raisesError((number), [&] { (void)(statement); }))

// Installs fixed number conventions for the life of the object and puts back the
// previous ones afterwards, so no test leaks its locale into another.
class ScopedLocale {
 public:
  ScopedLocale(char16_t decimalSeparator, char16_t groupSeparator)
      : previous_(
            platform::install(std::make_shared<FixedLocale>(decimalSeparator, groupSeparator))) {}
  ~ScopedLocale() { platform::install(previous_); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  std::shared_ptr<UserLocale> previous_;
};

inline std::string utf8(StringView text) { return toUtf8(text); }

}  // namespace ra_riz::test
