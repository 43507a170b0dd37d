/*
 * Checks how option words, evaluation codes and line requests are read, and how a line view is
 * made from an item or a descriptor. The first three tests run tables or single values through
 * functions that need no store. The view tests share slot 0 of the geometry store, which their
 * fixture empties around each test, and a line must be written to the database before a descriptor
 * can find it.
 */
#include "qvx/geo/evaluation/conventions.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

TEST(EvaluationOptions, ReadStationHandlingSuppressionAndFrameBits) {
    struct Case {
        int word;
        bool clamps;
        bool extends;
        std::optional<int> suppressed;
    };
    // The two lowest bits set station handling: 0 clamps, 1 and 3 clamp and extend, 2 does
    // neither. The next two bits, as a number f from 1 to 3, suppress component 3 - f. For 8 + 2 =
    // 10, f is 2, so component 1 is suppressed and stations are not clamped. The bits 16 and 32 in
    // the last case disturb neither reading.
    for (const Case& c :
         {Case{0, true, false, std::nullopt}, Case{1, true, true, std::nullopt}, Case{2, false, false, std::nullopt},
          Case{3, true, true, std::nullopt}, Case{4, true, false, 2}, Case{8 + 2, false, false, 1},
          Case{12 + 1, true, true, 0}, Case{16 + 32 + 4, true, false, 2}}) {
        SCOPED_TRACE(c.word);
        const Options options(c.word);
        EXPECT_EQ(options.clamps(), c.clamps);
        EXPECT_EQ(options.extends(), c.extends);
        EXPECT_EQ(options.suppressed_component(), c.suppressed);
    }
    EXPECT_TRUE(Options(16).has(Options::frame_from_tangent));
    EXPECT_FALSE(Options(15).has(Options::frame_from_tangent | Options::start_value_mode));
}

TEST(EvaluationCodes, PassFailuresOnAndTurnInformationIntoFailure) {
    EXPECT_FALSE(is_failure(eval_code::done));
    EXPECT_FALSE(is_failure(127));
    EXPECT_TRUE(is_failure(eval_code::failed));
    // Codes below 128 are raised to 128, while 130 is a failure already and keeps its own number.
    EXPECT_EQ(as_failure(0), 128);
    EXPECT_EQ(as_failure(3), 128);
    EXPECT_EQ(as_failure(130), 130);
}

TEST(LineRequests, NeedOnlyTheDerivativesTheirOutputsUse) {
    struct Case {
        LineRequest request;
        int options;
        int secondary;
        int count;
    };
    // An empty request still needs the first derivative where the options extend the line (1 and
    // 3) or a secondary axis is given. The length alone needs none.
    for (const Case& c : {Case{{}, 0, 0, 0}, Case{{}, 2, 0, 0}, Case{{}, 1, 0, 1}, Case{{}, 3, 0, 1}, Case{{}, 0, 4, 1},
                          Case{{.tangent = true}, 0, 0, 1}, Case{{.frame = true}, 0, 0, 1},
                          Case{{.length = true}, 0, 0, 0}, Case{{.second_derivative = true}, 0, 0, 2}}) {
        EXPECT_EQ(derivative_count(c.request, Options(c.options), c.secondary), c.count);
    }
}

/// A straight line of slot 0 from (0, 0, 0) at station 0 to (10, 0, 0) at station 10.
LineHandle straight_line(int kind, int number) {
    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, kind, number);
    LineSegment segment;
    segment.type = 1;
    segment.s1 = 10;
    segment.du = 10;
    segment.p1 = {10, 0, 0};
    segment.t0 = {1, 0, 0};
    segment.t1 = {1, 0, 0};
    line->type = line_type::straight;
    line->nseg = 1;
    line->smax = 10;
    line->geo = {segment};
    return line;
}

// The member is constructed before the constructor body and destroyed after the destructor body,
// so both resets run while process_ exists.
class LineViews : public testing::Test {
  protected:
    LineViews() { geometry_store().reset(); }
    ~LineViews() override { geometry_store().reset(); }

    q::testkit::FreshProcess process_;
};

TEST_F(LineViews, SeparateTheGivenItemFromTheGeometryAtItsChainEnd) {
    const LineHandle axis = straight_line(line_kind::axis, 1000005);
    const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, 5);
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*line, axis));
    line->secondary = 2;

    const LineView own = view_line(line.get());
    EXPECT_EQ(own.given, line.get());
    EXPECT_EQ(own.geometry, axis.get());
    EXPECT_EQ(own.secondary, 2);
    // A secondary axis passed in replaces the line's own 2 in this view only; the item itself
    // still holds 2 afterwards.
    EXPECT_EQ(view_line(line.get(), 7).secondary, 7);
    EXPECT_EQ(line->secondary, 2);

    const LineView plain = view_line(axis.get());
    EXPECT_EQ(plain.given, plain.geometry);
    EXPECT_FALSE(view_line(nullptr));
    EXPECT_EQ(view_line(nullptr, 3).geometry, nullptr);
}

TEST_F(LineViews, ReadDescriptorsWithTheirSecondaryAxisEntry) {
    ASSERT_EQ(QDB_GEO_WRITE_GLN(*straight_line(line_kind::structural, 12)), GeoStatus::ok);

    const LineView by_number = view_line(std::array{12});
    ASSERT_TRUE(by_number);
    EXPECT_EQ(by_number.given->nr, 12);
    EXPECT_EQ(by_number.secondary, 0);
    EXPECT_EQ(view_line(std::array{0, 12}).given, by_number.given);
    // In the four-entry form the line number comes third and the secondary axis last.
    const LineView with_axis = view_line(std::array{0, 31, 12, 4});
    EXPECT_EQ(with_axis.given, by_number.given);
    EXPECT_EQ(with_axis.secondary, 4);
    EXPECT_EQ(by_number.given->secondary, 0);

    EXPECT_FALSE(view_line(std::span<const int>{}));
    EXPECT_FALSE(view_line(std::array{13}));
}

}  // namespace
}  // namespace qvx::geo
