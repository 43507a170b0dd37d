/*
 * Tests how QDB_INI_DCPAR puts together the design parameters of one kind. It starts from a
 * built-in set chosen by family, identifier, year and kind, and then lays values from the INI's
 * [DESIGN] section and the boxed values over it. The tests write family, identifier, year and
 * class straight into the shared state, so no design record or QDB_INI_CODE is involved. They
 * check the chosen set, the accepted forms of the factor list, and which source wins for strains,
 * ratios and inclinations.
 */
#include "qvx/d/design_parameters.h"

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "qvx/d/ini_rules.h"

namespace qvx::d {
namespace {

using Factors = std::array<float, 6>;

class DesignParametersTest : public test::DesignTest {
  protected:
    // `code_class` goes into design_class, the resolved class number, which picks the multiplier
    // of the factors.
    void set_state(int idc, int idcode, int year, int code_class = 0) {
        auto& state = design_code_state();
        state.IDC = idc;
        state.IDCODE = idcode;
        state.IDYEAR = year;
        state.design_class = code_class;
    }
};

TEST_F(DesignParametersTest, ChoosesTheSetOfTheCodeYearAndKind) {
    struct Case {
        int idc, idcode, year, kind;
        int match;
        int chosen_kind;
        std::array<int, 6> parameters;
        Factors factors;
    };
    // A match of 0 means that a set was found. 1 means that the code and year have no set for this
    // kind, 3 that the identifier is unknown, and 4 that the family is unknown. The last three
    // cases yield the same general set; match 1 also reports kind -1, while 3 and 4 keep the kind,
    // with -1 turned into 1.
    const Case cases[] = {
        {0, 0, 0, 2, 0, 2, {1, 1, 5, 5, 7, 3}, {1.3f, 1.3f, 1.3f, 1, 1, 1}},
        {0, 5, 0, 2, 0, 2, {1, 1, 5, 5, 7, 3}, {1.3f, 1.3f, 1.3f, 1, 1, 1}},
        {1, 1045, 2008, 3, 0, 3, {2, 3, 5, 5, 3, 3}, {1, 1, 1, 1, 1, 1}},
        {1, 1045, 1995, 3, 1, -1, {1, 1, 6, 6, 4, 3}, {1.5f, 1.5f, 1.5f, 1.15f, 1.15f, 1.1f}},
        {1, 1045, 1995, 0, 0, 0, {4, 5, 5, 5, 3, 3}, {1.75f, 2.1f, 1.75f, 1.75f, 1.75f, 1.5f}},
        {1, 4228, 2000, 1, 0, 1, {5, 5, 6, 6, 7, 167}, {1, 1, 1, 1, 1, 1}},
        {1, 9999, 2000, 1, 3, 1, {1, 1, 6, 6, 4, 3}, {1.5f, 1.5f, 1.5f, 1.15f, 1.15f, 1.1f}},
        {7, 5, 0, 2, 4, 2, {1, 1, 6, 6, 4, 3}, {1.5f, 1.5f, 1.5f, 1.15f, 1.15f, 1.1f}},
        {7, 5, 0, -1, 4, 1, {1, 1, 6, 6, 4, 3}, {1.5f, 1.5f, 1.5f, 1.15f, 1.15f, 1.1f}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.idc) + " " + std::to_string(row.idcode) + " " + std::to_string(row.year) +
                     " kind " + std::to_string(row.kind));
        set_state(row.idc, row.idcode, row.year);
        DesignParameters record;
        // No row expects -7, so a match that is not written would show.
        int match = -7;
        QDB_INI_DCPAR(row.kind, record, match);
        EXPECT_EQ(match, row.match);
        EXPECT_EQ(record.kind, row.chosen_kind);
        EXPECT_EQ(record.parameters, row.parameters);
        EXPECT_EQ(record.factors, row.factors);
        // Family and identifier are those of the state, even where the general set was taken.
        EXPECT_EQ(record.IDC, row.idc);
        EXPECT_EQ(record.IDCODE, row.idcode);
    }
    // A kind without any set, such as 5, must leave both the record and the match as they were.
    DesignParameters untouched;
    untouched.IDC = 77;
    int match = 77;
    QDB_INI_DCPAR(5, untouched, match);
    EXPECT_EQ(untouched.IDC, 77);
    EXPECT_EQ(match, 77);
}

TEST_F(DesignParametersTest, TakesTheFactorFormsOfTheIni) {
    struct Case {
        const char* scm;
        int code_class;
        Factors factors;
    };
    // Up to six values are factors. With four or five, the fourth also serves as the fifth factor,
    // and missing ones keep the built-in value. Class multipliers follow: nine values are six
    // factors and three multipliers, eight are five and three. A leading 0 stands for class 0, so
    // "0,1.0,1.2" gives class 2 the multiplier 1.2 and class 3 none. Without that 0 they start at
    // class 1, so "6,2,3" gives class 2 the multiplier 2.
    const Case cases[] = {
        {"1.35,1.35,1.35,1.15,1.0", 0, {1.35f, 1.35f, 1.35f, 1.15f, 1.15f, 1.0f}},
        {"1.35,1.35,1.35,1.15", 0, {1.35f, 1.35f, 1.35f, 1.15f, 1.15f, 1.0f}},
        {"1.4,1.4", 0, {1.4f, 1.4f, 1.3f, 1, 1, 1}},
        {"1,2,3,4,5,6", 0, {1, 2, 3, 4, 5, 6}},
        {"1.5,1.5,1.5,1.15,1.15,1.1,0,1.0,1.2", 2, {1.8f, 1.8f, 1.8f, 1.38f, 1.38f, 1.32f}},
        {"1.5,1.5,1.5,1.15,1.15,1.1,0,1.0,1.2", 3, {1.5f, 1.5f, 1.5f, 1.15f, 1.15f, 1.1f}},
        {"1,2,3,4,5,0,2,3", 1, {2, 4, 6, 8, 8, 10}},
        {"1,2,3,4,5,6,2,3", 2, {2, 4, 6, 8, 8, 10}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.scm);
        write_code_file("en.ini", std::string("[DESIGN]\nSCM2=") + row.scm + "\n");
        set_state(0, 5, 0, row.code_class);
        DesignParameters record;
        int match = -1;
        QDB_INI_DCPAR(2, record, match);
        for (std::size_t at = 0; at < 6; ++at) {
            EXPECT_NEAR(record.factors[at], row.factors[at], 1e-6f) << at;
        }
    }
}

TEST_F(DesignParametersTest, TakesParametersStrainsAndLimitsFromTheIniOrTheBoxes) {
    write_code_file("en.ini", "[DESIGN]\nDCP2=9,8.6\nEPS2=-3,-2,4,11,-3,11,7,0,0.2\nEPS-C1=-4\nAS-MAX=5\n");
    set_state(0, 5, 0);
    DesignParameters record;
    int match = -1;
    QDB_INI_DCPAR(2, record, match);
    EXPECT_EQ(match, 0);
    // 8.6 is rounded to 9, and the four places that DCP2 leaves out keep the built-in values.
    EXPECT_EQ(record.parameters, (std::array<int, 6>{9, 9, 5, 5, 7, 3}));
    // The EPS2 list wins over the single value EPS-C1=-4 for the first strain.
    EXPECT_EQ(record.strains, (std::array<float, 6>{-3, -2, 4, 11, -3, 11}));
    EXPECT_EQ(record.ratios[2], 0.2f) << "strain values run on into the ratios";
    // The seventh EPS2 value, 7, lands here first and is then replaced by AS-MAX.
    EXPECT_EQ(record.ratios[0], 5.0f) << "then the single limits of their own names";
    EXPECT_EQ(record.inclinations[1], 2.5f);

    SET_BOXED_VALUE("DESIGN", "TANMAX", 3.0f);
    // The file has no EPS3 list, so for kind 3 the single strain value applies.
    QDB_INI_DCPAR(3, record, match);
    EXPECT_EQ(record.strains[0], -4.0f) << "from the INI value of its own name";
    EXPECT_EQ(record.ratios[0], 5.0f);
    EXPECT_EQ(record.inclinations[1], 3.0f) << "from the box of the section";

    write_code_file("en.ini", "[DESIGN]\nASM1=1,2,3,4,5,6,7,8,9,10,11,12\n");
    set_state(7, 0, 0);
    QDB_INI_DCPAR(1, record, match);
    EXPECT_EQ(record.ratios, (std::array<float, 5>{8, 0, 0.3f, 0, 0.15f})) << "unmatched, IDCODE 0 reads no INI";
    set_state(0, 5, 0);
    QDB_INI_DCPAR(1, record, match);
    EXPECT_EQ(record.ratios, (std::array<float, 5>{1, 2, 3, 4, 5}));
    // The first five of the twelve ASM1 values fill the ratios, the next six the inclinations, and
    // the twelfth is dropped. The list also wins over the box, where TANMAX is still 3.
    EXPECT_EQ(record.inclinations, (std::array<float, 6>{6, 7, 8, 9, 10, 11}));
}

}  // namespace
}  // namespace qvx::d
