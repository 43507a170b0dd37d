// Length-dependent loads, lane factors, centrifugal forces, dynamic factors and formula texts of train types.

#include <gmock/gmock.h>

#include <bit>
#include <limits>

#include "../../loadcases/tests/action_fixture.h"
#include "qvx/d/train_formulas.h"

namespace qvx::d::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

using Head = std::array<float, 28>;

Head head_of(std::initializer_list<std::pair<int, float>> values) {
    Head P{};
    for (const auto& [index, value] : values) {
        P[static_cast<std::size_t>(index)] = value;
    }
    return P;
}

float code_value(std::string_view code) {
    return std::bit_cast<float>(chars_word(code));
}

class TrainFormulas : public ActionTest {};

TEST_F(TrainFormulas, LoadModel1BrakesWithTheLoadedLengthUpTo900kN) {
    const Head lm1 = head_of({{0, 300}, {1, 300}, {3, 9}, {14, 3}, {7, 1}});
    // 0.6 x 2 x 300 + 0.1 x 9 x 3 x 100 = 630 kN over 100 m; 1440 kN over 400 m is cut to 900.
    EXPECT_FLOAT_EQ(QDB_LFT_ALVAL(21, lm1, 100, 0).longitudinal, 6.3f);
    EXPECT_FLOAT_EQ(QDB_LFT_ALVAL(21, lm1, 400, 0).longitudinal, 900.0f / 400);
    EXPECT_FLOAT_EQ(QDB_LFT_ALVAL(21, lm1, 0, 0).longitudinal, 2.7f);
    EXPECT_FLOAT_EQ(QDB_LFT_ALVAL(21, head_of({{0, 200}, {1, 200}, {3, 2.5f}, {14, 3}, {7, 1}}), 100, 0).longitudinal,
                    0);
}

TEST_F(TrainFormulas, GivesLaneLoadsThatFallWithTheLoadedLength) {
    const Head none{};
    const struct {
        int type;
        float L, expected;
    } cases[] = {
        {24, 10, 5.0f},  {24, 90, 3.0f},  {24, 300, 2.5f},  {59, 30, 4.0f},   {59, 90, 2.0f},
        {59, 200, 1.6f}, {64, 50, 2.94f}, {64, 200, 1.96f}, {11, 100, 24.0f}, {11, 20, 36.0f},
    };
    use_code(1, 27, 0, 2010);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.L);
        EXPECT_NEAR(QDB_LFT_ALVAL(c.type, none, 0, c.L).lane, c.expected, 1e-5);
    }
    reset_design_code_state();
    use_code(1, 27, 0, 1980);
    EXPECT_FLOAT_EQ(QDB_LFT_ALVAL(11, none, 0, 100).lane, 18.0f);
}

TEST_F(TrainFormulas, GivesBrakingForcesOfTheOtherTypes) {
    const struct {
        int type;
        Head P;
        float Lt, L, expected;
    } cases[] = {
        // LM 71: 20 kN/m (33 kN/m for braking) of a coefficient, at most 6000 (1000) kN.
        {31, head_of({{7, 1}}), 0, 20, 20},
        {31, head_of({{7, -1}}), 0, 20, -33},
        {31, head_of({{7, -1}}), 0, 50, -20},
        {31, head_of({{7, 20}}), 0, 1000, 6},
        {31, head_of({{7, -40}}), 0, 10, -40},
        {31, head_of({{7, 20}}), 0, 0, 20},
        // BRO: 200 kN up to 10 m, 500 kN at 40 m, 800 kN from 170 m.
        {51, {}, 10, 0, 20},
        {51, {}, 40, 0, 12.5f},
        {53, {}, 200, 0, 4},
        // CAN/CSA: 180 kN + 10 % of the lane load, at most 700 kN.
        {57, head_of({{2, 9}}), 100, 0, 2.7f},
        // NA of TMH7: 100 + 3 L kN, at most 400, scaled by a coefficient.
        {11, head_of({{7, 0.5f}}), 50, 0, 2.5f},
        // HA: 200 + 8 L kN, at most 700.
        {4, head_of({{7, 1}}), 100, 0, 7},
        // BS 5400 railway: 8 kN/m over at least 8 m, at most 800 kN.
        {36, head_of({{7, 1}}), 0, 4, 16},
        // Lengths of 0 where a formula divides give 0.
        {37, head_of({{7, 1}}), 0, 100, 0},
        {17, head_of({{1, 360}, {7, 1}}), 0, 0, 0},
        {99, head_of({{7, 1}}), 100, 100, 0},
    };
    use_code(1, 49);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " Lt " << c.Lt << " L " << c.L << " P7 " << c.P[7]);
        EXPECT_NEAR(QDB_LFT_ALVAL(c.type, c.P, c.Lt, c.L).longitudinal, c.expected, 1e-5);
    }
}

