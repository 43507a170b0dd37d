#pragma once

// The record calls of the action and load-case routines, on a database by index or on the current one.

#include <qvx/q/core_calls.h>
#include <qvx/q/databases.h>

#include <span>

namespace qvx::d::qdb {

/// The index of the work database in memory.
inline constexpr int work = 0;

inline int current() {
    return q::CORE_QDB_INDEX();
}

/// Reads a record into `layout` (a record layout or an array of words) through the key's cursor.
template <class Layout>
q::ReadResult read(int index, q::Key key, Layout& layout, int position) {
    return q::CORE_QDB_READ(index, key, std::span<Layout>(&layout, 1), position);
}

inline void release(int index, q::Key key) {
    q::CORE_QDB_RELEASE_KEY(index, key);
}

/// The status of a read as the routines compare it: 0 or 1 delivered, 2 and up none.
inline int status_of(const q::ReadResult& result) {
    return q::to_int(result.status);
}

/// `status_of`, where a record without a single word counts as damaged: it holds none of the fields of a
/// control or action record, which read as zeros would pass for values the project gave.
inline int status_of_fields(const q::ReadResult& result) {
    const int status = status_of(result);
    return status <= 1 && result.length == 0 ? q::to_int(q::Status::damaged_record) : status;
}

}  // namespace qvx::d::qdb
