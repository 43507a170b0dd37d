#pragma once

// The pair filters of a row's items, which can only judge a row once every one of its cells is written.

#include <qvx/dbo/filter.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/result_values.h>

namespace qvx::dbo {

/// Whether the pair filters of `items` (a range of `QVX_DBO_ItemBasic*`, nulls allowed) accept a row of
/// `width` written cells.
template <class Items>
bool pair_filters_accept(const Items& items, const dboReadVal* row, int width) {
    for (const QVX_DBO_ItemBasic* item : items) {
        const QVX_DBO_FilterSet* filters = item ? item->getFilter() : nullptr;
        if (filters && filters->hasPairFilters() && filters->checkPairFilters(row, width) != filter_answer::pass) {
            return false;
        }
    }
    return true;
}

}  // namespace qvx::dbo
