#include "qvx/geo/numeric/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace qvx::geo {
namespace {

// Each test starts from the initial tolerances and leaves them so.
class Tolerances : public ::testing::Test {
  protected:
    void SetUp() override { restore_kernel_tolerances(KernelTolerances{}); }
    void TearDown() override { restore_kernel_tolerances(KernelTolerances{}); }
};

TEST_F(Tolerances, StartAtTheirInitialValues) {
    EXPECT_EQ(QDB_GEOX_GET_DLTOL(), 0.0001);
    EXPECT_EQ(QDB_GEOX_GET_DLTOL(5.0), 0.0001);
    EXPECT_EQ(QDB_GEOX_GET_DSTOL(), 0.0001);
    EXPECT_EQ(QDB_GEOX_GET_DATOL(), 0.03489900007843971);
    EXPECT_EQ(QDB_GEOX_GET_ATOL(), 0.034899f);
}

TEST_F(Tolerances, AReferenceLengthAloneDerivesTheRelativeTolerance) {
    QDB_GEOX_SET_DTOL(std::nullopt, std::nullopt, 2.0);
    EXPECT_DOUBLE_EQ(QDB_GEOX_GET_DSTOL(), 0.00005);
    EXPECT_DOUBLE_EQ(QDB_GEOX_GET_DLTOL(), 0.0001);
    EXPECT_EQ(kernel_tolerances().explicitly_set, 0);
}

TEST_F(Tolerances, ARelativeToleranceAloneScalesWithTheLengthPassed) {
    QDB_GEOX_SET_DTOL(0.001, std::nullopt, 10.0);
    EXPECT_EQ(kernel_tolerances().explicitly_set, tolerance_given::relative);
    EXPECT_DOUBLE_EQ(QDB_GEOX_GET_DLTOL(), 0.01);
    EXPECT_DOUBLE_EQ(QDB_GEOX_GET_DLTOL(5.0), 0.005);
    EXPECT_DOUBLE_EQ(QDB_GEOX_GET_DLTOL(-5.0), 0.01);  // only a positive length is taken
    EXPECT_DOUBLE_EQ(QDB_GEOX_GET_DLTOL(1e-11), 0.01);
    EXPECT_FLOAT_EQ(QDB_GEOX_GET_LTOL(5.0f), 0.005f);
}

TEST_F(Tolerances, BothGivenStayAsGiven) {
    QDB_GEOX_SET_TOL(0.001f, 0.5f, 10.0f);
    EXPECT_EQ(kernel_tolerances().explicitly_set, tolerance_given::relative | tolerance_given::length);
    EXPECT_FLOAT_EQ(QDB_GEOX_GET_LTOL(5.0f), 0.5f);
    EXPECT_FLOAT_EQ(QDB_GEOX_GET_STOL(), 0.001f);
    EXPECT_EQ(kernel_tolerances().reference_length, 10.0);
}

TEST_F(Tolerances, TinyAndMissingValuesCountAsAbsentButReplaceTheGivenBits) {
    QDB_GEOX_SET_DTOL(0.001, std::nullopt, std::nullopt);
    QDB_GEOX_SET_DTOL(1e-9, std::nan(""), std::nullopt);
    EXPECT_EQ(kernel_tolerances().explicitly_set, 0);
    EXPECT_DOUBLE_EQ(QDB_GEOX_GET_DSTOL(), 0.001);
    EXPECT_DOUBLE_EQ(QDB_GEOX_GET_DLTOL(5.0), 0.0001);
}

TEST_F(Tolerances, InfiniteValuesCountAsAbsent) {
    // Taken as given, an infinite value made the tolerances infinite or NaN, so that every comparison with
    // them answered the same, and an infinite angle made the angular tolerance NaN.
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const auto& [relative, length, reference] :
         {std::tuple{inf, 0.0, 0.0}, std::tuple{0.0, inf, 0.0}, std::tuple{0.0, 0.0, inf}}) {
        SCOPED_TRACE(testing::Message() << relative << " " << length << " " << reference);
        restore_kernel_tolerances(KernelTolerances{});
        QDB_GEOX_SET_DTOL(relative, length, reference);
        QDB_GEOX_SET_TOL(static_cast<float>(relative), static_cast<float>(length), static_cast<float>(reference));
        EXPECT_EQ(QDB_GEOX_GET_DSTOL(), 0.0001);
        EXPECT_EQ(QDB_GEOX_GET_DLTOL(5.0), 0.0001);
        EXPECT_EQ(kernel_tolerances().reference_length, 1);
        EXPECT_EQ(kernel_tolerances().explicitly_set, 0);
    }
    QDB_GEOX_SET_ATOL(std::numeric_limits<float>::infinity());
    EXPECT_EQ(QDB_GEOX_GET_DATOL(), 0.0001);
}

