// Running out of memory in the storage routines. This program's global operator new fails one chosen
// allocation, so that a test can make each allocation of a routine fail in turn.

#include <allocation_hook.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <vector>

#include "line_fixture.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/line_subdivision.h"
#include "qvx/q/messages.h"
#include "storage_fixture.h"

namespace {

/// The allocations to let pass before the one that fails; negative: none fails.
long allocations_before_failure = -1;

// Counts down to the chosen allocation and refuses that one alone: from 2, two pass, the third
// fails and the counter rests at -1, so whatever allocates while handling the failure is served.
bool serve_all_but_the_chosen_allocation(std::size_t) {
    if (allocations_before_failure == 0) {
        allocations_before_failure = -1;
        return false;
    }
    if (allocations_before_failure > 0) {
        --allocations_before_failure;
    }
    return true;
}

}  // namespace

namespace qvx::geo {
namespace {

using namespace line_fixture;

class AllocationFailure : public StorageTest {
  protected:
    AllocationFailure() { qvx::testing::set_allocation_hook(&serve_all_but_the_chosen_allocation); }
    // Runs before the base class is torn down, which therefore allocates without the hook.
    ~AllocationFailure() override { qvx::testing::set_allocation_hook(nullptr); }
};

TEST_F(AllocationFailure, ASubdivisionMapThatCannotBeBuiltIsReportedAndLeavesNone) {
    for (int number = 11; number <= 14; ++number) {
        put(31, number,
            {head(number, number + 1), single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1)), list({10, 20})});
    }
    // Reads the lines while no allocation fails, so that the loop below hits the building of the
    // map rather than the reading.
    ASSERT_TRUE(QDB_GEO_GET_GLN(0, line_kind::structural));
    Slot& slot = *geometry_store().slot(0);
    int reported = 0;
    for (long failing = 0;; ++failing) {
        slot.subdivision.reset();
        allocations_before_failure = failing;
        try {
            QDB_GEO_SLN_SUBDIV_INIT(0);
        } catch (const q::AllocationFailed& failure) {
            allocations_before_failure = -1;
            EXPECT_EQ(failure.routine(), "QDB_GEO_SDV_INIT") << failing;
            EXPECT_FALSE(slot.subdivision) << failing;
            ++reported;
            continue;
        }
        // A counter still above 0 means the call needed fewer allocations than were let pass. With
        // 5 allocations, round 5 ends at 0 and round 6 at 1, which stops the loop after
        // allocations 0 to 4 have each failed. It must be read before the counter is disarmed.
        const bool every_allocation_failed_once = allocations_before_failure > 0;
        allocations_before_failure = -1;
        if (every_allocation_failed_once) {
            break;
        }
    }
    EXPECT_GT(reported, 0);
    ASSERT_TRUE(slot.subdivision);
    // All four lines name 20 in their lists, which gives one piece each.
    EXPECT_EQ(slot.subdivision->pieces(20).size(), 4u);
}

TEST_F(AllocationFailure, ALineThatRunsOutOfMemoryIsNeitherKeptHalfReadNorLost) {
    put(3, 1000007, {double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10))});
    put(31, 7, {head(1, 2), reference(1000007, 0, 2, 8), list({3})});
    Slot& slot = *geometry_store().slot(0);
    int failures = 0;
    for (long failing = 0;; ++failing) {
        // Empties the slot so that each round reads the line and the axis it refers to afresh.
        QDB_GEO_DATA_FREE(0);
        const long long lines_before = geometry_store().counts.lines;
        LineHandle line;
        allocations_before_failure = failing;
        try {
            line = QDB_GEO_GET_GLN(0, line_kind::structural, 7);
        } catch (const std::bad_alloc&) {
        } catch (const q::AllocationFailed&) {
        }
        const bool no_allocation_failed = allocations_before_failure > 0;
        allocations_before_failure = -1;
        if (!line) {
            ++failures;
            EXPECT_FALSE(slot.lines.find_raw(7)) << failing;
            // The referenced axis may have been read whole before the failure; it then stays in
            // its own table and accounts for one more line in the count.
            const long long axes_kept = slot.axes.find_raw(1000007) ? 1 : 0;
            EXPECT_EQ(geometry_store().counts.lines, lines_before + axes_kept) << "nothing half read lives on";
            continue;
        }
        ASSERT_TRUE(line->ref) << failing;
        // The upper end is the 8 of the reference, not the 10 at which the axis ends.
        EXPECT_EQ(line->smax, 8);
        EXPECT_EQ(slot.lines.find_raw(7), line.get());
        if (no_allocation_failed) {
            break;
        }
    }
    EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace qvx::geo
