// The C face of the intersections of lines, called as other programs call it.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "qvx/geo/evaluation/line_intersection.h"
#include "search_fixture.h"

namespace qvx::geo {
struct Line;
}

extern "C" {
// Every argument goes by address, the options included. The form ending in 8 works in double,
// those ending in 2 and 1 in float; `station` and `distance` receive the results, and a caller may
// pass null for `distance`.
int QDB_GEO_1_mp_QDB_GEO_GAXPLANE8(const qvx::geo::Line* item, const int* options, const double* plane_point,
                                   const double* normal, double* station, double* distance);
int QDB_GEO_1_mp_QDB_GEO_GAXPLANE2(const qvx::geo::Line* item, const int* options, const float* plane_point,
                                   const float* normal, float* station, float* distance);
// Names the line by `length` integers at `descriptor` instead of by a pointer to it.
int QDB_GEO_1_mp_QDB_GEO_GAXPLANE1(const int* descriptor, const int* length, const int* options,
                                   const float* plane_point, const float* normal, float* station, float* distance);
// `count` goes in as the number of rows that `rows` has room for and comes back as the number
// written. A row takes four numbers: index 1 is the station on the first line, 2 that on the
// second and 3 the class. Null is accepted for the tolerance and both ranges.
int QDB_GEO_1_mp_QDB_GEO_GAXSCT8(const qvx::geo::Line* item1, const qvx::geo::Line* item2, const int* options,
                                 double* rows, int* count, const double* tolerance, const double* range1,
                                 const double* range2);
int QDB_GEO_1_mp_QDB_GEO_GAXSCT2(const qvx::geo::Line* item1, const qvx::geo::Line* item2, const int* options,
                                 float* rows, int* count, const float* tolerance, const float* range1,
                                 const float* range2);
// Unlike the two forms above, this one takes no ranges.
int QDB_GEO_1_mp_QDB_GEO_GAXSCT1(const int* descriptor1, const int* length1, const int* descriptor2, const int* length2,
                                 const int* options, float* rows, int* count, const float* tolerance);
}

namespace qvx::geo {
namespace {

using namespace search_fixture;

class IntersectionExports : public SearchTest {};

TEST_F(IntersectionExports, CrossAPlane) {
    // The line runs along x with its station equal to x, so the plane x = 4 is met at station 4
    // and the plane x = 6 at station 6.
    const LineHandle line = written_and_read(*axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight));
    const int options = 0;
    const std::array<double, 3> point{4, 0, 0};
    const std::array<double, 3> normal{1, 0, 0};
    double station = 0;
    EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GAXPLANE8(line.get(), &options, point.data(), normal.data(), &station, nullptr), 0);
    EXPECT_NEAR(station, 4, 1e-9);

    const std::array<float, 3> narrow_point{6, 0, 0};
    const std::array<float, 3> narrow_normal{1, 0, 0};
    float narrow = 0;
    // Starts away from the expected 0, so that the check below shows the call wrote it.
    float distance = 1;
    EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GAXPLANE2(line.get(), &options, narrow_point.data(), narrow_normal.data(), &narrow,
                                             &distance),
              0);
    EXPECT_NEAR(narrow, 6, 1e-5);
    EXPECT_NEAR(distance, 0, 1e-5);
    const int length = 3;
    EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GAXPLANE1(descriptor.data(), &length, &options, narrow_point.data(),
                                             narrow_normal.data(), &narrow, nullptr),
              0);
    EXPECT_NEAR(narrow, 6, 1e-5);
}

