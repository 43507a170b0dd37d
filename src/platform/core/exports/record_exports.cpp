// The record calls by reference, lengths in words: the procedural routines' ordinal and named calls.

#include <algorithm>

#include "forward.h"
#include "qvx/q/c_api.h"

using namespace qvx::q;
using namespace qvx::q::exports;

namespace {

constexpr int longest_length_room = 2;

/// A read that reports the record's full length.
void read_full_length(int index, const int* kwh, const int* kwl, int* buffer, int* length, const int* position,
                      int* status) {
    *status = guarded([&] {
        const auto read = read_words(index, {*kwh, *kwl}, buffer, *length, *position);
        if (read.status < to_int(Status::storage_failed)) {
            *length = read.length;
        }
        return read.status;
    });
}

/// A read that reports the words delivered, never more than the room.
void read_delivered(int index, const int* kwh, const int* kwl, int* buffer, int* length, const int* position,
                    int* status) {
    *status = guarded([&] {
        const auto read = read_words(index, {*kwh, *kwl}, buffer, *length, *position);
        if (read.status < to_int(Status::storage_failed)) {
            *length = read.delivered;
        }
        return read.status;
    });
}

void write_at(const int* index, const int* kwh, const int* kwl, const int* record, const int* length, int position,
              int* status) {
    *status = guarded([&] { return write_words(*index, {*kwh, *kwl}, record, *length, position); });
}

}  // namespace

extern "C" {

void qvx_q_read_record(const int* index, const int* kwh, const int* kwl, int* buffer, int* length, const int* position,
                       int* status) {
    read_full_length(*index, kwh, kwl, buffer, length, position, status);
}

void qvx_q_read_record_variable(const int* index, const int* kwh, const int* kwl, int* buffer, int* length,
                                const int* position, int* status) {
    const bool asks_longest = *position == 0 && *length == longest_length_room;
    read_full_length(*index, kwh, kwl, buffer, length, position, status);
    if (asks_longest && *status < to_int(Status::end_of_key)) {
        *status = guarded([&] {
            *length = static_cast<int>(database_at(*index)->longest_record({*kwh, *kwl}));
            return *status;
        });
    }
}

void qvx_q_write_record(const int* index, const int* kwh, const int* kwl, const int* record, const int* length,
                        const int* mode, int* status) {
    write_at(index, kwh, kwl, record, length, *mode, status);
}

void qvx_q_write_record_at(const int* index, const int* kwh, const int* kwl, const int* record, const int* length,
                           const int* position, int* status) {
    write_at(index, kwh, kwl, record, length, *position, status);
}

void qvx_q_position_key(const int* index, const int* kwh, const int* kwl, int* status) {
    *status = qvx_qdb_rewind_ex(*index, *kwh, *kwl);
}

void qvx_q_release_key(const int* index, const int* kwh, const int* kwl) {
    qvx_qdb_free_ex(*index, *kwh, *kwl);
}

void qvx_q_release_database(const int* index) {
    if (Database* database = database_at(*index)) {
        database->release_all();
    }
}

void qvx_q_delete_key(const int* index, const int* kwh, const int* kwl) {
    qvx_qdb_del(*index, *kwh, *kwl);
}

void qvx_q_key_status(const int* index, const int* kwh, const int* kwl, int* status) {
    *status = std::max(0, qvx_qdb_kexist_ex(*index, *kwh, *kwl));
}

void qvx_q_key_stamp(const int* index, const int* kwh, const int* kwl, int* stamp) {
    *stamp = qvx_qdb_getupdate_ex(*index, *kwh, *kwl);
}

void qvx_q_neighbour_key(const int* index, int* kwh, int* kwl, const int* direction, const void*) {
    // A key left as it was where no database is open would send a caller's walk round the same key for ever.
    qvx_q_key_step(index, kwh, kwl, direction, nullptr);
}

int qvx_q_enumerate_key(int* kwh, int* kwl, const int* mode) {
    return qvx_qdb_kenq_ex(databases().current(), kwh, kwl, *mode);
}

void qvx_q_current_database(const int* selector, int* index) {
    if (*selector == -1 || *index < 0) {
        *index = databases().current();
    }
}

void qvx_q_use_database(const int* index, const int* mode) {
    qvx_qdb_use(*index, *mode);
}

void qvx_q_record_read_seq(const int* index, const int* kwh, const int* kwl, int* buffer, int* length,
                           const int* position, int* status) {
    read_delivered(*index, kwh, kwl, buffer, length, position, status);
}

void qvx_q_record_read(const int* index, const int* kwh, const int* kwl, int* buffer, int* length, const int* position,
                       int* status) {
    read_delivered(*index, kwh, kwl, buffer, length, position, status);
}

void qvx_q_record_read_default(const int* kwh, const int* kwl, int* buffer, int* length, const int* position,
                               int* status) {
    read_delivered(databases().current(), kwh, kwl, buffer, length, position, status);
}

void qvx_q_record_write(const int* index, const int* kwh, const int* kwl, const int* record, const int* length,
                        const int* mode, int* status) {
    write_at(index, kwh, kwl, record, length, *mode, status);
}

void qvx_q_record_write_pos(const int* index, const int* kwh, const int* kwl, const int* record, const int* length,
                            const int* position, int* status) {
    write_at(index, kwh, kwl, record, length, *position, status);
}

void qvx_q_key_exists(const int* index, const int* kwh, const int* kwl, int* status) {
    qvx_q_key_status(index, kwh, kwl, status);
}

void qvx_q_key_step(const int* index, int* kwh, int* kwl, const int* direction, const int*) {
    if (qvx_qdb_kenq_ex(*index, kwh, kwl, *direction < 0 ? -1 : 1) != 0) {
        *kwh = 0;
        *kwl = 0;
    }
}

void qvx_q_begin_update(const int* kwh, const int* kwl) {
    guarded_void([&] { current_database().begin_update({*kwh, *kwl}); });
}

void qvx_q_end_update(const int* kwh, const int* kwl) {
    guarded_void([&] { current_database().end_update({*kwh, *kwl}); });
}

}  // extern "C"
