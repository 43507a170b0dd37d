// The exported forms of the store's routines: absent arguments as null addresses.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>

#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/point_item.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/record_builder.h"
#include "storage_fixture.h"

extern "C" {
// These declarations are the test's own, and C linkage does not encode parameter types, so a
// signature that differs from the exported routine still links and only goes wrong when called.
// Inputs come as addresses, so that a null can stand for an argument left out.
int QDB_GEO_DATA_mp_QDB_GEO_DATA_GET_IACHS(const int* index);
void QDB_GEO_DATA_mp_QDB_GEO_DATA_GET_QDB(qvx::geo::Slot** result, const int* index);
void QDB_GEOG_DATA_INIT(const int* index, const int* flag);
void QDB_GEO_DATA_mp_QDB_GEO_GET_GAR(qvx::geo::Area** item, const int* slot, const int* kind, const int* number);
void QDB_GEOG_FREE_GAR(const int* slot, const int* kind, const int* number);
void QDB_GEO_DATA_mp_QDB_GEO_GET_GPT_ITEM(qvx::geo::Point** result, const int* key, const int* length);
qvx::geo::Point* QDB_GEO_DATA_mp_QDB_GEO_GPT_ALLOCATE(qvx::geo::Point** result, const int* slot, const int* kind,
                                                      const int* number);
void QDB_GEO_DATA_mp_QDB_GEO_GPT_DEALLOCATE(qvx::geo::Point** item);
qvx::geo::Area* QDB_GEO_DATA_mp_QDB_GEO_GAR_ALLOCATE(qvx::geo::Area** item, const int* slot, const int* kind,
                                                     const int* number);
void QDB_GEO_DATA_mp_QDB_GEO_GAR_DEALLOCATE(qvx::geo::Area** item);
void QDB_GEO_DATA_mp_QDB_GEO_GET_SECT(const int* index, const int* number, int* result);
}

namespace qvx::geo {
namespace {

class ExportsTest : public StorageTest {};

TEST_F(ExportsTest, NullAddressesStandForAbsentArguments) {
    const int slot = 0;
    const int flag = 1;
    const int kind = record_kind::structural_area;
    EXPECT_EQ(QDB_GEO_DATA_mp_QDB_GEO_DATA_GET_IACHS(nullptr), 3);
    // Two numbers are needed to tell "the last one" from "the only one": the call below without a
    // number has to answer 8, not 3.
    for (const int number : {3, 8}) {
        q::Record main(41, 0);
        main[0] = 10;
        put(kind, number, {main});
    }
    put_point(30, 4, main_point_record({1, 1, 1}, 1, 0));
    // The flag of 1 makes initialising read the stored geometry at once, so both areas are in the
    // slot before any is asked for.
    QDB_GEOG_DATA_INIT(&slot, &flag);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->areas.size(), 2);

    Area* last = nullptr;
    QDB_GEO_DATA_mp_QDB_GEO_GET_GAR(&last, &slot, &kind, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->nr, 8);
    // With kind and number both null the whole slot loses its areas, which takes the count from 2
    // to 0.
    QDB_GEOG_FREE_GAR(&slot, nullptr, nullptr);
    EXPECT_EQ(geometry_store().counts.areas, 0);

    Point* point = nullptr;
    const int key[] = {4};
    const int length = 1;
    // The key holds the number alone, and length gives its count of entries; point 4 is found
    // without its kind being passed.
    QDB_GEO_DATA_mp_QDB_GEO_GET_GPT_ITEM(&point, key, &length);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->coordinates, (Vec3f{1, 1, 1}));

    Point* own = nullptr;
    const int number = 9;
    const int point_kind = 30;
    ASSERT_NE(QDB_GEO_DATA_mp_QDB_GEO_GPT_ALLOCATE(&own, &slot, &point_kind, &number), nullptr);
    // Point 4, read above, and the caller's own point make 2. Freeing the caller's point must
    // leave the stored one counted.
    EXPECT_EQ(geometry_store().counts.points, 2);
    QDB_GEO_DATA_mp_QDB_GEO_GPT_DEALLOCATE(&own);
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(geometry_store().counts.points, 1);
}

