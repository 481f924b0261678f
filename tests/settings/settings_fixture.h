// A clsMix on doubles with an application title; the title and the strategy are
// per thread and would leak into the next test, so they are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ra_riz/classes/cls_component.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz::testing {

inline constexpr char16_t kApp[] = u"TestApp";

class SettingsFixture : public ::testing::Test {
 protected:
  SettingsFixture() { clsComponent::create()->sAppTitle(kApp); }
  ~SettingsFixture() override {
    clsComponent::create()->sAppTitle(u"");
    mix->Strategy(nullptr);
  }

  void setTitle(const String& title) { clsComponent::create()->sAppTitle(title); }

  // What the store holds under the test's title, or "<none>".
  String stored(const String& key) {
    return sandbox.settings().read(kApp, u"Settings", key, u"<none>");
  }
  void store(const String& key, const String& value) {
    sandbox.settings().save(kApp, u"Settings", key, value);
  }

  Sandbox sandbox;
  std::shared_ptr<clsMix> mix = clsMix::create();
};

}  // namespace ra_riz::testing
