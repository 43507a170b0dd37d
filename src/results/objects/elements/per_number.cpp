// One key per element: the walk over the element keys of a family.

#include "elements/per_number.h"

#include <algorithm>
#include <cstring>

namespace qvx::dbo {

namespace {

// Walks the element keys of a family, one key per element, and gives each its row and common
// columns before the family's reader fills in the rest. A full pass appends rows, any other pass
// only looks them up. copy_title is the helper by which such readers store a title.
constexpr unsigned update_bit = 0x10000;
constexpr unsigned zero_bit = 0x8000;

void fill_common_columns(QVX_DBO_ElemData::Pass& pass, qdb::Key key, int r) {
    QVX_DBO_ElemData& table = pass.table;
    if (pass.bits & update_bit) {
        table.row(r)[static_cast<std::size_t>(table.columnOf(update_bit, 0))] = pass.updateNumber(key);
    }
    if (pass.bits & zero_bit) {
        table.row(r)[static_cast<std::size_t>(table.columnOf(zero_bit, 0))] = 0;
    }
}

}  // namespace

int read_per_number(QVX_DBO_ElemData::Pass& pass, std::int32_t high, const ElementKeyReader& read) {
    QVX_DBO_ElemData& table = pass.table;
    // Asks the base class explicitly, so a family's override has no say in where the number goes.
    const int numberColumn = table.QVX_DBO_ElemData::columnOf(0x1, 0);
    pass.eachKeyLow(high, 0, [&](std::int32_t low) {
        int r = -1;
        if (pass.full) {
            pass.appendRow()[static_cast<std::size_t>(numberColumn)] = low;
            r = table.rowCount - 1;
        } else if (r = table.rowOfElement(low); r < 0) {
            return true;
        }
        const qdb::Key key{high, low};
        fill_common_columns(pass, key, r);
        read(pass, key, r);
        return true;
    });
    return 0;
}

void copy_title(QVX_DBO_ElemData& table, int r, std::span<const qdb::Word> record, int offset, int bytes) {
    const int column = table.columnOf(0x4000, 0);
    // A title of 17 words allows 68 bytes, but a record of 100 bytes with its title at 40 supplies
    // only 60, so 60 are copied.
    const int limit =
        std::min({table.titleLength * 4, bytes - offset, static_cast<int>(record.size() * sizeof(qdb::Word)) - offset});
    if (column < 0 || limit <= 0) {
        return;
    }
    std::memcpy(table.row(r).data() + column, reinterpret_cast<const char*>(record.data()) + offset,
                static_cast<std::size_t>(limit));
}

}  // namespace qvx::dbo