TEST_F(ExportsTest, AnAllocatedAreaIsEmptyAndCountedUntilTheCallerFreesIt) {
    const int slot = 2;
    const int kind = record_kind::large_area;
    const int number = 1'000'009;
    Area* own = nullptr;
    // The new area comes back both as the return value and through the first argument. The macro
    // takes own by reference, so it is compared after the call has written it.
    ASSERT_EQ(QDB_GEO_DATA_mp_QDB_GEO_GAR_ALLOCATE(&own, &slot, &kind, &number), own);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ((std::array{own->slot, own->kind, own->nr}), (std::array{slot, kind, number}));
    EXPECT_EQ(own->type, AreaType::plane);
    EXPECT_TRUE(own->parameters.empty() && own->grid.u.empty() && own->grid.v.empty());
    EXPECT_EQ(own->base, nullptr);
    // An allocated area is counted but not entered in the slot's table, so freeing the slot's
    // items is no substitute for the caller's own deallocation.
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(slot)->large_areas.size(), 0);
    EXPECT_EQ(geometry_store().counts.areas, 1);

    Area* none = nullptr;
    // A null item is accepted and leaves the count alone.
    QDB_GEO_DATA_mp_QDB_GEO_GAR_DEALLOCATE(&none);
    EXPECT_EQ(geometry_store().counts.areas, 1);
    QDB_GEO_DATA_mp_QDB_GEO_GAR_DEALLOCATE(&own);
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(geometry_store().counts.areas, 0);
}

TEST_F(ExportsTest, TheSlotAddressLeadsToItsHeaderWords) {
    Slot* slot = nullptr;
    const int index = 7;
    QDB_GEO_DATA_mp_QDB_GEO_DATA_GET_QDB(&slot, &index);
    ASSERT_NE(slot, nullptr);
    slot->state = 5;
    std::array<std::int32_t, 8> header{};
    // Eight 32-bit words are copied from the very start of the Slot, so this fixes its layout: the
    // axis order fills words 1 to 3 and state is word 7. A field added or moved ahead of state
    // breaks callers that read by position.
    std::memcpy(header.data(), slot, sizeof header);
    EXPECT_EQ(header, (std::array<std::int32_t, 8>{3, 2, 1, 3, 0, 0, 1, 5}));
    const int outside = 100;
    // slot still holds the address of slot 7 here, so the null shows that an index out of range
    // overwrites the result.
    QDB_GEO_DATA_mp_QDB_GEO_DATA_GET_QDB(&slot, &outside);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(ExportsTest, ASectionThatCannotBeReadLeavesTheFailureInTheSlotsStateWord) {
    // A failed read gave the zeros of a missing section, and nothing told the caller apart.
    put(9, 3,
        {q::testkit::RecordBuilder(std::size_t{12}).integer(10, 5).integer(11, 6).record(),
         q::Record{4, 0, 0, 0, 1, 2, 3, 4}});
    const int index = 0;
    Slot* slot = nullptr;
    QDB_GEO_DATA_mp_QDB_GEO_DATA_GET_QDB(&slot, &index);
    ASSERT_NE(slot, nullptr);
    // Reads the state by position in the header, as a caller does who knows only the slot's
    // address.
    const auto state_word = [&] {
        std::array<std::int32_t, 8> header{};
        std::memcpy(header.data(), slot, sizeof header);
        return header[7];
    };
    struct Case {
        int number;
        std::optional<int> reads_before_failure;
        std::array<int, 6> words;
        int state;
    };
    // Number 5 has no records, so its six zeros look the same with and without a fault, and only
    // the state, 4 or 0, separates them. In the last row 5 and 6 come from the first record and 1
    // to 4 from the second, behind its four leading words.
    const Case cases[] = {
        {3, 0, {}, 4},
        {5, 0, {}, 4},
        {5, std::nullopt, {}, 0},
        {3, std::nullopt, {5, 6, 1, 2, 3, 4}, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.number << " " << row.reads_before_failure.value_or(-1));
        // The optional keeps the faults in force until the end of the round; rows without a read
        // count run with none. State 0 in the third row follows a 4 that no line here resets, so
        // the call itself must clear it.
        std::optional<q::testkit::InjectedFaults> faults;
        if (row.reads_before_failure) {
            faults.emplace(work(), q::testkit::FaultPlan{.reads_before_failure = *row.reads_before_failure});
        }
        std::array<int, 6> words;
        // The fill differs from zero, so expected zeros must have been written by the call.
        words.fill(-7);
        QDB_GEO_DATA_mp_QDB_GEO_GET_SECT(&index, &row.number, words.data());
        EXPECT_EQ(words, row.words);
        EXPECT_EQ(state_word(), row.state);
    }
}

}  // namespace
}  // namespace qvx::geo
