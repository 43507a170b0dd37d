#pragma once

// The record reads of the point and line record entries: through the key's cursor of the work database,
// falling back on the current database, with the statuses of the core library.

#include <cstddef>
#include <span>

#include "qvx/geo/builders/record_entries.h"
#include "qvx/q/key.h"

namespace qvx::geo::entry_reads {

inline constexpr int point_key_high = 30;
inline constexpr int line_key_high = 31;
inline constexpr int section_key_high = 9;
/// The read statuses: below `no_record` a record was delivered.
inline constexpr int no_record = 2;
inline constexpr int no_key = 3;
/// From this status on a read failed: the record may be there, and is not known.
inline constexpr int failure = 4;

struct Read {
    int status = no_key;
    std::size_t length = 0;  ///< the words delivered
};

/// A read of database `index` (see `Database::read`).
Read read_record(int index, q::Key key, std::span<q::Word> buffer, int position);
/// The same read of the current database.
Read read_default(q::Key key, std::span<q::Word> buffer, int position);

/// The main record of point `number` in its short form: read from the work database, or from the current
/// one where the work database holds no such record (a longer record is the work database's, read cut). A failure
/// of the work database is answered as it stands.
Read read_point_main(int number, PointRecord36& record);

/// The next record of `key` after the one read last, through the work database and else the current one:
/// 0 for a record read, 2 at the end of the key's records (3 without any), 4 or more where a read failed.
int read_next(q::Key key, std::span<q::Word> buffer, int& length);

}  // namespace qvx::geo::entry_reads
