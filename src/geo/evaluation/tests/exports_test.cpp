// The C face of slot set-up and element frames, called as other programs call it.

#include <gtest/gtest.h>

#include <array>

#include "line_fixtures.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/testkit/fresh_process.h"

extern "C" {
// Declared by hand so that the tests link to the exported symbols. C linkage carries no parameter
// types, so a signature that differs from the definition would still link and then pass wrong
// arguments.
void QDB_GEO_mp_QDB_GEO_INITIALIZE(const int* slot, const int* axes, const int* system, const int* flags);
void QDB_GEOG_INITIALIZE(const int* slot, const int* axes, const int* system, const int* flags);
void QDB_GEO_mp_QDB_GEO_FINALIZE(const int* slot);
void QVX_FLIB_GSET_TGBEAM8(double* frame, const int* code, const double* angle, const int* mode);
void QVX_FLIB_GSET_TGBEAM(float* frame, const int* code, const float* angle, const int* mode);
void QVX_FLIB_GSET_TGQUAD(float* frame, const int* code, const float* angle);
int QDB_GEO_0_mp_QDB_GEO_GAXIS8(const qvx::geo::Line* const* item, const int* options, const double* station,
                                double* point, double* tangent, double* second, double* length, double* frame);
int QDB_GEO_0_mp_QDB_GEO_GAXIS2(const qvx::geo::Line* const* item, const int* options, const float* station,
                                float* point, float* tangent, float* second, float* length, float* frame);
int QDB_GEO_mp_QDB_GEO_EVAL_GLN(const qvx::geo::Line* const* item, const int* options, const double* station,
                                double* point, double* length, double* frame);
void QDB_GEO_mp_QDB_GEO_GET_LINE_COORDSYST(const int* code, const double* reference, const double* rotation,
                                           const double* origin, const double* x_axis, double* frame);
int QDB_GEO_0_mp_QDB_GEO_GAXISX2(const qvx::geo::Line* const* item, const int* options, const float* station,
                                 float* point, float* length, float* curvature, float* frenet, float* frame);
}

namespace qvx::geo {
namespace {

// Both resets run while process_ is alive, because members are built before the constructor body
// and destroyed after the destructor body.
class EvaluationExports : public testing::Test {
  protected:
    EvaluationExports() { geometry_store().reset(); }
    ~EvaluationExports() override { geometry_store().reset(); }

    q::testkit::FreshProcess process_;
};

TEST_F(EvaluationExports, SetUpSlotsWithOrWithoutTheOptionalArguments) {
    const int slot = 0;
    const std::array axes{-2, 0, 0, 0};
    const int system = 1;
    // The word is 29. Its multiple of 8, here 3, comes back as system_divisions.
    const int flags = 4 + 8 * 3 + 1;
    QDB_GEO_mp_QDB_GEO_INITIALIZE(&slot, axes.data(), &system, &flags);
    // The reference stays bound to slot 0 through the calls below, so it also shows what the
    // second initialization and the finalization change.
    const Slot& set = *QDB_GEO_DATA_GET_QDB(0);
    EXPECT_EQ(set.axis_convention, -2);
    EXPECT_EQ(set.axis_order, (std::array<int, 3>{3, 1, 2}));
    EXPECT_EQ(set.system, 1);
    EXPECT_EQ(set.system_mode, 1);
    EXPECT_EQ(set.system_divisions, 3);

    // Null arguments bring the defaults back instead of keeping what the first call set:
    // convention 3, axis order 1, 2, 3 and one division.
    QDB_GEOG_INITIALIZE(&slot, nullptr, nullptr, nullptr);
    EXPECT_EQ(set.axis_convention, 3);
    EXPECT_EQ(set.axis_order, (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(set.system_divisions, 1);
    EXPECT_TRUE(set.indexed());
    // A null slot number stands for slot 0, whose index is gone afterwards.
    QDB_GEO_mp_QDB_GEO_FINALIZE(nullptr);
    EXPECT_FALSE(set.indexed());
}

TEST_F(EvaluationExports, CompleteFramesInPlace) {
    const int slot = 0;
    QDB_GEO_mp_QDB_GEO_INITIALIZE(&slot, nullptr, nullptr, nullptr);
    const int code = 16;
    const int mode = -1;
    // Only the first axis is given, and the call fills in the other two in the same array. With x
    // = (0, 1, 0) and y = (1, 0, 0), z = x cross y = (0, 0, -1).
    std::array<double, 9> beam{0, 1, 0};
    QVX_FLIB_GSET_TGBEAM8(beam.data(), &code, nullptr, &mode);
    EXPECT_EQ(beam, (std::array<double, 9>{0, 1, 0, 1, 0, 0, 0, 0, -1}));
    const float quarter = 0.25f;
    std::array<float, 9> single{1, 0, 0};
    QVX_FLIB_GSET_TGBEAM(single.data(), &code, &quarter, &mode);
    // Entry 5 is the z component of the second axis and entry 7 the y component of the third: y =
    // (0, 0, -1) gives z = x cross y = (0, 1, 0).
    EXPECT_NEAR(single[5], -1, 1e-6);
    EXPECT_NEAR(single[7], 1, 1e-6);

    const int quad_code = 13;
    // The quad form starts from the first axis and the normal in the last three entries; the
    // normal comes back reversed.
    std::array<float, 9> quad{1, 0, 0, 0, 0, 0, 0, 0, 1};
    QVX_FLIB_GSET_TGQUAD(quad.data(), &quad_code, nullptr);
    EXPECT_NEAR(quad[8], -1, 1e-6);  // plane sense 0 faces against the normal
}

TEST_F(EvaluationExports, EvaluateLinesWithTheOutputsGiven) {
    const LineHandle line =
        testing_lines::line_of(line_type::straight, {testing_lines::straight({0, 0, 0}, {3, 4, 0}, 0, 5)});
    const Line* item = line.get();
    // Option 1 extends the line past its end at station 5: 7.5 x (0.6, 0.8, 0) = (4.5, 6, 0), and
    // the length follows to 7.5.
    const int options = 1;
    const double station = 7.5;
    std::array<double, 3> point{};
    double length = 0;
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAXIS8(&item, &options, &station, point.data(), nullptr, nullptr, &length,
                                          nullptr),
              0);
    EXPECT_EQ(point, (std::array<double, 3>{4.5, 6, 0}));
    EXPECT_EQ(length, 7.5);

    const float single_station = 2.5f;
    std::array<float, 3> single{};
    std::array<float, 3> tangent{};
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAXIS2(&item, &options, &single_station, single.data(), tangent.data(), nullptr,
                                          nullptr, nullptr),
              0);
    EXPECT_EQ(single, (std::array<float, 3>{1.5f, 2, 0}));
    EXPECT_EQ(tangent, (std::array<float, 3>{0.6f, 0.8f, 0}));

    // Starts at a value other than 0, so that the 0 of a straight line is seen to have been
    // written.
    float curvature = 7;
    std::array<float, 9> frenet{};
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAXISX2(&item, &options, &single_station, single.data(), nullptr, &curvature,
                                           frenet.data(), nullptr),
              0);
    EXPECT_EQ(curvature, 0);
    // A straight line has no direction of bending, so only the tangent is filled and the other two
    // axes stay zero.
    EXPECT_EQ(frenet, (std::array<float, 9>{0.6f, 0.8f, 0}));

