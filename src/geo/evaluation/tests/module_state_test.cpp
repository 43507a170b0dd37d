/*
 * Checks how initialising and finalising change a slot of the geometry store, and how a trace line
 * is laid out. The tests call QDB_GEO_INITIALIZE with an optional axis record, system kind and
 * flags, then read the slot directly or through frame_settings. The store outlives a single test,
 * so the fixture resets it before and after each one. The trace switches belong to the store and
 * not to a slot.
 */
#include "qvx/geo/evaluation/module_state.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/point_item.h"
#include "qvx/q/settings.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

class ModuleState : public testing::Test {
  protected:
    ModuleState() { geometry_store().reset(); }
    ~ModuleState() override { geometry_store().reset(); }

    // Built before the constructor body and destroyed after the destructor body, so both resets
    // run while it exists.
    q::testkit::FreshProcess process_;
};

/// What initialisation leaves in a slot: the convention, the axes (first, second, vertical) and the three
/// frame settings.
struct Initialised {
    int convention;
    std::array<int, 3> axes;
    int system_kind;
    int plane_sense;
    int frame_mode;
};

// The pointer is used unchecked, so the index must name an existing slot. The order in the braces
// ties system_mode to plane_sense and system_divisions to frame_mode.
Initialised initialised(int index) {
    const Slot& slot = *QDB_GEO_DATA_GET_QDB(index);
    return {slot.axis_convention, slot.axis_order, slot.system, slot.system_mode, slot.system_divisions};
}

// The cases share slot 5, so a value left by the case before would show. Missing axes follow the
// vertical one in turn: {2, 0, 0, 1} gives vertical 1, hence first 2 and second 3. In {-3, -2, 2,
// 0} the first axis is stored without its sign.
TEST_F(ModuleState, InitialisationCompletesTheAxesOfTheConvention) {
    struct Case {
        std::optional<AxisRecord> record;
        int convention;
        std::array<int, 3> axes;
    };
    for (const Case& c : {
             Case{std::nullopt, 3, {1, 2, 3}},
             Case{AxisRecord{-2, 0, 0, 0}, -2, {3, 1, 2}},
             Case{AxisRecord{1, 0, 0, 0}, 1, {2, 3, 1}},
             Case{AxisRecord{4, 1, 2, 3}, 3, {1, 2, 3}},  // a code out of range drops the whole record
             Case{AxisRecord{0, 3, 3, 3}, 3, {1, 2, 3}},
             Case{AxisRecord{3, 0, 7, 0}, 3, {1, 2, 3}},
             Case{AxisRecord{-3, -2, 2, 0}, -3, {2, 2, 3}},  // given axes stay, even repeated
             Case{AxisRecord{2, 0, 0, 1}, 2, {2, 3, 1}},
         }) {
        QDB_GEO_INITIALIZE(5, c.record);
        const Initialised slot = initialised(5);
        EXPECT_EQ(slot.convention, c.convention);
        EXPECT_EQ(slot.axes, c.axes);
    }
}

// The two low bits of the flags are the sense, and bit 4 says that a mode follows from 8 upwards:
// 4 + 8 * 5 gives sense 0 and mode 5. Without bit 4 the mode is 1.
TEST_F(ModuleState, InitialisationReadsTheFrameFlags) {
    struct Case {
        std::optional<int> system_kind;
        std::optional<int> flags;
        int expected_kind;
        int sense;
        int mode;
    };
    for (const Case& c :
         {Case{std::nullopt, std::nullopt, 0, 0, 1}, Case{1, 4 + 8 * 5, 1, 0, 5}, Case{-7, 3, -7, 3, 1},
          Case{std::nullopt, 6 + 8 * 17, 0, 2, 1}, Case{std::nullopt, 2, 0, 2, 1}, Case{std::nullopt, 4, 0, 0, 0}}) {
        QDB_GEO_INITIALIZE(7, std::nullopt, c.system_kind, c.flags);
        const Initialised slot = initialised(7);
        EXPECT_EQ(slot.system_kind, c.expected_kind);
        EXPECT_EQ(slot.plane_sense, c.sense);
        EXPECT_EQ(slot.frame_mode, c.mode);
    }
}

