// Building and storing a train: the item appender, the modes of QDB_LFT_PUT, its messages and its writes.

#include "../builder/train_builder.h"

#include <gmock/gmock.h>

#include <limits>
#include <qvx/q/testkit/faults.h>

#include "train_fixture.h"

namespace qvx::d::test {
namespace {

using trains::area;
using trains::TrainBuilder;
using trains::wheels;

// Checks how a train is built behind its head and written to the database, first through
// TrainBuilder alone and then through QDB_LFT_PUT. Entry 0 of the caller's array is the head and
// the items follow it, so an array of 8 entries goes with a capacity of 7. The constructor gives
// the head fields it sets below P[20] values that differ, so an item value can be traced to the
// field it came from. It then copies the head into entries_[0], where the builder reads it; a
// later change to head_ does not reach that copy.
class TrainBuilding : public TrainTest {
  protected:
    TrainBuilding() {
        head_.kind = 300;
        head_.type = 21;
        head_.P[5] = 2;
        head_.P[6] = 4;
        head_.P[8] = 7;
        head_.P[14] = 3;
        head_.P[19] = 9;
        const float distribution[] = {1, 2, -0.2f, 3, 4, -0.1f, 5, 6};
        std::copy(std::begin(distribution), std::end(distribution), head_.P + 20);
        entries_[0] = head_;
    }
    TrainRecord head_{};
    std::array<TrainRecord, 8> entries_{};
};

TEST_F(TrainBuilding, NewItemsTakeTheHeadsValuesAndItsDistributionWhenEvenAndLoaded) {
    TrainBuilder builder(5, entries_, 7);
    const TrainRecord& item = builder.add(0, 100, area(0.5f));
    EXPECT_EQ(item.kind, 301);
    EXPECT_EQ(item.type, 0);
    EXPECT_EQ(item.flags, 0);
    EXPECT_THAT((std::array{item.P[0], item.P[6], item.P[7], item.P[14]}), testing::ElementsAre(100, 100, 7, 3));
    // P[4] is the argument of area times P[5] and P[6] of the head: 0.5 * 2 * 4 = 4. The head's
    // P[6] comes back in the item's P[13], because the item's own P[6] holds its load.
    EXPECT_THAT((std::array{item.P[4], item.P[5], item.P[13]}), testing::ElementsAre(0.5f * 2 * 4, 2, 4));
    // Negative entries here are shares of the item's load: -0.2 becomes 0.2 * 100 = 20 and -0.1
    // becomes 10. Positive ones go over as they stand.
    EXPECT_THAT(std::vector<float>(item.P + 20, item.P + 28), testing::ElementsAre(1, 2, 20, 3, 4, 10, 5, 6));
    EXPECT_EQ(item.P[8], 0);

    const TrainRecord& wheel = builder.add(0, 50, wheels(-2, 0.4f, 0.3f, true));
    // The first argument of wheels replaces the head's 3 in P[14], and P[8], which stays 0 for the
    // area item, takes 9 from the head's P[19].
    EXPECT_THAT((std::array{wheel.P[14], wheel.P[16], wheel.P[17], wheel.P[8]}),
                testing::ElementsAre(-2, 0.4f, 0.3f, 9));
    // Each pair misses one condition for the distribution: kind 1 is odd although its load is 100,
    // and kind 2 is even but its load is 0 or negative.
    for (const auto& [kind, value] : {std::pair{1, 100.0f}, {2, 0.0f}, {2, -5.0f}}) {
        SCOPED_TRACE(kind);
        const TrainRecord& plain = builder.add(kind, value);
        EXPECT_TRUE(std::all_of(plain.P + 20, plain.P + 28, [](float v) { return v == 0; }));
    }
    EXPECT_EQ(builder.count(), 5);
    EXPECT_TRUE(process_.messages().empty());
}

TEST_F(TrainBuilding, ACopyWithANegativeValueNegatesTheCopyOnly) {
    TrainBuilder builder(5, entries_, 7);
    TrainRecord& source = builder.add(0, 100);
    // add returns a reference into entries_, so these writes change the very item that copy(1,
    // ...) reads. P[9] is an offset along the train and must keep its sign, unlike the load and
    // the forces.
    source.P[3] = 3;
    source.P[4] = 4;
    source.P[9] = 1.5f;
    // The -1 acts as a sign, not as a new load: P[0] becomes -100 and not -1.
    const TrainRecord& copy = builder.copy(1, -1);
    EXPECT_THAT((std::array{copy.P[0], copy.P[3], copy.P[4], copy.P[6], copy.P[9]}),
                testing::ElementsAre(-100, -3, -4, -100, 1.5f));
    EXPECT_THAT((std::array{source.P[0], source.P[3], source.P[4], source.P[6]}), testing::ElementsAre(100, 3, 4, 100));
    // The head is no source: a new item of kind 0 comes instead.
    const TrainRecord& fresh = builder.copy(0, 8);
    EXPECT_EQ(fresh.type, 0);
    EXPECT_EQ(fresh.P[0], 8);
    EXPECT_EQ(fresh.P[14], 3);
}

TEST_F(TrainBuilding, DoubtfulDistributionsAreReportedAndKept) {
    struct Case {
        std::array<float, 8> distribution;
        std::vector<std::string> routines;
    };
    // The limit lies between 49.5, which passes silently, and 49.6. In the last case the three
    // values of -1 bring one message each for body, bogie and wheel, in that order.
    const Case cases[] = {
        {{0, 0, 49.5f, 0, 0, 0, 0, 0}, {}},
        {{0, 0, 49.6f, 0, 0, 0, 0, 0}, {"QDBLFT:newpar"}},
        {{-1, 0, 0, 0, -1, 0, 0, -1}, {"QDBLFT:newpar:body", "QDBLFT:newpar:bogie", "QDBLFT:newpar:wheel"}},
    };
    for (const Case& c : cases) {
        std::copy(c.distribution.begin(), c.distribution.end(), entries_[0].P + 20);
        // Messages add up over the cases, so the index is taken before the builder exists; what
        // follows it belongs to this case.
        const std::size_t before = process_.messages().size();
        TrainBuilder builder(5, entries_, 7);
        const TrainRecord& item = builder.add(0, 100);
        std::vector<std::string> routines;
        for (std::size_t m = before; m < process_.messages().size(); ++m) {
            routines.push_back(process_.messages()[m].routine);
            EXPECT_EQ(process_.messages()[m].integers, std::vector<std::int32_t>{5});
        }
        EXPECT_EQ(routines, c.routines);
        EXPECT_EQ(item.P[22], c.distribution[2]);
    }
}

TEST_F(TrainBuilding, StoresTheHeadAndTheBuiltItemsAppendingToTheLoadCase) {
    std::array<TrainRecord, 11> entries{};
    for (int round = 1; round <= 2; ++round) {
        entries[0] = catalogue_head(21, 1);
        int count = 0;
        QDB_LFT_PUT(7, entries, count, 10);
        EXPECT_EQ(count, 3);
    }
    const auto records = stored(7);
    // Two rounds of one head and three items make 8 records, so the second call adds to the load
    // case instead of replacing its train.
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].kind, 300);
    EXPECT_EQ(records[0].type, 21);
    EXPECT_EQ(records[1].kind, 301);
    EXPECT_EQ(records[4].kind, 300);
    // 31 words are kind, type and flags followed by the 28 values of P.
    EXPECT_EQ(q::databases().work().records({12, 7})[0].size(), 31u);
}

