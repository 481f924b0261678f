// The traverse host's own test of its point-number field, run on the library's
// platform doubles: no terminal box, a recorded one. Exits 1 on the first failure.
#include <iostream>

#include "ra_riz/ra_riz.h"
#include "ra_riz/testing/sandbox.h"

using namespace ra_riz;

namespace {

int failures = 0;

void expect(bool condition, const char* what) {
  if (!condition) {
    std::cerr << "FAILED: " << what << '\n';
    ++failures;
  }
}

}  // namespace

int main() {
  testing::Sandbox sandbox;  // recording UI, "." locale, Hungarian runtime
  const auto mix = clsMix::create();

  Boolean ok = false;
  expect(mix->fStr2Long(ok, u"652", 1, 99999, true) == 652 && ok, "652 is a point number");
  expect(sandbox.ui().boxes().empty(), "a good number shows nothing");

  sandbox.runtime().raise(2057, u"English (United Kingdom)");
  mix->fStr2Long(ok, u"0", 1, 99999, true);
  expect(!ok, "0 is refused");
  const auto boxes = sandbox.ui().boxes();
  expect(boxes.size() == 1, "one box for the refused number");
  if (!boxes.empty()) {
    std::cout << "refused \"0\": " << toUtf8(boxes[0].prompt) << '\n';
    expect(boxes[0].title == u"0", "the box is captioned with the rejected text");
  }
  expect(sandbox.ui().beeps() == 1, "one beep");
  return failures == 0 ? 0 : 1;
}