TEST_F(IntersectionExports, MeetOtherLinesWithinTheCapacity) {
    const LineHandle one = written_and_read(*axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight));
    const LineHandle two =
        testing_lines::line_of(line_type::straight, {straight({3, -2, 0}, {3, 2, 0}, 0, 4)}, axis_number + 1);
    ASSERT_EQ(QDB_GEO_WRITE_GLN(*two), GeoStatus::ok);
    const int options = 0;

    std::array<double, 8> rows{};
    // Eight numbers hold two rows of four. Each call overwrites the count, so it is set again
    // before the next one.
    int count = 2;
    EXPECT_EQ(
        QDB_GEO_1_mp_QDB_GEO_GAXSCT8(one.get(), two.get(), &options, rows.data(), &count, nullptr, nullptr, nullptr),
        0);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(rows[1], 3, 1e-9);
    EXPECT_NEAR(rows[2], 2, 1e-9);
    // A null row array with a count above 0 had its rows read and written through it, which ended the program.
    count = 2;
    // Without an array there is no room for any row, so the count comes back as 0 although the
    // lines do cross.
    QDB_GEO_1_mp_QDB_GEO_GAXSCT8(one.get(), two.get(), &options, nullptr, &count, nullptr, nullptr, nullptr);
    EXPECT_EQ(count, 0);

    // The collinear half of line 1 as line 2's range gives two overlap rows, one for a capacity of one, which
    // the answer says was cut.
    const LineHandle collinear =
        testing_lines::line_of(line_type::straight, {straight({4, 0, 0}, {14, 0, 0}, 0, 10)}, axis_number + 2);
    std::array<float, 8> narrow{};
    count = 1;
    EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GAXSCT2(one.get(), collinear.get(), &options, narrow.data(), &count, nullptr,
                                           nullptr, nullptr),
              meeting_class::overlap | meeting_class::rows_cut);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(narrow[1], 4, 1e-6);
    EXPECT_EQ(narrow[3], 1);

    // The kind and the number in the last two places match those the two lines were made with.
    const std::array<int, 3> first{0, line_kind::axis, axis_number};
    const std::array<int, 3> second{0, line_kind::axis, axis_number + 1};
    const int length = 3;
    count = 2;
    EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GAXSCT1(first.data(), &length, second.data(), &length, &options, narrow.data(),
                                           &count, nullptr),
              0);
    // Stops the test if no row came back, since the array still holds the row of the call before.
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(narrow[1], 3, 1e-6);
}

TEST_F(IntersectionExports, TakeRowsWhateverTheirClassWordsHold) {
    // The class words of the rows handed in are only written, yet they were converted to integers: NaN or a
    // number beyond the integers there was undefined.
    const LineHandle one = written_and_read(*axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight));
    // Both calls below take this line by pointer, so it is not written to storage as in the test
    // above.
    const LineHandle two =
        testing_lines::line_of(line_type::straight, {straight({3, -2, 0}, {3, 2, 0}, 0, 4)}, axis_number + 1);
    const int options = 0;
    // In float 1e30 stays finite and -HUGE_VAL stays infinite, so the narrow rows below cover the
    // same three cases.
    for (const double word : {std::nan(""), 1e30, -HUGE_VAL}) {
        SCOPED_TRACE(word);
        // Indices 3 and 7 are the class words of the two rows that the count offers.
        std::array<double, 8> rows{0, 0, 0, word, 0, 0, 0, word};
        int count = 2;
        EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GAXSCT8(one.get(), two.get(), &options, rows.data(), &count, nullptr, nullptr,
                                               nullptr),
                  0);
        ASSERT_EQ(count, 1);
        EXPECT_NEAR(rows[1], 3, 1e-9);
        // The crossing replaces the word handed in, whatever it was.
        EXPECT_EQ(rows[3], meeting_class::crossing);
        std::array<float, 8> narrow{0, 0, 0, static_cast<float>(word), 0, 0, 0, static_cast<float>(word)};
        count = 2;
        EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GAXSCT2(one.get(), two.get(), &options, narrow.data(), &count, nullptr, nullptr,
                                               nullptr),
                  0);
        ASSERT_EQ(count, 1);
        EXPECT_NEAR(narrow[1], 3, 1e-6);
    }
}

}  // namespace
}  // namespace qvx::geo
