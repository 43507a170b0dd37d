// The flat functions of the builders: alignments and their elements, axes from points, and axis variables.

#include <algorithm>
#include <array>
#include <exception>

#include "classes/flat_entries.h"
#include "qvx/geo/builders/alignment_builder.h"
#include "qvx/geo/builders/alignment_elements.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/classes/flat_functions.h"

namespace {

/// The reals of an axis builder's input read without the stations, and with them.
constexpr std::size_t points_only = 15;
// Tested as a single bit of the options: 17 has it set (16 + 1), 15 does not.
constexpr int stations_bit = 16;

// Neither output array comes with a size, so the caller must provide room for all points and all
// part ends. An empty polyline writes nothing.
template <class Point>
void store_polyline(const qvx::geo::ElementPolyline<Point>& polyline, Point* points, int* part_ends) {
    std::copy(polyline.points.begin(), polyline.points.end(), points);
    std::copy(polyline.ends.begin(), polyline.ends.end(), part_ends);
}

}  // namespace

void qvx_geo_gaxa(int a, int b, int c, int d, int /*e: the element count stays here*/) {
    try {
        qvx::geo::QDB_GEO_GAXA(a, b, c, d);
    } catch (const std::exception&) {
        // As a routine without a result: a build that ran out of memory stores nothing.
    }
}

int qvx_geo_gaxa_news(tagQDB_GAXD_ATB pair[2], double values[]) {
    // Preset to 0, so a call that does not touch the status is reported as 0. The overloads differ
    // by the type of the pair and by the plane code.
    int status = 0;
    QDB_GEOG_GAXD_NEWS(pair, values, &status);
    return status;
}

int qvx_geo_gaxa_news(tagQDB_AXIS_ATB pair[2], float values[]) {
    int status = 0;
    QDB_GEOG_GAXA_NEWS(pair, values, &status);
    return status;
}

int qvx_geo_gaxa_news(int plane_code, tagQDB_GAXD_ATB pair[2], double values[]) {
    int status = 0;
    QDB_GEOG_GAXG_NEWS(&plane_code, pair, values, &status);
    return status;
}

void qvx_geo_gaxa_evaln(tagQDB_GAXD_ATB pair[2], atb_dpoints* points, int* part_ends) {
    // The two entries of the pair are passed separately. Nothing is returned, not even the number
    // of points stored.
    store_polyline(qvx::geo::QDB_GEO_GAXD_EVALN(pair[0], pair[1]), points, part_ends);
}

void qvx_geo_gaxa_evaln(tagQDB_AXIS_ATB pair[2], p_struct* points, int* part_ends) {
    store_polyline(qvx::geo::QDB_GEO_GAXA_EVALN(pair[0], pair[1]), points, part_ends);
}

void qvx_geo_gaxa_evaln(int plane_code, tagQDB_GAXD_ATB pair[2], atb_gpoints* points, int* part_ends) {
    store_polyline(qvx::geo::QDB_GEO_GAXG_EVALN(plane_code, pair[0], pair[1]), points, part_ends);
}

int qvx_geo_gaxb(int a, int b, int c, int d, float points[][3], int count, int& status) {
    // The rows hold 15 reals, 17 with the stations; the builder reads and writes only what the options use.
    std::array<float, qvx::geo::axis_input::reals> input{};
    // The length is chosen once and used for both copies, so exactly the reals that were read are
    // written back.
    const std::size_t given = (d & stations_bit) != 0 ? input.size() : points_only;
    // Reads on across the rows from the first one: 15 reals are 5 full rows of 3, while 17 reach
    // two values into a sixth. The caller must therefore supply six rows when the stations bit is
    // set. Without it the last two inputs stay 0.
    std::copy_n(points[0], given, input.begin());
    QDB_GEO_GAXB(&a, &b, &c, &d, input.data(), &count, &status);
    // The builder worked on the local array, so its changes reach the caller only through this
    // copy. It is made whatever the status is.
    std::copy_n(input.begin(), given, points[0]);
    // The status reaches the caller twice, through the reference and as the result.
    return status;
}

int qvx_geo_gaxb_check(int a, int b, int c, int d, int& status) {
    QDB_GEO_GAXB_CHECK(&a, &b, &c, &d, &status);
    return status;
}

int qvx_geo_gaxp(int a, int b, int c, int d, int e, int& status) {
    QDB_GEO_GAXP(&a, &b, &c, &d, &e, &status);
    return status;
}

int qvx_geo_gaxc(int a, int b, int c, int d, int e, int f, int& status) {
    QDB_GEO_GAXC(&a, &b, &c, &d, &e, &f, &status);
    return status;
}

int qvx_geo_gara(int slot, int kwh, int kwl, tagQDB_AREA area, int axis_code) {
    int status = 0;
    // The area is a copy of the caller's structure, so whatever is done through this address does
    // not reach the original.
    QDB_GEO_GARA(&slot, &kwh, &kwl, &area, &axis_code, &status);
    return status;
}

int qvx_geo_garb(int a, int b, int c, int d) {
    int status = 0;
    QDB_GEO_GARB(&a, &b, &c, &d, &status);
    return status;
}

int qvx_geo_garc(int a, int b, int c, int d) {
    int status = 0;
    QDB_GEO_GARC(&a, &b, &c, &d, &status);
    return status;
}

int qvx_geo_gars(int a, int b, int c, int d) {
    int status = 0;
    QDB_GEO_GARS(&a, &b, &c, &d, &status);
    return status;
}

// C linkage gives the function an unmangled name, so unlike its neighbours it cannot be overloaded
// on its parameters.
extern "C" int qvx_geo_gaxvar_eval(int slot, int number, float station) {
    int count = 0;
    GAXVAR_EVAL(&slot, &number, &station, &count);
    return count;
}

int qvx_geo_gaxvar_renew(int slot, int number) {
    int result = 0;
    GAXVAR_RENEW(&slot, &number, &result);
    return result;
}

int qvx_geo_gaxvar_save(int slot, int number, tagQDB_AXIS_PRP records[], int count) {
    int result = 0;
    // The records are handed over as a plain run of integers, so the layout of the structure must
    // match what the call reads. `count` is passed as the caller gave it and is not converted into
    // a number of integers.
    GAXVAR_SAVE(&slot, &number, reinterpret_cast<const int*>(records), &count, &result);
    return result;
}