TEST_F(TrainFormulas, FollowsTheUnitedKingdomForLm71AndSpainForSlw) {
    use_code(1, 44);
    // 24 (L - 7) + 300 kN for braking, at most 750; 20 (L - 7) + 250 for traction.
    EXPECT_FLOAT_EQ(QDB_LFT_ALVAL(31, head_of({{7, -1}}), 0, 20).longitudinal, -612.0f / 20);
    EXPECT_FLOAT_EQ(QDB_LFT_ALVAL(31, head_of({{7, 1}}), 0, 20).longitudinal, 510.0f / 20);
    reset_design_code_state();
    use_code(1, 34);
    EXPECT_FLOAT_EQ(QDB_LFT_ALVAL(1, head_of({{7, 1}, {14, 3}}), 0.5f, 0).longitudinal, 280);
    EXPECT_FLOAT_EQ(QDB_LFT_ALVAL(1, head_of({{7, 1}, {14, 3}}), 0, 0).longitudinal, 0);
}

TEST_F(TrainFormulas, GivesTheLaneFactorsOfTheJapaneseLoads) {
    EXPECT_FLOAT_EQ(QDB_LFT_SLVAL(15, Head{}, 100), 3.3f);
    EXPECT_FLOAT_EQ(QDB_LFT_SLVAL(15, Head{}, 50), 3.5f);
    EXPECT_FLOAT_EQ(QDB_LFT_SLVAL(15, Head{}, 200), 3.0f);
    EXPECT_FLOAT_EQ(QDB_LFT_SLVAL(14, head_of({{0, code_value("B")}}), 16), 1.375f);
    EXPECT_FLOAT_EQ(QDB_LFT_SLVAL(14, head_of({{0, code_value("B")}}), 100), 1.5f);
    EXPECT_FLOAT_EQ(QDB_LFT_SLVAL(14, head_of({{0, code_value("A")}}), 16), 1.0f);
    EXPECT_FLOAT_EQ(QDB_LFT_SLVAL(21, Head{}, 16), 1.0f);
}

TEST_F(TrainFormulas, GivesCentrifugalForcesByCode) {
    constexpr int code_rule = 16;
    // v² κ / g of the vertical load, towards the centre of the curve.
    EXPECT_FLOAT_EQ(QDB_LFT_FUG(21, 0, 10, 0.01f, 0), -100 * 0.01f / 9.80665f);
    // EN 1991-2 road: 40 κ of the load, at most 0.2, nothing beyond a radius of 1500 m.
    EXPECT_FLOAT_EQ(QDB_LFT_FUG(21, code_rule, 10, 0.01f, 0), -0.2f);
    EXPECT_FLOAT_EQ(QDB_LFT_FUG(21, code_rule, -10, 0.001f, 0), 0.04f);
    EXPECT_FLOAT_EQ(QDB_LFT_FUG(21, code_rule, 10, 1.0f / 2000, 0), 0);
    EXPECT_FLOAT_EQ(QDB_LFT_FUG(4, code_rule, 10, 0.01f, 0), -0.4f);
    // EN 1991-2 6.5.1: at 200 km/h over 20 m the reduction factor is 0.7111.
    const float v = 200 / 3.6f;
    EXPECT_NEAR(QDB_LFT_FUG(31, code_rule, v, 0.001f, 20) / QDB_LFT_FUG(31, 0, v, 0.001f, 20), 0.7111f, 1e-4);
    EXPECT_FLOAT_EQ(QDB_LFT_FUG(31, code_rule, v, 0.001f, 2), QDB_LFT_FUG(31, 0, v, 0.001f, 2));
}

