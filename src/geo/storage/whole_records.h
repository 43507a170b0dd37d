#pragma once

// Reading one record of a key whole, into a buffer of its own.

#include <cstddef>

#include "qvx/q/core_calls.h"

namespace qvx::geo {

/// A record as read: the status of the read and the record's words, at most the limit asked for.
struct WholeRecord {
    q::Status status = q::Status::no_key;
    q::Record words;
    std::size_t length = 0;  ///< the record's full length in words, also when it was cut

    bool delivered() const { return q::delivered(status); }
};

/// Reads the record at `position` (0 the first, 1 the next) of `key` in database `index`, all of it up to
/// `max_words` words.
WholeRecord read_whole_record(int index, q::Key key, int position, std::size_t max_words);

}  // namespace qvx::geo
