// Presence queries: whether a database holds records of a kind.

#include "qvx/dbo/presence.h"

#include <algorithm>
#include <array>
#include <climits>
#include <set>
#include <type_traits>

#include <qvx/results/record_layouts.h>

#include "database/qdb_calls.h"

namespace {

using qvx::dbo::qdb::Key;
using qvx::dbo::qdb::KeyReader;
using qvx::dbo::qdb::KeyWalk;
using qvx::dbo::qdb::Word;
using qvx::results::records::GroupRecord;
using qvx::results::records::MaterialBeddingRecord;
using qvx::results::records::QuadRecord;
using qvx::results::records::SpringRecord;

// Reported for a key without an update number and for an empty list of key lows.
constexpr int missing_status = -99999;
constexpr int unaskable_status = -4;

// The order matters twice: the design case search asks the kinds from left to right, and
// qvx_dbo_defDesignCases hands out the leading ones when the caller has little room.
constexpr std::array<int, 20> design_case_kinds{103, 106, 107, 123, 126, 127, 143, 146, 147, 156,
                                                157, 166, 167, 250, 251, 260, 261, 262, 360, 361};

/// A range of key lows; an open end is the integer bound.
struct LowRange {
    int min = 1;
    int max = INT_MAX;
    // Both ends belong to the range; one with min above max, such as {1, 0}, contains nothing.
    bool contains(int low) const { return low >= min && low <= max; }
};

constexpr LowRange one_and_up{};

// Accepts a null target, so that status and count stay optional for callers and helpers can pass
// them on unchecked.
void set(int* status, int value) {
    if (status) {
        *status = value;
    }
}

// Answers from the update number of one exact key, without reading its records. On success
// `status` receives that number rather than 0; otherwise it tells a database that could not be
// asked (-4) from a key that is not there (-99999).
bool key_test(int db, Key key, int* status) {
    const qvx::dbo::qdb::KeyUpdate asked = qvx::dbo::qdb::key_update(db, key);
    if (qvx::dbo::qdb::read_failed(asked.code)) {
        set(status, unaskable_status);
        return false;
    }
    set(status, asked.number.value_or(missing_status));
    return asked.number.has_value();
}

/// The next-key test from (high, from_low); `failure` receives the code of a failed step (else 0).
bool next_key_test(int db, int high, int from_low, LowRange range, int* status, int* failure = nullptr) {
    const auto step = qvx::dbo::qdb::next_key(db, {high, from_low});
    set(status, -step.failure);
    set(failure, step.failure);
    // The step may land on a key of another high, so the high is compared too: if high 12 has no
    // further key and the step meets (13, 5), the answer is false. Only this one key is looked at,
    // and an absent key leaves `status` at 0, unlike in key_test.
    return step.failure == 0 && step.key && step.key->high == high && range.contains(step.key->low);
}

// Starts at low 0, the place of the key that many kinds test by key_test, so that the step looks
// for the numbered keys behind it.
bool next_key_test(int db, int high, LowRange range, int* status) {
    return next_key_test(db, high, 0, range, status);
}

/// Tests the key highs of `chain` in turn and then asks for any key of `last`: a failed step ends it with
/// false.
bool chain_test(int db, std::initializer_list<int> chain, int last, int* status) {
    set(status, 0);
    for (const int high : chain) {
        int failure = 0;
        // The status is withheld here and set only on failure, so a hit in the chain leaves it at
        // the 0 set above.
        if (next_key_test(db, high, 0, one_and_up, nullptr, &failure)) {
            return true;
        }
        if (failure > 0) {
            set(status, -failure);
            return false;
        }
    }
    // The last kind writes the status itself, through the step that asks for a low from 1 up.
    return qvx_dbo_hasOneRecord(db, last, 0, status);
}

/// The negated code of a read that failed, for the status; 0 when the reader met the end of its key.
int failed_read(const KeyReader& reader) {
    // A reader stops in the same way at the end of its key and on an error, so callers ask here
    // after their loop to tell the two apart.
    return reader.failed() ? -reader.last_code() : 0;
}

/// Reads the records of a key as `Layout` until `accept` answers true. A read that fails ends it with false
/// and its negated code in `status`.
template <class Layout, class Accept>
bool any_record(int db, Key key, int* status, Accept&& accept) {
    // The buffer has exactly the size of `Layout`, so the layout chosen by the caller also decides
    // how many words are requested per record. An `accept` that always answers false turns this
    // into a walk over all records.
    KeyReader reader(db, key);
    std::array<Word, sizeof(Layout) / sizeof(Word)> words{};
    while (reader.next(words)) {
        if (accept(qvx::results::records::from_bytes<Layout>(words.data(), sizeof(Layout)))) {
            return true;
        }
    }
    // The status is written on failure only. After a preceding key_test it therefore still holds
    // the update number, even when no record was accepted.
    if (const int failure = failed_read(reader)) {
        set(status, failure);
    }
    return false;
}

/// A material record of prestressing steel, as far as the test reads it (140 bytes).
struct PrestressRecord {
    Word kind;
    Word class_code;
    // Not read by the test; it brings the layout, and with it the read buffer, to 35 words.
    Word rest[33];
};

/// The material record kind of prestressing steel data.
constexpr Word prestress_kind = 1;

constexpr int first_material = 1;
constexpr int last_material = 999;
// Shared by the tests for materials, prestress and bedding, so changing an end changes which
// material numbers all of them accept.
constexpr LowRange materials{first_material, last_material};

/// Whether `material`, or a material it names that is not yet `tested`, carries a bedding. A read that fails
/// ends the test with false and its negated code in `failure`.
bool material_bedding(int db, int material, std::set<int>& tested, int& failure) {
    // Entered before reading, so that materials naming each other end the recursion: if 5 names 7
    // and 7 names 5, the second visit to 5 is skipped.
    tested.insert(material);
    KeyReader reader(db, {1, material});
    std::array<Word, sizeof(MaterialBeddingRecord) / sizeof(Word)> words{};
    while (reader.next(words)) {
        const auto record = qvx::results::records::from_bytes<MaterialBeddingRecord>(words.data(), sizeof words);
        if (record.kind != qvx::results::records::bedding_material_kind) {
            continue;
        }
        // One positive value of the two is enough. Otherwise the material named by the record is
        // followed.
        if (record.bedding[0] > 0.0f || record.bedding[1] > 0.0f) {
            return true;
        }
        const int named = record.named_material;
        if (materials.contains(named) && !tested.contains(named)) {
            if (material_bedding(db, named, tested, failure)) {
                return true;
            }
            // A failure inside the named material has to leave at once. Carrying on would reach
            // the assignment after the loop, which overwrites `failure` with the outcome of this
            // reader, possibly 0.
            if (failure != 0) {
                return false;
            }
        }
    }
    failure = failed_read(reader);
    return false;
}

/// Adds `low` (the map form with its update number); answers 0, or the code of an update number that could not
/// be asked.
template <class Container>
int add_key_low(Container& keyLows, int db, int high, int low) {
    int failure = 0;
    // Only the map form asks the database again for each key, so only it can fail here. Its entry
    // is stored even then.
    if constexpr (std::is_same_v<Container, std::map<int, int>>) {
        keyLows[low] = qvx::dbo::qdb::held_update_number(db, {high, low}, &failure);
    } else {
        keyLows.push_back(low);
    }
    return failure;
}

/// Lists the key lows of keyHigh that `walk` meets, up to `max`.
template <class Container>
bool list_key_lows(int db, int keyHigh, KeyWalk walk, int max, Container& keyLows, int* status) {
    set(status, 0);
    // Cleared before the first step, so earlier content is gone even when the walk fails. Lows
    // listed before a failure stay in the container although the answer is false.
    keyLows.clear();
    while (const auto low = walk.next()) {
        // Lows come in ascending order, so the first one above `max` ends the list.
        if (*low > max) {
            break;
        }
        if (const int failure = add_key_low(keyLows, db, keyHigh, *low); failure != 0) {
            set(status, -failure);
            return false;
        }
    }
    // The walk also stops without a value when a step fails; without this test a broken walk would
    // pass for a complete list.
    if (walk.failure() != 0) {
        set(status, -walk.failure());
        return false;
    }
    if (keyLows.empty()) {
        set(status, missing_status);
    }
    return !keyLows.empty();
}

}  // namespace

