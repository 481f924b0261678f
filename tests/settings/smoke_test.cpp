/*
 * Confirms only that the settings test target compiles and links.
 */
#include <gtest/gtest.h>

TEST(SettingsSmoke, Builds) {}
