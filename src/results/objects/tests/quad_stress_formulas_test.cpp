// Plate stresses from quad forces: fibre stresses, principal stresses, invariants, shear, von Mises and the
// fibre position of a thickness setting. Expected values are closed forms; the principal stresses and
// directions were checked with numpy's eigh.

#include <gmock/gmock.h>
#include <qvx/dbo/quad_stress_formulas.h>

#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace qvx::dbo::test {
namespace {

// Marks a force in a record as having no value; the formulas must not calculate with it.
constexpr float undefined = -99999.0f;
constexpr int defined = 2;
// Distinct from `defined`: the inputs were usable and the result is exactly 0.
constexpr int zero = 96;
// Returned when just one of the membrane and bending parts has a value; the sum is then given as
// 0, not as the part that is known.
constexpr int partly_undefined = 128;
constexpr int all_undefined = 160;
// Returned for a thickness of 0 or less, and also when a normal stress is asked for without a
// membrane column.
constexpr int no_thickness = 1226;

// Keeps the bit pattern of each float, because records are arrays of 32-bit words. Converting the
// value instead would turn 0.5 into 0.
std::vector<std::int32_t> words(std::initializer_list<float> values) {
    std::vector<std::int32_t> record;
    for (const float value : values) {
        record.push_back(std::bit_cast<std::int32_t>(value));
    }
    return record;
}

TEST(QuadXi, TurnsSettingsIntoFibrePositions) {
    struct Case {
        float setting, thickness, z;
        int code;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0.5f, 0.2f, 0.5f, defined},
             {10000.0f, 0.2f, 1.0f, defined},
             {2.0f, 0.2f, 0.1f, defined},
             {-10000.0f, 0.2f, -1.0f, defined},
             {26.0f, 0.4f, 1.25f, all_undefined},
             {10100.0f, 0.4f, (0.4f - 0.0002f) / 0.4f, defined},
             {-26.0f, 0.4f, -1.25f, all_undefined},
             {-10100.0f, 0.4f, (-0.4f + 0.0002f) / 0.4f, defined},
             {200000.0f, 0.1f, -2.8f, all_undefined},
             {7.0f, 0.0f, 7.0f, defined},
         }) {
        SCOPED_TRACE(c.setting);
        float z = 0;
        const int code = calculateQuadXi(c.setting, c.thickness, z);
        EXPECT_EQ(code, c.code);
        // The position is written even when it lies outside the plate and the code is undefined,
        // as with 1.25 or -2.8.
        EXPECT_NEAR(z, c.z, 1e-5);
    }
}

// The division can round a fibre on the face to slightly more than 1, so the limit needs some
// slack; comparing with exactly 1 would lose such fibres.
TEST(QuadXi, HoldsTheSinglePrecisionBound) {
    float z = 0;
    // z = (setting - 1) x 0.02 / 0.2: 1.00005 still lies on the face, 1.0002 beyond it.
    EXPECT_EQ(calculateQuadXi(11.0005f, 0.2f, z), defined);
    EXPECT_EQ(calculateQuadXi(11.002f, 0.2f, z), all_undefined);
}

TEST(QuadFibreStress, AddsMembraneAndBendingParts) {
    // The cases address these words by index: 0 is the force, 1 the moment, 2 a missing value and
    // 3 a true zero.
    const auto record = words({100.0f, 10.0f, undefined, 0.0f});
    // `n` and `m` are word indices, with -1 for no column. `normal` false leaves the membrane part
    // out, so only bending counts.
    struct Case {
        bool normal;
        float t;
        int n, m;
        float z, value;
        int code;
    };
    // The force gives 100 / 0.2 = 500 and the moment 6 x 10 / 0.2² = 1500 times z, so z = -1 gives
    // -1000. Index 9 is past the four words and must count as undefined instead of being read.
    for (const Case& c : std::initializer_list<Case>{
             {true, 0.2f, 0, 1, 1.0f, 2000.0f, defined},
             {true, 0.2f, 0, 1, -1.0f, -1000.0f, defined},
             {true, 0.2f, 0, 1, 0.0f, 500.0f, defined},
             {true, 0.2f, 0, -1, 1.0f, 500.0f, defined},
             {false, 0.2f, 0, 1, 1.0f, 1500.0f, defined},
             {false, 0.2f, 0, 1, 0.0f, 0.0f, zero},
             {false, 0.2f, -1, 2, 0.0f, 0.0f, all_undefined},
             {true, 0.2f, 2, -1, 1.0f, 0.0f, all_undefined},
             {true, 0.2f, 2, 2, 1.0f, 0.0f, all_undefined},
             {true, 0.2f, 2, 1, 1.0f, 0.0f, partly_undefined},
             {true, 0.2f, 0, 2, 1.0f, 0.0f, partly_undefined},
             {true, 0.2f, -1, 1, 1.0f, 0.0f, no_thickness},
             {true, 0.0f, 0, 1, 1.0f, 0.0f, no_thickness},
             {false, -0.1f, 0, 1, 1.0f, 0.0f, no_thickness},
             {true, 0.2f, 3, -1, 0.0f, 0.0f, zero},
             {true, 0.2f, 9, -1, 0.0f, 0.0f, all_undefined},
         }) {
        SCOPED_TRACE(::testing::Message() << c.normal << " t " << c.t << " n " << c.n << " m " << c.m << " z " << c.z);
        // Starts at a value no case expects, which shows that the output is set to 0 on failure
        // too.
        float out = 123.0f;
        EXPECT_EQ(calculateQuadFibreStress(record, c.normal, c.t, c.n, c.m, c.z, out), c.code);
        EXPECT_FLOAT_EQ(out, c.value);
    }
}