class DynamicFactors : public TrainFormulas {
  protected:
    static std::array<float, 4> phi(int type, float L, std::array<float, 8> lengths = {}, int flags = 0,
                                    std::string_view code = "    ") {
        lengths[0] = L;
        return QDB_LFT_PHI({type, flags, chars_word(code)}, lengths);
    }
};

TEST_F(DynamicFactors, FollowEn1991_2ForRailways) {
    // Φ2 = 1.44 / (√L - 0.2) + 0.82 and Φ3 = 2.16 / (√L - 0.2) + 0.73, with L at least 3.61 m.
    EXPECT_THAT(phi(31, 10), testing::Each(FloatNear(1.306f, 5e-4)));
    EXPECT_THAT(phi(38, 10), testing::Each(FloatNear(1.459f, 5e-4)));
    EXPECT_THAT(phi(31, 10, {}, 4096), testing::Each(FloatNear(1.459f, 5e-4)));
    EXPECT_THAT(phi(39, 3.61f), testing::Each(FloatNear(1.667f, 5e-4)));
    EXPECT_THAT(phi(38, 1.0f), testing::Each(FloatNear(2.0f, 1e-3)));
    EXPECT_THAT(phi(4, 3.61f), ElementsAre(FloatNear(2.0f, 1e-3), FloatNear(2.0f, 1e-3), FloatNear(1.667f, 5e-4),
                                           FloatNear(2.0f, 1e-3)));
}

TEST_F(DynamicFactors, FollowTheTablesAndFormulasOfOtherCodes) {
    const struct {
        int type;
        float L, expected;
        std::string_view code;
        int flags;
    } cases[] = {
        {1, 10, 1.32f, "", 0},
        {6, 5, 1.3f, "", 0},
        {11, 10, 1.0f, "", 0},
        {14, 30, 1.25f, "", 0},
        {15, 30, 1 + 10.0f / 55, "", 2048},
        {15, 30, 1.14f, "", 1024},
        {16, 10, 1.4f, "", 0},
        {18, 10, 1.0f, "", 0},
        {32, 10, 1.39f, "", 0},
        {32, 3, 1.48f, "", 0},
        {32, 40, 1.08f, "", 0},
        {33, 40, 1.04f, "", 0},
        {33, 10, 1.15f, "", 0},
        {57, 10, 1.3f, "", 0},
        {57, 20, 1.25f, "", 0},
        {10, 10, 1.25f, "AA", 0},
        {10, 10, 1.5625f, "B", 0},
        {10, 10, 1 + 4.5f / 23.5f, "", 1024},
        {37, 16, 2.16f / 3.8f - 0.17f, "", 0},
        {37, 16, 2.16f / 3.8f - 0.27f, "", 256},
        {99, 10, 1.0f, "", 0},
        {std::numeric_limits<int>::min(), 10, 1.0f, "", 0},
        {23, 10, 1.0f, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.L << " " << c.code);
        std::string code(c.code);
        code.resize(4, ' ');
        EXPECT_NEAR(phi(c.type, c.L, {}, c.flags, code)[0], c.expected, 1e-4);
    }
    EXPECT_NEAR(phi(23, 10, {0, 0, 0, 1.5f})[0], 1.38f, 1e-6);
    // The heavy Russian load over its second length.
    EXPECT_NEAR(phi(62, 10, {0, 2})[0], 1.25f, 1e-6);
}

