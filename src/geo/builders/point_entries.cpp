// The plain readers of point records and of the records of any key.

#include <algorithm>

#include "builders/entry_reads.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/databases.h"
#include "qvx/geo/storage/record_layouts.h"

namespace qvx::geo {
namespace entry_reads {
namespace {

/// A stored point record is read into a buffer of this many words; a longer main record than the short
/// form is mapped onto it.
constexpr std::size_t stored_point_words = records::point_long_words;

/// The record that ends a key's records in the work database's reading: the single word -1.
bool is_end_mark(std::span<const q::Word> buffer, int length) {
    return length == 1 && !buffer.empty() && buffer[0] == -1;
}

/// Whether a read of the work database found no such record there, so that the current database is asked in
/// its place. A failure is no absence: the work database may hold the record, and the current database's record
/// of the same number would be answered for it.
bool holds_none(const Read& read) {
    return read.status == no_record || read.status == no_key;
}

}  // namespace

Read read_record(int index, q::Key key, std::span<q::Word> buffer, int position) {
    const q::ReadResult result = q::CORE_QDB_READ_WORDS(index, key, buffer, position);
    return {q::to_int(result.status), result.delivered};
}

Read read_default(q::Key key, std::span<q::Word> buffer, int position) {
    return read_record(q::databases().current(), key, buffer, position);
}

Read read_point_main(int number, PointRecord36& record) {
    std::array<q::Word, stored_point_words> stored{};
    const q::Key key{point_key_high, number};
    Read read = read_record(q::Databases::work_index, key, stored, 0);
    // Only a point the work database does not have is looked for in the current one: a record longer than the
    // long form is the work database's point all the same, read cut, and a failed read is answered as it stands.
    if (holds_none(read)) {
        stored.fill(0);
        read = read_default(key, stored, 0);
    }
    if (read.length <= point_record_words) {
        // A short record keeps the words the buffer holds behind it, as it always has.
        std::copy_n(stored.begin(), point_record_words, record.begin());
    } else {
        records::point_short_form(stored, read.length, record);
    }
    return read;
}

int read_next(q::Key key, std::span<q::Word> buffer, int& length) {
    length = static_cast<int>(buffer.size());
    // The work database's reading delivers a record with -2 or -1, another database's with 0 or 1.
    const int status = QVX_FLIB_GCDGET(0, key.high, key.low, buffer, length, 1);
    return status < no_record ? 0 : status;
}

}  // namespace entry_reads

using namespace entry_reads;

int QVX_FLIB_GPTGET(int number, PointRecord36& buffer) {
    const Read read = read_point_main(number, buffer);
    if (read.status >= no_record) {
        return read.status;
    }
    return buffer[0] != 0 ? no_record : read.status;
}

int QVX_FLIB_GCDGET(int index, int kwh, int kwl, std::span<q::Word> buffer, int& length, int position) {
    const std::span<q::Word> room =
        buffer.first(std::min(buffer.size(), static_cast<std::size_t>(std::max(length, 0))));
    const q::Key key{kwh, kwl};
    if (index != 0) {
        const Read read = read_record(index, key, room, position);
        length = static_cast<int>(read.length);
        return read.status;
    }
    Read read = read_record(0, key, room, position);
    if (read.status == no_key) {
        read = read_default(key, room, position);
        length = static_cast<int>(read.length);
        return read.status;
    }
    length = static_cast<int>(read.length);
    if (is_end_mark(room, length)) {
        return position == 0 ? no_key : no_record;
    }
    return read.status < no_record ? read.status - 2 : read.status;
}

}  // namespace qvx::geo