// The tests from here to qvx_dbo_hasTrus ask for one fixed key each. Where kinds share a high, the
// low tells them apart: quads are (200, 0), their tendons (200, 5) and their design parameters
// (200, 6).
bool qvx_dbo_hasBeamTendons(int db, int* status) { return key_test(db, {100, 5}, status); }
bool qvx_dbo_hasBeams(int db, int* status) { return key_test(db, {100, 0}, status); }
bool qvx_dbo_hasBoundaries(int db, int* status) { return key_test(db, {180, 0}, status); }
bool qvx_dbo_hasBrics(int db, int* status) { return key_test(db, {300, 0}, status); }
bool qvx_dbo_hasBscts(int db, int* status) { return key_test(db, {140, 0}, status); }
bool qvx_dbo_hasCables(int db, int* status) { return key_test(db, {160, 0}, status); }
bool qvx_dbo_hasConstraints(int db, int* status) { return key_test(db, {21, 0}, status); }
bool qvx_dbo_hasDampers(int db, int* status) { return key_test(db, {171, 0}, status); }
bool qvx_dbo_hasGroups(int db, int* status) { return key_test(db, {11, 0}, status); }
bool qvx_dbo_hasNodes(int db, int* status) { return key_test(db, {20, 0}, status); }
bool qvx_dbo_hasPipes(int db, int* status) { return key_test(db, {190, 0}, status); }
bool qvx_dbo_hasQuadDesignParameter(int db, int* status) { return key_test(db, {200, 6}, status); }
bool qvx_dbo_hasQuadTendons(int db, int* status) { return key_test(db, {200, 5}, status); }
bool qvx_dbo_hasQuads(int db, int* status) { return key_test(db, {200, 0}, status); }
bool qvx_dbo_hasRset(int db, int* status) { return key_test(db, {188, 0}, status); }
bool qvx_dbo_hasSlvl(int db, int* status) { return key_test(db, {87, 0}, status); }
bool qvx_dbo_hasSprings(int db, int* status) { return key_test(db, {170, 0}, status); }
bool qvx_dbo_hasSubdomains(int db, int* status) { return key_test(db, {20, 100}, status); }
bool qvx_dbo_hasSuperpositions(int db, int* status) { return key_test(db, {14, 0}, status); }
bool qvx_dbo_hasSystem(int db, int* status) { return key_test(db, {10, 0}, status); }
bool qvx_dbo_hasTrus(int db, int* status) { return key_test(db, {150, 0}, status); }

