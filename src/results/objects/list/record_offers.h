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

/// How the scan of a key stands within a key low.
struct ScanFlags {
    bool few = false;       ///< few heads share the key, so a head to be read decides its key low alone
    bool grouping = false;  ///< a record a head took is offered to no further head
    bool stop = false;      ///< the key low ends after this record
    bool kwlEnd = false;
    bool callEnd = false;
};

/// What the columns of a head made of a record in a scan: the head goes on with it, the next head sees it,
/// or the walk over the heads ends (`flags` tell whether more ends).
enum class ColumnScan { taken, pass_on, ended };

/// Offers a record that a head took to its columns still waiting for one: a column that finds a value there
/// has bit `n` set and leaves `pending`. `decisive` tells that this head alone decides its key low: a column's
/// 4 then ends the key low and its -4 sets the stop flag. `allPending` (may be null) turns false when a
/// column to be read passes over the record.
inline ColumnScan scanColumns(std::vector<QVX_DBO_ItemBasic*>& pending, strcDBO_Qdb_Get& request, int n, bool decisive,
                              ScanFlags& flags, bool* allPending) {
    for (auto item = pending.begin(); item != pending.end();) {
        switch ((*item)->scan(request)) {
            case -4:
                flags.stop = decisive;
                [[fallthrough]];
            case 0:
                (*item)->setKwlBitStatus(n, true);
                item = pending.erase(item);
                break;
            case 3:
                return ColumnScan::ended;
            case 4:
                if (!decisive) {
                    return ColumnScan::pass_on;
                }
                flags.kwlEnd = true;
                return ColumnScan::ended;
            case 6:
                flags.callEnd = true;
                return ColumnScan::ended;
            default:
                if (allPending && (*item)->getIsToRead()) {
                    *allPending = false;
                }
                ++item;
        }
    }
    return ColumnScan::taken;
}

}  // namespace qvx::dbo
