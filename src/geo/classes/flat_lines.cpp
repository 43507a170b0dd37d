// The flat functions of points and lines: point queries, line queries, the evaluation at a station and the
// searches along lines.

#include <type_traits>

#include "classes/flat_entries.h"
#include "classes/flat_support.h"
#include "qvx/geo/classes/flat_functions.h"

using qvx::geo::flat::end_text;
using qvx::geo::flat::values_of;

// Points

int qvx_geo_gpt(int item[3], float xyz[3], float values[][3]) {
    // The rows of three reach the entry as one run, so values[1][0] is its fourth float; null rows
    // stay null.
    return QDB_GEOG_GPT(item, xyz, values_of(values));
}

// Both the integers and the block must have their full size, as no size but that of the text is
// passed on. In the block of rows of five, block[1][2] is the entry's index 7.
int qvx_geo_gpt_properties(int item[3], int integers[4], float block[][5], int& a, int& b, char* text,
                           int text_length) {
    const int status = QDB_GEOG_GPT_PROPERTIES(item, integers, values_of(block), &a, &b, text, &text_length);
    // Runs whatever the status is, so the text is terminated after a failure too. The last
    // character is given up for the zero: a length of 8 leaves at most 7 characters, and "AB"
    // padded with six blanks becomes "AB" followed by six zeros. A null text is left alone.
    end_text(text, text_length);
    return status;
}

// The search covers a slot, not one item, and the number found comes back beside the returned int,
// which is passed on unexamined.
int qvx_geo_find_gpt(int slot, float xyz[3], float tolerance, int& number) {
    return QDB_GEOG_FIND_GPT(&slot, xyz, &tolerance, &number);
}

// Line queries

QVX_GEO_GLN_TYPE_ENUM qvx_geo_gln_type(int item[3]) {
    // The cast checks nothing, so a number without an enumerator is not turned into an error here.
    return static_cast<QVX_GEO_GLN_TYPE_ENUM>(QDB_GEOG_GLN_TYPE(item));
}

