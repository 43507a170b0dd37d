// The built-in tables against independent definitions: the exact foot and pound, the conventions of the
// rows that use the short ton or g = 10, and the structure the rest of the library relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "tables/tables.h"

namespace qvx::units::v1::detail {
namespace {

// Lengths are in metres and all derive from the inch: 12 x 0.0254 is the foot, 3 feet the yard and
// 5280 feet the mile.
constexpr double kFoot = 0.3048;
constexpr double kInch = 0.0254;
constexpr double kMile = 1609.344;
constexpr double kYard = 0.9144;
constexpr double kPound = 0.45359237e-3;                 // tonnes
// Pound times standard gravity, about 0.0044482 kN. The rows near the end of the map below use g =
// 10 instead, so they start from kPound and not from this constant.
constexpr double kPoundForce = 0.45359237 * 9.80665e-3;  // kilonewtons
constexpr double kKip = 1000 * kPoundForce;
constexpr double kShortTon = 2000 * kPound;
// The US gallon is defined as 231 cubic inches, here about 0.0037854 m³.
constexpr double kUsGallon = 231 * kInch * kInch * kInch;
constexpr double kFahrenheit = 5.0 / 9.0;

// Finds a row by id for the tests below. The returned reference outlives the local `rows`, which
// relies on unit_rows() giving a view of the table and not a copy of it. Callers pass ids that the
// table holds.
const UnitRow& row(int id) {
    const auto rows = unit_rows();
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const UnitRow& r) { return r.id == id; });
    EXPECT_NE(it, rows.end()) << id;
    return *it;
}

double ipow(double base, int exponent) {
    return std::pow(base, exponent);
}

TEST(UnitTable, ImperialFactorsAgreeWithTheExactFootAndPound) {
    // Each factor turns one of the unit into metres, tonnes, kilonewtons and seconds, so compound
    // units are written as the same quotient as their symbol. Id 297, for instance, is a mile over
    // 3600 s, 0.44704 m/s, and id 267 a kip-inch per foot, a twelfth of a kip or about 0.3707 kN.
    const std::map<int, double> exact = {
        {204, kFahrenheit},
        {206, kFahrenheit},
        {207, kFahrenheit / kInch},
        {217, kFahrenheit / kFoot},
        {208, kFahrenheit},
        {210, 1.8},
        {211, kMile},
        {212, kYard},
        {213, kFoot},
        {214, kInch},
        {215, kFoot},
        {216, kInch},
        {218, 1 / kFoot},
        {219, 1 / kMile},
        {220, 1 / kInch},
        {221, ipow(kYard, 2)},
        {222, ipow(kFoot, 2)},
        {223, ipow(kInch, 2)},
        {226, ipow(kInch, 2) / kFoot},
        {227, ipow(kInch / kFoot, 2)},
        {228, kFoot},
        {231, ipow(kYard, 3)},
        {232, ipow(kFoot, 3)},
        {233, ipow(kInch, 3)},
        {234, kUsGallon},
        {235, 0.00454609},
        {236, kUsGallon},
        {237, kUsGallon / 60},
        {238, kUsGallon / 3600},
        {240, ipow(kInch, 4)},
        {241, ipow(kInch, 5)},
        {242, ipow(kInch, 6)},
        {243, ipow(kFoot, 4)},
        {244, ipow(kFoot, 5)},
        {245, ipow(kFoot, 6)},
        {247, kPound / 16},
        {248, kPound},
        {249, kShortTon},
        {250, kPoundForce / kFoot},
        {229, kPound * kFoot},
        {253, kShortTon * kFoot},
        {254, kPound * ipow(kFoot, 2)},
        {255, kShortTon * ipow(kFoot, 2)},
        {251, kPound / kFoot},
        {252, kPound / ipow(kFoot, 3)},
        {396, 0.001 / kFoot},
        {398, kPound / ipow(kFoot, 2)},
        {399, 0.001 / ipow(kFoot, 2)},
        {260, kPoundForce},
        {262, kKip},
        {267, kKip * kInch / kFoot},
        {268, kKip},
        {281, kKip * kInch / kFoot},
        {282, kKip},
        {261, kPoundForce * kInch},
        {263, kKip * kInch},
        {264, kKip * kFoot},
        {269, kKip * kInch},
        {270, kKip * kFoot},
        {276, kPoundForce * kFoot},
        {265, kPoundForce / kFoot},
        {266, kKip / kFoot},
        {288, kKip * kFoot / ipow(kFoot, 2)},
        {271, kKip / ipow(kInch, 2)},
        {272, kPoundForce / ipow(kInch, 2)},
        {273, kPoundForce / ipow(kFoot, 2)},
        {274, kKip / ipow(kFoot, 2)},
        {275, kPoundForce / ipow(kInch, 2)},
        {277, kPoundForce / ipow(kInch, 3)},
        {278, kPoundForce / ipow(kFoot, 3)},
        {279, kKip / ipow(kFoot, 3)},
        {283, kKip * ipow(kInch, 2)},
        {284, 1 / ipow(kInch, 2)},
        {285, 1 / ipow(kInch, 3)},
        {286, 1 / ipow(kFoot, 2)},
        {287, 1 / ipow(kFoot, 3)},
        {289, kKip * ipow(kInch, 3)},
        {295, kInch},
        {296, kFoot},
        {297, kMile / 3600},
        {298, kInch},
        {299, kFoot},
        {300, 1 / ipow(kInch, 2)},
        {301, kKip / kFoot},
        {302, kKip * kInch},
        // "t" read as the short ton.
        {256, kShortTon / kFoot},
        {257, kShortTon / ipow(kFoot, 2)},
        // Weights read as masses with g = 10 m/s².
        {158, 10 * 0.001},
        {159, 10 * 0.001},
        {258, 10 * kPound / kFoot},
        {259, 10 * kPound / ipow(kFoot, 3)},
        {280, 10 * kPound / ipow(kFoot, 3)},
    };
    for (const auto& [id, factor] : exact) {
        SCOPED_TRACE(id);
        // The ratio makes the tolerance relative. The factors run from about 2.7e-10 for the sixth
        // power of the inch to 1609.344 for the mile, and an absolute 1e-6 would pass any tiny
        // number for the smallest ones.
        EXPECT_NEAR(row(id).factor / factor, 1.0, 1e-6);
    }
}

