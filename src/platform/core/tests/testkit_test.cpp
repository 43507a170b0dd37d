/*
 * Checks two test helpers: the builder that makes records word by word, compared with records made
 * from a struct, and the guard that makes database accesses fail after a given number.
 */
#include <gtest/gtest.h>

#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/record_builder.h"

namespace qvx::q {
namespace {

struct SampleLayout {
    std::int32_t kind;
    std::int32_t name[4];
    float station;
};
// One word for kind, four for name and one for station: padding would shift the fields against the
// words that the builder numbers.
static_assert(sizeof(SampleLayout) == 6 * sizeof(Word));

TEST(RecordBuilder, BuildsRecordsFromWordsAndLayouts) {
    const Record built = testkit::RecordBuilder(6).integer(0, 110).text(1, 16, "WIDTH").real(5, 2.5f).record();
    SampleLayout layout{110, {}, 2.5f};
    pack_text("WIDTH", 16, layout.name);
    EXPECT_EQ(testkit::record_of(layout), built);
    // Five of the six words are passed on, so station, word 5, is missing.
    const auto back = testkit::layout_of<SampleLayout>(RecordView(built).words().first(5));
    EXPECT_EQ(back.kind, 110);
    EXPECT_EQ(back.station, 0.0f) << "a word the record lacks reads 0";
    // The lower half of 1.0 comes first, and an empty builder grows to the words written.
    EXPECT_EQ(testkit::RecordBuilder().real8(1, 1.0).record(), (Record{0, 0, 0x3ff00000}));
}

TEST(InjectedFaults, FailAccessesFromTheNumberGiven) {
    auto database = Database::create_in_memory();
    Record buffer(1);
    {
        // -1 sets no limit, while 1 lets one write through and fails the next.
        testkit::InjectedFaults faults(*database, {.reads_before_failure = -1, .writes_before_failure = 1});
        EXPECT_EQ(database->write({1, 1}, Record{1}, WriteMode::append), Status::ok);
        EXPECT_EQ(database->write({1, 1}, Record{2}, WriteMode::append), Status::storage_failed);
        EXPECT_EQ(database->read({1, 1}, buffer, 0).status, Status::ok);
        EXPECT_EQ(faults.failures(), 1);
    }
    EXPECT_EQ(database->write({1, 1}, Record{2}, WriteMode::append), Status::ok) << "the plan ends with its guard";
    testkit::InjectedFaults faults(*database, {.reads_before_failure = 0, .writes_before_failure = -1});
    EXPECT_EQ(database->read({1, 1}, buffer, 0).status, Status::storage_failed);
}

}  // namespace
}  // namespace qvx::q
