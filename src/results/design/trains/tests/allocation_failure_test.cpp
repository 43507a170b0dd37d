// Running out of memory for the items of an applied train. This program's global operator new refuses
// allocations of one chosen size, so it runs as a program of its own.

#include <allocation_hook.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <vector>

#include "qvx/d/train_application.h"
#include "qvx/results/testkit/axis_fixture.h"
#include "train_fixture.h"

namespace {

/// The size in bytes of the allocations that fail; 0: none fails.
std::size_t refused_size = 0;

bool serve_all_but_the_refused_size(std::size_t size) {
    return refused_size == 0 || size != refused_size;
}

}  // namespace

namespace qvx::d::test {
namespace {

using results::testkit::AxisFixture;
using results::testkit::FixtureLane;

class AllocationFailure : public TrainTest {
  protected:
    AllocationFailure() { qvx::testing::set_allocation_hook(&serve_all_but_the_refused_size); }
    ~AllocationFailure() override { qvx::testing::set_allocation_hook(nullptr); }
};

TEST_F(AllocationFailure, ATrainWhoseItemsCannotBeHeldIsReportedAndLoadsNothing) {
    constexpr int train_case = 5, target_case = 7, axis = 40, item_count = 300;
    TrainRecord head = catalogue_head(21, 1);
    head.P[0] = std::bit_cast<float>(chars_word("USER"));
    head.P[4] = 0;
    TrainRecord axle{};
    axle.kind = 301;
    axle.P[0] = 100;
    axle.P[8] = 1;
    axle.P[9] = 0.25f;
    std::vector<TrainRecord> entries(item_count + 1, axle);
    entries[0] = head;
    int count = item_count;
    QDB_LFT_PUT(train_case, entries, count, item_count);
    AxisFixture(axis).straight({0, 0, 0}, {100, 0, 0}).lane(FixtureLane{.end_station = 100}).write();

    ApplicationRecord record{};
    record[application_word::train_loadcase] = train_case;
    record[application_word::axis] = axis;
    record[application_word::first_span] = -1;
    record[application_word::last_span] = -1;
    record[application_word::options] = 1;
    record[application_word::start] = std::bit_cast<Word>(10.0f);
    // The head and all items, once the first 255 have proved too few.
    refused_size = (item_count + 1) * sizeof(TrainRecord);
    int written = -1;
    QDB_LFT_APPLY(target_case, record, {}, written);
    refused_size = 0;

    EXPECT_EQ(written, 0);
    EXPECT_TRUE(q::databases().work().records({12, target_case}).empty());
    ASSERT_EQ(message_numbers(), std::vector<int>{10901});
    EXPECT_EQ(process_.messages()[0].routine, "QDB_LFT_APPLY");
    EXPECT_EQ(process_.messages()[0].integers, std::vector<std::int32_t>{item_count});
}

}  // namespace
}  // namespace qvx::d::test