// High 14 also holds superpositions at low 0 and combinations from 1 to 9999. The step starts at
// 999999 because it looks at one key only: from 0 it would meet a combination, say 12, and miss
// the actions behind it.
bool qvx_dbo_hasActions(int db, int* status) { return next_key_test(db, 14, 999999, {1000000, INT_MAX}, status); }
bool qvx_dbo_hasAreas(int db, int* status) { return next_key_test(db, 32, one_and_up, status); }
bool qvx_dbo_hasAxes(int db, int* status) { return next_key_test(db, 3, one_and_up, status); }
bool qvx_dbo_hasBoreProfiles(int db, int* status) { return next_key_test(db, 2, {1, 999}, status); }
// If the first low after 0 is already above 9999, there are no combinations, since later lows are
// greater still.
bool qvx_dbo_hasCombinations(int db, int* status) { return next_key_test(db, 14, {1, 9999}, status); }
bool qvx_dbo_hasCrossSections(int db, int* status) { return next_key_test(db, 9, {1, 9999}, status); }
bool qvx_dbo_hasFunctions(int db, int* status) { return next_key_test(db, 13, one_and_up, status); }
bool qvx_dbo_hasGeoAreas(int db, int* status) { return next_key_test(db, 5, one_and_up, status); }
bool qvx_dbo_hasTirnAxes(int db, int* status) { return next_key_test(db, 40, one_and_up, status); }
bool qvx_dbo_hasTirnSpline(int db, int* status) { return next_key_test(db, 42, one_and_up, status); }
bool qvx_dbo_hasTirnVertic(int db, int* status) { return next_key_test(db, 41, one_and_up, status); }
bool qvx_dbo_hasLines(int db, int* status) { return next_key_test(db, 31, one_and_up, status); }
bool qvx_dbo_hasLoadCases(int db, int* status) { return next_key_test(db, 12, {1, 999999}, status); }
bool qvx_dbo_hasMaterials(int db, int* status) { return next_key_test(db, 1, materials, status); }
bool qvx_dbo_hasPoints(int db, int* status) { return next_key_test(db, 30, one_and_up, status); }
bool qvx_dbo_hasPrestressingSchemes(int db, int* status) { return next_key_test(db, 4, one_and_up, status); }
bool qvx_dbo_hasSequence(int db, int* status) { return next_key_test(db, 39, one_and_up, status); }
bool qvx_dbo_hasSgrp(int db, int* status) { return next_key_test(db, 37, one_and_up, status); }
// Low 0 of this high is what qvx_dbo_hasSlvl tests; results are the lows from 1 up.
bool qvx_dbo_hasSlvlResults(int db, int* status) { return next_key_test(db, 87, one_and_up, status); }
bool qvx_dbo_hasSpringWorklaw(int db, int* status) { return next_key_test(db, 173, one_and_up, status); }
bool qvx_dbo_hasSteelConnections(int db, int* status) { return next_key_test(db, 8, one_and_up, status); }
bool qvx_dbo_hasVolumes(int db, int* status) { return next_key_test(db, 33, one_and_up, status); }