// These are compared exactly, because the rounding itself is what must stay: replacing
// 9.9999997e-10 by 1e-9 would shift values that were converted with the old factor.
TEST(UnitTable, KeepsTheFactorsThatStoredValuesWereComputedWith) {
    EXPECT_EQ(row(124).factor, 9.9999997e-10);
    EXPECT_EQ(row(37).factor, 1.666666767e-05);
    // Ids 37 and 324 both stand for about 1/60000 but carry different digits, 1.666666767e-05 and
    // 1.6666666667e-05, so they must not be merged into one constant.
    EXPECT_EQ(row(324).factor, 1.6666666667e-05);
    EXPECT_EQ(row(205).factor, row(5).factor);  // the degree beside the gon of the angle kinds
}

TEST(UnitTable, MetricFactorsAgreeWithTheirSymbols) {
    const std::map<int, double> expected = {
        {179, 1e-3 * 1e-6}, {180, 1e-3 * 1e-6 / 1e-3},
        {381, 1.0},         {382, 1e3},
        {383, 3600.0},      {384, 3.6e6},
        {385, 3.6e9},       {13, 1.0},
        {16, 1e-3},         {62, 1.0},
        {60, 1e-3},         {72, 1.0},
        {74, 1e3},
    };
    for (const auto& [id, factor] : expected) {
        SCOPED_TRACE(id);
        // Far tighter than the 1e-6 of the imperial rows: a factor rounded like that of id 124,
        // which is off by 3e-8, would fail here.
        EXPECT_NEAR(row(id).factor / factor, 1.0, 1e-12);
    }
}

TEST(UnitTable, HoldsEveryIdOnceInAscendingOrder) {
    const auto rows = unit_rows();
    EXPECT_EQ(rows.size(), 397u);
    // is_sorted accepts equal neighbours, so order alone does not rule out a repeated id. The set
    // below does that, since a duplicate would leave it smaller than 397.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.id < b.id; }));
    std::set<int> ids;
    for (const auto& r : rows)
        ids.insert(r.id);
    EXPECT_EQ(ids.size(), 397u);
    // The ids run from 0 to 399 with these three gaps, and 400 - 3 gives the 397 rows counted
    // above.
    for (const int missing : {200, 360, 394})
        EXPECT_FALSE(ids.contains(missing)) << missing;
    EXPECT_EQ(*ids.rbegin(), 399);
}

