// The design codes as the shipped INI files describe them.

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "qvx/d/design_parameters.h"
#include "qvx/d/reinforcement.h"
#include "qvx/d/train_catalogue.h"

namespace qvx::d {
namespace {

// Checks what the design library makes of the INI files in the source data folder instead of files
// written by a test. The base constructor has already pointed the run data at an empty temporary
// folder, so this constructor redirects it afterwards. read_code stores a design record for a code
// name, country and class, and QDB_INI_CODE turns it and the INI files into the shared design-code
// state. The tests call read_code first, then check that state and the bar, spacing, load and
// parameter inquiries.
class AuthoredCodes : public test::DesignTest {
  protected:
    AuthoredCodes() { qvx::q::set_run_data_folder(QVX_SOURCE_DATA_DIR); }

    void read_code(std::string_view name, int country, Word code_class = 0) {
        auto record = test::design_record(0, country, name);
        record.code_class = code_class;
        store_design_record(record);
        QDB_INI_CODE();
        CHK_INI_SWITCH(first_use::design_code);
    }
};

TEST_F(AuthoredCodes, AGermanCodeAdjustsLoadModel1) {
    read_code("DIN_EN1991", 49);
    std::array<Word, 3> codes{};
    std::array<Word, 3> head{};
    std::array<float, 28> P{};
    // The first lane: 300 kN axles, 9 x 1.33 kN/m2; the remaining area 2.5 x 1.2 kN/m2.
    ASSERT_EQ(QVX_LTITEM_INFO(21, 1, codes, head, P), 1);
    EXPECT_FLOAT_EQ(P[1], 300);
    EXPECT_FLOAT_EQ(P[3], 9 * 1.33f);
    EXPECT_FLOAT_EQ(P[4], 3);
    // The second lane: 2.5 x 2.4 kN/m2.
    ASSERT_EQ(QVX_LTITEM_INFO(21, 2, codes, head, P), 2);
    // P still holds 9 x 1.33 = 11.97 from the first lane, so the second call must overwrite it to
    // give 6.
    EXPECT_FLOAT_EQ(P[3], 6);
}

TEST_F(AuthoredCodes, AGermanCodeTakesItsNationalSettings) {
    read_code("DIN_EN1992", 49, chars_word("B"));
    const auto& state = design_code_state();
    EXPECT_EQ(state.code_title, "DIN EN 1992-1-1 with the German national annex");
    EXPECT_EQ(state.national_code, 1);
    EXPECT_EQ(state.IDCOUN, 49);
    EXPECT_EQ(state.IDCODE, chars_word("DIN "));
    EXPECT_EQ(state.IDYEAR, 2011);
    EXPECT_EQ(state.design_class, 2);
    EXPECT_EQ(state.action_texts[action_text::gamu], "γu" + std::string(13, ' '));
    EXPECT_EQ(state.action_texts[action_text::psi0], "psi-0           ");
    EXPECT_EQ(state.action_text_flags, 16 | 32 | 256 | 512) << "no ψ text is given";

    BarTypeAnswer bar;
    // Number 0 asks for the code's default bar type, which is 11 here and 14 for a code without
    // such settings.
    GET_BAR_TYPE(0, bar);
    EXPECT_EQ(bar.number, 11);
    GET_BAR_TYPE(9, bar);
    EXPECT_EQ(bar.name, "28  ");
    // A 28 mm bar has pi x 0.014 x 0.014 = 0.000616 m2, so areas are in square metres.
    EXPECT_FLOAT_EQ(bar.area, 0.000616f);
    EXPECT_FLOAT_EQ(bar.weight, 0.0483f);
    GET_BAR_TYPE(7, bar);
    EXPECT_FLOAT_EQ(bar.area, 0.000314f);

    BarSpacing spacing{.diameter = 0.016f, .thickness = 0.25f};
    QDB_INI_DIST_IAS(spacing);
    // The diameter 0.016 plus 0.020 gives 0.036.
    EXPECT_FLOAT_EQ(spacing.min_distance, 0.036f);
    EXPECT_FLOAT_EQ(spacing.max_distance_compression, 0.25f) << "at most the thickness";

    DesignParameters parameters;
    int match = -1;
    QDB_INI_DCPAR(2, parameters, match);
    EXPECT_EQ(parameters.factors, (std::array<float, 6>{1.35f, 1.35f, 1.35f, 1.15f, 1.15f, 1.0f}));
    QDB_INI_DCPAR(1, parameters, match);
    EXPECT_NEAR(parameters.factors[0], 1.5f * 1.2f, 1e-6f) << "class B multiplies by 1.2";
    EXPECT_EQ(parameters.strains[3], 25.0f);
}

TEST_F(AuthoredCodes, AnyOtherCodeTakesTheDefaults) {
    read_code("EN1992", 44);
    const auto& state = design_code_state();
    EXPECT_EQ(state.code_title, "EN1992");
    EXPECT_EQ(state.IDCODE, -1);
    BarTypeAnswer bar;
    GET_BAR_TYPE(0, bar);
    EXPECT_EQ(bar.number, 14);
    BarSpacing spacing{.diameter = 0.006f, .thickness = 0.25f};
    QDB_INI_DIST_IAS(spacing);
    // The 6 mm diameter is raised to 8 mm in the caller's struct, and the minimum distance follows
    // from the raised value: 0.008 + 0.020 = 0.028.
    EXPECT_FLOAT_EQ(spacing.diameter, 0.008f);
    EXPECT_FLOAT_EQ(spacing.min_distance, 0.028f);
    EXPECT_FLOAT_EQ(spacing.max_distance, 0.4f);
    EXPECT_FLOAT_EQ(spacing.max_distance_compression, 0.3f);
    EXPECT_FLOAT_EQ(spacing.max_distance_tension, 0.35f);
}

}  // namespace
}  // namespace qvx::d
