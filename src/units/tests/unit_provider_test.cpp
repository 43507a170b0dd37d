// The built-in unit provider and the converter.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/units/converter.h>
#include <qvx/units/unit_provider.h>
#include <qvx/units/unknown_unit.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "tests/test_support.h"

namespace qvx::units::v1 {
namespace {

using namespace test_support;

using ::testing::ElementsAre;
using ::testing::ThrowsMessage;

TEST(UnitProvider, AnswersForUnitsAndKinds) {
    const QuorvexUnitProvider units;
    EXPECT_EQ(units.factor(16_id), 0.001);
    EXPECT_EQ(units.symbol(13_id), "m");
    EXPECT_EQ(units.symbol(202_id), "\u00b0C");
    EXPECT_EQ(units.kind(13_id), units.kind(16_id));
    EXPECT_THAT(units.names(213_id), ElementsAre("'"));
    EXPECT_THAT(units.names(214_id), ElementsAre("''"));
    EXPECT_THAT(units.names(216_id), ElementsAre("''"));
    EXPECT_TRUE(units.names(13_id).empty());
    EXPECT_TRUE(units.members(13_id).empty());

    EXPECT_EQ(units.factor(1001_id), 1.0);
    EXPECT_EQ(units.symbol(1001_id), "");
    EXPECT_EQ(units.kind(1001_id), units.kind(11_id));
    EXPECT_EQ(units.kind(1004_id), units.kind(3_id));  // the first member decides, not 205
    EXPECT_THAT(units.members(1026_id), ElementsAre(16_id, 214_id));
    EXPECT_THAT(units.members(1182_id), ElementsAre(55_id, 255_id, 54_id));
    EXPECT_THROW(units.names(1001_id), std::invalid_argument);
}

TEST(UnitProvider, IdZeroIsTheBlankUnitAndListedTwice) {
    const QuorvexUnitProvider units;
    EXPECT_EQ(units.symbol(0_id), " ");
    EXPECT_TRUE(units.members(0_id).empty());
    const auto ids = units.unit_ids();
    EXPECT_EQ(ids.size(), 397u + 133u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0_id), 2);
    EXPECT_EQ(ids[396], 399_id);
    EXPECT_EQ(ids[397], 0_id);
    EXPECT_EQ(ids.back(), 1291_id);
    EXPECT_EQ(units.unit_ids(), ids);
}

TEST(UnitProvider, RefusesIdsThatNoTableHolds) {
    const QuorvexUnitProvider units;
    for (const int id : {-1, 200, 360, 394, 400, 999, 1032, 1079, 1106, 1292, 5000}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(units.is_valid(unit_id(id)));
        EXPECT_THAT([&] { units.factor(unit_id(id)); }, ThrowsMessage<std::invalid_argument>("unit_id"));
        EXPECT_THROW(units.kind(unit_id(id)), std::invalid_argument);
        EXPECT_THROW(units.symbol(unit_id(id)), std::invalid_argument);
        EXPECT_THROW(units.names(unit_id(id)), std::invalid_argument);
        EXPECT_THROW(units.members(unit_id(id)), std::invalid_argument);
    }
    for (const int id : {0, 12, 399, 1000, 1031, 1080, 1291})
        EXPECT_TRUE(units.is_valid(unit_id(id))) << id;
}

TEST(UnitProvider, BuildsItsTablesOnceFromManyThreads) {
    std::vector<std::thread> threads;
    std::vector<std::size_t> counts(8);
    const QuorvexUnitProvider shared;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        threads.emplace_back([&, i] { counts[i] = shared.unit_ids().size() + (shared.factor(62_id) == 1.0); });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_THAT(counts, ::testing::Each(531u));
}

TEST(UnknownUnit, CarriesTheUnitText) {
    try {
        throw qvx::units::UnknownUnit("furlong");
    } catch (const qvx::Exception& error) {
        EXPECT_STREQ(error.what(), "furlong");
    }
}

TEST(Converter, ConvertsByFactorRatio) {
    const QuorvexUnitProvider units;
    const Converter converter(units);
    EXPECT_EQ(converter.convert({13_id, 1.5}, 16_id), (IConverter::quantity{16_id, 1500.0}));
    EXPECT_EQ(converter.convert({16_id, 1500.0}, 13_id), (IConverter::quantity{13_id, 1.5}));
    EXPECT_EQ(converter.convert({1001_id, 2.0}, 16_id).value, 2.0 * (1.0 / 0.001));
    EXPECT_EQ(converter.convert({214_id, 12.0}, 1001_id).value, 0.0254 * 12.0);
    EXPECT_EQ(converter.to_base({62_id, 3.0}), 3.0);
    EXPECT_EQ(converter.to_base({60_id, 3.0}), 0.003);
    EXPECT_DOUBLE_EQ(converter.from_base(converter.to_base({262_id, 2.5}), 262_id).value, 2.5);
    EXPECT_NEAR(converter.convert({384_id, 1.0}, 381_id).value, 3.6e6, 1e-6);  // 1 kWh in Wsec
}

// Conversions between rows of one family against the definitions: the foot is 0.3048 m, a degree Fahrenheit
// 5/9 of a kelvin, and from the pascal row on the joule, the watt and the pascal are 1.
TEST(Converter, ConvertsAsTheSymbolsOfBothUnitsSay) {
    const QuorvexUnitProvider units;
    const Converter converter(units);
    const struct {
        int from, to;
        double expected;
    } cases[] = {
        {217, 7, (5.0 / 9.0) / 0.3048},       // °F/ft in °C/m
        {286, 84, 1 / (0.3048 * 0.3048)},     // 1/ft2 in 1/m2
        {286, 86, 1e-4 / (0.3048 * 0.3048)},  // 1/ft2 in 1/cm2
        {361, 128, 1.0},                      // J/K/kg in J/K/kg
        {387, 353, 1000.0},                   // kJ/m3 in Pa
        {387, 351, 0.01},                     // kJ/m3 in bar
        {388, 362, 1000.0},                   // kJ/K/m3 in J/K/m3
        {389, 122, 1.0},                      // Wsec/kg in m2/sec2
        {79, 78, 1.0},                        // kN/m3 in kN/m3
        {79, 114, 1000.0},                    // kN/m3 in N/m3
        {110, 83, 1000.0},                    // MNm2 in kNm2
        {148, 111, 1.0},                      // Wsec in Nm
        {151, 64, 3600.0},                    // kWh in kNm
        {152, 63, 3600.0},                    // MWh in MNm
        {205, 5, 1.0},                        // ° in °
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        if (!converter.can_convert(unit_id(c.from), unit_id(c.to))) {
            ADD_FAILURE() << "refused";
            continue;
        }
        EXPECT_NEAR(converter.convert({unit_id(c.from), 1.0}, unit_id(c.to)).value / c.expected, 1.0, 1e-15);
    }
}

// The smallest numbers keep what the exact product of value and factors rounds to, where that fits in a double,
// as the largest do: none comes back 0 or loses its digits in a unit whose factor is below 1. The expected values
// are the exact products rounded once.
TEST(Converter, KeepsTheSmallestAndLargestNumbersThatFit) {
    const QuorvexUnitProvider units;
    const Converter converter(units);
    const struct {
        UnitId from;
        UnitId to;
        double value;
        double expected;
    } rows[] = {
        {5_id, 2_id, 5e-324, 8.4e-323},  // degrees in per mille
        {5_id, 2_id, -5e-324, -8.4e-323},
        {5_id, 5_id, 5e-324, 5e-324},          // degrees in degrees
        {47_id, 242_id, 1e-310, 3.7239e-319},  // mm6 in in6
        {48_id, 244_id, 1e-310, 4e-323},       // mm5 in ft5
        {47_id, 245_id, 2.2250738585072014e-308, 3e-323},
        {2_id, 5_id, 1e-310, 5.72957795129e-312},
        {262_id, 262_id, 1e308, 1e308},  // kip in kip
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.from << " to " << row.to << ": " << row.value);
        EXPECT_EQ(converter.convert({row.from, row.value}, row.to).value, row.expected);
    }
}

