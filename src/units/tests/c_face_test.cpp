// The C face against the units tables: factors, decimals and names of units and kinds under a unit set, and
// the answers for ids that name nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>

#include <qvx/q/settings.h>

#include "qvx/units/c_face.h"
#include "qvx/units/input_context.h"

namespace {

struct FaceRow {
    int unitset;
    int unit;
    double factor;
    int decimals;
    std::optional<std::string> name;
};

std::optional<std::string> name_of(int unit) {
    std::array<char, 32> buffer{};
    const char* answer = qvx_get_unit_name(unit, 1, buffer.data(), static_cast<int>(buffer.size()));
    if (!answer) {
        EXPECT_EQ(buffer[0], '\0') << unit;
        return std::nullopt;
    }
    EXPECT_EQ(answer, buffer.data());
    return std::string(answer);
}

class UnitsetScope {
  public:
    explicit UnitsetScope(int unitset) { qvx_set_unitset(unitset); }
    ~UnitsetScope() { qvx_set_unitset(0); }
};

TEST(UnitCFace, AnswersUnitsAndKindsUnderTheCurrentUnitset) {
    const FaceRow rows[] = {
        {0, 13, 1.0, 3, "m"},
        {0, 16, 0.001, 0, "mm"},
        {0, 15, 0.01, 1, "cm"},
        {0, 1001, 1.0, 3, "m"},           // a geometric length, shown in metres in unit set 0
        {6, 1001, 0.001, 0, "mm"},
        {8, 1001, 0.3048, 2, "ft"},
        {8, 16, 0.001, 0, "mm"},          // a concrete unit answers for itself in every set
        {0, 107, 1.0, 103, "1/K"},        // scientific notation, 3 decimals
        {0, 0, 1.0, 3, std::nullopt},     // the blank unit has no name
        {0, 394, 1.0, -1, std::nullopt},  // free ids
        {0, 999, 1.0, -1, std::nullopt},
        {0, 1292, 1.0, -1, std::nullopt},
        {0, -7, 1.0, -1, std::nullopt},
    };
    for (const FaceRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "set " << row.unitset << ", unit " << row.unit);
        const UnitsetScope scope(row.unitset);
        for (const int direction : {0, 1}) {
            EXPECT_DOUBLE_EQ(qvx_get_unitd(row.unit, direction), row.factor);
            EXPECT_EQ(qvx_get_unit_decimals(row.unit, direction), row.decimals);
        }
        EXPECT_EQ(name_of(row.unit), row.name);
    }
}

TEST(UnitCFace, KeepsTheUnitsetWithinTheTenSets) {
    EXPECT_EQ(qvx_get_unitset(), 0);
    EXPECT_EQ(qvx_set_unitset(9), 9);
    EXPECT_EQ(qvx_set_unitset(10), 9);
    EXPECT_EQ(qvx_set_unitset(-1), 9);
    EXPECT_EQ(qvx_get_unitset(), 9);
    EXPECT_EQ(qvx_set_unitset(0), 0);
}

// A host program selects the unit sets through the core library's settings 103 (shown) and 104 (typed); the
// settings answer what the face sets, and a reset of the settings gives unit set 0 again.
TEST(UnitCFace, KeepsItsUnitSetsAsTheCoreSettings) {
    auto& settings = qvx::q::settings();
    settings.set_value(103, 8);
    settings.set_value(104, 6);
    EXPECT_EQ(qvx_get_unitset(), 8);
    EXPECT_EQ(qvx_get_typed_unitset(), 6);
    EXPECT_DOUBLE_EQ(qvx_get_unitd(1001, 1), 0.3048) << "lengths shown in feet";
    EXPECT_EQ(qvx::units::v1::get_active_input_context().unitset(), 6);

    EXPECT_EQ(qvx_set_shown_unitset(9), 9);
    EXPECT_EQ(settings.value(103), 9);
    EXPECT_EQ(settings.value(104), 6);
    settings.set_value(104, 10);
    EXPECT_EQ(qvx_get_typed_unitset(), 6) << "no unit set";

    settings.reset();
    EXPECT_EQ(qvx_get_unitset(), 0);
    EXPECT_EQ(qvx_get_typed_unitset(), 0);
}

TEST(UnitCFace, CutsANameOnlyAtAWholeCharacter) {
    std::array<char, 3> buffer{'x', 'x', 'x'};
    ASSERT_NE(qvx_get_unit_name(16, 1, buffer.data(), 2), nullptr);
    EXPECT_STREQ(buffer.data(), "m");
    ASSERT_NE(qvx_get_unit_name(5, 1, buffer.data(), 2), nullptr);  // "°" is two bytes and does not fit
    EXPECT_STREQ(buffer.data(), "");
    EXPECT_EQ(qvx_get_unit_name(16, 1, buffer.data(), 0), nullptr);
    EXPECT_EQ(qvx_get_unit_name(16, 1, nullptr, 32), nullptr);
}

