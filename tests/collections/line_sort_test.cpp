#include "ra_riz/collections/line_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ra_riz/model/user_locale.h"

namespace ra_riz::collections {
namespace {

using Lines = std::vector<std::string>;

// The lines as sortLines hands them out.
Lines sorted(const Lines& text, LineOrder order) {
  std::vector<std::string_view> lines(text.begin(), text.end());
  Lines out;
  EXPECT_TRUE(sortLines(lines, order, [&](std::string_view line) {
    out.emplace_back(line);
    return true;
  }));
  return out;
}

TEST(SortLines, OrdersAsTheSorterDoes) {
  const struct {
    const char* what;
    LineOrder order;
    Lines lines;
    Lines want;
  } cases[] = {
      {"texts by units", {}, {"b", "B", "a", "10", "9", ""}, {"", "10", "9", "B", "a", "b"}},
      // U+FF21 is one unit; U+1D400 two, the first a surrogate below it.
      {"units, not bytes",
       {},
       {"\xEF\xBC\xA1", "\xF0\x9D\x90\x80"},
       {"\xF0\x9D\x90\x80", "\xEF\xBC\xA1"}},
      {"numbers first",
       {.numeric = true},
       {"b", "10", "9", "-1.5", "a"},
       {"-1.5", "9", "10", "a", "b"}},
      {"by the alphabet", {.collate = true}, {"b", "Á", "a", "á", "A"}, {"a", "A", "á", "Á", "b"}},
      {"numbers in names", {.collate = true}, {"Győr-10", "Győr-2"}, {"Győr-2", "Győr-10"}},
      {"nothing", {}, {}, {}},
  };
  const auto previous = platform::install(std::make_shared<FixedLocale>(u'.', u','));
  for (const auto& c : cases) EXPECT_EQ(sorted(c.lines, c.order), c.want) << c.what;
  platform::install(previous);
}

// More lines than one run takes: the runs are merged, and of equal lines the
// earlier run's come first (told apart here by where each points).
TEST(SortLines, MergesRunsTheEarlierRunFirstOnTies) {
  Lines text;
  for (std::size_t i = 0; i < 200000; ++i) text.push_back(std::to_string((i * 7919) % 1000));
  std::vector<std::string_view> lines(text.begin(), text.end());
  std::vector<const char*> out;
  ASSERT_TRUE(sortLines(lines, {}, [&](std::string_view line) {
    out.push_back(line.data());
    return true;
  }));
  ASSERT_EQ(out.size(), text.size());
  std::unordered_map<const char*, std::size_t> placeOf;
  for (std::size_t i = 0; i < text.size(); ++i) placeOf[text[i].data()] = i;
  std::vector<std::size_t> places;
  for (const char* p : out) places.push_back(placeOf.at(p));
  for (std::size_t i = 1; i < places.size(); ++i) {
    const auto& a = text[places[i - 1]];
    const auto& b = text[places[i]];
    constexpr std::size_t kRun = 65536;
    ASSERT_TRUE(a < b || (a == b && places[i - 1] / kRun <= places[i] / kRun)) << i;
  }
  // Every line once.
  std::sort(places.begin(), places.end());
  for (std::size_t i = 0; i < places.size(); ++i) ASSERT_EQ(places[i], i);
}

TEST(SortLines, WhatTheHostDoesInItsCallbacks) {
  Lines text;
  for (std::size_t i = 0; i < 150000; ++i) text.push_back(std::to_string(i % 977));
  // Progress adds up to every line, one call at a time, all before the output.
  {
    std::vector<std::string_view> lines(text.begin(), text.end());
    std::size_t placed = 0;
    int inside = 0;
    bool overlapped = false;
    std::size_t emitted = 0;
    bool progressAfterOutput = false;
    sortLines(
        lines, {},
        [&](std::string_view) {
          ++emitted;
          return true;
        },
        [&](std::size_t n) {
          overlapped = overlapped || ++inside > 1;
          placed += n;
          progressAfterOutput = progressAfterOutput || emitted > 0;
          --inside;
        });
    EXPECT_EQ(placed, text.size());
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(progressAfterOutput);
    EXPECT_EQ(emitted, text.size());
  }
  // Output refused: no further line is handed out.
  for (const LineOrder order :
       {LineOrder{}, LineOrder{.numeric = true}, LineOrder{.collate = true}}) {
    std::vector<std::string_view> lines(text.begin(), text.end());
    std::size_t emitted = 0;
    EXPECT_FALSE(sortLines(lines, order, [&](std::string_view) { return ++emitted < 10; }));
    EXPECT_EQ(emitted, 10U);
  }
  // A callback may sort again, the library's own sort inside its output.
  {
    std::vector<std::string_view> lines(text.begin(), text.begin() + 1000);
    std::vector<std::string> inner;
    ASSERT_TRUE(sortLines(lines, {}, [&](std::string_view line) {
      if (inner.empty()) {
        std::vector<std::string_view> small = {"b", "a", "c"};
        EXPECT_TRUE(sortLines(small, {}, [&](std::string_view l) {
          inner.emplace_back(l);
          return true;
        }));
      }
      return !line.empty();
    }));
    EXPECT_EQ(inner, (std::vector<std::string>{"a", "b", "c"}));
  }
  // An exception from either callback reaches the caller, from whichever thread.
  {
    std::vector<std::string_view> lines(text.begin(), text.end());
    EXPECT_THROW(
        sortLines(lines, {}, [](std::string_view) -> bool { throw std::runtime_error("out"); }),
        std::runtime_error);
  }
  {
    std::vector<std::string_view> lines(text.begin(), text.end());
    EXPECT_THROW(sortLines(
                     lines, {}, [](std::string_view) { return true; },
                     [](std::size_t) { throw std::runtime_error("progress"); }),
                 std::runtime_error);
  }
}

}  // namespace
}  // namespace ra_riz::collections