TEST(Converter, DecidesWhichUnitsConvert) {
    const QuorvexUnitProvider units;
    const Converter converter(units);
    const struct {
        int from, to;
        bool converts;
    } cases[] = {
        {13, 16, true},    {13, 22, false},     {0, 1, true},        {1001, 13, true},   {13, 1001, true},
        {1001, 14, false}, {1001, 1000, false}, {1000, 1001, false}, {5000, 5000, true}, {1004, 205, true},
        {205, 5, true},    {1100, 189, true},   {1182, 54, true},    {201, 202, true},   {202, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        EXPECT_EQ(converter.can_convert(unit_id(c.from), unit_id(c.to)), c.converts);
    }
}

TEST(Converter, RefusesIncompatibleUnitsAndMissingProviders) {
    const QuorvexUnitProvider units;
    const Converter converter(units);
    EXPECT_THAT(
        [&] {
            converter.convert({13_id, 1.0}, 22_id);
        },
        ThrowsMessage<std::invalid_argument>("Incompatible units."));
    EXPECT_THAT([&] { converter.convert({5000_id, 1.0}, 13_id); }, ThrowsMessage<std::invalid_argument>("unit_id"));

    const Converter unbound;
    EXPECT_THAT([&] { unbound.can_convert(13_id, 13_id); }, ThrowsMessage<std::logic_error>("No unit provider set."));
    EXPECT_THROW(unbound.convert({13_id, 1.0}, 16_id), std::logic_error);
    EXPECT_THROW(unbound.to_base({13_id, 1.0}), std::logic_error);
    EXPECT_THROW(unbound.from_base(1.0, 13_id), std::logic_error);
}

}  // namespace
}  // namespace qvx::units::v1