TEST_F(DynamicFactors, ALengthOfNoNumberTakesTheFirstEntryOfTheTable) {
    // The tables of DS 804 are read by the nearest integer of the length, which is 0 for NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(phi(32, nan)[0], 1.48f);
    EXPECT_FLOAT_EQ(phi(33, nan)[0], 1.18f);
}

TEST_F(DynamicFactors, TakeTheUsersValuesAndCompleteTheRest) {
    EXPECT_THAT(phi(31, 10, {0, 0, 0, 0, 1.2f}), ElementsAre(1.2f, 1.2f, 1.2f, 1.2f));
    EXPECT_THAT(phi(31, 10, {0, 0, 0, 0, 1.2f, 1.1f}), ElementsAre(1.2f, 1.1f, 1.2f, 1.1f));
    EXPECT_THAT(phi(31, 10, {0, 0, 0, 0, 0, 0, 1.05f, 1.02f}),
                ElementsAre(FloatNear(1.306f, 5e-4), FloatNear(1.306f, 5e-4), 1.05f, 1.02f));
}

TEST_F(DynamicFactors, NameTheFactorsOfTheRussianLoadByCode) {
    // Concrete is F23 = max(1.1, 1 + (45 - λ) / 135), times 1.2; it is not replaced as a user value.
    const auto concrete = phi(61, 0, {0, 0, 10, 0, code_value("CONC"), 0, code_value("F21")});
    EXPECT_NEAR(concrete[0], 1.2f * (1 + 35.0f / 135), 1e-5);
    EXPECT_NEAR(concrete[2], 1.2f * (1 + 50.0f / 80), 1e-5);
    // Continuous spans shorter than 30 m take 1.5 - 0.01 r; a negative value is a multiple of it.
    EXPECT_NEAR(phi(61, 0, {0, 20, 10, 0, -1.0f}, 1)[0], 1.3f, 1e-5);
    EXPECT_NEAR(phi(61, 0, {0, 20, 10, 0, 1.15f}, 1)[0], 1.15f, 1e-6);
}

TEST_F(TrainFormulas, WritesFormulaTextsBesideTheParameters) {
    use_code(1, 27, 0, 2010);
    const auto text = [](int type, int parameter, Head P, std::size_t length = 40) {
        return QDB_LFT_PCMNT(type, parameter, P, length);
    };
    const auto padded = [](std::string value, std::size_t length = 40) {
        value.resize(length, ' ');
        return value;
    };
    EXPECT_EQ(text(11, 3, head_of({{2, -1}})), padded("6 + 180/SQR(L) < 36"));
    EXPECT_EQ(text(11, 3, Head{}), padded(""));
    EXPECT_EQ(text(21, 8, head_of({{0, 300}, {3, 9}, {14, 3}, {7, 1}})), padded(" 2.70 * L <   900 [kN]"));
    EXPECT_EQ(text(1, 8, head_of({{0, 30}, {2, 5}, {14, 3}})), padded("140 <   8. + 3.75 * L <   900 [kN]"));
    EXPECT_EQ(text(1, 8, head_of({{2, 5}, {14, 3}})), padded("3.75 * L [kN]"));
    EXPECT_EQ(text(31, 8, head_of({{7, 20}})), padded("  20.0 < 6000.0/L [kN/m]"));
    EXPECT_EQ(text(31, 8, head_of({{7, -1}})), padded("  33.0 < 1000.0/L [kN/m]"));
    EXPECT_EQ(text(57, 8, head_of({{2, 9}})), padded("180 < 180. + 0.90 * L <   700 [kN]"));
    EXPECT_EQ(text(17, 8, head_of({{1, 360}, {2, 6}, {7, 0.45f}})), padded("200<0.45[n* 360.+  6.0*L]<750 [kN]"));
    EXPECT_EQ(text(24, 5, head_of({{4, -1}}), 10), "max(2.5,2+");
    EXPECT_EQ(text(99, 8, Head{}, 5), "     ");
}

}  // namespace
}  // namespace qvx::d::test