bool qvx_dbo_hasDesignCases(int db, int* status) {
    // A step that fails ends the search, so that a kind it could not ask is not answered as absent.
    for (const int kind : design_case_kinds) {
        int failure = 0;
        // Each kind overwrites the status, so it describes the last kind asked. A kind whose first
        // low above 0 exceeds 9999 does not count as present.
        if (next_key_test(db, kind, 0, {1, 9999}, status, &failure)) {
            return true;
        }
        if (failure != 0) {
            return false;
        }
    }
    return false;
}

bool qvx_dbo_hasDistributionAreas(int db, int* status) {
    return chain_test(db, {36}, 38, status);
}

bool qvx_dbo_hasHalfspaces(int db, int* status) {
    // Any one of the three kinds is enough; 403 is asked only when 401 and 402 have no keys from
    // low 1 up.
    return chain_test(db, {401, 402}, 403, status);
}

bool qvx_dbo_hasCouplingSprings(int db, int* status) {
    // The key test comes first, so without springs nothing is read and the status says that the
    // key is missing. A spring with a negative second node counts neither as coupling nor as
    // support spring.
    return key_test(db, {170, 0}, status) &&
           any_record<SpringRecord>(db, {170, 0}, status,
                                    [](const SpringRecord& spring) { return spring.second_node > 0; });
}

bool qvx_dbo_hasSupportSprings(int db, int* status) {
    return key_test(db, {170, 0}, status) &&
           any_record<SpringRecord>(db, {170, 0}, status,
                                    [](const SpringRecord& spring) { return spring.second_node == 0; });
}

bool qvx_dbo_hasQuadBedding(int db, int* status) {
    // Ends with the status of the key test when there are no quads, before any record is read.
    if (!qvx_dbo_hasQuads(db, status)) {
        return false;
    }
    // Neighbouring quads often repeat a material, and remembering the last one spares reading it
    // again. 0 lies outside the material range, so it cannot match a real first material.
    int last_tested = 0;
    int material_failure = 0;
    const bool found = any_record<QuadRecord>(db, {200, 0}, status, [&](const QuadRecord& quad) {
        const float first = quad.bedding[0];
        const float second = quad.bedding[1];
        // Three cases follow from the two values: both zero means no bedding, one positive value
        // means bedding, and what remains, such as (-1, 0), leaves the answer to the quad's
        // material.
        if (first == 0.0f && second == 0.0f) {
            return false;
        }
        if (first > 0.0f || second > 0.0f) {
            return true;
        }
        const int material = quad.material;
        if (!materials.contains(material) || material == last_tested) {
            return false;
        }
        last_tested = material;
        // Starts empty for each material, so one reached through an earlier quad's material is
        // read again.
        std::set<int> tested;
        // A material that cannot be read ends the walk as well; it is answered below.
        return material_bedding(db, material, tested, material_failure) || material_failure != 0;
    });
    // The walk also answers true when a material could not be read, so `found` must not be
    // returned before this test. The code is already negated.
    if (material_failure != 0) {
        set(status, material_failure);
        return false;
    }
    return found;
}

bool qvx_dbo_hasMatBedding(int db, int material, int* status) {
    set(status, 0);
    std::set<int> tested;
    int failure = 0;
    // The number is not checked against the material range; that range limits only the materials
    // named in its records.
    const bool found = material_bedding(db, material, tested, failure);
    if (failure != 0) {
        set(status, failure);
    }
    return found;
}

bool qvx_dbo_hasMatBedding(int db, int* status) {
    next_key_test(db, 1, 0, one_and_up, status);
    return false;
}

bool qvx_dbo_hasMatPrestress(int db, int* status) {
    set(status, 0);
    KeyWalk walk(db, 1, 0);
    while (const auto material = walk.next()) {
        // Lows ascend, so the first one above 999 ends the search; the status stays 0, as no read
        // has failed.
        if (!materials.contains(*material)) {
            return false;
        }
        int failure = 0;
        // any_record writes its status into `failure`, already negated, so it is passed on below
        // without another change of sign.
        const bool found = any_record<PrestressRecord>(db, {1, *material}, &failure, [](const PrestressRecord& record) {
            const int code = record.class_code;
            // The code needs 2 as its thousands and 1 as its last digit: 2101 matches, while 2102
            // and 12101 do not.
            return record.kind == prestress_kind && code / 1000 == 2 && code % 10 == 1;
        });
        if (found) {
            return true;
        }
        if (failure != 0) {
            set(status, failure);
            return false;
        }
    }
    set(status, -walk.failure());
    return false;
}