// The centre is (10 + 2) / 2 = 6 and the radius sqrt(4² + 3²) = 5, so selector 1 gives 11 and
// selector 0 gives 1.
TEST(QuadPrincipalStress, GivesBothStressesAndTheirDirections) {
    const float s[] = {10.0f, 2.0f, 3.0f};
    float first = 0, second = 0;
    float d1[2], d2[2];
    EXPECT_EQ(calculateQuadPrincipalStress(1, s, first, d1), defined);
    EXPECT_EQ(calculateQuadPrincipalStress(0, s, second, d2), defined);
    EXPECT_FLOAT_EQ(first, 11.0f);
    EXPECT_FLOAT_EQ(second, 1.0f);
    // The first direction lies at half the angle of (3, 4) on the stress circle. The second is the
    // first turned by +90 degrees, which fixes the signs checked below.
    const float angle = 0.5f * std::atan2(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(d1[0], std::cos(angle));
    EXPECT_FLOAT_EQ(d1[1], std::sin(angle));
    EXPECT_FLOAT_EQ(d2[0], -std::sin(angle));
    EXPECT_FLOAT_EQ(d2[1], std::cos(angle));
    // numpy eigh of [[2000, 600], [600, 400]]: 2200 and 200, the first along 18.435°.
    const float t[] = {2000.0f, 400.0f, 600.0f};
    EXPECT_EQ(calculateQuadPrincipalStress(1, t, first, d1), defined);
    EXPECT_NEAR(first, 2200.0f, 1e-3);
    EXPECT_NEAR(std::atan2(d1[1], d1[0]) * 180.0 / M_PI, 18.4349488, 1e-4);
}

// With a radius of 0 every direction is principal, so a fixed one is returned to keep the output
// determinate. It is also written when the stresses are all zero.
TEST(QuadPrincipalStress, CoincidentStressesHaveTheFirstAxis) {
    const float equal[] = {5.0f, 5.0f, 0.0f};
    float out = 0, direction[2];
    calculateQuadPrincipalStress(1, equal, out, direction);
    EXPECT_THAT(direction, ::testing::ElementsAre(1.0f, 0.0f));
    const float none[] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(calculateQuadPrincipalStress(1, none, out, direction), zero);
    EXPECT_THAT(direction, ::testing::ElementsAre(1.0f, 0.0f));
}

// (10 + 2) / 2 = 6 for the mean and 10 x 2 - 3² = 11 for the determinant, which equals the product
// of the principal stresses 11 and 1.
TEST(QuadInvariants, AreMeanAndDeterminant) {
    const float s[] = {10.0f, 2.0f, 3.0f};
    float out = 0;
    EXPECT_EQ(calculateQuadMeanStress(s, out), defined);
    EXPECT_FLOAT_EQ(out, 6.0f);
    EXPECT_EQ(calculateQuadStressDet(s, out), defined);
    EXPECT_FLOAT_EQ(out, 11.0f);
    const float nan[] = {NAN, 1.0f, 0.0f};
    EXPECT_EQ(calculateQuadMeanStress(nan, out), all_undefined);
}

TEST(QuadShearStress, IsOneAndAHalfTimesTheMean) {
    float out = 1;
    EXPECT_EQ(calculateQuadShearStress(0.2f, 40.0f, out), defined);
    // 1.5 x 40 / 0.2 = 300, the peak of the parabola over the thickness.
    EXPECT_FLOAT_EQ(out, 300.0f);
    EXPECT_EQ(calculateQuadShearStress(0.0f, 40.0f, out), no_thickness);
    EXPECT_EQ(out, 0.0f);
    EXPECT_EQ(calculateQuadShearStress(0.2f, undefined, out), all_undefined);
}

TEST(QuadVonMises, ChoosesFacesFibresAndTheMaximum) {
    // nx 100, ny 40, nxy 40, mxx 10 at t = 0.2: top (-1000, 200, 200), bottom (2000, 200, 200).
    const std::array<float, 9> faces{-1000, 200, 200, 2000, 200, 200, 0, 0, 0};
    float out = 0;
    struct Case {
        int type;
        float z, value;
    };
    // Type 4 takes the top, 6 the bottom and 5 the maximum, which here is the bottom. Types 7 and
    // 8 interpolate between the faces: at z = 0 that is (500, 200, 200), or sqrt(310000) =
    // 556.776.
    for (const Case& c : std::initializer_list<Case>{
             {4, 0, std::sqrt(1e6f + 4e4f + 2e5f + 1.2e5f)},
             {6, 0, 1939.0719f},
             {5, 0, 1939.0719f},
             {7, 0.0f, 556.77644f},
             {8, 0.0f, 556.77644f},
         }) {
        SCOPED_TRACE(c.type);
        auto s = faces;
        s[8] = c.z;
        EXPECT_EQ(calculateQuadVMisesStress(c.type, s.data(), out), defined);
        EXPECT_NEAR(out, c.value, 2e-3);
    }
}

TEST(QuadVonMises, AddsTransverseShearInsideThePlate) {
    // Shear force 40 alone at t = 0.2 gives 300 in the middle: sqrt(3) x 300.
    const std::array<float, 9> shear{0, 0, 0, 0, 0, 0, 300, 0, 0};
    float out = 0;
    // The maximum has to include the middle plane, since comparing the two faces alone would give
    // 0 here. Type 4 does give zero, because transverse shear vanishes at a face.
    EXPECT_EQ(calculateQuadVMisesStress(5, shear.data(), out), defined);
    EXPECT_NEAR(out, 519.61524f, 1e-3);
    EXPECT_EQ(calculateQuadVMisesStress(4, shear.data(), out), zero);
    auto atFibre = shear;
    // Shear falls off with 1 - z², so at 0.5 it is 0.75 x 300 = 225. The 0.5625 below is 0.75
    // squared.
    atFibre[8] = 0.5f;
    calculateQuadVMisesStress(8, atFibre.data(), out);
    EXPECT_NEAR(out, std::sqrt(3.0f * 0.5625f * 90000.0f), 1e-3);
}

// Forces beyond single precision, a thin plate or a NaN anywhere among the inputs give no stress, never a
// defined infinity or a value that passed the NaN over.
TEST(QuadStresses, NonFiniteResultsAndInputsAreUndefined) {
    const float nan = std::nanf("");
    float out = 0;
    float z = 0;
    const auto huge = words({3e38f, 0});
    // 3e38 / 0.01 is 3e40, beyond the largest float of about 3.4e38, although the force itself is
    // finite.
    EXPECT_EQ(calculateQuadFibreStress(huge, true, 0.01f, 0, -1, 0, out), all_undefined);
    const float beyond[3] = {3e38f, -3e38f, 3e38f};  // the first principal stress is 4.2e38
    EXPECT_EQ(calculateQuadPrincipalStress(1, beyond, out, nullptr), all_undefined);
    // The radius is sqrt(3² + 4²) x 1e20 = 5e20 around a centre of 0. Squaring in single precision
    // would overflow and wrongly lose this stress. The direction may be null when it is not
    // wanted.
    const float large[3] = {3e20f, -3e20f, 4e20f};  // squares beyond a float, stresses within it
    EXPECT_EQ(calculateQuadPrincipalStress(1, large, out, nullptr), defined);
    EXPECT_FLOAT_EQ(out, 5e20f);
    // The thickness is tiny but still positive, so the answer is an overflow and not
    // `no_thickness`.
    EXPECT_EQ(calculateQuadShearStress(1e-40f, 1e10f, out), all_undefined);
    EXPECT_EQ(calculateQuadXi(nan, 0.2f, z), all_undefined);
    EXPECT_EQ(calculateQuadXi(10000.0f, INFINITY, z), all_undefined);
    // One index from each face and both shear stresses. Comparisons with NaN are false, so a plain
    // maximum could pass over it and return the value of another fibre.
    for (const int at : {0, 3, 6, 7}) {
        SCOPED_TRACE(at);
        std::array<float, 9> s{10, 2, 3, 4, 5, 6, 1, 2, 0};
        s[static_cast<std::size_t>(at)] = nan;
        EXPECT_EQ(calculateQuadVMisesStress(5, s.data(), out), all_undefined);
        EXPECT_EQ(calculateQuadVMisesStress(8, s.data(), out), all_undefined);
    }
}

}  // namespace
}  // namespace qvx::dbo::test
