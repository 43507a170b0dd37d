// Quantities read and written through the units library.

#include <gtest/gtest.h>
#include <qvx/editors/unit_validator.h>

#include <limits>

#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

using Quantity = UnitValidator::quantity;
using units::v1::unit_id;

// Checks how UnitValidator reads typed numbers, with or without a unit, into a quantity in the
// field's own unit, and how it writes quantities back as text. validate only reads and converts,
// validateWhenFinished also applies the bounds, and reformat applies them to the text alone. The
// tests compare the stored unit and number as well as the answer, since refused text can leave a
// quantity behind too.
const auto kMetre = unit_id(13);

// Throws when the value is empty or of another type, so each use also proves that a quantity was
// stored.
Quantity quantity_of(const boost::any& value) {
    return boost::any_cast<Quantity>(value);
}

TEST(UnitValidator, ReadsQuantitiesInItsUnit) {
    UnitValidator validator(units::v1::Context(0), kMetre);
    struct Row {
        const char* text;
        bool ok;
        double metres;
    };
    const Row rows[] = {{"", true, 0.0},     {"2.5", true, 2.5},    {"250 mm", true, 0.25},  {"3 kN", false, 0.0},
                        {"abc", false, 0.0}, {"1e400", false, 0.0}, {"-1e400 m", false, 0.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        boost::any value;
        EXPECT_EQ(validator.validate(QString::fromUtf8(row.text), value, {}), row.ok);
        // Refused text must still leave zero in the field's unit: "3 kN" is no length, and 1e400
        // lies beyond the largest double, about 1.8e308.
        EXPECT_EQ(quantity_of(value).unit_id, kMetre);
        EXPECT_DOUBLE_EQ(quantity_of(value).value, row.metres);
    }
}

// The largest numbers are taken in every unit they fit in, also where the unit's factor is above 1 (kip,
// sec/in2, Wh); a number that does not fit once converted to the field's unit is refused.
TEST(UnitValidator, ReadsTheLargestNumbersThatFitInItsUnit) {
    const auto kip = unit_id(262);
    const auto kilonewton = unit_id(62);
    struct Row {
        units::v1::UnitId unit;
        const char* text;
        bool ok;
        double value;
    };
    // A number already in the field's unit must come through unconverted: 1.7e308 kip taken
    // through kN would be about 7.6e308 and overflow. The last row converts downwards, to about
    // 2.2e307, and fits.
    const Row rows[] = {
        {kip, "1e308", true, 1e308},
        {kip, "-1.7e308 kip", true, -1.7e308},
        {unit_id(300), "1.7e308", true, 1.7e308},
        {unit_id(383), "1e308 Wh", true, 1e308},
        {kilonewton, "1e308 kip", false, 0.0},  // 4.4e308 kN
        {kip, "1e308 kN", true, 1e308 / 4.448221615},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        UnitValidator validator(units::v1::Context(0), row.unit);
        boost::any value;
        EXPECT_EQ(validator.validate(QString::fromUtf8(row.text), value, {}), row.ok);
        EXPECT_EQ(quantity_of(value).unit_id, row.unit);
        EXPECT_DOUBLE_EQ(quantity_of(value).value, row.value);
    }
}

TEST(UnitValidator, ClampsTheNumberWhenFinishedAndInItsText) {
    UnitValidator validator(units::v1::Context(0), kMetre);
    validator.set_maximum(10.0);
    boost::any value;
    // While typing, 25 m is kept although the maximum is 10; only the finished text is cut to it.
    EXPECT_TRUE(validator.validate(QStringLiteral("25"), value, {}));
    EXPECT_DOUBLE_EQ(quantity_of(value).value, 25.0);
    EXPECT_TRUE(validator.validateWhenFinished(QStringLiteral("25"), value, {}));
    EXPECT_DOUBLE_EQ(quantity_of(value).value, 10.0);
    const boost::any large = Quantity{kMetre, 25.0};
    EXPECT_EQ(validator.reformat(large, {}), QStringLiteral("10.000 m"));
    // reformat showed 10 but left the quantity it was given at 25.
    EXPECT_DOUBLE_EQ(quantity_of(large).value, 25.0);
}

// Bounds the caller crossed, or that no finite number lies within: the quantity a finished text holds is the one
// its text shows, and none beyond every finite number is accepted.
TEST(UnitValidator, HoldsWhatItShowsWhateverTheBounds) {
    UnitValidator crossed(units::v1::Context(0), kMetre);
    crossed.set_minimum(5.0);
    crossed.set_maximum(1.0);
    // With the minimum above the maximum no number meets both, so the texts lie between the
    // bounds, below both and above both.
    for (const char* typed : {"3", "0", "7"}) {
        SCOPED_TRACE(typed);
        boost::any held;
        ASSERT_TRUE(crossed.validateWhenFinished(QString::fromUtf8(typed), held, {}));
        const QString shown = crossed.reformat(held, {});
        boost::any read_back;
        // Read back with validate, which does not clamp, so the number compared is the one the
        // text shows.
        ASSERT_TRUE(crossed.validate(shown, read_back, {})) << shown.toStdString();
        EXPECT_DOUBLE_EQ(quantity_of(read_back).value, quantity_of(held).value) << shown.toStdString();
    }
    UnitValidator below_all(units::v1::Context(0), kMetre);
    below_all.set_maximum(-std::numeric_limits<double>::infinity());
    boost::any value;
    // Clamping 1.5 to this maximum would give minus infinity, so the text is refused, while
    // reformat below still shows the finite number it was given.
    EXPECT_FALSE(below_all.validateWhenFinished(QStringLiteral("1.5"), value, {}));
    EXPECT_EQ(below_all.reformat(Quantity{kMetre, 2.25}, {}), QStringLiteral("2.250 m"));
}

TEST(UnitValidator, EmptyValuesWhenAllowedAndAssertionForOtherTypes) {
    UnitValidator validator(units::v1::Context(0), kMetre);
    validator.setEmptyValueAllowed(true);
    boost::any value = 1;
    EXPECT_TRUE(validator.validate(QString(), value, {}));
    EXPECT_TRUE(value.empty());
    EXPECT_EQ(validator.reformat(boost::any(), {}), QString());

    testing::AssertionRecorder recorder;
    // A bare double is not a quantity, even though it is a number: the type check is recorded and
    // the text stays empty.
    EXPECT_EQ(validator.reformat(2.0, {}), QString());
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"value.type() == typeid(units::IConverter::quantity)"});
}

}  // namespace
}  // namespace qvx::qt
