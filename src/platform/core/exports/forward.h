#pragma once

// What the exported forwarders share: no exception leaves them, and they find databases and keys alike.

#include <new>
#include <string>
#include <string_view>

#include "qvx/q/database.h"
#include "qvx/q/databases.h"
#include "qvx/q/messages.h"
#include "qvx/q/text.h"

namespace qvx::q::exports {

/// Runs `call`, which answers a status, and turns what it throws into a status: 128 when memory ran out,
/// `failure` (`storage_failed` unless the call answers another) otherwise.
template <class Call>
int guarded(Call&& call, int failure = to_int(Status::storage_failed)) noexcept {
    try {
        return call();
    } catch (const AllocationFailed&) {
        return allocation_failed_status;
    } catch (const std::bad_alloc&) {
        try {
            alloc_failed("core library call");
        } catch (...) {
        }
        return allocation_failed_status;
    } catch (...) {
        return failure;
    }
}

/// Runs `call`, which answers nothing, and swallows what it throws (after reporting a failed allocation).
template <class Call>
void guarded_void(Call&& call) noexcept {
    guarded([&] {
        call();
        return 0;
    });
}

inline Database* database_at(int index) {
    return databases().find(index);
}

inline Database& current_database() {
    return databases().current_database();
}

/// A fixed-length text field without its trailing blanks; a null field is empty.
inline std::string field_text(const char* text, int length) {
    if (!text || length <= 0) {
        return {};
    }
    return std::string(qvx::q::field_text(std::string_view(text, static_cast<std::size_t>(length))));
}

/// Copies `text` into a fixed-length field, blank-padded.
inline void fill_field(std::string_view text, char* field, int length) {
    for (int at = 0; at < length; ++at) {
        field[at] = static_cast<std::size_t>(at) < text.size() ? text[static_cast<std::size_t>(at)] : ' ';
    }
}

/// Copies `text` into a buffer of `size` bytes, NUL-terminated and cut at a character boundary; nothing
/// without a buffer or room.
inline void copy_c_text(std::string_view text, char* buffer, int size) {
    if (!buffer || size <= 0) {
        return;
    }
    const auto count = whole_characters(text, static_cast<std::size_t>(size - 1));
    text.copy(buffer, count);
    buffer[count] = '\0';
}

/// A read of words through the key's cursor, as the exported calls report it.
struct WordRead {
    int status = 0;
    int length = 0;     ///< the record's full length
    int delivered = 0;  ///< the words copied
};

WordRead read_words(int index, Key key, int* buffer, int capacity, int position);

/// A write of words through the key's cursor at a position: 0 the only record, positive appended, -1 over the
/// record read last.
int write_words(int index, Key key, const int* record, int length, int position);

/// A key step of the exported modes; answers 0 when a key was found, 4 when not. Throws what the database throws.
int step_key(const Database& database, int* high, int* low, int mode);

}  // namespace qvx::q::exports
