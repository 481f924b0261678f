/*
 * Checks only that the dialogs test target compiles and links.
 */
#include <gtest/gtest.h>

TEST(DialogsSmoke, Builds) {}
