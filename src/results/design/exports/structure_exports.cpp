// The forwarders of the structural-system queries, the library's start and end, and the table of fixings.

#include <array>
#include <climits>

#include "guarded.h"
#include "qvx/d/c_api.h"
#include "qvx/d/structure/groups.h"
#include "qvx/d/structure/record_condense.h"
#include "qvx/d/structure/system_table.h"

namespace structure = qvx::d::structure;

namespace {

using qvx::d::exports::guarded;
using qvx::d::exports::guarded_void;

/// The fixing masks by the remainder of a fixing code divided by 100; remainders past the table give 0.
constexpr std::array<int, 39> fixing_masks = {
    0,    1,    2,    4,    8,    16,   32, 64, 1,  2,  4,  512, 384, 4096, 3072, 7,    6,  5, 3, 0,
    3079, 4103, 4224, 4352, 4608, 63,   14, 21, 35, 0,  63, 3584, 4480, 0,   0,    0,    135, 63, 63};

}  // namespace

extern "C" {

// The index is handed on negated, so database 3 arrives as -3. Nothing is returned, so a failed
// load is not reported to the caller here.
void qvx_d_initialize(int database) {
    // The least integer has no negative; it is refused as it stands.
    const int forced = database == INT_MIN ? database : -database;
    guarded_void([&] { structure::QDB_INITIALIZE_SYST(forced); });
}

void qvx_d_finalize(int /*unused*/) {}

// Only the last two decimal digits count: 115 leaves 15 and gives mask 7, and 139 leaves 39, one
// past the table, and gives 0. The remainder of a negative code is negative or zero, so it gives 0
// too.
int qvx_d_localFixingKTLtoKFIX(int code) {
    const int remainder = code % 100;
    return remainder >= 0 && remainder < static_cast<int>(fixing_masks.size()) ? fixing_masks[remainder] : 0;
}

// `box` must point to two rows of three floats. They lie one behind the other, so the routine can
// fill them as one run of six: the minimum in row 0 and the maximum in row 1.
void qvx_dlib_qdb_get_box(float (*box)[3]) {
    if (box) {
        guarded_void([&] { structure::INQUIRE_QDB_BOX(std::span<float, 6>(&box[0][0], 6)); });
    }
}

int qvx_dlib_qdb_get_iachs(void) {
    return guarded([] { return structure::INQUIRE_QDB_IACHS(); }, 0);
}

int qvx_dlib_qdb_get_igdir(void) {
    return guarded([] { return structure::INQUIRE_QDB_IGDIR(); }, 0);
}

int qvx_dlib_qdb_get_igdiv(void) {
    return guarded([] { return structure::INQUIRE_QDB_IGDIV(); }, 0);
}

// The fallback is -1, unlike the 0 of the three queries above, and matches the answer given
// without a system.
int qvx_dlib_qdb_get_iprob(void) {
    return guarded([] { return structure::INQUIRE_QDB_IPROB(); }, -1);
}

int qvx_dlib_qdb_get_syst(int slot) {
    return guarded([&] { return structure::INQUIRE_QDB_SYST(slot); }, structure::no_such_slot);
}

// Without a record to fill, this is the plain type query. Otherwise `record` must have room for
// all `system_record_words` integers, because the span takes that size on trust.
int qvx_dlib_qdb_get_systx(int slot, int* record) {
    if (!record) {
        return qvx_dlib_qdb_get_syst(slot);
    }
    return guarded(
        [&] {
            return structure::INQUIRE_QDB_SYSTX(slot,
                                                std::span<int, structure::system_record_words>(record,
                                                                                               structure::system_record_words));
        },
        structure::no_such_slot);
}

void qvx_dlib_qdb_condense_keyx(int database, int key_high, int key_low, int word, int value, int count, int mode) {
    // The routine takes a list of values, so the single value is wrapped in an array of one. The
    // array lives until the call has returned.
    const int list[] = {value};
    guarded_void([&] { structure::QDB_CONDENSE_KEYX(database, key_high, key_low, word, list, count, mode); });
}

// The fallback -4 is also the answer without a system, so a caller cannot tell the two cases
// apart.
int qvx_dlib_grpinf(int group, int code) {
    return guarded([&] { return structure::IW_GRPINF(group, code); }, -4);
}

// As with the group query, the fallback -1 equals the answer without a system.
int qvx_dlib_is_in_grp(int number) {
    return guarded([&] { return structure::IS_IN_GRPX(number); }, -1);
}

}  // extern "C"
