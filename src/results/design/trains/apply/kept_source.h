#pragma once

// What a reading kept from one application to the next was made from: a key of a database at one update
// stamp. Stamps never repeat within a database and the identity never repeats across databases, so while
// the current database answers the same identity and stamp for the key, the key holds the same records.

#include <qvx/q/key.h>

#include <cstdint>
#include <optional>

namespace qvx::d::apply {

struct KeySource {
    std::uint64_t database = 0;
    q::Key key;
    std::int64_t stamp = 0;

    friend bool operator==(const KeySource&, const KeySource&) = default;
};

/// The source of `key` in the current database now; none when no database is open under the current index.
/// Throws `q::StorageError` when the key's stamp cannot be read.
std::optional<KeySource> key_source(q::Key key);

}  // namespace qvx::d::apply