// Chosen when the second and third arguments are float variables; two float arrays choose the form
// with the points instead. Both have three arguments, so the argument types alone decide which
// outputs are filled.
int qvx_geo_gln_properties(int item[3], float& start, float& end) {
    return QDB_GEOG_GLN_PROPERTIES(item, &start, &end, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int qvx_geo_gln_properties(int item[3], float& start, float& end, float start_point[3], float end_point[3],
                           float& length, float local_z[3], int& segments) {
    return QDB_GEOG_GLN_PROPERTIES(item, &start, &end, start_point, end_point, &length, local_z, &segments);
}

// The null stations are placeholders that keep the points in their positions; the entry takes them
// as outputs not wanted.
int qvx_geo_gln_properties(int item[3], float start_point[3], float end_point[3]) {
    return QDB_GEOG_GLN_PROPERTIES(item, nullptr, nullptr, start_point, end_point, nullptr, nullptr, nullptr);
}

// The array e has no stated size and none is passed on, so its room is wholly the caller's
// responsibility.
int qvx_geo_sln_properties(int item[3], int a[12], int b[12], int& c, float& d, float e[], char* text,
                           int text_length) {
    const int status = QDB_GEOG_SLN_PROPERTIES(item, a, b, &c, &d, e, text, &text_length);
    end_text(text, text_length);
    return status;
}

int qvx_geo_get_gln_straight(int item[3], int mode, float start_point[3], float end_point[3]) {
    return QDB_GEOG_GET_GLN_STRAIGHT(item, &mode, start_point, end_point);
}

int qvx_geo_get_gln_circle(int item[3], int mode, float first[3], float second[3], float third[3], float& radius,
                           float fourth[3]) {
    return QDB_GEOG_GET_GLN_CIRCLE(item, &mode, first, second, third, &radius, fourth);
}

// No capacity is passed for the control points or knots; count and knot_count are handed over as
// writable addresses.
int qvx_geo_get_gln_nurbs(int item[3], int mode, int& degree, float control_points[][4], int& count, float knots[],
                          int& knot_count) {
    return QDB_GEOG_GET_GLN_NURBS(item, &mode, &degree, values_of(control_points), &count, knots, &knot_count);
}

// Line evaluation

namespace {

/// The line at `station` through the bridge entry of the reals' precision; the outputs not given stay absent.
template <class Real>
int evaluate_axis(int* item, int mode, Real& station, Real* point, Real* tangent = nullptr, Real* third = nullptr,
                  Real* scalar = nullptr, Real (*axes)[3] = nullptr) {
    // Only the chosen branch is compiled for a given Real. With an ordinary if, the float version
    // would also have to pass float pointers to the double entry and would not compile.
    if constexpr (std::is_same_v<Real, float>) {
        // Axes may be null here, and values_of keeps it null instead of taking the first row of
        // nothing.
        return X_QDB_GEO_GAXIS_4(item, &mode, &station, point, tangent, third, scalar, values_of(axes));
    } else {
        return X_QDB_GEO_GAXIS_8(item, &mode, &station, point, tangent, third, scalar, values_of(axes));
    }
}

}  // namespace

// The station is a non-const reference, so it binds only to a variable of exactly this type: a
// constant does not compile, and a float variable cannot slip into the double overload.
int qvx_geo_gaxis(int item[3], int mode, float& station, float point[3]) {
    return evaluate_axis(item, mode, station, point);
}

int qvx_geo_gaxis(int item[3], int mode, float& station, float point[3], float tangent[3]) {
    return evaluate_axis(item, mode, station, point, tangent);
}

int qvx_geo_gaxis(int item[3], int mode, float& station, float point[3], float tangent[3], float third_vector[3]) {
    return evaluate_axis(item, mode, station, point, tangent, third_vector);
}

int qvx_geo_gaxis(int item[3], int mode, float& station, float point[3], float tangent[3], float third_vector[3],
                  float& scalar, float axes[][3]) {
    return evaluate_axis(item, mode, station, point, tangent, third_vector, &scalar, axes);
}

// Has six arguments like the form with tangent and third vector; a float variable in fifth place
// and an array of rows in sixth select this one.
int qvx_geo_gaxis(int item[3], int mode, float& station, float point[3], float& scalar, float axes[][3]) {
    // Real is spelled out because it cannot be deduced from the nullptr arguments. They fill the
    // places of tangent and third vector, so that the scalar is not taken for one of them.
    return evaluate_axis<float>(item, mode, station, point, nullptr, nullptr, &scalar, axes);
}

int qvx_geo_gaxis(int item[3], int mode, double& station, double point[3]) {
    return evaluate_axis(item, mode, station, point);
}

int qvx_geo_gaxis(int item[3], int mode, double& station, double point[3], double tangent[3]) {
    return evaluate_axis(item, mode, station, point, tangent);
}

int qvx_geo_gaxis(int item[3], int mode, double& station, double point[3], double tangent[3], double third_vector[3]) {
    return evaluate_axis(item, mode, station, point, tangent, third_vector);
}

int qvx_geo_gaxis(int item[3], int mode, double& station, double point[3], double tangent[3], double third_vector[3],
                  double& scalar, double axes[][3]) {
    return evaluate_axis(item, mode, station, point, tangent, third_vector, &scalar, axes);
}

int qvx_geo_gaxis(int item[3], int mode, double& station, double point[3], double& scalar, double axes[][3]) {
    return evaluate_axis<double>(item, mode, station, point, nullptr, nullptr, &scalar, axes);
}

// Unlike in the plain evaluation, the station comes by value, so constants are accepted. The
// secondary index goes between item and mode in the entry as well.
int qvx_geo_gaxiss(int item[3], int secondary_index, int mode, float station, float point[3], float tangent[3],
                   float third_vector[3], float& scalar, float axes[][3]) {
    return X_QDB_GEO_GAXISS_4(item, &secondary_index, &mode, &station, point, tangent, third_vector, &scalar,
                              values_of(axes));
}

int qvx_geo_gaxiss(int item[3], int secondary_index, int mode, double station, double point[3], double tangent[3],
                   double third_vector[3], double& scalar, double axes[][3]) {
    return X_QDB_GEO_GAXISS_8(item, &secondary_index, &mode, &station, point, tangent, third_vector, &scalar,
                              values_of(axes));
}

int qvx_geo_gaxisx(int item[3], int mode, float station, float point[3], float& a, float& b, float axes1[][3],
                   float axes2[][3]) {
    return X_QDB_GEO_GAXISX_4(item, &mode, &station, point, &a, &b, values_of(axes1), values_of(axes2));
}

int qvx_geo_gaxisx(int item[3], int mode, double station, double point[3], double& a, double& b, double axes1[][3],
                   double axes2[][3]) {
    return X_QDB_GEO_GAXISX_8(item, &mode, &station, point, &a, &b, values_of(axes1), values_of(axes2));
}

// The points are a plain array and not an array of rows, because the number of columns is known
// only at run time.
int qvx_geo_gax(int item[3], int mode, int mode2, int flags[], float points[], int rows, int columns, int& count,
                float& start, float tolerance) {
    return QDB_GEOG_GAX3(item, &mode, &mode2, flags, points, &rows, &columns, &count, &start, &tolerance);
}

// Searches along lines

int qvx_geo_gaxlot(int item[3], int mode, float point[3], float& station, float& distance) {
    return X_QDB_GEO_GAXLOT_4(item, &mode, point, &station, &distance);
}

int qvx_geo_gaxlot(int item[3], int mode, double point[3], double& station, double& distance) {
    return X_QDB_GEO_GAXLOT_8(item, &mode, point, &station, &distance);
}

// Distance is read and station written, in the reverse order of the search above. All are plain
// references of one type, so swapped arguments would compile.
int qvx_geo_gaxdist(int item[3], int mode, float point[3], float& distance, float& station) {
    return X_QDB_GEO_GAXDIST_4(item, &mode, point, &distance, &station);
}

int qvx_geo_gaxdist(int item[3], int mode, double point[3], double& distance, double& station) {
    return X_QDB_GEO_GAXDIST_8(item, &mode, point, &distance, &station);
}

int qvx_geo_gaxplane(int item[3], int mode, float plane_point[3], float plane_normal[3], float& station,
                     float& second) {
    return X_QDB_GEO_GAXPLANE_4(item, &mode, plane_point, plane_normal, &station, &second);
}

int qvx_geo_gaxplane(int item[3], int mode, double plane_point[3], double plane_normal[3], double& station,
                     double& second) {
    return X_QDB_GEO_GAXPLANE_8(item, &mode, plane_point, plane_normal, &station, &second);
}

// The value is only read by the entry, despite the non-const reference; rows is passed so that it
// can be written.
int qvx_geo_gaxsct(int item1[3], int item2[3], int mode, float table[][4], int& rows, float& value) {
    return X_QDB_GEO_GAXSCT_4(item1, item2, &mode, values_of(table), &rows, &value);
}

int qvx_geo_gaxsct(int item1[3], int item2[3], int mode, double table[][4], int& rows, double& value) {
    return X_QDB_GEO_GAXSCT_8(item1, item2, &mode, values_of(table), &rows, &value);
}

// Of the four references, a and b are inputs that must be set before the call, while c and d can
// be written.
int qvx_geo_gaxpsegment(int item[3], int mode, float segment_start[3], float segment_end[3], float& a, float& b,
                        float& c, float& d) {
    return X_QDB_GEO_GAXPSEGMENT_4(item, &mode, segment_start, segment_end, &a, &b, &c, &d);
}

int qvx_geo_gaxpsegment(int item[3], int mode, double segment_start[3], double segment_end[3], double& a, double& b,
                        double& c, double& d) {
    return X_QDB_GEO_GAXPSEGMENT_8(item, &mode, segment_start, segment_end, &a, &b, &c, &d);
}

int qvx_geo_gaxtan(int item[3], int mode, float vector[3], float& value) {
    // Starts at 0 because the entry returns nothing: where it leaves the status untouched, the
    // caller gets 0 and not an indeterminate value.
    int status = 0;
    // Only the third int of the item is handed over by name of address, so the first two play no
    // part in this call.
    QVX_FLIB_GAXTAN(&item[2], &mode, vector, &value, &status);
    return status;
}
