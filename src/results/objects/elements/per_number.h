#pragma once

// The reading of families that keep one database key per element (key low = the element number): the
// structural points, lines, areas, volumes and secondary groups.

#include <cstdint>
#include <functional>

#include "elements/elem_data.h"

namespace qvx::dbo {

/// Reads the records of one element key into row `row` of the pass's table.
using ElementKeyReader = std::function<void(QVX_DBO_ElemData::Pass& pass, qdb::Key key, int row)>;

/// Walks every key of `high` whose key low is 1 or more, in ascending order. A full read appends a row with
/// the number for each; an incremental one finds the number's row and passes keys without one over. The
/// update number (0x10000) and 0x8000 columns are filled when they are read, then `read` takes the key's
/// records. A failed key step is a read failure (`lastCode`). Answers 0.
int read_per_number(QVX_DBO_ElemData::Pass& pass, std::int32_t high, const ElementKeyReader& read);

/// A title of at most `titleWords` words copied from byte `offset` of a record of `bytes` bytes into the
/// title column of `row`; nothing when the record ends there.
void copy_title(QVX_DBO_ElemData& table, int row, std::span<const qdb::Word> record, int offset, int bytes);

}  // namespace qvx::dbo
