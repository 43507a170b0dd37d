// The unit-set formats with overrides, and the formats held in a collection.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/units/collection_format_provider.h>
#include <qvx/units/unitset_format_provider.h>

#include <stdexcept>

#include "tests/test_support.h"

namespace qvx::units::v1 {
namespace {

using namespace test_support;

using ::testing::ThrowsMessage;

// Compares the answers of two format providers: one reads the tables of a unit set and lays
// overrides on top, the other knows only the formats of a collection handed to it. Both answer for
// the display unit, precision, notation and symbol hint of an id, and throw when they have no
// format for it. A setter changes one field and takes the rest from the format the id had, or from
// a blank one. Copies of a provider carry its overrides but no longer share them.
struct Expected {
    int id;
    int unitset;
    int proxy_unit;
    int precision;
    Notation notation;
};

TEST(UnitsetFormats, ShowKindsAsTheirUnitSetSays) {
    // The kind 1001 moves from metres to millimetres, feet and inches with the set, and 1015
    // changes its notation as well, from scientific in set 0 to decimal in set 2. Concrete ids
    // such as 13 and 16 name themselves as display unit.
    const Expected cases[] = {
        {1001, 0, 13, 3, Notation::Decimal},     {1001, 6, 16, 0, Notation::Decimal},
        {1001, 8, 213, 2, Notation::Decimal},    {1001, 9, 214, 2, Notation::Decimal},
        {1015, 0, 45, 3, Notation::Scientific},  {1015, 2, 42, 2, Notation::Decimal},
        {1083, 8, 210, 3, Notation::Scientific}, {1100, 7, 189, 2, Notation::Decimal},
        {1291, 5, 90, 1, Notation::Decimal},     {13, 4, 13, 3, Notation::Decimal},
        {16, 0, 16, 0, Notation::Decimal},       {107, 0, 107, 3, Notation::Scientific},
        {5, 3, 5, 2, Notation::Decimal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " in set " << c.unitset);
        const UnitsetFormatProvider formats(c.unitset);
        const UnitId id = unit_id(c.id);
        EXPECT_TRUE(formats.has_format(id));
        EXPECT_EQ(formats.proxy_unit(id), unit_id(c.proxy_unit));
        EXPECT_EQ(formats.precision(id), c.precision);
        EXPECT_EQ(formats.notation(id), c.notation);
        // The tables give no hint for these ids; a hint comes in through the setter.
        EXPECT_EQ(formats.symbol_hint(id), std::nullopt);
    }
}

TEST(UnitsetFormats, RefusesUnknownKindsAndUnitSets) {
    const UnitsetFormatProvider formats(0);
    // 1032 lies among the ids of the kinds but has no format, so the range of an id does not tell
    // whether it is known.
    for (const int id : {5000, 1032, -1}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(formats.has_format(unit_id(id)));
        EXPECT_THAT([&] { formats.proxy_unit(unit_id(id)); }, ThrowsMessage<std::invalid_argument>("Invalid unit id."));
        EXPECT_THROW(formats.precision(unit_id(id)), std::invalid_argument);
        EXPECT_THROW(formats.notation(unit_id(id)), std::invalid_argument);
        EXPECT_THROW(formats.symbol_hint(unit_id(id)), std::invalid_argument);
    }
    // A concrete id that no table holds still has a display unit, but no precision.
    EXPECT_TRUE(formats.has_format(500_id));
    EXPECT_EQ(formats.proxy_unit(500_id), 500_id);
    EXPECT_EQ(formats.notation(500_id), Notation::Decimal);
    EXPECT_THROW(formats.precision(500_id), std::invalid_argument);

    // Unit sets run from 0 to 9, and both neighbours of that range are refused.
    EXPECT_NO_THROW(UnitsetFormatProvider(9));
    for (const int set : {10, -1}) {
        EXPECT_THAT([&] { UnitsetFormatProvider{set}; }, ThrowsMessage<std::out_of_range>("Illegal Unitset"));
    }
}

TEST(UnitsetFormats, OverridesChangeOneFieldAndStayWithTheirProvider) {
    UnitsetFormatProvider formats(0);
    // Copied before the override, so it must keep answering 3 after the original has been set to
    // 5.
    const UnitsetFormatProvider before = formats;
    formats.set_precision(1001_id, 5);
    EXPECT_EQ(formats.precision(1001_id), 5);
    EXPECT_EQ(formats.proxy_unit(1001_id), 13_id);
    EXPECT_EQ(before.precision(1001_id), 3);
    // A newly made provider shows that the override did not reach the tables that providers of the
    // same set read from.
    EXPECT_EQ(UnitsetFormatProvider(0).precision(1001_id), 3);
    const UnitsetFormatProvider copy = formats;
    EXPECT_EQ(copy.precision(1001_id), 5);

    // An empty hint and no hint are different states: the empty string is kept and returned as
    // such, and only nullopt takes the hint away.
    formats.set_symbol_hint(1001_id, std::string());
    EXPECT_EQ(formats.symbol_hint(1001_id), std::string());
    formats.set_symbol_hint(1001_id, std::nullopt);
    EXPECT_EQ(formats.symbol_hint(1001_id), std::nullopt);

    // The overrides go along with the move, while the source keeps its unit set and falls back to
    // the 3 decimals of set 0.
    UnitsetFormatProvider moved(std::move(formats));
    EXPECT_EQ(moved.precision(1001_id), 5);
    EXPECT_EQ(formats.precision(1001_id), 3);  // NOLINT: the moved-from provider answers from the tables
    EXPECT_EQ(formats.unitset(), 0);
}

TEST(UnitsetFormats, SettersOnAUnitStartFromItsDefaults) {
    UnitsetFormatProvider formats(0);
    formats.set_precision(16_id, 2);
    EXPECT_EQ(formats.proxy_unit(16_id), 16_id);
    // Read once before the override and again after it: were the new entry blank, unit 107 would
    // drop from scientific to decimal notation.
    EXPECT_EQ(formats.notation(107_id), Notation::Scientific);
    formats.set_precision(107_id, 1);
    EXPECT_EQ(formats.notation(107_id), Notation::Scientific);
    EXPECT_EQ(formats.proxy_unit(107_id), 107_id);
    // An unknown kind begins with a blank format.
    formats.set_precision(5000_id, 2);
    // One setter is enough to make an unknown kind count as known, though its display unit is then
    // id 0 until a proxy unit is set.
    EXPECT_TRUE(formats.has_format(5000_id));
    EXPECT_EQ(formats.proxy_unit(5000_id), 0_id);
}

TEST(CollectionFormats, AnswerOnlyForTheIdsTheyHold) {
    FormatOptionsCollection collection;
    // The notation is left alone here and comes out as decimal below, the default of a blank
    // format.
    FormatOptions length;
    length.proxy_unit = 16_id;
    length.precision = 1;
    length.symbol_hint = "''";
    collection.formats[1001_id] = length;
    CollectionFormatProvider formats(collection);

    EXPECT_TRUE(formats.has_format(1001_id));
    EXPECT_EQ(formats.proxy_unit(1001_id), 16_id);
    EXPECT_EQ(formats.precision(1001_id), 1);
    EXPECT_EQ(formats.notation(1001_id), Notation::Decimal);
    EXPECT_EQ(formats.symbol_hint(1001_id), "''");
    // The concrete unit 13 is refused as well: unlike the unit-set provider, this one has no
    // fallback to the unit itself.
    for (const int id : {13, 1023}) {
        EXPECT_FALSE(formats.has_format(unit_id(id)));
        EXPECT_THAT([&] { formats.proxy_unit(unit_id(id)); }, ThrowsMessage<std::invalid_argument>("Invalid unit id."));
        EXPECT_THROW(formats.precision(unit_id(id)), std::invalid_argument);
        EXPECT_THROW(formats.notation(unit_id(id)), std::invalid_argument);
        EXPECT_THROW(formats.symbol_hint(unit_id(id)), std::invalid_argument);
    }

    // Setting a field of an id that is not held adds an entry for it, blank but for that field.
    formats.set_precision(1023_id, 2);
    EXPECT_EQ(formats.precision(1023_id), 2);
    EXPECT_EQ(formats.proxy_unit(1023_id), 0_id);
    EXPECT_EQ(formats.symbol_hint(1023_id), std::nullopt);
    formats.set_symbol_hint(1001_id, std::nullopt);
    EXPECT_EQ(formats.symbol_hint(1001_id), std::nullopt);
    EXPECT_EQ(collection.formats[1001_id].symbol_hint.value(), "''");  // the provider holds a copy
}

}  // namespace
}  // namespace qvx::units::v1
