// The flat functions of areas: queries, the evaluation at parameters or at the centre, boundaries, shells,
// feet, the projection of lines and the thickness.

#include <type_traits>

#include "classes/flat_entries.h"
#include "classes/flat_support.h"
#include "qvx/geo/classes/flat_functions.h"

using qvx::geo::flat::end_text;
using qvx::geo::flat::values_of;

QVX_GEO_GAR_TYPE_ENUM qvx_geo_gar_type(int item[3]) {
    // The number is cast without a check, so a code that the enumeration does not list reaches the
    // caller unchanged.
    return static_cast<QVX_GEO_GAR_TYPE_ENUM>(QDB_GEOG_GAR_TYPE(item));
}

int qvx_geo_gar_properties(int item[3], int& type, float& r1, float& r2, float& r3, float& r4) {
    // The four null pointers stand for the outputs this short form leaves out: `r5`, both sets of
    // axes and the point.
    return QDB_GEOG_GAR_PROPERTIES(item, &type, &r1, &r2, &r3, &r4, nullptr, nullptr, nullptr, nullptr);
}

int qvx_geo_gar_properties(int item[3], int& type, float& r1, float& r2, float& r3, float& r4, float& r5,
                           float axes1[][3], float point[3], float axes2[][3]) {
    return QDB_GEOG_GAR_PROPERTIES(item, &type, &r1, &r2, &r3, &r4, &r5, values_of(axes1), point, values_of(axes2));
}

int qvx_geo_sar_properties(int item[3], int block[12], int& a, float& b, float c[], char* text, int text_length) {
    // `text_length` is this function's own copy. The call gets its address and may change it,
    // while the caller's variable keeps its value.
    const int status = QDB_GEOG_SAR_PROPERTIES(item, block, &a, &b, c, text, &text_length);
    // Has to follow the call, because it ends the text by the length as it stands afterwards. It
    // runs whatever the status is, which is why the status is kept in a variable first.
    end_text(text, text_length);
    return status;
}

int qvx_geo_get_gar_pgrid(int item[3], int mode, float grid[], int& count_u, int& count_v) {
    return QDB_GEOG_GET_GAR_PGRID(item, &mode, grid, &count_u, &count_v);
}

int qvx_geo_get_gar_nurbs(int item[3], int mode, int& degree_u, int& degree_v, float control_points[], int& count_u,
                          int& count_v, float knots_u[], int& knot_count_u, float knots_v[], int& knot_count_v) {
    // `mode` is passed as the address of a local copy; degrees and counts are the caller's
    // variables and carry the results back. The caller's arrays must be large enough, as no
    // capacity is passed as such.
    return QDB_GEOG_GET_GAR_NURBS(item, &mode, &degree_u, &degree_v, control_points, &count_u, &count_v, knots_u,
                                  &knot_count_u, knots_v, &knot_count_v);
}

int qvx_geo_garea(int item[3], int mode, float xyz[3], float axes[][3], float& value) {
    // The form without `u` and `v`, in single precision only; the other overloads of this name
    // take parameters and go through `evaluate_area`.
    return X_QDB_GEO_GAREA0_4(item, &mode, xyz, values_of(axes), &value);
}

namespace {

/// The area at (u, v) through the bridge entry of the reals' precision; the outputs not given stay absent.
template <class Real>
int evaluate_area(int* item, int mode, Real u, Real v, Real* point, Real (*axes)[3] = nullptr,
                  Real* value = nullptr, Real (*axes2)[3] = nullptr) {
    // The test has to be made at compile time: the branch not chosen is dropped, whereas with an
    // ordinary `if` both would have to compile, and float pointers do not convert to double
    // pointers.
    if constexpr (std::is_same_v<Real, float>) {
        return X_QDB_GEO_GAREA_4(item, &mode, &u, &v, point, values_of(axes), value, values_of(axes2));
    } else {
        return X_QDB_GEO_GAREA_8(item, &mode, &u, &v, point, values_of(axes), value, values_of(axes2));
    }
}

}  // namespace

int qvx_geo_garea(int item[3], int mode, float u, float v, float point[3]) {
    // `Real` is deduced from `u`, `v` and `point` together, so these must agree in type. Axes,
    // value and second axes stay null.
    return evaluate_area(item, mode, u, v, point);
}

int qvx_geo_garea(int item[3], int mode, float u, float v, float point[3], float axes[][3], float& value) {
    // `value` is a reference here but goes on as an address, since the shared function treats it
    // as an output that may be absent.
    return evaluate_area(item, mode, u, v, point, axes, &value);
}

int qvx_geo_garea(int item[3], int mode, float u, float v, float point[3], float axes[][3], float& value,
                  float axes2[][3]) {
    return evaluate_area(item, mode, u, v, point, axes, &value, axes2);
}

int qvx_geo_garea(int item[3], int mode, double u, double v, double point[3]) {
    // The same path with `Real` as double, which selects the entry ending in 8.
    return evaluate_area(item, mode, u, v, point);
}

int qvx_geo_garea(int item[3], int mode, double u, double v, double point[3], double axes[][3], double& value) {
    return evaluate_area(item, mode, u, v, point, axes, &value);
}

int qvx_geo_garea(int item[3], int mode, double u, double v, double point[3], double axes[][3], double& value,
                  double axes2[][3]) {
    return evaluate_area(item, mode, u, v, point, axes, &value, axes2);
}

int qvx_geo_garbound(int item[3], int mode, float tolerance, int table[][4], int table_columns, float points[][3],
                     int point_count, int& count1, int& count2) {
    // The two sizes are passed as addresses of local copies, so what the caller learns about the
    // result comes through `count1`, `count2` and the status.
    return QDB_GEOG_GARBOUND(item, &mode, &tolerance, values_of(table), &table_columns, values_of(points), &point_count,
                             &count1, &count2);
}

int qvx_geo_garshell(int item[3], int mode, float tolerance, int integers[], int integer_count, float points[][3],
                     int point_count, int& count1, int& count2) {
    // `integers` is already a flat array and is passed as it is; only the rows of points go
    // through `values_of`.
    return QDB_GEOG_GARSHELL(item, &mode, &tolerance, integers, &integer_count, values_of(points), &point_count,
                             &count1, &count2);
}

int qvx_geo_garlot(int item[3], int mode, float point[3], float& u, float& v, float& distance) {
    // The overload is chosen by the types of the point and the outputs. These are non-const
    // references, so a double variable cannot be bound to the float form by mistake.
    return X_QDB_GEO_GARLOT_4(item, &mode, point, &u, &v, &distance);
}

int qvx_geo_garlot(int item[3], int mode, double point[3], double& u, double& v, double& distance) {
    return X_QDB_GEO_GARLOT_8(item, &mode, point, &u, &v, &distance);
}

int qvx_geo_garpro(int area_item[3], int line_item[3], int mode, int results[]) {
    // Start and value are not wanted here, so null pointers take their places; the next overload
    // passes both.
    return X_QDB_GEO_GARPRO_4(area_item, line_item, &mode, results, nullptr, nullptr);
}

int qvx_geo_garpro(int area_item[3], int line_item[3], int mode, int results[], float start[2], float& value) {
    return X_QDB_GEO_GARPRO_4(area_item, line_item, &mode, results, start, &value);
}

void qvx_geo_garthick(int item[3], float values[], float& thickness) {
    // Only the third integer of the item is handed over, by address. There is no status, so the
    // caller has nothing but the outputs to go by.
    QVX_FLIB_GARTHICK(&item[2], values, &thickness);
}
