/*
 * Holds one slot per row, empty until that row is measured, and keeps the slots in line with the
 * table as rows come and go. Insertions and removals shift the later slots along with their rows.
 * When the counts do not add up, all slots are emptied and their number is set to the table's,
 * after which heights can be kept again.
 */
#include "row_heights.h"

#include <algorithm>

bool RowMeasure::operator==(const RowMeasure& other) const {
    return word_wrap == other.word_wrap && grid == other.grid && delegate == other.delegate &&
           column_delegates == other.column_delegates && icon_size == other.icon_size && font == other.font && style == other.style &&
           style_sheet == other.style_sheet && application_style_sheet == other.application_style_sheet;
}

int RowHeights::height(int row, int rows, const std::function<int(int)>& measure) {
    // With 5 slots for a table of 6 rows, slot 2 may belong to another row, so nothing is read or
    // stored.
    if (row < 0 || static_cast<std::size_t>(rows) != heights_.size() || row >= rows) {
        return measure(row);
    }
    std::optional<int>& kept = heights_[static_cast<std::size_t>(row)];
    if (!kept) {
        kept = measure(row);
    }
    return *kept;
}

void RowHeights::forget(int first, int last) {
    // Rows 3 to 9 with 5 slots empty slots 3 and 4.
    const int end = std::min(last + 1, static_cast<int>(heights_.size()));
    for (int row = std::max(first, 0); row < end; ++row) {
        heights_[static_cast<std::size_t>(row)].reset();
    }
}

void RowHeights::inserted(int first, int last, int rows) {
    const int count = last - first + 1;
    if (first < 0 || count <= 0 || first > static_cast<int>(heights_.size()) ||
        heights_.size() + static_cast<std::size_t>(count) != static_cast<std::size_t>(rows)) {
        forget_all(rows);
        return;
    }
    heights_.insert(heights_.begin() + first, static_cast<std::size_t>(count), std::nullopt);
}

void RowHeights::removed(int first, int last, int rows) {
    const int count = last - first + 1;
    // Checking last first keeps the unsigned subtraction from wrapping below zero.
    if (first < 0 || count <= 0 || last >= static_cast<int>(heights_.size()) ||
        heights_.size() - static_cast<std::size_t>(count) != static_cast<std::size_t>(rows)) {
        forget_all(rows);
        return;
    }
    heights_.erase(heights_.begin() + first, heights_.begin() + last + 1);
}

void RowHeights::forget_all(int rows) {
    heights_.assign(static_cast<std::size_t>(std::max(rows, 0)), std::nullopt);
}
