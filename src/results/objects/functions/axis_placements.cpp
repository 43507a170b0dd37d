// The placement records of an axis and axis names.

#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "database/qdb_calls.h"
#include "elements/axis_data.h"
#include "qvx/dbo/record_functions.h"

namespace {

using namespace qvx::dbo;

constexpr std::int32_t axis_key_high = 3;
// Word 0 of a record tells its kind. Reading and deleting both test it, because other kinds may
// share the axis key.
constexpr qdb::Word placement_kind = 107;
constexpr int placement_size = sizeof(tagQDB_AXIS_PLC);
/// Placements are read in records of up to this many words; only their first 188 bytes are kept.
constexpr std::size_t read_words = 514;

namespace selector {
constexpr int everyone = -1;
constexpr int every_positive = -2;
}  // namespace selector

// A negative request takes every record. Otherwise word 1 must equal it or be a wildcard: 5 takes
// records marked 5, -1 or -2, while 0 takes those marked 0 or -1.
bool is_for(const qdb::Word* record, int wanted) {
    const int own = record[1];
    return wanted < 0 || own == wanted || own == selector::everyone || (own == selector::every_positive && wanted > 0);
}

}  // namespace

// Records are copied to and from the structure byte by byte, so a change of its size would break
// the stored layout.
static_assert(sizeof(tagQDB_AXIS_PLC) == 188);

// Appends to out without clearing it. When a read fails, the placements found before it remain
// there.
int qvx_dbo_getAxisPlacementVector(int db, int axis, int selector, std::vector<tagQDB_AXIS_PLC>& out, int recordSize) {
    if (recordSize != placement_size) {
        return 1;
    }
    qdb::KeyReader reader(db, {axis_key_high, axis});
    std::vector<qdb::Word> record(read_words);
    while (reader.next(record)) {
        if (record[0] == placement_kind && is_for(record.data(), selector)) {
            tagQDB_AXIS_PLC placement;
            std::memcpy(&placement, record.data(), sizeof placement);
            out.push_back(placement);
        }
    }
    // 2 ends a complete read; 3 (the key holds none) and failures are answered.
    const int code = reader.last_code();
    return code >= 3 ? code : 0;
}

// Appends the placements in order and stops at the first failure; those already written stay
// stored.
int qvx_dbo_insertAxisPlacementVector(int db, int axis, std::vector<tagQDB_AXIS_PLC>& in, int recordSize) {
    if (recordSize != placement_size) {
        return 1;
    }
    const qdb::Key key{axis_key_high, axis};
    int code = 0;
    for (const tagQDB_AXIS_PLC& placement : in) {
        std::array<qdb::Word, sizeof(tagQDB_AXIS_PLC) / sizeof(qdb::Word)> words;
        std::memcpy(words.data(), &placement, sizeof placement);
        code = qdb::put(db, key, words, qdb::Put::append);
        if (code != 0) {
            break;
        }
    }
    qdb::release(db, key);
    return code;
}

// The selector must match exactly here, so -1 removes only records marked -1. A record also needs
// a bit in common with mask: with 6 in word 2, mask 2 removes it and mask 1 keeps it. Mask 0
// removes nothing.
int qvx_dbo_deleteAxisPlacements(int db, int axis, int selector, int mask) {
    const qdb::Key key{axis_key_high, axis};
    int failure = 0;
    auto records = qdb::records(db, key, &failure);
    if (!records) {
        return failure;
    }
    const auto removed = std::erase_if(*records, [&](const qdb::Record& record) {
        return record.size() >= 3 && record[0] == placement_kind && record[1] == selector && (record[2] & mask) != 0;
    });
    // The key is rewritten as a whole with the records that remain, and only when something was
    // removed.
    const int code = removed > 0 ? qdb::replace_all(db, key, *records) : 0;
    qdb::release(db, key);
    return code;
}

QString qvx_dbo_getAxisString(int name, int part) {
    if (name < qvx::q::blank_word) {
        return {};
    }
    const QString text = qvx::dbo::axis_part_text(name);
    const QString after = qvx::dbo::axis_part_text(part);
    // The dot appears only when the part has a text.
    return after.isEmpty() ? text : text + "." + after;
}
