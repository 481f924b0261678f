#include "ra_riz/qt/qt_compat.h"

#include <gtest/gtest.h>

namespace ra_riz::qt {
namespace {

// Font records weigh 1..1000 (400 regular, 700 bold) whatever Qt weighs on: Qt 5
// has a scale of its own, and a weight carried over unconverted comes back wrong.
TEST(FontWeight, KeepsTheFontRecordsScaleBothWays) {
  struct Case {
    int weight;
    QFont::Weight qt;
  };
  for (const Case& c : {Case{100, QFont::Thin}, Case{300, QFont::Light}, Case{400, QFont::Normal},
                        Case{500, QFont::Medium}, Case{600, QFont::DemiBold},
                        Case{700, QFont::Bold}, Case{900, QFont::Black}}) {
    SCOPED_TRACE(c.weight);
    QFont font;
    setFontWeight(font, c.weight);
    EXPECT_EQ(font.weight(), c.qt);
    EXPECT_EQ(fontWeight(font), c.weight);
  }
}

TEST(FontWeight, BetweenNamedWeightsStaysBetweenThem) {
  QFont font;
  setFontWeight(font, 650);
  EXPECT_GT(font.weight(), QFont::DemiBold);
  EXPECT_LT(font.weight(), QFont::Bold);
  EXPECT_GT(fontWeight(font), 600);
  EXPECT_LT(fontWeight(font), 700);
}

}  // namespace
}  // namespace ra_riz::qt
