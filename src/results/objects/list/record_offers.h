#pragma once

// What the record loops of the item list share when they offer a fetched record to the heads of a key and
// their columns.

#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>

#include <vector>

namespace qvx::dbo {

/// Whether a record that `head` took is offered to `next` too, where heads may share records: when `head`
/// has no selector or both have the same first selector.
inline bool offeredOnTo(const QVX_DBO_ItemHead& head, const QVX_DBO_ItemHead& next) {
    const int selector = head.getSel(1);
    return selector == qvx_dbo_no_selector || next.getSel(1) == selector;
}

/// What the columns of a head made of a record in a scan.
enum class ColumnScan { scanned, pass_on, record_done, kwl_done, call_end };

/// Offers a record that a head took to its columns still waiting for one: a column that finds a value there
/// has bit `n` set and leaves `pending`. `decisive` tells that this head alone decides its key low (few heads,
/// and this one is to be read): a column's 4 then ends the key low and its -4 sets `stop`. `allPending` (may
/// be null) turns false when a column to be read passes over the record.
inline ColumnScan scanColumns(std::vector<QVX_DBO_ItemBasic*>& pending, strcDBO_Qdb_Get& request, int n, bool decisive,
                              bool& stop, bool* allPending) {
    for (auto item = pending.begin(); item != pending.end();) {
        switch ((*item)->scan(request)) {
            case -4:
                stop = decisive;
                [[fallthrough]];
            case 0:
                (*item)->setKwlBitStatus(n, true);
                item = pending.erase(item);
                break;
            case 3:
                return ColumnScan::record_done;
            case 4:
                return decisive ? ColumnScan::kwl_done : ColumnScan::pass_on;
            case 6:
                return ColumnScan::call_end;
            default:
                if (allPending && (*item)->getIsToRead()) {
                    *allPending = false;
                }
                ++item;
        }
    }
    return ColumnScan::scanned;
}

}  // namespace qvx::dbo
