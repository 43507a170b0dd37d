/*
 * Checks what the reinforcement queries answer once a design code is loaded: bar types by index,
 * the minimum bar type, and spacing limits by bar diameter and thickness. The tests load through
 * read_with, and one that needs an INI file writes it beforehand, since the load is what reads it.
 * A test that loads more than once calls reset_design_code_state in between, so that the queries
 * answer for the new record.
 */
#include "qvx/d/reinforcement.h"

#include <gtest/gtest.h>

#include <limits>

#include "design_fixture.h"

namespace qvx::d {
namespace {

class Reinforcement : public test::DesignTest {
  protected:
    // The record goes into the database before the two loading calls, which pick the code family
    // from it.
    void read_with(int enumeration, int country) {
        store_design_record(test::design_record(enumeration, country));
        QDB_INI_CODE();
        CHK_INI_SWITCH(first_use::design_code);
    }
};

TEST_F(Reinforcement, BuildsTheDefaultBarTablesOfTheCodeFamilies) {
    read_with(0, 0);
    BarTypeAnswer bar;
    // Index 0 answers the size of the table, here 14, and the bars themselves start at index 1.
    GET_BAR_TYPE(0, bar);
    EXPECT_EQ(bar.number, 14);
    GET_BAR_TYPE(7, bar);
    EXPECT_EQ(bar.number, 20);
    EXPECT_EQ(bar.name, "20  ");
    EXPECT_FLOAT_EQ(bar.diameter, 0.02f);
    EXPECT_FLOAT_EQ(bar.second_diameter, 0.02f);
    EXPECT_FLOAT_EQ(bar.area, 0.000314f);
    // The weight follows from the rounded area: 0.02 m gives 0.00031416, rounded to 0.000314, and
    // times 78.5 that is 0.02465.
    EXPECT_FLOAT_EQ(bar.weight, 0.000314f * 78.5f);
    EXPECT_FLOAT_EQ(GET_MIN_BAR_TYPE(1), 0.02f);
    EXPECT_FLOAT_EQ(GET_MIN_BAR_TYPE(11), 0.006f);
    EXPECT_FLOAT_EQ(GET_MIN_BAR_TYPE(12), 0.064f);
    EXPECT_FLOAT_EQ(GET_MIN_BAR_TYPE(0), 0.012f);
    EXPECT_FLOAT_EQ(GET_MIN_BAR_TYPE(7), 0.006f);
    EXPECT_EQ(GET_MIN_BAR_TYPE(8), 0.0f);
    EXPECT_EQ(GET_MIN_BAR_TYPE(-1), 0.0f);
    // The answer object still holds bar 7 here, which is why the number checked below is 20 while
    // name and area are overwritten.
    GET_BAR_TYPE(15, bar);
    EXPECT_EQ(bar.name, "undef");
    EXPECT_EQ(bar.number, 20) << "an index beyond the table leaves the number";
    EXPECT_EQ(bar.area, 0.0f);

    reset_design_code_state();
    read_with(0, 1);
    GET_BAR_TYPE(7, bar);
    EXPECT_EQ(bar.name, "#8  ");
    EXPECT_FLOAT_EQ(bar.diameter, 0.0254f);
    EXPECT_FLOAT_EQ(bar.area, 0.000507f) << "rounded to whole square millimetres";

    reset_design_code_state();
    read_with(5, 0);
    GET_BAR_TYPE(7, bar);
    // Whole square millimetres would give 0.000507 here instead of 0.00050968, and the tolerance
    // of 1e-9 tells the two apart.
    EXPECT_NEAR(bar.area, 0.79 * 0.00064516, 1e-9) << "a US code rounds to hundredths of a square inch";

    reset_design_code_state();
    read_with(50, 0);
    GET_BAR_TYPE(0, bar);
    EXPECT_EQ(bar.number, 9);
    GET_BAR_TYPE(1, bar);
    EXPECT_EQ(bar.name, "10M ");
    EXPECT_FLOAT_EQ(bar.diameter, 0.0113f);
}

TEST_F(Reinforcement, ReadsBarTypesTheirNamesAndValuesFromTheIni) {
    write_code_file("en.ini",
                    "[REINFORCEMENT]\nBarTypeNames='A',B\nBarTypes=12,16\nBar_16=16,17,1.58;mm;kg/m\nBar_16b=1\n");
    read_with(0, 0);
    BarTypeAnswer bar;
    GET_BAR_TYPE(0, bar);
    EXPECT_EQ(bar.number, 2);
    GET_BAR_TYPE(1, bar);
    // Names lose their quotes and are padded with blanks to four characters.
    EXPECT_EQ(bar.name, "A   ");
    EXPECT_FLOAT_EQ(bar.diameter, 0.012f);
    EXPECT_FLOAT_EQ(bar.area, 0.000113f);
    GET_BAR_TYPE(2, bar);
    EXPECT_EQ(bar.name, "B   ");
    EXPECT_FLOAT_EQ(bar.diameter, 0.016f);
    EXPECT_FLOAT_EQ(bar.second_diameter, 0.017f);
    EXPECT_FLOAT_EQ(bar.weight, 0.0158f);
    // The area comes from the first diameter: 16 mm gives 0.000201, whereas the second, 17 mm,
    // would give 0.000227.
    EXPECT_FLOAT_EQ(bar.area, 0.000201f) << "an area the INI does not give is the nominal one";
    EXPECT_EQ(GET_MIN_BAR_TYPE(3), 0.012f);
    EXPECT_EQ(GET_MIN_BAR_TYPE(1), 0.0f) << "no bar reaches the threshold";
}

TEST_F(Reinforcement, GivesBarDistancesByTheCodesRules) {
    struct Case {
        const char* ini;
        int country;
        float diameter, thickness;
        std::array<float, 5> spacing;
    };
    // Without a rule the least distance is the diameter plus 0.02, with the diameter raised to at
    // least 0.008: 0.006 gives 0.028 and 0.016 gives 0.036. For country 49 the compression limit
    // of 300 is also held to the thickness, so 0.25 m gives 0.25 and 0.5 m gives 0.3.
    const Case cases[] = {
        {"", 0, 0.006f, 0.3f, {0.008f, 0.028f, 0.4f, 0.3f, 0.35f}},
        {"", 0, -0.016f, 0.3f, {0.016f, 0.036f, 0.4f, 0.3f, 0.35f}},
        {"MinBarDistance=20,-1.0;mm\n", 0, 0.016f, 0.3f, {0.016f, 0.036f, 0.4f, 0.3f, 0.35f}},
        {"MinBarDistance=25,-1.5\n", 0, 0.02f, 0.3f, {0.02f, 0.03f, 0.4f, 0.3f, 0.35f}},
        {"MaxBarDistance=250,-15\nMaxBarDistanceT=min(0.2,#H)\n", 0, 0.02f, 0.15f, {0.02f, 0.04f, 0.25f, 0.3f, 0.15f}},
        {"MaxBarDistanceC=300\n", 49, 0.02f, 0.25f, {0.02f, 0.04f, 0.4f, 0.25f, 0.35f}},
        {"MaxBarDistanceC=300\n", 49, 0.02f, 0.5f, {0.02f, 0.04f, 0.4f, 0.3f, 0.35f}},
        {"MaxBarDistanceC=200\n", 44, 0.02f, 0.25f, {0.02f, 0.04f, 0.4f, 0.2f, 0.35f}},
        {"MinBarDistance=2*(\n", 0, 0.02f, 0.25f, {0.02f, 0.04f, 0.4f, 0.3f, 0.35f}},
        // Beyond a float: the rule fails and its built-in value stands.
        {"MaxBarDistance=1e300\nMaxBarDistanceT=#D*1e300\n", 0, 0.02f, 0.25f, {0.02f, 0.04f, 0.4f, 0.3f, 0.35f}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.ini);
        write_code_file("en.ini", std::string("[REINFORCEMENT]\n") + row.ini);
        reset_design_code_state();
        // Clears the key so that nothing an earlier row left there is read along with this row's
        // record.
        qvx::q::databases().current_database().erase({10, 1});
        read_with(0, row.country);
        BarSpacing spacing{.diameter = row.diameter, .thickness = row.thickness};
        // The object carries the input in and the limits out, and a negative diameter comes back
        // positive. A rule that cannot be evaluated still gives status 0.
        EXPECT_EQ(QDB_INI_DIST_IAS(spacing), 0);
        const std::array<float, 5> got = {spacing.diameter, spacing.min_distance, spacing.max_distance,
                                          spacing.max_distance_compression, spacing.max_distance_tension};
        for (std::size_t at = 0; at < 5; ++at) {
            EXPECT_NEAR(got[at], row.spacing[at], 1e-7f) << at;
        }
    }
}

TEST_F(Reinforcement, AnEmptyBarListKeepsTheDefaultTable) {
    write_code_file("en.ini", "[REINFORCEMENT]\nBarTypes=\n");
    read_with(0, 0);
    BarTypeAnswer bar;
    GET_BAR_TYPE(0, bar);
    EXPECT_EQ(bar.number, 14) << "an empty list leaves the default table";
}

}  // namespace
}  // namespace qvx::d