TEST(UnitCFace, GivesTheDrawingLibrariesFactorsAndLabels) {
    EXPECT_FLOAT_EQ(qvx_q_unit_factor(16, 13), 0.001f);  // metres to millimetres: value / 0.001
    EXPECT_FLOAT_EQ(qvx_q_unit_factor(13, 16), 1000.0f);
    EXPECT_FLOAT_EQ(qvx_q_unit_factor(999, 13), 1.0f);
    std::array<char, 256> buffer{'x'};
    qvx_q_unit_text(16, 1, buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_STREQ(buffer.data(), "mm");
    buffer[0] = 'x';
    qvx_q_unit_text(999, 1, buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_STREQ(buffer.data(), "");
}

TEST(UnitCFace, FindsUnitsByNameAndTheirCompatibleUnits) {
    qvx_set_unitset(0);
    EXPECT_EQ(qvx_unit_fromText("mm", 9999), 16);
    EXPECT_EQ(qvx_unit_fromText("m", 9999), 13);
    EXPECT_EQ(qvx_unit_fromText("no such unit", 9999), -1);
    EXPECT_EQ(qvx_unit_fromText(nullptr, 9999), -1);
    EXPECT_EQ(qvx_unit_default(1001, 1), 13);
    EXPECT_EQ(qvx_unit_default(16, 1), 16);
    EXPECT_EQ(qvx_unit_default(999, 1), -1);
    std::array<int, 100> units{};
    const int lengths = qvx_unit_compatible(16, 0, units.data(), static_cast<int>(units.size()));
    ASSERT_GT(lengths, 1);
    EXPECT_NE(std::find(units.begin(), units.begin() + lengths, 13), units.begin() + lengths);
    EXPECT_EQ(std::find(units.begin(), units.begin() + lengths, 1001), units.begin() + lengths);
    EXPECT_EQ(qvx_unit_compatible(16, 0, units.data(), 1), 1);
    EXPECT_EQ(qvx_unit_compatible(999, 0, units.data(), 100), 0);
    EXPECT_GT(qvx_unit_compatible(1001, 0, units.data(), 100), 0);
}

TEST(UnitCFace, ShowsStoredValuesInAUnitAndBack) {
    EXPECT_FLOAT_EQ(qvx_val_qdb2user(0.25f, 16), 250.0f);
    EXPECT_FLOAT_EQ(qvx_val_user2qdb(250.0f, 16), 0.25f);
    EXPECT_FLOAT_EQ(qvx_val_qdb2user(3.0f, 0), 3.0f);
    // A negative id names no unit (factor 1, no decimals), so the value stays as it is both ways.
    for (const int unknown : {-1, -5, -16, 999}) {
        SCOPED_TRACE(unknown);
        ASSERT_EQ(qvx_get_unitd(unknown, 1), 1.0);
        ASSERT_EQ(qvx_get_unit_decimals(unknown, 1), -1);
        EXPECT_EQ(qvx_val_qdb2user(3.0f, unknown), 3.0f);
        EXPECT_EQ(qvx_val_user2qdb(3.0f, unknown), 3.0f);
    }
    EXPECT_EQ(qvx_get_unit_exponent(16, 1), 0);
    EXPECT_EQ(qvx_get_unit_exponent(999, 1), 0);
}

TEST(UnitCFace, ConvertsByDirectionCodeAndLeavesCodesOfNoUnit) {
    qvx_set_unitset(0);
    EXPECT_DOUBLE_EQ(qvx_convert_unit(2.0, 16), 2000.0);   // metres shown in millimetres
    EXPECT_DOUBLE_EQ(qvx_convert_unit(2000.0, -16), 2.0);  // and back
    // Codes whose unit the table does not have, the lowest int among them, whose opposite no int holds.
    for (const int none : {0, 99999, -99999, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(qvx_convert_unit(2.0, none), 2.0);
        EXPECT_EQ(qvx_val_qdb2user_d(2.0, none), 2.0);
        EXPECT_EQ(qvx_val_user2qdb_d(2.0, none), 2.0);
    }
}

TEST(UnitCFace, GivesTheInputContextOfTheCurrentUnitSet) {
    qvx_set_unitset(6);
    EXPECT_EQ(qvx::units::v1::get_active_input_context().unitset(), 6);
    EXPECT_EQ(qvx_unit_default(1001, 1), 16);
    qvx_set_unitset(0);
}

}  // namespace