TEST_F(Tolerances, AReferenceLengthThatWouldMakeATolerancePastTheLargestNumberCountsAsAbsent) {
    // Finite values whose product or quotient overflows: the derived tolerance came out infinite.
    const struct {
        std::optional<double> relative, length, reference;
        double kept_relative, kept_length;
    } cases[] = {
        {1e300, std::nullopt, 1e10, 1e300, 0.0001},
        {std::nullopt, 1e302, 1e-7, 0.0001, 1e302},
        {std::nullopt, std::nullopt, 1e-7, 1e-4 / 1e-7, 1e-4},  // still finite: taken
    };
    for (const auto& c : cases) {
        restore_kernel_tolerances(KernelTolerances{});
        QDB_GEOX_SET_DTOL(c.relative, c.length, c.reference);
        EXPECT_DOUBLE_EQ(QDB_GEOX_GET_DSTOL(), c.kept_relative);
        EXPECT_DOUBLE_EQ(QDB_GEOX_GET_DLTOL(), c.kept_length);
    }
    // A reference alone after a huge length tolerance: the relative tolerance derived from them overflowed.
    restore_kernel_tolerances(KernelTolerances{});
    QDB_GEOX_SET_DTOL(std::nullopt, 1e302, std::nullopt);
    QDB_GEOX_SET_DTOL(std::nullopt, std::nullopt, 1e-7);
    EXPECT_EQ(QDB_GEOX_GET_DSTOL(), 0.0001);
    EXPECT_EQ(QDB_GEOX_GET_DLTOL(), 1e302);
    EXPECT_EQ(kernel_tolerances().reference_length, 1);
}

TEST_F(Tolerances, TheAngularToleranceIsTheSineOfTheAngle) {
    QDB_GEOX_SET_ATOL(0.1f);
    EXPECT_EQ(QDB_GEOX_GET_DATOL(), static_cast<double>(std::sin(0.1f)));
    QDB_GEOX_SET_ATOL(0.0f);
    EXPECT_EQ(QDB_GEOX_GET_DATOL(), 0.0001);
    QDB_GEOX_SET_DTOL(0.5, std::nullopt, std::nullopt);
    QDB_GEOX_SET_ATOL(1e-6f);
    EXPECT_EQ(QDB_GEOX_GET_DATOL(), double{0.087156f});
}

TEST_F(Tolerances, AnAngleOfARightAngleOrMoreToleratesEveryDirection) {
    // Past a right angle the sine fell again: 3 rad tolerated about 8 degrees, and 5 or 180 (degrees meant)
    // gave a negative tolerance that no direction met.
    for (const float angle : {1.5707964f, 2.0f, 3.0f, 3.1415927f, 5.0f, 180.0f, 3e38f}) {
        SCOPED_TRACE(angle);
        QDB_GEOX_SET_ATOL(angle);
        EXPECT_EQ(QDB_GEOX_GET_DATOL(), 1.0);
        EXPECT_EQ(QDB_GEOX_GET_ATOL(), 1.0f);
    }
    QDB_GEOX_SET_ATOL(1.5f);
    EXPECT_EQ(QDB_GEOX_GET_DATOL(), double{std::sin(1.5f)});
}

TEST_F(Tolerances, SinglePrecisionCallersNeverGetAnInfiniteTolerance) {
    // Finite single-precision values whose derived tolerance, or a double tolerance set earlier, lies past
    // the largest float: the single-precision setter and getters answered inf.
    constexpr float largest = std::numeric_limits<float>::max();
    QDB_GEOX_SET_TOL(std::nullopt, 3e38f, 1.5e-8f);
    EXPECT_EQ(QDB_GEOX_GET_STOL(), 0.0001f);
    EXPECT_EQ(kernel_tolerances().reference_length, 1);
    QDB_GEOX_SET_TOL(3e38f, std::nullopt, std::nullopt);
    EXPECT_EQ(QDB_GEOX_GET_LTOL(10.0f), largest);
    EXPECT_EQ(QDB_GEOX_GET_DLTOL(1e300), std::numeric_limits<double>::max());
    EXPECT_DOUBLE_EQ(QDB_GEOX_GET_DLTOL(10.0), 10.0 * double{3e38f});
    QDB_GEOX_SET_DTOL(1e39, 1e300, std::nullopt);
    EXPECT_EQ(QDB_GEOX_GET_STOL(), largest);
    EXPECT_EQ(QDB_GEOX_GET_LTOL(), largest);
    EXPECT_EQ(QDB_GEOX_GET_DLTOL(), 1e300);
}

TEST(IdentifierText, RightAlignsNumbersAndShowsPackedNames) {
    const struct {
        int identifier;
        const char* text;
    } cases[] = {
        {0, "       0"},        {-5, "       5"},        {123, "     123"},
        {12345678, "12345678"}, {123456789, "********"}, {0x44434241, "    ABCD"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.identifier);
        EXPECT_EQ(QDB_GIDTXT(row.identifier), row.text);
    }
}

TEST(AssertionHooks, AnswerTheirCondition) {
    EXPECT_TRUE(GEO_FASSERT(true, "TEST"));
    EXPECT_FALSE(GEO_FASSERT(false, "TEST"));
}

}  // namespace
}  // namespace qvx::geo
