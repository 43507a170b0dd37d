// National road vehicles with lane loads: the German and Austrian codes, the Brazilian classes, BS 5400,
// TMH7 and the British centrifugal loading.

#include <gmock/gmock.h>

#include "qvx/d/train_formulas.h"
#include "train_fixture.h"

namespace qvx::d::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Where the country or year matters, a test stores it first, resets the design code state, and
// only then fetches the catalogue head and builds.
class NationalRoad : public TrainTest {};

TEST_F(NationalRoad, HeavyVehicleLeavesOutItsLaneLoadBeneathItsAxles) {
    TrainRecord head = catalogue_head(1, 1);  // SLW 30 in a lane load of 5 kN/m²
    auto items = build(head);
    EXPECT_THAT(kinds(items), ElementsAre(69, 69, 64, 64, 64));
    EXPECT_FLOAT_EQ(items[0].P[0], 15);
    // The second item takes away the same 15 per metre, 5 kN/m² over 3 m, along the 6 m from -3,
    // so the vehicle stands in a gap of the lane load.
    EXPECT_FLOAT_EQ(items[1].P[0], -15);
    EXPECT_THAT((std::array{items[1].P[9], items[1].P[10]}), ElementsAre(-3, 6));
    EXPECT_FLOAT_EQ(total(items, 64), 300);
    // These positions add up the P[9] steps and leave out item lengths: -3 - 4.5 = -7.5. With the
    // 6 m of the removed load counted, the first axle stands at -1.5, the same place as in the
    // case without removal below.
    EXPECT_THAT(positions(items), Pointwise(FloatNear(1e-5), {0.0f, -3.0f, -7.5f, -6.0f, -4.5f}));
    // Each of the three axles takes a share of 0.333, not an exact third. The comparison allows
    // only a few units in the last place, so 1.0f / 3 wouldn't pass here.
    EXPECT_FLOAT_EQ(items[2].P[3], 100 * 0.333f * head.P[7]);
    EXPECT_THAT((std::array{items[2].P[14], items[2].P[16], items[2].P[17]}), ElementsAre(-2, 0.4f, 0.2f));

    head.P[2] = 0;
    head.P[9] = 0.8f;
    head.flags = 0;  // without flag bit 32 the other kinds
    items = build(head);
    // Without bit 32 the kinds are 16 higher, 69 to 85 and 64 to 80. The item that took the lane
    // load away is gone too, as P[2] is 0.
    EXPECT_THAT(kinds(items), ElementsAre(85, 80, 80, 80));
    EXPECT_EQ(items[1].P[9], -1.5f);
    EXPECT_EQ(items[1].P[14], 0);
}

TEST_F(NationalRoad, HeavyVehicleContactWidthsByClassAndCountry) {
    struct Case {
        int country;
        float vehicle_class;
        float contact;
        bool braking;
    };
    // For country 49 the classes 26 / 27 and 39 / 40 lie on either side of a step in the contact
    // width. The other two countries also have no braking force in P[3].
    for (const Case c : {Case{49, 40, 0.6f, true}, Case{49, 27, 0.4f, true}, Case{49, 26, 0.35f, true},
                         Case{49, 39, 0.45f, true}, Case{55, 31, 0.5f, false}, Case{34, 26, 0.35f, false}}) {
        SCOPED_TRACE(testing::Message() << c.country << " class " << c.vehicle_class);
        store_design_record(design_record(0, c.country));
        reset_design_code_state();
        // The head is fetched after the country is stored and the state reset, so that both it and
        // the build see the country of this case.
        TrainRecord head = catalogue_head(1, 1);
        head.P[0] = c.vehicle_class;
        const auto items = build(head);
        EXPECT_EQ(items[2].P[16], c.contact);
        EXPECT_EQ(items[2].P[3] != 0, c.braking);
    }
}

