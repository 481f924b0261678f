/// @file
/// The lines of a text sorted as VariantSorter orders them, for a command-line host:
/// texts in runs sorted on every core and merged by their units, numbers before
/// text, or by the Hungarian alphabet. Lines are UTF-8, as a text file holds them.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "ra_riz/model/export.h"

namespace ra_riz::collections {

/// How sortLines orders the lines.
struct LineOrder {
  /// A line that reads as a number (in the user's locale, or with a decimal point)
  /// sorts as that number, before every text.
  bool numeric = false;
  /// By the Hungarian alphabet (HungarianCollation), equal lines in their order;
  /// otherwise texts by their UTF-16 units, as VariantSorter orders them.
  bool collate = false;
};

/// Sorts the lines and hands them to `emit` in order, each as it was read. Texts
/// sort in runs of 65536 lines on as many threads as there are cores (up to 8),
/// merged by their units (of equal lines, the earlier run's first; within a run,
/// as VariantSorter lays them out), and a line's Variant exists only while its run
/// is sorted, so memory stays near the text's own. Numbers and texts mixed
/// (numeric) sort in one run; collate sorts all at once, equal lines in their order.
/// @param[in,out] lines the lines, without their line ends; left in no set order
/// @param order how to order them
/// @param emit takes each line in order; false stops the sort's output there
/// @param progress when set, takes the count of lines placed since its last call,
///        every hundredth of the lines or so; never two calls at once (the runs'
///        threads take turns), and none once emit is called
/// @return false when emit stopped it
/// @throws Error as VariantSorter raises it; the first of any run's errors
RA_RIZ_API bool sortLines(std::vector<std::string_view>& lines, LineOrder order,
                          const std::function<bool(std::string_view)>& emit,
                          const std::function<void(std::size_t)>& progress = {});

}  // namespace ra_riz::collections