TEST_F(ModuleState, SlotsOutsideTheRangeAreLeftAlone) {
    q::settings().set_options(trace_option_group, 4);
    QDB_GEO_INITIALIZE(100, AxisRecord{-2, 0, 0, 0});
    QDB_GEO_INITIALIZE(-1, AxisRecord{-2, 0, 0, 0});
    // {2, 1, 3} is what a reset slot holds. Initialising would leave {3, 1, 2} here, so a call
    // diverted to the nearest slot would show.
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->axis_order, (std::array<int, 3>{2, 1, 3}));
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(99)->axis_order, (std::array<int, 3>{2, 1, 3}));
    EXPECT_EQ(geometry_store().debug, 0);
}

TEST_F(ModuleState, InitialisationRefreshesTheTraceSwitchesForAllSlots) {
    q::settings().set_options(trace_option_group, debug_bit::evaluators | 64 | 1024);
    QDB_GEO_INITIALIZE(3);
    EXPECT_EQ(geometry_store().debug, debug_bit::evaluators | 64);  // only the bits up to 256 are read
    // One matching bit is enough for tracing to answer true.
    EXPECT_TRUE(tracing(debug_bit::evaluators | debug_bit::searches));
    EXPECT_FALSE(tracing(debug_bit::searches));
    EXPECT_EQ(geometry_store().debug_unit, q::print_unit);

    q::settings().set_options(trace_option_group, 0);
    QDB_GEO_INITIALIZE(4);
    EXPECT_FALSE(tracing(debug_bit::evaluators));
}

TEST_F(ModuleState, InitialisingOrFinalisingASlotEmptiesOnlyThatSlot) {
    const auto add_point = [](int slot, int number) {
        auto point = std::make_shared<Point>(slot, 30, number);
        QDB_GEO_DATA_GET_QDB(slot)->points.insert(number, point);
    };
    add_point(2, 1);
    add_point(3, 1);
    add_point(4, 1);
    QDB_GEO_INITIALIZE(2);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(2)->points.size(), 0);
    EXPECT_TRUE(QDB_GEO_DATA_GET_QDB(2)->indexed());
    QDB_GEO_FINALIZE(100);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(3)->points.size(), 1);
    QDB_GEO_FINALIZE(3);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(3)->points.size(), 0);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(4)->points.size(), 1);
    // Without a number the call reaches slot 4, which no earlier call emptied.
    QDB_GEO_FINALIZE();
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(4)->points.size(), 0);
}

TEST_F(ModuleState, FrameSettingsComeFromTheSlotOrTheDefaults) {
    // The flags make 30: sense 2, bit 4, and mode 3. Slot 0 is the one read when frame_settings
    // gets no index.
    QDB_GEO_INITIALIZE(0, AxisRecord{-2, 0, 0, 0}, 1, 4 + 8 * 3 + 2);
    const FrameSettings slot = frame_settings();
    EXPECT_EQ(slot.axis_first, 3);
    EXPECT_EQ(slot.axis_second, 1);
    EXPECT_EQ(slot.axis_vertical, 2);
    EXPECT_EQ(slot.system_kind, 1);
    EXPECT_EQ(slot.plane_sense, 2);
    EXPECT_EQ(slot.frame_mode, 3);

    const FrameSettings none = frame_settings(100);
    EXPECT_EQ(none.axis_first, 1);
    EXPECT_EQ(none.axis_second, 2);
    EXPECT_EQ(none.axis_vertical, 3);
    EXPECT_EQ(none.system_kind, 0);
    EXPECT_EQ(none.plane_sense, 0);
    EXPECT_EQ(none.frame_mode, 1);
}

// The routine name is padded to 16 characters, the item number to 8, and type and mode to 3. Reals
// take 10 with three decimals, so 1234.5678 is rounded to 1234.568.
TEST_F(ModuleState, TraceLinesStartWithRoutineItemTypeAndMode) {
    TraceLine("QDB_GEO_GAXIS", "GLN", 12, 0, 1)
        .real("S=", 4.0)
        .vector("XYZ=", {4, -0.5, 1234.5678})
        .integer("IER=", 0, 5)
        .write();
    ASSERT_EQ(process_.lines().size(), 1u);
    EXPECT_EQ(
        process_.lines()[0],
        "QDB_GEO_GAXIS   : GLN=      12 TYP=  0 MODE=  1 S=     4.000 XYZ=     4.000    -0.500  1234.568 IER=    0");
}

}  // namespace
}  // namespace qvx::geo