    // The item argument is itself valid here but points to a null line. The call answers 128 and
    // zeroes the point, while the length keeps the 7.5 of the first call.
    const Line* missing = nullptr;
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAXIS8(&missing, &options, &station, point.data(), nullptr, nullptr, &length,
                                          nullptr),
              128);
    EXPECT_EQ(point, (std::array<double, 3>{}));
    EXPECT_EQ(length, 7.5);
}

TEST_F(EvaluationExports, BuildBeamFramesAlongLinesAndAxesHandedIn) {
    // The line from (0, 0, 0) to (3, 4, 0) over stations 0 to 5 with beam code 15: y across the z reference,
    // z x t = (-0.8, 0.6, 0), and z = t x y = (0, 0, 1), in the single precision of the beam frame.
    LineHandle line =
        testing_lines::line_of(line_type::straight, {testing_lines::straight({0, 0, 0}, {3, 4, 0}, 0, 5)});
    line->tnorm = {0, 0, 1};
    line->orient = 15;
    const Line* item = line.get();
    const int options = 0;
    const double station = 2.5;
    std::array<double, 3> point{};
    double length = 0;
    std::array<double, 9> frame{};
    ASSERT_EQ(QDB_GEO_mp_QDB_GEO_EVAL_GLN(&item, &options, &station, point.data(), &length, frame.data()), 0);
    const std::array<double, 9> expected{0.6, 0.8, 0, -0.8, 0.6, 0, 0, 0, 1};
    for (std::size_t k = 0; k < 9; ++k) {
        // The frame passes through single precision, where 0.6 is off by about 2.4e-8, so it gets
        // a wider tolerance than the point, which is held to 1e-12.
        EXPECT_NEAR(frame[k], expected[k], 1e-7) << k;
    }
    EXPECT_NEAR(point[0], 1.5, 1e-12);
    EXPECT_NEAR(point[1], 2, 1e-12);
    EXPECT_EQ(length, 2.5);
    EXPECT_EQ(QDB_GEO_mp_QDB_GEO_EVAL_GLN(&item, &options, &station, point.data(), nullptr, nullptr), 0);

    const Line* missing = nullptr;
    // A failed call leaves the frame as the caller had it; the sevens would show a write.
    std::array<double, 9> untouched{7, 7, 7};
    EXPECT_EQ(QDB_GEO_mp_QDB_GEO_EVAL_GLN(&missing, &options, &station, point.data(), &length, untouched.data()), 128);
    EXPECT_EQ(untouched, (std::array<double, 9>{7, 7, 7}));

    // The same frame for the axis handed in, of any length.
    const int code = 15;
    const std::array<double, 3> reference{0, 0, 1};
    const double rotation = 0;
    // This axis has length 50. It must be brought to (0.6, 0.8, 0) before the other axes are
    // formed, or the frame would not match the one of the line.
    const std::array<double, 3> axis{30, 40, 0};
    std::array<double, 9> handed{};
    QDB_GEO_mp_QDB_GEO_GET_LINE_COORDSYST(&code, reference.data(), &rotation, point.data(), axis.data(), handed.data());
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_NEAR(handed[k], expected[k], 1e-7) << k;
    }
}

}  // namespace
}  // namespace qvx::geo
