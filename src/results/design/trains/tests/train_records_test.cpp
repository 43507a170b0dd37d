// Reading stored trains: head and items, regions, shifts, split pairs and older item layouts.

#include "qvx/d/train_records.h"

#include <gmock/gmock.h>

#include <vector>

#include "../../tests/design_fixture.h"
#include "qvx/q/testkit/faults.h"

namespace qvx::d::test {
namespace {

using results::records::TrainRecord;
using ::testing::FloatNear;

// Stores heads and items as raw records under one load case and reads them back through
// QDB_LFT_GET, which fills entry 0 with the head and the following entries with the items. On the
// way loads may be shifted, cut to a region, or split from a pair into two lines, depending on the
// options and on bits in the item's type. QDB_LFT_CLIP is also checked alone, and QDB_LFT_GET0
// reads just the head with its load case's factors. The last tests let reads fail at successive
// points to show that a partial result is not passed off as a complete one.
constexpr int loadcase = 7;

TrainRecord head(int type, float lane_width) {
    TrainRecord record{};
    record.kind = 300;
    record.type = type;
    record.flags = 255;
    // P[14] of the head spans the region used with region_from_head, centred on 0: a width of 3
    // reaches from -1.5 to 1.5.
    record.P[14] = lane_width;
    return record;
}

/// A load item of `load` kN from `from` to `to` with a width.
TrainRecord item(float load, float from, float to, float width, int kind = 0) {
    TrainRecord record{};
    record.kind = 301;
    record.type = kind;
    record.P[0] = load;
    record.P[1] = from;
    record.P[2] = to;
    // The forces get shares of their own, 10 and 5 for a load of 100, so a test can see which of
    // them a cut reduces: P[3] shrinks with the load, P[4] does not.
    record.P[3] = load / 10;
    record.P[4] = load / 20;
    record.P[6] = load;
    record.P[14] = width;
    return record;
}

class TrainRecords : public DesignTest {
  protected:
    // Writes the record as the database keeps it, starting at kind: the first word belongs to the
    // caller and is dropped. A smaller number of words cuts values off the end, which is how the
    // older layouts are made.
    void store(const TrainRecord& record, std::size_t words = results::records::stored_train_words) {
        std::vector<q::Word> stored = q::testkit::record_of(record);
        stored.erase(stored.begin());
        stored.resize(words);
        put(12, loadcase, stored);
    }
    // Answers the number of items, or a negative value when there is no head or a read fails. The
    // vector must have room for the head as well as the items.
    int get(std::vector<TrainRecord>& train, TrainRegion region = {}, int options = 0) {
        return QDB_LFT_GET(loadcase, train, region, options);
    }
};

// The region runs from -1 to 1. A load centred on 0.5 with width 2 covers -0.5 to 1.5; cut at 1 it
// keeps 1.5 of its width, so the factor is 0.75 and the new centre 0.25. A load of width 0 is
// either inside or outside, never cut. Loads outside come back unchanged, since clearing them is
// left to QDB_LFT_GET.
TEST(TrainClip, CutsLoadsToTheRegion) {
    const struct {
        float centre, width;
        int result;
        float factor, new_centre, new_width;
    } cases[] = {
        {0.5f, 2.0f, clip_result::cut_upper, 0.75f, 0.25f, 1.5f},
        {-0.5f, 2.0f, clip_result::cut_lower, 0.75f, -0.25f, 1.5f},
        {0.0f, 4.0f, clip_result::cut_both, 0.5f, 0.0f, 2.0f},
        {0.2f, 1.0f, clip_result::inside, 1.0f, 0.2f, 1.0f},
        {0.3f, 0.0f, clip_result::inside, 1.0f, 0.3f, 0.0f},
        {1.5f, 0.0f, clip_result::outside, 1.0f, 1.5f, 0.0f},
        {3.0f, 2.0f, clip_result::outside, 1.0f, 3.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre << " " << c.width);
        TrainRecord load = item(100, c.centre, c.centre, c.width);
        EXPECT_EQ(QDB_LFT_CLIP(TrainValues(load.P, 28), 1.0f, -1.0f), c.result);
        EXPECT_FLOAT_EQ(load.P[0], 100 * c.factor);
        EXPECT_FLOAT_EQ(load.P[3], 10 * c.factor);
        EXPECT_FLOAT_EQ(load.P[6], 100 * c.factor);
        EXPECT_FLOAT_EQ(load.P[4], 5);
        EXPECT_NEAR(load.P[1], c.new_centre, 1e-6);
        EXPECT_NEAR(load.P[2], c.new_centre, 1e-6);
        EXPECT_NEAR(load.P[14], c.new_width, 1e-6);
    }
}

TEST_F(TrainRecords, ReadsHeadAndItemsInStoredOrder) {
    store(head(21, 3.0f));
    store(item(300, -1, -1, 0, 5));
    store(item(200, 1, 1, 0));
    std::vector<TrainRecord> train(4);
    // The caller's word is not part of the stored record, so reading must leave it as it was.
    train[1].caller_word = 77;
    EXPECT_EQ(get(train), 2);
    EXPECT_EQ(train[0].kind, 300);
    EXPECT_EQ(train[0].type, 21);
    EXPECT_EQ(train[0].flags, 255);
    EXPECT_EQ(train[1].caller_word, 77);
    EXPECT_EQ(train[1].type, 5);
    EXPECT_FLOAT_EQ(train[1].P[0], 300);
    EXPECT_FLOAT_EQ(train[2].P[1], 1);
    // The entry behind the last item is not written.
    EXPECT_EQ(train[3].kind, 0);
}

TEST_F(TrainRecords, CountsBeyondTheCapacityAndAnswersNoHead) {
    std::vector<TrainRecord> train(2);
    train[0].kind = 9;
    EXPECT_EQ(get(train), -1);
    // Without a head, entry 0 is cleared, so a kind left over from an earlier read cannot pass for
    // a train.
    EXPECT_EQ(train[0].kind, 0);
    store(head(21, 3.0f));
    for (int number = 0; number < 3; ++number) {
        store(item(10.0f * static_cast<float>(number + 1), 0, 0, 0));
    }
    // There is room for one item only. All three are counted, but the later ones do not overwrite
    // the first.
    EXPECT_EQ(get(train), 3);
    EXPECT_FLOAT_EQ(train[1].P[0], 10);
}

TEST_F(TrainRecords, FitsLoadsIntoTheRegionOfTheHead) {
    store(head(21, 3.0f));
    store(item(100, 0.5f, 0.5f, 3.0f));
    store(item(100, 5.0f, 5.0f, 0));
    store(item(100, 0, 0, 1.0f, item_bit::whole_region));
    std::vector<TrainRecord> train(4);
    EXPECT_EQ(get(train, {}, read_option::region_from_head), 3);
    // The load covers -1 to 2 and the region ends at 1.5, so 2.5 of its width of 3 remain and the
    // centre moves to 0.25.
    EXPECT_FLOAT_EQ(train[1].P[0], 100 * 2.5f / 3);
    EXPECT_FLOAT_EQ(train[1].P[14], 2.5f);
    EXPECT_FLOAT_EQ(train[1].P[1], 0.25f);
    // Outside: kept and counted, with its load, positions and forces cleared.
    EXPECT_THAT(std::span(train[2].P).first(9), testing::Each(0.0f));
    EXPECT_FLOAT_EQ(train[2].P[14], 0);
    // A load of the whole region takes its width.
    EXPECT_FLOAT_EQ(train[3].P[14], 3.0f);
    EXPECT_EQ(train[3].type & item_bit::whole_region, item_bit::whole_region);
}

TEST_F(TrainRecords, MarksLoadsThatFillTheCallersRegion) {
    store(head(21, 0));
    store(item(100, 0, 0, 2.5f));
    store(item(100, 0, 0, 1.0f));
    std::vector<TrainRecord> train(3);
    EXPECT_EQ(get(train, {0, 1.0f, -1.0f}, read_option::region_from_caller), 2);
    // Cut on both sides from 2.5 to 2, the load now fills the region and gains the whole_region
    // bit. The load of width 1 fits and keeps its type.
    EXPECT_FLOAT_EQ(train[1].P[14], 2.0f);
    EXPECT_EQ(train[1].type, item_bit::whole_region);
    EXPECT_EQ(train[2].type, 0);
}

TEST_F(TrainRecords, SplitsPairsThatReachBeyondTheRegion) {
    store(head(31, 0));
    TrainRecord pair = item(100, 0, 0, -2.0f, item_bit::second_line);
    pair.P[16] = 0.4f;
    pair.P[9] = 1.5f;
    pair.P[10] = 4.0f;
    store(pair);
    std::vector<TrainRecord> train(3);
    EXPECT_EQ(get(train, {0, 1.0f, -1.0f}, read_option::region_from_caller), 2);
    const float centres[] = {-0.9f, 0.9f};
    for (std::size_t line = 1; line <= 2; ++line) {
        SCOPED_TRACE(line);
        EXPECT_NEAR(train[line].P[1], centres[line - 1], 1e-6);
        EXPECT_NEAR(train[line].P[14], 0.2f, 1e-6);
        EXPECT_NEAR(train[line].P[0], 25, 1e-5);  // half of the pair, cut to half its width
        EXPECT_NEAR(train[line].P[3], 2.5f, 1e-6);
        // P[4] is halved by the split from 5 to 2.5 but not reduced by the cut, while P[3] goes
        // from 10 to 5 and then to 2.5.
        EXPECT_NEAR(train[line].P[4], 2.5f, 1e-6);
    }
    EXPECT_FLOAT_EQ(train[1].P[9], 1.5f);
    EXPECT_EQ(train[1].type, item_bit::second_line);
    // The second line stands beside the first, so it adds neither an offset nor a length of its
    // own.
    EXPECT_FLOAT_EQ(train[2].P[9], 0);
    EXPECT_FLOAT_EQ(train[2].P[10], 0);
    EXPECT_EQ(train[2].type, 0);
}

TEST_F(TrainRecords, SplitsFittingPairsOnlyWhenAsked) {
    store(head(31, 0));
    TrainRecord pair = item(100, 0, 0, -1.435f, item_bit::split_always);
    pair.P[16] = 0.2f;
    pair.P[10] = 4.0f;
    store(pair);
    std::vector<TrainRecord> train(3);
    // Both lines lie well inside the region, and the bit in the item's type alone does not split
    // them; the option has to be given as well.
    EXPECT_EQ(get(train, {0, 5.0f, -5.0f}, read_option::region_from_caller), 1);
    EXPECT_FLOAT_EQ(train[1].P[14], -1.435f);
    EXPECT_EQ(get(train, {0, 5.0f, -5.0f}, read_option::region_from_caller | read_option::split_pairs), 2);
    // Half the distance of 1.435 to either side of the centre gives 0.7175.
    EXPECT_NEAR(train[1].P[1], -0.7175f, 1e-6);
    EXPECT_NEAR(train[2].P[1], 0.7175f, 1e-6);
    EXPECT_FLOAT_EQ(train[2].P[9], -4.0f);  // the second line keeps its lengths, its offset back to the first
    EXPECT_FLOAT_EQ(train[2].P[10], 4.0f);
}

TEST_F(TrainRecords, ShiftsLoadsByOption) {
    store(head(21, 0));
    store(item(100, 0, 0, 0));
    store(item(100, 0, 0, 0, item_bit::fixed_position));
    std::vector<TrainRecord> train(3);
    const struct {
        int options;
        float movable, fixed;
    } cases[] = {{0, 0, 0}, {read_option::shift_movable, 2, 0}, {read_option::shift_all, 2, 2}};
    // The train is read anew from the database for each case, so shifts do not add up: the last
    // case expects 2 and not 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        get(train, {2.0f, 0, 0}, c.options);
        EXPECT_FLOAT_EQ(train[1].P[1], c.movable);
        EXPECT_FLOAT_EQ(train[2].P[2], c.fixed);
    }
}

TEST_F(TrainRecords, ConvertsOlderItemLayouts) {
    store(head(21, 0));
    TrainRecord older = item(100, 0, 0, 0);
    // Each value equals its index, so the expected lists show where a stored value ended up.
    for (std::size_t value = 16; value < 28; ++value) {
        older.P[value] = static_cast<float>(value);
    }
    store(older, 3 + 28 - 4);  // 24 values
    store(older, 3 + 26);      // 26 values
    std::vector<TrainRecord> train(3);
    ASSERT_EQ(get(train), 2);
    // The number of stored words decides the layout. With 24 values, P[16] to P[23] move up to
    // P[20] to P[27] and the gap is filled with zeros. With 26 values the same eight are moved,
    // but P[16] to P[19] also keep what they held.
    EXPECT_THAT(std::span(train[1].P).subspan(16), testing::ElementsAre(0, 0, 0, 0, 16, 17, 18, 19, 20, 21, 22, 23));
    EXPECT_THAT(std::span(train[2].P).subspan(16),
                testing::ElementsAre(16, 17, 18, 19, 16, 17, 18, 19, 20, 21, 22, 23));
}

TEST_F(TrainRecords, ReadsTheHeadAlone) {
    TrainRecord found{};
    std::array<float, 7> factors{};
    // Nothing is stored yet; an answer above 1 stands for a head that was not found, and 0 for
    // success.
    EXPECT_GT(QDB_LFT_GET0(loadcase, found, factors), 1);
    // The load case's own record comes first under the same key; its factors come out beside the head.
    results::records::LoadcaseRecord control{};
    control.kind = 7;
    control.psi0 = 0.6f;
    put(12, loadcase, q::testkit::record_of(control));
    // An item stored ahead of the head must be passed over, not taken for it.
    store(item(100, 0, 0, 0));
    store(head(34, -1.435f));
    EXPECT_EQ(QDB_LFT_GET0(loadcase, found, factors), 0);
    EXPECT_EQ(found.type, 34);
    EXPECT_FLOAT_EQ(found.P[14], -1.435f);
    EXPECT_FLOAT_EQ(factors[2], 0.6f);
}

TEST_F(TrainRecords, AHeadWhoseFactorsCannotBeReadIsAFailedRead) {
    // One or two reads failing from each point in turn (two fail the factors' read of both databases): a head
    // answered as read comes with its load case's factors, never with the zeros of a load case without a record.
    results::records::LoadcaseRecord control{};
    control.kind = 7;
    control.psi0 = 0.6f;
    put(12, loadcase, q::testkit::record_of(control));
    store(head(34, -1.435f));
    for (const int failing : {1, 2}) {
        // The failure moves one read further each time. The loop ends once the call finishes
        // before reaching it, and the bound of 20 stops a call that would keep on meeting
        // failures.
        for (int reads_before_failure = 0;; ++reads_before_failure) {
            SCOPED_TRACE(testing::Message() << failing << " failing after " << reads_before_failure);
            ASSERT_LT(reads_before_failure, 20);
            TrainRecord found{};
            std::array<float, 7> factors{};
            int failures = 0;
            int answer = 0;
            {
                const q::testkit::InjectedFaults faults(
                    q::databases().current_database(),
                    {.reads_before_failure = reads_before_failure, .read_failures = failing});
                answer = QDB_LFT_GET0(loadcase, found, factors);
                failures = faults.failures();
            }
            // A failed read may still end in success if a later read makes up for it, so this
            // branch checks the factors and not only the status.
            if (answer == 0) {
                EXPECT_EQ(found.type, 34);
                EXPECT_FLOAT_EQ(factors[2], 0.6f);
            } else {
                EXPECT_GT(answer, 3) << "a failed read, not a key without records";
                EXPECT_EQ(found.type, 0);
            }
            if (failures == 0) {
                EXPECT_EQ(answer, 0);
                break;
            }
        }
    }
}

TEST_F(TrainRecords, ATrainWhoseReadFailsIsAFailureNotAShorterTrain) {
    // A read failing at each record in turn: the whole train, or the negated status with the head cleared.
    store(head(34, 0));
    for (const float value : {100.0f, 200.0f, 400.0f}) {
        store(item(value, 0, 0, 0));
    }
    // Moves the failing read through the train one read at a time until a call completes without
    // meeting it.
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 20);
        std::vector<TrainRecord> train(8);
        int count = 0;
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(q::databases().current_database(),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            count = QDB_LFT_GET(loadcase, train, {}, 0);
            // Taken while the fault object still exists, since its count goes with it at the end
            // of the block.
            failures = faults.failures();
        }
        if (failures == 0) {
            EXPECT_EQ(count, 3);
            break;
        }
        // The items read before the failure are not reported as a count; the status comes back
        // negated, so it cannot be mistaken for a shorter train.
        EXPECT_EQ(count, -q::to_int(q::Status::storage_failed));
        EXPECT_EQ(train[0].type, 0);
    }
}

}  // namespace
}  // namespace qvx::d::test