TEST_F(TrainBuilding, AUserTrainKeepsTheCallersItems) {
    std::array<TrainRecord, 4> entries{};
    entries[0] = head_;
    // bit_cast keeps the four characters as the bits of the float; a numeric conversion would
    // change them and the mark would be lost.
    entries[0].P[0] = std::bit_cast<float>(chars_word("USER"));
    entries[1].kind = 301;
    entries[1].P[0] = 11;
    entries[2].kind = 301;
    entries[2].P[0] = 12;
    int count = 2;
    QDB_LFT_PUT(3, entries, count, 3);
    auto records = stored(3);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].P[0], 12);

    count = 0;
    QDB_LFT_PUT(4, entries, count, 3);
    EXPECT_EQ(count, 0);
    // Counted before the next call, which writes under load case 4 again.
    EXPECT_EQ(stored(4).size(), 1u);
    // A negative count builds as 0 does.
    count = -5;
    QDB_LFT_PUT(4, entries, count, 3);
    EXPECT_EQ(count, 0);
}

// 12 is 4 + 8, so clearing both bits turns 255 into 243. The number -4 has the magnitude 4, and
// with it the flags stay at 255. The lowest integer is a case of its own because its magnitude
// does not fit into an int.
TEST_F(TrainBuilding, WithoutALoadCaseOnlyTheFlagsOfForcesNoItemHasAreCleared) {
    // LM4's axles carry braking forces (P[3]) but no transverse force (P[4]).
    struct Case {
        int number;
        int flags;
    };
    // The lowest integer brings no flag bits of its own: its magnitude has bits 2 and 4 clear.
    for (const Case c : {Case{0, 255 & ~12}, Case{-4, 255}, Case{std::numeric_limits<int>::min(), 255 & ~12}}) {
        SCOPED_TRACE(c.number);
        std::array<TrainRecord, 5> entries{};
        entries[0] = catalogue_head(24, 1);
        int count = 0;
        QDB_LFT_PUT(c.number, entries, count, 4);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(entries[0].flags, c.flags);
    }
    EXPECT_TRUE(q::databases().work().keys(12).empty());
}

