#pragma once

// What the result views share: the id of a column of a view and the value cell of a line.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "qvx/dbo/item_id.h"

class QVX_DBO_Result;

/// One column of one view: an item, and the view that owns the column (null: the same item in any view).
struct strcColumnId {
    strcItemId itemId;
    QVX_DBO_Result* result = nullptr;

    /// The same item words, and the same view or at least one view null.
    bool matches(const strcColumnId& other) const;

    /// By item id; for equal items and two views, the view made first is the smaller. An id with a null view
    /// is equivalent to every id of its item.
    friend bool operator<(const strcColumnId& a, const strcColumnId& b);
};

/// An 8-byte value cell of a line. Its first four bytes hold a single-precision number (`f`), an integer
/// (`i`), or four packed characters; a long text spans several cells. A pointer (`p`) fills the whole cell.
union dboReadVal {
    std::int64_t raw = 0;
    std::int32_t words[2];
    std::int32_t i;
    float f;
    void* p;

    static constexpr float undefined_value = -99999.0f;

    static dboReadVal of_real(float value) {
        dboReadVal cell;
        cell.words[0] = std::bit_cast<std::int32_t>(value);
        return cell;
    }
    static dboReadVal of_integer(std::int32_t value) {
        dboReadVal cell;
        cell.words[0] = value;
        return cell;
    }
    /// A cell that holds the undefined value.
    static dboReadVal undefined() { return of_real(undefined_value); }

    float real() const { return std::bit_cast<float>(words[0]); }
    std::int32_t integer() const { return words[0]; }
    /// Compared as bits: no other float equals the undefined value, and an integer compare is cheaper.
    bool is_undefined() const { return words[0] == std::bit_cast<std::int32_t>(undefined_value); }
};
static_assert(sizeof(dboReadVal) == 8);

/// Cells of one column from a line on that lie at a fixed spacing in a view's storage: the cell of that line
/// plus k is at `cells + k * stride`, for k from 0 to `count` - 1. A stride of 0 repeats one cell.
struct dboCellRun {
    const dboReadVal* cells = nullptr;
    std::ptrdiff_t stride = 0;
    int count = 0;
};
