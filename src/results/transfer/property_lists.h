#pragma once
// Named properties of materials and cross sections: a word of a QDB record stored under a short key.

#include <cstddef>
#include <map>
#include <span>
#include <string>

#include "qdb_records.h"

namespace quorvex::model {

/// The single-precision real at byte `offset` of a record, stored under `key`.
struct NamedWord {
    const char* key;
    std::size_t offset;
};

/// Adds the record's words of `list` to `properties` in list order, up to the first key that `properties`
/// already holds: a second record of the same kind adds nothing, and never overwrites.
void insert_properties(const QdbRecord& record, std::span<const NamedWord> list,
                       std::map<std::string, double>& properties);

}  // namespace quorvex::model