TEST_F(NationalRoad, HeavyVehicleInTheSecondLane) {
    TrainRecord head = catalogue_head(1, 1);
    head.P[1] = -20;
    head.P[3] = 2;
    head.P[10] = 0.5f;
    const auto items = build(head);
    // The second lane repeats the five items of the first with kinds 16 or 12 higher in number: 69
    // becomes 81 and 64 becomes 80.
    EXPECT_THAT(kinds(items), ElementsAre(69, 69, 64, 64, 64, 81, 81, 80, 80, 80));
    EXPECT_FLOAT_EQ(items[5].P[0], 6);
    EXPECT_FLOAT_EQ(items[6].P[7], -0.5f * 2 * 3);
    for (std::size_t index = 5; index < items.size(); ++index) {
        EXPECT_EQ(items[index].P[1], -3.0f);
    }
    // The second vehicle is of class 20, so 200 kN fall on three axles. The minus sign in P[1]
    // goes with items at -3; the lorry test below has a positive class and finds 3.
    EXPECT_FLOAT_EQ(items[7].P[0], 200.0f / 3);
    EXPECT_EQ(items[7].P[9], -4.5f);
    EXPECT_EQ(items[7].P[16], 0.4f);
}

TEST_F(NationalRoad, LorriesOfTheGermanAndAustrianClasses) {
    struct Case {
        int type;
        float lorry_class;
        std::array<float, 4> axles;  // front and rear load, front and rear contact width
    };
    // The two axle loads add up to ten times the class, for example 170 + 80 = 250 for class 25
    // and 33 + 17 = 50 for class 5. Front and rear contact widths differ, so swapped axles would
    // show there as well.
    const Case cases[] = {
        {3, 25, {170, 80, 0.5f, 0.25f}}, {3, 16, {110, 50, 0.35f, 0.15f}}, {2, 9, {60, 30, 0.26f, 0.18f}},
        {2, 12, {80, 40, 0.3f, 0.2f}},   {2, 16, {100, 60, 0.4f, 0.26f}},  {2, 5, {33, 17, 0.2f, 0.14f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " class " << c.lorry_class);
        TrainRecord head = catalogue_head(2, 1);
        // Types 2 and 3 start from the same catalogue head and only the type number is changed, so
        // differences come from the type and the class alone.
        head.type = c.type;
        head.P[0] = c.lorry_class;
        auto items = build(head);
        ASSERT_THAT(kinds(items), ElementsAre(65, 65, 64, 64));
        EXPECT_THAT((std::array{items[2].P[0], items[3].P[0], items[2].P[16], items[3].P[16]}),
                    ElementsAre(c.axles[0], c.axles[1], c.axles[2], c.axles[3]));
        EXPECT_EQ(items[2].P[14], c.type == 3 ? -1.6f : -2.0f);
        // Flag 2 reverses the lorry, so the rear load comes first.
        head.flags = 2;
        items = build(head);
        EXPECT_EQ(items[2].P[0], c.axles[1]);
    }
}

TEST_F(NationalRoad, LorryInTheSecondLaneAndBrazilianClasses) {
    TrainRecord head = catalogue_head(2, 1);
    head.P[1] = 9;
    head.P[3] = 2;
    const auto items = build(head);
    EXPECT_THAT(kinds(items), ElementsAre(65, 65, 64, 64, 81, 81, 80, 80));
    EXPECT_EQ(items[6].P[1], 3);
    // The class 9 lorry in the second lane has the front axle of 60 from the class table above.
    EXPECT_EQ(items[6].P[0], 60);

    TrainRecord brazilian = catalogue_head(60, 3);
    EXPECT_THAT(kinds(build(brazilian)), ElementsAre(65, 65, 64, 64));
    // Class 0 drops the lorry and the item that removes the lane load beneath it, leaving the lane
    // load alone.
    brazilian.P[0] = 0;
    EXPECT_THAT(kinds(build(brazilian)), ElementsAre(65));
    // Class 45 is a heavy vehicle of 450 kN in three axles.
    EXPECT_FLOAT_EQ(total(build(catalogue_head(60, 1)), 64), 450);
}

TEST_F(NationalRoad, LaneLoadingOfBs5400TakesTheLaneFactorAndTheLoadedLength) {
    TrainRecord head = catalogue_head(4, 1);
    // A factor of -1 asks for the factor to be worked out from the lane width and the loaded
    // length. For 3.65 m and 30 m it is 0.0137 * 73 = 1.0001, which the expected head is given
    // directly.
    head.P[2] = -1;
    head.P[3] = 30;
    head.P[14] = 3.65f;
    TrainRecord factored = head;
    factored.P[2] = 0.0137f * (3.65f * 10 + 3.65f * 10);
    const float lane = QDB_LFT_ALVAL(4, TrainHead(factored.P, 28), 30, 30).lane;
    const auto items = build(head);
    ASSERT_THAT(kinds(items), ElementsAre(129, 128, 128));
    // The factor differs from 1 by only 0.0001, so the tolerance has to be this tight to tell a
    // factored load from a plain one.
    EXPECT_NEAR(items[0].P[0], 1.0001f * lane, 1e-4);
    EXPECT_EQ(items[0].P[14], 3.65f);
    EXPECT_FLOAT_EQ(items[1].P[0], 148);
    EXPECT_THAT(positions(items), Pointwise(FloatNear(1e-6), {0.0f, -0.6f, 0.6f}));
}

TEST_F(NationalRoad, AbnormalVehiclesOfFourAxles) {
    TrainRecord hb = catalogue_head(5, 1);
    hb.flags = 0;
    auto items = build(hb);
    // Four axles of four wheels of 2.5 × 24 between three spacers, the lane loading before and after.
    EXPECT_EQ(items.size(), 1u + 1 + 16 + 3 + 1);
    EXPECT_FLOAT_EQ(total(items, 0), 16 * 60);
    EXPECT_THAT((std::array{items[2].P[1], items[3].P[1], items[4].P[1], items[5].P[1]}),
                ElementsAre(-1.5f, -0.5f, 0.5f, 1.5f));
    EXPECT_EQ(items[6].P[10], 1.8f);
    EXPECT_THAT((std::array{items[11].P[10], items[11].P[11], items[11].P[12]}), ElementsAre(6, 26, 5));
    EXPECT_EQ(items[6].P[3], 0);
    hb.flags = 3;  // side 3: both force items
    items = build(hb);
    const auto with_forces = kinds(items);
    EXPECT_EQ(std::count(with_forces.begin(), with_forces.end(), 1), 2);

    // NB with a loaded length has no formula: no lane loading, spacers of value 0.
    TrainRecord nb = catalogue_head(12, 1);
    nb.P[3] = 20;
    items = build(nb);
    EXPECT_EQ(items[0].type, 0);
    EXPECT_EQ(items[4].type, 1);
    // The spacer still has to be there with value 0, because its length in P[10] sets the next
    // axle apart.
    EXPECT_EQ(items[4].P[0], 0);
    EXPECT_EQ(items[4].P[10], 1.0f);
}

TEST_F(NationalRoad, AbnormalVehicleSpacingsByTypeAndCountry) {
    struct Case {
        int type;
        int country;
        int flags;                   // the side; none of these cases has a longitudinal-force item
        float spacing;               // a, between the axles of a pair
        std::array<float, 3> inner;  // P[10] to P[12] of the variable inner spacing
        float front_wheels;          // the first two axles' wheels, in single wheel loads
    };
    const Case cases[] = {
        {5, 44, 0, 1.8f, {6, 26, 5}, 1},   {5, 972, 0, 1.5f, {8, 23, 5}, 1},  {12, 27, 0, 1.0f, {6, 26, 5}, 1},
        {63, 972, 3, 1.5f, {13, 0, 0}, 2}, {63, 972, 1, 1.5f, {13, 0, 0}, 1}, {63, 44, 3, 1.8f, {6, 26, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " in " << c.country << " flags " << c.flags);
        use_code(0, c.country);
        reset_design_code_state();
        TrainRecord head = catalogue_head(c.type, 1);
        head.flags = c.flags;
        head.P[17] = 0;
        const auto items = build(head);
        std::vector<std::size_t> wheels;
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (items[index].type == 0) {
                wheels.push_back(index);
            }
        }
        // This has to stop the test before front() and back() below, which are undefined on an
        // empty vector.
        ASSERT_EQ(wheels.size(), 16u);
        std::vector<TrainRecord> spacers;
        // Only items between the first and the last wheel count as spacers, which leaves out the
        // lane loading before and after the vehicle.
        for (std::size_t index = wheels.front(); index < wheels.back(); ++index) {
            if (items[index].type != 0) {
                spacers.push_back(items[index]);
            }
        }
        ASSERT_EQ(spacers.size(), 3u);
        EXPECT_FLOAT_EQ(spacers[0].P[10], c.spacing);
        EXPECT_THAT((std::array{spacers[1].P[10], spacers[1].P[11], spacers[1].P[12]}),
                    ElementsAre(c.inner[0], c.inner[1], c.inner[2]));
        EXPECT_FLOAT_EQ(spacers[2].P[10], c.spacing);
        const float wheel = 2.5f * head.P[0];
        // With four wheels per axle, wheel 4 is the first of the second axle and wheel 8 the first
        // of the third. The front pair is doubled only for type 63 in country 972 with side 3;
        // side 1 keeps single loads.
        EXPECT_FLOAT_EQ(items[wheels[4]].P[0], c.front_wheels * wheel);
        EXPECT_FLOAT_EQ(items[wheels[8]].P[0], wheel);
    }
}

TEST_F(NationalRoad, Tmh7LaneLoadingByCodeYear) {
    // The same head and loaded length of 36 give 30 up to the 1987 code and 36 with the 1988 one,
    // so the year has to reach the build through the stored design code.
    for (const auto& [year, lane] : {std::pair{1987, 30.0f}, {1988, 36.0f}}) {
        SCOPED_TRACE(year);
        use_code(0, 27, 0, year);
        reset_design_code_state();
        TrainRecord head = catalogue_head(11, 1);
        head.P[2] = 1;
        head.P[3] = 36;
        const auto items = build(head);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].type, 1);
        EXPECT_EQ(items[0].P[14], -1.9f);
        EXPECT_FLOAT_EQ(items[0].P[0], lane);
    }
}