bool qvx_dbo_hasGroups(int* count, int db, int* status) {
    // Without the key `count` is left untouched, so callers should read it only after a true
    // answer.
    if (!key_test(db, {11, 0}, status)) {
        return false;
    }
    // Several records may carry the same group number; the set counts each number once.
    std::set<int> groups;
    // A record that cannot be read leaves the count short: the status tells so, and the key still holds groups.
    any_record<GroupRecord>(db, {11, 0}, status, [&](const GroupRecord& group) {
        // Answering false keeps the walk going to the last record.
        groups.insert(group.group);
        return false;
    });
    set(count, static_cast<int>(groups.size()));
    return true;
}

bool qvx_dbo_hasRecord(int db, int keyHigh, int keyLow, int* status) {
    return key_test(db, {keyHigh, keyLow}, status);
}

bool qvx_dbo_hasOneRecord(int db, int keyHigh, int keyLow, int* status) {
    // No key low lies above the greatest; the step still tells whether the database could be asked.
    constexpr LowRange none{1, 0};
    // The test is for lows strictly above keyLow: 10 accepts 11 and up. Adding 1 to INT_MAX would
    // overflow, hence the separate case.
    const LowRange above = keyLow < INT_MAX ? LowRange{keyLow + 1, INT_MAX} : none;
    return next_key_test(db, keyHigh, keyLow, above, status);
}

bool qvx_dbo_hasOneRecordMax(int db, int keyHigh, int min, int max, int* status) {
    KeyWalk walk = KeyWalk::from(db, keyHigh, min);
    // The first low from `min` on decides: with 10 to 20 and the keys 5 and 25 it is 25, so no key
    // lies in the range.
    const auto low = walk.next();
    set(status, -walk.failure());
    return low && LowRange{min, max}.contains(*low);
}

// The list and vector forms receive the lows alone, the map form also the update number of each
// key. The status is -99999 when no low was found.
bool qvx_dbo_hasRecords(int db, int keyHigh, int keyLow, std::list<int>& keyLows, int* status) {
    return list_key_lows(db, keyHigh, KeyWalk(db, keyHigh, keyLow), INT_MAX, keyLows, status);
}
bool qvx_dbo_hasRecords(int db, int keyHigh, int keyLow, std::vector<int>& keyLows, int* status) {
    return list_key_lows(db, keyHigh, KeyWalk(db, keyHigh, keyLow), INT_MAX, keyLows, status);
}
bool qvx_dbo_hasRecords(int db, int keyHigh, int keyLow, std::map<int, int>& keyLows, int* status) {
    return list_key_lows(db, keyHigh, KeyWalk(db, keyHigh, keyLow), INT_MAX, keyLows, status);
}

// Lists lows from `min` to `max`, both included, where qvx_dbo_hasRecords has no upper limit.
bool qvx_dbo_hasRecordsMax(int db, int keyHigh, int min, int max, std::list<int>& keyLows, int* status) {
    return list_key_lows(db, keyHigh, KeyWalk::from(db, keyHigh, min), max, keyLows, status);
}
bool qvx_dbo_hasRecordsMax(int db, int keyHigh, int min, int max, std::vector<int>& keyLows, int* status) {
    return list_key_lows(db, keyHigh, KeyWalk::from(db, keyHigh, min), max, keyLows, status);
}
bool qvx_dbo_hasRecordsMax(int db, int keyHigh, int min, int max, std::map<int, int>& keyLows, int* status) {
    return list_key_lows(db, keyHigh, KeyWalk::from(db, keyHigh, min), max, keyLows, status);
}

int qvx_dbo_defDesignCases(int* out, int capacity) {
    // Nothing is written without room or target, and the capacity comes back unchanged, so a
    // positive result with a null `out` does not mean that kinds were copied.
    if (capacity <= 0 || !out) {
        return capacity;
    }
    // Capacity 5 yields 103, 106, 107, 123 and 126; capacity 50 is cut to the 20 kinds there are.
    capacity = std::min(capacity, static_cast<int>(design_case_kinds.size()));
    std::copy_n(design_case_kinds.begin(), capacity, out);
    return capacity;
}
