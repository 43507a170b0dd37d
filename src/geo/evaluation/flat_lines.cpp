// The lines of the flat entry points.

#include "evaluation/flat_lines.h"

#include <algorithm>

#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/core_calls.h"

namespace qvx::geo::flat_lines {

namespace {

/// The write mode of a record's position word: 0 replaces the key's records, above 0 appends, -1 replaces
/// the record read last.
int write_mode(int position) {
    return position > 0 ? 1 : position;
}

/// Writes the records as line `number` of kind 31 of slot 0; false when a write fails.
bool write_definition(int number, std::span<const DefinitionRecord> records) {
    for (const DefinitionRecord& record : records) {
        const q::Status status = q::CORE_QDB_WRITE<std::int32_t>(definition_slot, {line_kind::structural, number},
                                                                 record.geometry, write_mode(record.key));
        if (status != q::Status::ok) {
            return false;
        }
    }
    return true;
}

}  // namespace

FlatLine::FlatLine(int number, int control, std::span<const DefinitionRecord> records, Definition definition)
    : number_(number), definition_(definition) {
    const int count = definition_count(control);
    if (count == 0) {
        const int descriptor[] = {number};
        item_ = QDB_GEO_GET_GLN_ITEM(descriptor);
        return;
    }
    if (count < 0) {
        return;
    }
    // An item of that number read earlier would hide the new records.
    QDB_GEO_FREE_GLN(definition_slot, line_kind::structural, number);
    written_ = true;
    const auto given = records.first(std::min(records.size(), static_cast<std::size_t>(count)));
    if (!given.empty() && write_definition(number, given)) {
        item_ = QDB_GEO_GET_GLN(definition_slot, line_kind::structural, number);
    }
}

FlatLine::~FlatLine() {
    if (!written_ || (definition_ == Definition::kept && item_)) {
        return;
    }
    item_.reset();
    QDB_GEO_FREE_GLN(definition_slot, line_kind::structural, number_);
    q::CORE_QDB_WRITE_WORDS(definition_slot, {line_kind::structural, number_}, {}, 0);
}

}  // namespace qvx::geo::flat_lines