TEST_F(NationalRoad, AbnormalLoadOfTmh7InTwoHalves) {
    const auto items = build(catalogue_head(13, 1));
    ASSERT_THAT(kinds(items), ElementsAre(1, 1, 1));
    EXPECT_FLOAT_EQ(items[0].P[0], 150);
    // The first half is 20 long and starts 20 back, so it ends at the reference point. The next
    // item is the gap to the second half, variable from 0.0001 to 25.
    EXPECT_THAT((std::array{items[0].P[9], items[0].P[10], items[0].P[14], items[0].P[8]}), ElementsAre(-20, 20, 5, 1));
    EXPECT_THAT((std::array{items[1].P[10], items[1].P[11]}), ElementsAre(0.0001f, 25));
}

TEST_F(NationalRoad, CentrifugalLoadingIsSpreadOverItsLength) {
    TrainRecord head = catalogue_head(65, 1);
    auto items = build(head);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_THAT((std::array{items[0].P[0], items[0].P[6]}), ElementsAre(0, 400));
    // The 400 is spread as 400 / 6 over 6 m centred on the point, so the total is the same as that
    // of the point force in P[6] of the first item.
    EXPECT_THAT((std::array{items[1].P[0], items[1].P[6], items[1].P[9], items[1].P[10]}),
                ElementsAre(400.0f / 6, 0, -3, 6));
    // With a length of 0 the spread item must be left out, as its value would be a division by
    // zero.
    head.P[1] = 0;  // no length: the point value alone
    items = build(head);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].P[6], 400);
}

}  // namespace
}  // namespace qvx::d::test
