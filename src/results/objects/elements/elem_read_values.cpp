// Reading the rows of an element table into an item list's reading view, one line for each element.

#include <qvx/dbo/elem.h>

#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/read_cur_val.h>
#include <qvx/dbo/result_read.h>

#include "elements/elem_data.h"
#include "filters/pair_filters.h"

namespace {

/// An item whose value is missing, zero or filtered out drops the whole line instead of marking its cell.
constexpr int drops_line_bit = 0x8000;
/// An item that fills its cell without making the line worth keeping on its own.
constexpr int not_counted_bit = 0x4000;

/// What an item's read makes of the line.
enum class Cell { taken, marked, dropped, stop };

/// Applies an item's read answer to its cell.
Cell judge(int answer, int bits, dboReadVal& cell) {
    switch (answer) {
        case 4:
        case 6:
        case -4:
            return Cell::stop;
        case 3:
            return Cell::dropped;
        case -3:
            if (bits & drops_line_bit) {
                return Cell::dropped;
            }
            cell = dboReadVal::of_integer(0);
            return Cell::marked;
        case -2:
            if (bits & drops_line_bit) {
                return Cell::dropped;
            }
            cell = dboReadVal::undefined();
            return Cell::marked;
        default:
            return Cell::taken;
    }
}

}  // namespace

int QVX_DBO_Elem::readValues(int language, void*) {
    const strcReadCurVal* context = d_->curValues;
    if (!context) {
        return 2;
    }
    dboReadVal* line = context->view ? context->view->nextRowBuffer() : nullptr;
    if (!line) {
        return 1;
    }
    if (!context->items || context->items->empty()) {
        return -1;
    }
    bool keep = false;
    for (QVX_DBO_ItemBasic* basic : *context->items) {
        // Only element items read from an element row; the others have no value here.
        QVX_DBO_ItemElem* item = basic ? basic->getClass_ItemElem() : nullptr;
        if (!item) {
            continue;
        }
        const int bits = item->getBits();
        const int answer = item->read(context->elementIndex, line, language);
        switch (judge(answer, bits, line[item->getCurResultPos()])) {
            case Cell::stop: return 1;
            case Cell::dropped: return -1;
            case Cell::marked: break;
            case Cell::taken: keep = keep || !(bits & not_counted_bit); break;
        }
    }
    if (!keep || !qvx::dbo::pair_filters_accept(*context->items, line, context->view->getRowWidth())) {
        return -1;
    }
    context->view->commitRow();
    return 0;
}