TEST(UnitTable, PacksDimensionsIntoKindCodes) {
    // Each exponent takes a byte of its own, in the order length, time, mass, and a negative one
    // is held modulo 32: -2 becomes 30. Force is therefore 1 + 7680 + 65536 = 73217.
    EXPECT_EQ(kind_code(1, -2, 1, 0), 1 + 30 * 256 + 65536);    // force
    EXPECT_EQ(kind_code(-1, -2, 1, 0), 31 + 30 * 256 + 65536);  // stress
    EXPECT_EQ(row(62).kind_code, kind_code(1, -2, 1, 0));
    // Units of one dimension share a code whatever their system: id 13 has factor 1 and id 214 is
    // the inch.
    EXPECT_EQ(row(13).kind_code, row(214).kind_code);
    EXPECT_NE(row(13).kind_code, row(22).kind_code);
    EXPECT_EQ(row(0).kind_code, 0);
    // The symbol of the dimensionless row is one blank, not an empty text.
    EXPECT_EQ(row(0).symbol, " ");
    EXPECT_EQ(row(205).kind_code, row(5).kind_code);
}

TEST(UnitTable, CountsSharedSymbols) {
    std::map<std::string_view, int> holders;
    for (const auto& r : unit_rows())
        ++holders[r.symbol];
    // For these 53 symbols the text alone does not tell which unit is meant. A new row that reuses
    // a symbol changes this count.
    EXPECT_EQ(std::count_if(holders.begin(), holders.end(), [](auto& h) { return h.second > 1; }), 53);
    EXPECT_EQ(holders["?"], 7);
    EXPECT_EQ(holders["°F"], 3);
}

TEST(KindTable, ShowsEveryKindInOneOfItsMembersInEverySet) {
    const auto kinds = kind_rows();
    // ASSERT stops the test here on a wrong size, before kinds[0] is indexed.
    ASSERT_EQ(kinds.size(), 133u);
    EXPECT_EQ(kinds[0].id, 0);
    EXPECT_EQ(kinds[0].members[0], 0);
    // Kind 0 is left out because its one member is unit 0, which the search below takes for the
    // end of the list.
    for (const auto& kind : kinds.subspan(1)) {
        SCOPED_TRACE(kind.id);
        // A zero ends the member list; a full array has none, and std::find then answers the
        // array's own end.
        const auto end = std::find(std::begin(kind.members), std::end(kind.members), 0);
        EXPECT_NE(end, std::begin(kind.members));
        for (const auto& shown : kind.unitset_defaults) {
            // The search stops at the list's end, so a default of 0 left in an unfilled set fails
            // instead of matching the padding.
            EXPECT_NE(std::find(std::begin(kind.members), end, shown.unit), end) << shown.unit;
        }
    }
}

TEST(KindTable, HoldsTheUnitSetFormats) {
    const auto kinds = kind_rows();
    // The lambda answers a copy of the row, as plain auto drops the reference. Binding it to a
    // const reference below keeps that copy alive to the end of the test.
    const auto find = [&](int id) {
        return *std::find_if(kinds.begin(), kinds.end(), [id](auto& k) { return k.id == id; });
    };
    const auto& length = find(1001);
    EXPECT_EQ(length.name, "GEO_LENGTH");
    // The index is the unit set: set 0 shows lengths in id 13 (factor 1), set 6 in id 16 (factor
    // 0.001), set 8 in feet and set 9 in inches.
    EXPECT_EQ(length.unitset_defaults[0].unit, 13);
    EXPECT_EQ(length.unitset_defaults[6].unit, 16);
    EXPECT_EQ(length.unitset_defaults[6].packed_format, 0);
    EXPECT_EQ(length.unitset_defaults[8].unit, 213);
    EXPECT_EQ(length.unitset_defaults[9].unit, 214);
    EXPECT_EQ(find(1015).unitset_defaults[0].packed_format, 103);
    EXPECT_EQ(find(1015).unitset_defaults[2].packed_format, 2);
    EXPECT_EQ(find(1100).unitset_defaults[7].unit, 189);
    EXPECT_EQ(find(1182).unitset_defaults[7].unit, 54);
}

}  // namespace
}  // namespace qvx::units::v1::detail
