// Groups, key lows and the kind of the structural system.

#include <array>
#include <cstring>

#include <qvx/results/record_layouts.h>

#include "database/qdb_calls.h"
#include "qvx/dbo/record_functions.h"

namespace {

using namespace qvx::dbo;

// Collects group numbers and key lows and reads the system's kind. Both key-low functions run
// through walk_key_lows, which owns the range check, the count and the status, and each hands it a
// callback that stores one entry. The group and system functions read fixed keys and report no
// status.
constexpr std::size_t group_words = 39;  // 156 bytes

/// Hands the key lows from `min` to `max` of `keyHigh` to `add`, which answers 0 or the code of a failure; a
/// failed step or `add` ends the walk with 0 and the negated code in `status`.
template <class Add>
int walk_key_lows(int db, int keyHigh, int min, int max, int* status, Add&& add) {
    if (status) {
        *status = 0;
    }
    int found = 0;
    qdb::KeyWalk walk = qdb::KeyWalk::from(db, keyHigh, min);
    while (const auto low = walk.next()) {
        // Stopping here relies on ascending lows: for 3, 7 and 12 with a `max` of 10, 3 and 7 are
        // handed on and the answer is 2.
        if (*low > max) {
            break;
        }
        if (const int failure = add(*low); failure != 0) {
            if (status) {
                *status = -failure;
            }
            return 0;
        }
        ++found;
    }
    // An empty range answers 0 as well, so only the status tells it from a failure.
    if (walk.failure() != 0) {
        if (status) {
            *status = -walk.failure();
        }
        return 0;
    }
    return found;
}

}  // namespace

bool qvx_dbo_getGroups(int db, std::set<int>& groups) {
    qdb::KeyReader reader(db, {11, 0});
    std::array<qdb::Word, group_words> record{};
    while (reader.next(record)) {
        groups.insert(record[0]);
    }
    // Entries the caller left in the set count too, as it is not cleared.
    return !groups.empty();
}

int qvx_dbo_getKwls(int db, int keyHigh, int min, int max, std::list<int>* keyLows, int* status) {
    return walk_key_lows(db, keyHigh, min, max, status, [&](int low) {
        if (keyLows) {
            keyLows->push_back(low);
        }
        return 0;
    });
}

int qvx_dbo_getKwlUpdates(int db, int keyHigh, int min, int max, std::list<std::pair<int, int>>* keyLows,
                          int* status) {
    return walk_key_lows(db, keyHigh, min, max, status, [&](int low) {
        int failure = 0;
        // Without a list no update number is read, so only a key step can fail.
        if (keyLows) {
            keyLows->emplace_back(low, qdb::held_update_number(db, {keyHigh, low}, &failure));
        }
        return failure;
    });
}

int qvx_dbo_KindOfSystem(int db, structKindSystem* out) {
    using qvx::results::records::SystemMainRecord;
    std::array<qdb::Word, sizeof(SystemMainRecord) / sizeof(qdb::Word)> words{};
    const qdb::Fetch fetch = qdb::get(db, {10, 0}, words, 0);
    // The words are in a local array, so the key is released before the outcome is checked, on
    // both paths.
    qdb::release(db, {10, 0});
    if (!fetch.read()) {
        return -1;
    }
    const auto system = qvx::results::records::from_bytes<SystemMainRecord>(words.data(), sizeof(SystemMainRecord));
    if (out) {
        out->groupDivisor = system.group_divisor;
        out->axisCode = system.axis_code;
    }
    return system.code;
}