TEST_F(TrainBuilding, ABuildBeyondTheCapacityStoresNothing) {
    std::array<TrainRecord, 3> entries{};
    entries[0] = catalogue_head(21, 1);
    int count = 0;
    // This head builds three items when there is room, so two entries are one too few.
    QDB_LFT_PUT(7, entries, count, 5);  // the capacity is cut to the two item entries
    ASSERT_EQ(message_numbers(), std::vector<int>{-101});
    EXPECT_EQ(process_.messages()[0].routine, "QDB_LFT_PUT:NEW");
    EXPECT_EQ(process_.messages()[0].integers, std::vector<std::int32_t>{3});
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(stored(7).empty());
    EXPECT_EQ(entries[0].type, 21);
}

TEST_F(TrainBuilding, AnUnknownTypeStoresItsHeadAlone) {
    std::array<TrainRecord, 3> entries{};
    entries[0] = head_;
    entries[0].type = 99;
    int count = 0;
    QDB_LFT_PUT(7, entries, count, 2);
    // The number is the same as for a full array; the routine text tells the two apart. The
    // outcome differs as well: here the head is stored, there nothing is.
    ASSERT_EQ(message_numbers(), std::vector<int>{-101});
    EXPECT_EQ(process_.messages()[0].routine, "QDB_LFT_PUT:UNKNOWN TRAIN");
    EXPECT_EQ(process_.messages()[0].integers, std::vector<std::int32_t>{99});
    EXPECT_EQ(stored(7).size(), 1u);
}

TEST_F(TrainBuilding, EveryCatalogueItemBuildsItsTrainWithoutComplaint) {
    // On either side: odd item kinds never carry the head's load-distribution values, every value is a
    // number, and no catalogue train outgrows a few hundred items.
    int heads = 0;
    for (int type = 1; type <= 65; ++type) {
        for (int item = 1;; ++item) {
            std::array<Word, 3> codes{};
            std::array<Word, 3> words{};
            std::array<float, 28> parameters{};
            // Items are numbered from 1 without gaps, so the first answer other than the number
            // asked for ends the type.
            if (QVX_LTITEM_INFO(type, item, codes, words, parameters) != item) {
                break;
            }
            SCOPED_TRACE(testing::Message() << "type " << type << " item " << item);
            ++heads;
            TrainRecord head = catalogue_head(type, item);
            // The list is evaluated before the loop starts, so writing head.flags in the body does
            // not change the values it runs over.
            for (const int flags : {head.flags, 2}) {
                head.flags = flags;
                for (const TrainRecord& built : build(head, 400)) {
                    EXPECT_EQ(built.kind, 301);
                    if (built.type % 2 != 0) {
                        EXPECT_TRUE(std::all_of(built.P + 20, built.P + 28, [](float v) { return v == 0; }));
                    }
                    EXPECT_TRUE(std::all_of(built.P, built.P + 28, [](float v) { return std::isfinite(v); }));
                }
            }
        }
    }
    // Without this bound the loops would pass even if the catalogue answered no item at all.
    EXPECT_GT(heads, 200);
    EXPECT_THAT(message_numbers(), testing::Each(testing::Ne(-101)));
}

TEST_F(TrainBuilding, AFailedWriteIsReportedAndEndsTheStoring) {
    std::array<TrainRecord, 5> entries{};
    entries[0] = catalogue_head(21, 1);
    int count = 0;
    {
        // The head and the first item are written and the third write fails.
        q::testkit::InjectedFaults faults(q::databases().work(), {.writes_before_failure = 2});
        QDB_LFT_PUT(7, entries, count, 4);
        EXPECT_EQ(faults.failures(), 1);
    }
    ASSERT_EQ(message_numbers(), std::vector<int>{10910});
    EXPECT_EQ(process_.messages()[0].routine, "QDB_LFT_PUT");
    EXPECT_EQ(process_.messages()[0].integers, std::vector<std::int32_t>{4});
    // The train has four records. One failure and two stored records together show that the fourth
    // was not tried after the third had failed.
    EXPECT_EQ(stored(7).size(), 2u);
}

}  // namespace
}  // namespace qvx::d::test
