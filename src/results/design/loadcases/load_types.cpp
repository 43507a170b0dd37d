// The load-type table and the routines over it.

#include "qvx/d/load_types.h"

#include <qvx/q/text.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "design_inputs.h"

namespace qvx::d {
namespace {

// Columns of the main keys that number load types their own way.
enum Column : std::size_t { key23, key101, key101_line, key151_161, key201, key202, key302, key183, column_count };

// One row of the load-type table. The row index is not the load-type number from row 141 on, so
// code holding a row has to go through number_of before showing or comparing a number.
struct LoadType {
    std::string_view name;            ///< only the first five characters are shown
    // A single non-zero entry is enough for has_unit to keep the row in a walk without a column.
    // Whether the row suits one element kind is tested later, in passed_over and KW_LOAD_INFO.
    std::array<int, 4> units;         ///< by element kind; 0: not available
    // Zero counts as used: a walk accepts values of 0 and more, so "PG" with 0 under main key 23
    // is met on the way. A lookup by number cannot ask for 0, because a number of 0 starts a walk
    // instead.
    std::array<int, column_count> keys;  ///< the number under each main key; -1: not used there
    // The words are bit sets matched against the caller's exclusion mask. A slot of -1 drops the
    // row for that kind even where a unit exists, as for load type 201, which has unit 1212 but
    // filter -1 for element kind 1.
    std::array<int, 3> filters;       ///< by element kind 0, 1, and 2 or 3; -1: not offered
};

// Has to match the number of entries below. Too many fail to compile, but too few would be filled
// up with zero rows, whose key numbers of 0 would read as used instead of -1.
constexpr int row_count = 181;
constexpr int last_plain_row = 140;  // rows above carry 200 + (row - 141)
// Kept by hand as row_count - 1; the searches run up to and including it, so a row added to the
// table needs both constants changed.
constexpr int last_row = 180;

// name, units for element kinds 0 to 3, numbers under the main keys 23, 101, 101 for lines, 151/161, 201,
// 202, 302 and 183, filter words for element kinds 0, 1 and 2 or 3; the load-type number beside.
constexpr std::array<LoadType, row_count> table{{
    {"none", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 0
    {"wind", {0, 1, 1, 0}, {-1, -1, 1, 1, -1, 34, -1, -1}, {-1, 2, 1}},  // 1
    {"snow", {0, 1, 1, 0}, {-1, -1, 2, 2, -1, 35, -1, -1}, {-1, 2, 1}},  // 2
    {"p-CFD", {0, 0, 1192, 0}, {-1, -1, -1, -1, -1, 36, -1, -1}, {-1, -1, 1}},  // 3
    {"E-act", {0, 1191, 1192, 0}, {-1, -1, 4, 4, -1, 41, -1, -1}, {-1, 2, 2}},  // 4
    {"E-res", {0, 1191, 1192, 0}, {-1, -1, 5, 5, -1, 42, -1, -1}, {-1, 2, 2}},  // 5
    {"E-pas", {0, 1191, 1192, 0}, {-1, -1, 6, 6, -1, 43, -1, -1}, {-1, 2, 2}},  // 6
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, 0, 0}},  // 7
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, 0, 0}},  // 8
    {"Pv", {0, 1191, 1192, 0}, {-1, -1, 9, 9, -1, 44, -1, -1}, {-1, 2, 2}},  // 9
    {"PG", {1190, 1191, 1192, 1193}, {0, 10, 10, 10, 0, 10, 0, 1}, {0, 0, 8}},  // 10
    {"Px", {1190, 1191, 1192, 1193}, {0, 11, 11, -1, 7, 1, -1, 1}, {2, 2, 2}},  // 11
    {"Py", {1190, 1191, 1192, 1193}, {0, 12, 12, -1, 8, 2, -1, 1}, {2, 2, 2}},  // 12
    {"Pz", {1190, 1191, 1192, 1193}, {0, 13, 13, -1, 9, 3, -1, 1}, {2, 2, 2}},  // 13
    {"PXX", {1190, 1191, 1192, 1193}, {0, 14, 14, 11, 1, 7, 1, 1}, {2, 2, 2}},  // 14
    {"PYY", {1190, 1191, 1192, 1193}, {0, 15, 15, 12, 2, 8, 2, 1}, {2, 2, 2}},  // 15
    {"PZZ", {1190, 1191, 1192, 1193}, {0, 16, 16, 13, 3, 9, 3, 1}, {2, 2, 2}},  // 16
    {"PXP", {0, 1191, 1192, 1193}, {-1, 114, 114, 111, 13, 4, -1, 1}, {-1, 2, 10}},  // 17
    {"PYP", {0, 1191, 1192, 1193}, {-1, 115, 115, 112, 14, 5, -1, 1}, {-1, 2, 10}},  // 18
    {"PZP", {0, 1191, 1192, 1193}, {-1, 116, 116, 113, 15, 6, -1, 1}, {-1, 2, 10}},  // 19
    {"Acce", {1202, 1202, 1202, 1202}, {0, 20, 20, 20, -1, -1, -1, -1}, {4, 4, 4}},  // 20
    {"Mx", {1194, 1195, 1196, 0}, {0, 21, 21, -1, 10, -1, -1, 1}, {1, 1, 1}},  // 21
    {"My", {1194, 1195, 1196, 0}, {0, 22, 22, -1, 11, -1, -1, 1}, {1, 1, 1}},  // 22
    {"Mz", {1194, 1195, 1196, 0}, {0, 23, 23, -1, 12, -1, -1, 1}, {1, 1, 1}},  // 23
    {"MXX", {1194, 1195, 1196, 0}, {0, 24, 24, -1, 4, -1, -1, 1}, {1, 1, 1}},  // 24
    {"MYY", {1194, 1195, 1196, 0}, {0, 25, 25, -1, 5, -1, -1, 1}, {1, 1, 1}},  // 25
    {"MZZ", {1194, 1195, 1196, 0}, {0, 26, 26, -1, 6, -1, -1, 1}, {1, 1, 1}},  // 26
    {"MXP", {0, 1195, 1196, 0}, {-1, 127, 127, -1, -1, -1, -1, -1}, {-1, 1, 1}},  // 27
    {"MYP", {0, 1195, 1196, 0}, {-1, 128, 128, -1, -1, -1, -1, -1}, {-1, 1, 1}},  // 28
    {"MZP", {0, 1195, 1196, 0}, {-1, 129, 129, -1, -1, -1, -1, -1}, {-1, 1, 1}},  // 29
    {"Mb", {1105, 1105, 0, 0}, {0, 30, 30, -1, -1, -1, -1, -1}, {1, 1, -1}},  // 30
    {"Wx", {1004, 0, 0, 0}, {2, -1, -1, -1, -1, -1, -1, -1}, {2, 6, -1}},  // 31
    {"Wy", {1004, 0, 0, 0}, {2, -1, -1, -1, -1, -1, -1, -1}, {2, 6, -1}},  // 32
    {"Wz", {1004, 0, 0, 0}, {2, -1, -1, -1, -1, -1, -1, -1}, {2, 6, -1}},  // 33
    {"WXX", {1003, 0, 0, 0}, {1, -1, -1, -1, -1, -1, -1, -1}, {2, 6, -1}},  // 34
    {"WYY", {1003, 0, 0, 0}, {1, -1, -1, -1, -1, -1, -1, -1}, {2, 6, -1}},  // 35
    {"WZZ", {1003, 0, 0, 0}, {1, -1, -1, -1, -1, -1, -1, -1}, {2, 6, -1}},  // 36
    {"epsx", {0, 1081, 1081, 1081}, {-1, -1, 37, 37, -1, -1, -1, -1}, {-1, 6, 2}},  // 37
    {"epsy", {0, 1081, 1081, 1081}, {-1, -1, 38, 38, -1, -1, -1, -1}, {-1, 6, 2}},  // 38
    {"epsz", {0, 1081, 1081, 1081}, {-1, -1, 39, 39, -1, -1, -1, -1}, {-1, 6, 2}},  // 39
    {"swell", {0, 0, 1081, 1081}, {-1, -1, -1, -1, -1, -1, 11, -1}, {-1, -1, 2}},  // 40
    {"Dx", {1003, 1003, 1003, 0}, {3, 41, 41, 41, -1, -1, -1, -1}, {2, 2, 2}},  // 41
    {"Dy", {1003, 1003, 1003, 0}, {3, 42, 42, 42, -1, -1, -1, -1}, {2, 2, 2}},  // 42
    {"Dz", {1003, 1003, 1003, 0}, {3, 43, 43, 43, -1, -1, -1, -1}, {2, 2, 2}},  // 43
    {"DXX", {1004, 1004, 1004, 0}, {4, 44, 44, -1, -1, -1, -1, -1}, {2, 2, 2}},  // 44
    {"DYY", {1004, 1004, 1004, 0}, {4, 45, 45, -1, -1, -1, -1, -1}, {2, 2, 2}},  // 45
    {"DZZ", {1004, 1004, 1004, 0}, {4, 46, 46, -1, -1, -1, -1, -1}, {2, 2, 2}},  // 46
    {"kx", {0, 1082, 1082, 0}, {-1, -1, 47, -1, -1, -1, -1, -1}, {-1, 6, 6}},  // 47
    {"ky", {0, 1082, 1082, 0}, {-1, -1, 48, -1, -1, -1, -1, -1}, {-1, 6, 6}},  // 48
    {"kz", {0, 1082, 1082, 0}, {-1, -1, 49, -1, -1, -1, -1, -1}, {-1, 6, 6}},  // 49
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 50
    {"ux", {1003, 1003, 1003, 0}, {5, 51, 51, 51, -1, -1, -1, -1}, {2, 2, 2}},  // 51
    {"uy", {1003, 1003, 1003, 0}, {5, 52, 52, 52, -1, -1, -1, -1}, {2, 2, 2}},  // 52
    {"uz", {1003, 1003, 1003, 0}, {5, 53, 53, 53, -1, -1, -1, -1}, {2, 2, 2}},  // 53
    {"uxs", {1003, 1003, 1003, 0}, {6, 54, 54, 54, -1, -1, -1, -1}, {2, 2, 2}},  // 54
    {"uys", {1003, 1003, 1003, 0}, {6, 55, 55, 55, -1, -1, -1, -1}, {2, 2, 2}},  // 55
    {"uzs", {1003, 1003, 1003, 0}, {6, 56, 56, 56, -1, -1, -1, -1}, {2, 2, 2}},  // 56
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 57
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 58
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 59
    {"TEMP", {0, 1237, 1237, 1237}, {-1, -1, 61, 61, 17, 17, 10, -1}, {-1, 6, 2}},  // 60
    {"dT", {0, 1237, 1237, 1237}, {-1, -1, 61, 61, 20, 20, 10, -1}, {-1, 6, 1}},  // 61
    {"dTy", {0, 1237, 1237, 1237}, {-1, -1, 62, 62, 18, 18, -1, -1}, {-1, 6, 1}},  // 62
    {"dTz", {0, 1237, 1237, 1237}, {-1, -1, 63, 63, 19, 19, -1, -1}, {-1, 6, 1}},  // 63
    {"dTxy", {0, 1237, 1237, 1237}, {-1, -1, 64, 64, 22, 22, -1, -1}, {-1, 6, 1}},  // 64
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 65
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 66
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 67
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 68
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 69
    {"PRE", {0, 1101, 1101, 0}, {-1, -1, 70, 70, -1, 70, -1, -1}, {-1, 2, 2}},  // 70
    {"P-Nxi", {0, 1101, 0, 0}, {-1, -1, 71, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 71
    {"P-Vyi", {0, 1102, 0, 0}, {-1, -1, 72, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 72
    {"P-Vzi", {0, 1102, 0, 0}, {-1, -1, 73, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 73
    {"P-Mxi", {0, 1103, 0, 0}, {-1, -1, 74, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 74
    {"P-Myi", {0, 1104, 0, 0}, {-1, -1, 75, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 75
    {"P-Mzi", {0, 1104, 0, 0}, {-1, -1, 76, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 76
    {"P-Mbi", {0, 1105, 0, 0}, {-1, -1, 77, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 77
    {"creep", {0, 1290, 1290, 0}, {-1, -1, 78, -1, -1, 78, -1, -1}, {-1, 6, 6}},  // 78
    {"prim", {0, 1, 1, 0}, {-1, -1, 79, -1, -1, 79, -1, -1}, {-1, 6, 6}},  // 79
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 80
    {"P-Nxe", {0, 1101, 0, 0}, {-1, -1, 81, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 81
    {"P-Vye", {0, 1102, 0, 0}, {-1, -1, 82, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 82
    {"P-Vze", {0, 1102, 0, 0}, {-1, -1, 83, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 83
    {"P-Mxe", {0, 1103, 0, 0}, {-1, -1, 84, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 84
    {"P-Mye", {0, 1104, 0, 0}, {-1, -1, 85, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 85
    {"P-Mze", {0, 1104, 0, 0}, {-1, -1, 86, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 86
    {"P-Mbe", {0, 1105, 0, 0}, {-1, -1, 87, -1, -1, -1, -1, -1}, {-1, 2, -1}},  // 87
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 88
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 89
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 90
    {"P-mxx", {0, 0, 1114, 0}, {-1, -1, -1, -1, -1, 91, -1, -1}, {-1, -1, 2}},  // 91
    {"P-myy", {0, 0, 1114, 0}, {-1, -1, -1, -1, -1, 92, -1, -1}, {-1, -1, 2}},  // 92
    {"P-mxy", {0, 0, 1113, 0}, {-1, -1, -1, -1, -1, 93, -1, -1}, {-1, -1, 2}},  // 93
    {"P-vx", {0, 0, 1112, 0}, {-1, -1, -1, -1, -1, 94, -1, -1}, {-1, -1, 2}},  // 94
    {"P-vy", {0, 0, 1112, 0}, {-1, -1, -1, -1, -1, 95, -1, -1}, {-1, -1, 2}},  // 95
    {"P-nxx", {0, 0, 1111, 0}, {-1, -1, -1, -1, -1, 96, -1, -1}, {-1, -1, 2}},  // 96
    {"P-nyy", {0, 0, 1111, 0}, {-1, -1, -1, -1, -1, 97, -1, -1}, {-1, -1, 2}},  // 97
    {"P-nxy", {0, 0, 1111, 0}, {-1, -1, -1, -1, -1, 98, -1, -1}, {-1, -1, 2}},  // 98
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 99
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 100
    {"I-mxx", {1114, 0, 1114, 0}, {-1, -1, -1, -1, -1, 101, -1, -1}, {2, -1, 2}},  // 101
    {"I-myy", {1114, 0, 1114, 0}, {-1, -1, -1, -1, -1, 102, -1, -1}, {2, -1, 2}},  // 102
    {"I-mxy", {1113, 0, 1113, 0}, {-1, -1, -1, -1, -1, 103, -1, -1}, {2, -1, 2}},  // 103
    {"I-vx", {1112, 0, 1112, 0}, {-1, -1, -1, -1, -1, 104, -1, -1}, {2, -1, 2}},  // 104
    {"I-vy", {1112, 0, 1112, 0}, {-1, -1, -1, -1, -1, 105, -1, -1}, {2, -1, 2}},  // 105
    {"I-nxx", {1111, 0, 1111, 0}, {-1, -1, -1, -1, -1, 106, -1, -1}, {2, -1, 2}},  // 106
    {"I-nyy", {1111, 0, 1111, 0}, {-1, -1, -1, -1, -1, 107, -1, -1}, {2, -1, 2}},  // 107
    {"I-nxy", {1111, 0, 1111, 0}, {-1, -1, -1, -1, -1, 108, -1, -1}, {2, -1, 2}},  // 108
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 109
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 110
    {"PYZ", {0, 0, 1192, 0}, {-1, -1, -1, -1, -1, 111, -1, -1}, {-1, -1, 2}},  // 111
    {"PZX", {0, 0, 1192, 0}, {-1, -1, -1, -1, -1, 112, -1, -1}, {-1, -1, 2}},  // 112
    {"PXY", {0, 0, 1192, 0}, {-1, -1, -1, -1, -1, 113, -1, -1}, {-1, -1, 2}},  // 113
    {"PYZS", {0, 0, 1192, 0}, {-1, -1, -1, -1, -1, 114, -1, -1}, {-1, -1, 2}},  // 114
    {"PZXS", {0, 0, 1192, 0}, {-1, -1, -1, -1, -1, 115, -1, -1}, {-1, -1, 2}},  // 115
    {"PXYS", {0, 0, 1192, 0}, {-1, -1, -1, -1, -1, 116, -1, -1}, {-1, -1, 2}},  // 116
    {"PYZP", {0, 0, 1192, 0}, {-1, -1, -1, -1, -1, 117, -1, -1}, {-1, -1, 10}},  // 117
    {"PZXP", {0, 0, 1192, 0}, {-1, -1, -1, -1, -1, 118, -1, -1}, {-1, -1, 10}},  // 118
    {"PXYP", {0, 0, 1192, 0}, {-1, -1, -1, -1, -1, 119, -1, -1}, {-1, -1, 10}},  // 119
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 120
    {"PXXx", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 121, -1}, {-1, -1, 2}},  // 121
    {"PYYx", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 122, -1}, {-1, -1, 2}},  // 122
    {"PZZx", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 123, -1}, {-1, -1, 2}},  // 123
    {"PXXy", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 124, -1}, {-1, -1, 2}},  // 124
    {"PYYy", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 125, -1}, {-1, -1, 2}},  // 125
    {"PZZy", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 126, -1}, {-1, -1, 2}},  // 126
    {"PXXz", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 127, -1}, {-1, -1, 2}},  // 127
    {"PYYz", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 128, -1}, {-1, -1, 2}},  // 128
    {"PZZz", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 129, -1}, {-1, -1, 2}},  // 129
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 130
    {"PXPx", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 131, -1}, {-1, -1, 10}},  // 131
    {"PYPx", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 132, -1}, {-1, -1, 10}},  // 132
    {"PZPx", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 133, -1}, {-1, -1, 10}},  // 133
    {"PXPy", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 134, -1}, {-1, -1, 10}},  // 134
    {"PYPy", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 135, -1}, {-1, -1, 10}},  // 135
    {"PZPy", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 136, -1}, {-1, -1, 10}},  // 136
    {"PXPz", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 137, -1}, {-1, -1, 10}},  // 137
    {"PYPz", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 138, -1}, {-1, -1, 10}},  // 138
    {"PZPz", {0, 0, 1192, 1193}, {-1, -1, -1, -1, -1, -1, 139, -1}, {-1, -1, 10}},  // 139
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 140
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 200
    {"u", {0, 1212, 1212, 0}, {-1, -1, -1, -1, -1, 201, -1, 1}, {-1, -1, -1}},  // 201
    {"v", {0, 1212, 1212, 0}, {-1, -1, -1, -1, -1, 202, -1, 1}, {-1, -1, -1}},  // 202
    {"w", {0, 1212, 1212, 0}, {-1, -1, -1, -1, -1, 203, -1, 1}, {-1, -1, -1}},  // 203
    {"tkn", {0, 1222, 1222, 0}, {-1, -1, -1, -1, -1, 204, -1, 1}, {-1, -1, -1}},  // 204
    {"tdn", {0, 1223, 1223, 0}, {-1, -1, -1, -1, -1, 205, -1, 1}, {-1, -1, -1}},  // 205
    {"tom", {0, 1223, 1223, 0}, {-1, -1, -1, -1, -1, 206, -1, 1}, {-1, -1, -1}},  // 206
    {"p", {0, 1080, 1080, 0}, {-1, -1, -1, -1, -1, 207, -1, 1}, {-1, -1, -1}},  // 207
    {"H", {0, 1210, 1210, 0}, {-1, -1, -1, -1, -1, 208, -1, 1}, {-1, -1, -1}},  // 208
    {"wall", {0, 1210, 1210, 0}, {-1, -1, -1, -1, -1, 209, -1, 1}, {-1, -1, -1}},  // 209
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 210
    {"qu", {0, 1213, 1213, 0}, {-1, -1, -1, -1, -1, 211, -1, 1}, {-1, -1, -1}},  // 211
    {"qv", {0, 1213, 1213, 0}, {-1, -1, -1, -1, -1, 212, -1, 1}, {-1, -1, -1}},  // 212
    {"qw", {0, 1213, 1213, 0}, {-1, -1, -1, -1, -1, 213, -1, 1}, {-1, -1, -1}},  // 213
    {"qtkn", {0, 1223, 1223, 0}, {-1, -1, -1, -1, -1, 214, -1, 1}, {-1, -1, -1}},  // 214
    {"qtdn", {0, 1223, 1223, 0}, {-1, -1, -1, -1, -1, 215, -1, 1}, {-1, -1, -1}},  // 215
    {"qtom", {0, 1223, 1223, 0}, {-1, -1, -1, -1, -1, 216, -1, 1}, {-1, -1, -1}},  // 216
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, 1}, {-1, -1, -1}},  // 217
    {"q", {0, 1211, 1211, 0}, {-1, -1, -1, -1, -1, 218, -1, 1}, {-1, -1, -1}},  // 218
    {"well", {0, 1229, 1229, 0}, {-1, -1, -1, -1, -1, 219, -1, 1}, {-1, -1, -1}},  // 219
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 220
    {"T", {0, 1215, 1215, 0}, {-1, -1, -1, -1, -1, 221, -1, 1}, {-1, -1, -1}},  // 221
    {"Enth", {0, 1219, 1219, 0}, {-1, -1, -1, -1, -1, 222, -1, 1}, {-1, -1, -1}},  // 222
    {"srad", {0, 1218, 1218, 0}, {-1, -1, -1, -1, -1, 223, -1, 1}, {-1, -1, -1}},  // 223
    {"mixf", {0, 1224, 1224, 0}, {-1, -1, -1, -1, -1, 224, -1, 1}, {-1, -1, -1}},  // 224
    {"fuel", {0, 1224, 1224, 0}, {-1, -1, -1, -1, -1, 225, -1, 1}, {-1, -1, -1}},  // 225
    {"oxid", {0, 1224, 1224, 0}, {-1, -1, -1, -1, -1, 226, -1, 1}, {-1, -1, -1}},  // 226
    {"prod", {0, 1224, 1224, 0}, {-1, -1, -1, -1, -1, 227, -1, 1}, {-1, -1, -1}},  // 227
    {"lfr", {0, 1224, 1224, 0}, {-1, -1, -1, -1, -1, 228, -1, 1}, {-1, -1, -1}},  // 228
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 229
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 230
    {"qt", {0, 1217, 1217, 0}, {-1, -1, -1, -1, -1, 231, -1, 1}, {-1, -1, -1}},  // 231
    {"qenth", {0, 1230, 1230, 0}, {-1, -1, -1, -1, -1, 232, -1, 1}, {-1, -1, -1}},  // 232
    {"qsrad", {0, 1218, 1218, 0}, {-1, -1, -1, -1, -1, 233, -1, 1}, {-1, -1, -1}},  // 233
    {"qmixf", {0, 1228, 1228, 0}, {-1, -1, -1, -1, -1, 234, -1, 1}, {-1, -1, -1}},  // 234
    {"qfuel", {0, 1228, 1228, 0}, {-1, -1, -1, -1, -1, 235, -1, 1}, {-1, -1, -1}},  // 235
    {"qoxid", {0, 1228, 1228, 0}, {-1, -1, -1, -1, -1, 236, -1, 1}, {-1, -1, -1}},  // 236
    {"qprod", {0, 1228, 1228, 0}, {-1, -1, -1, -1, -1, 237, -1, 1}, {-1, -1, -1}},  // 237
    {"qlfr", {0, 1228, 1228, 0}, {-1, -1, -1, -1, -1, 238, -1, 1}, {-1, -1, -1}},  // 238
    {"undef", {0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1}},  // 239
}};

// KW_LOAD_INFO answers positions in this list to its callers, so inserting or reordering entries
// changes its answers. The next list is read with the same position and has to keep the same
// length and order.
constexpr std::array<int, 7> main_keys{12, 23, 101, 151, 161, 202, 302};
constexpr std::array<int, 7> second_list{3, 2, 2, 2, 2, 5, 5};
// The walk for main key 176 follows this list instead of the table. The entries serve directly as
// rows, which works because load types up to 140 have their own number as row.
constexpr std::array<int, 13> key176_types{10, 14, 15, 16, 24, 25, 26, 17, 18, 19, 11, 21, 12};

// Turns a row into its load-type number: row 140 gives 140, row 141 gives 200 and row 180 gives
// 239. The numbers 141 to 199 belong to no row.
int number_of(int row) {
    return row <= last_plain_row ? row : 200 + (row - last_plain_row - 1);
}

// Tells filled rows from the "none" and "undef" placeholders, whose units are all 0. The row is
// not checked here and has to lie within 0 to last_row.
bool has_unit(int row) {
    const auto& units = table[static_cast<std::size_t>(row)].units;
    return std::any_of(units.begin(), units.end(), [](int unit) { return unit > 0; });
}

// A start beyond last_row skips the loop and gives 0. Callers start at 1 or later, so 0 can stand
// for "nothing left" without being mistaken for a row that was found.
int first_row_with_unit(int from) {
    for (int row = from; row <= last_row; ++row) {
        if (has_unit(row)) {
            return row;
        }
    }
    return 0;
}

// The row of a load-type number of 100 and more.
/// The first row a start of `number` <= 0 searches from: the row after |number|, or one beyond the table for
/// a start at or beyond its end (down to the lowest integer, whose magnitude no int holds).
int row_after(int number) {
    // The bound is compared before the sign is turned, so the negation only sees small values:
    // -179 gives 180, the last row, while -180 gives 181, where the search loops end at once.
    return number <= -last_row ? last_row + 1 : -number + 1;
}

// Finds the row by comparing numbers, since row and number part after 140: 201 is met at row 142.
// Numbers without a row, such as 150 or 240, give 0, the row of "none".
int row_of_large_number(int number) {
    constexpr int first_large_row = 100;
    constexpr int last_searched_row = 179;
    for (int row = first_large_row; row <= last_searched_row; ++row) {
        if (number_of(row) == number) {
            return row;
        }
    }
    // The loop stops one row short of the end, so the last row, load type 239, is matched here.
    return number == number_of(last_row) ? last_row : 0;
}

// Maps the type part of a KW_LOAD_INFO code to a row. The result lies within 0 to last_row
// whatever the type, so the caller can index the table with it unchecked.
int row_of_type(int type) {
    if (type <= 0) {
        // Type 0 stands for the first load type that has a unit, which is row 1, "wind".
        return type == 0 ? first_row_with_unit(1) : 0;
    }
    // Up to 99 the number is the row itself and is not tested for being filled, so 50 gives an
    // "undef" row; the caller notices this by its missing unit.
    return type <= 99 ? type : row_of_large_number(type);
}

// Gives the filter word of a row for one element kind. Kind has to be 0 or more, which find_row
// ensures for the rows it returns.
int filter_of(int row, int kind) {
    if (kind == 0 && row >= 128) {
        return -1;
    }
    // The table has three filter slots for four element kinds: kind 3 is cut to 2 and shares the
    // last slot.
    return table[static_cast<std::size_t>(row)].filters[static_cast<std::size_t>(std::min(kind, 2))];
}

// Takes the enum value, not the column number callers give to LT_DEF_INDEX: the two differ for
// main key 183, which is 7 here and 8 there.
int column_of(int row, Column column) {
    return table[static_cast<std::size_t>(row)].keys[column];
}

// The catalogue key of a load type's description: "16", its tens (a letter from 10 on) and its units.
std::string description_key(int number) {
    // Load type 14 gives "1614 ". For 121 the tens are 12, which becomes the letter C and gives
    // "16C1 "; the highest number, 239, gives "16N9 ", so the letters suffice for the whole table.
    const int tens = number / 10;
    const char tens_character = tens < 10 ? static_cast<char>('0' + tens) : static_cast<char>('A' + tens - 10);
    return std::string("16") + tens_character + static_cast<char>('0' + number % 10) + " ";
}

// A row's position and the element kind a main key reads it for.
struct Found {
    // 0 means that the search found nothing, since row 0 is the "none" entry.
    int row = 0;
    int kind = 0;
};

// Picks the table column and the element kind for a main key. A positive cursor is looked up as a
// number; zero or a negative one asks for the next usable row after its magnitude. The kind may
// come unchecked from the control, so callers go through find_row.
std::optional<Found> row_for_key(int main_key, const LoadTypeControl& control, int cursor) {
    const int kind = control.element_kind;
    switch (main_key) {
    case 0:
    case 12:
        if (kind < 0 || kind > 3) {
            return std::nullopt;
        }
        // Without a column the walk stops at rows that have a unit for some element kind, not
        // necessarily this one; passed_over drops the unsuitable ones afterwards.
        return Found{LT_DEF_INDEX(cursor), kind};
    case 23:
        return Found{LT_DEF_INDEX(cursor, key23), 0};
    case 101: {
        // A given start under main key 101 carries the element in its thousands digit and the
        // number in its last two digits: 2020 is split into element 1 and number 20 and is looked
        // up in the line column, while 20 alone is looked up in the other one.
        if (cursor > 0) {
            const int element = (cursor / 1000) % 10 != 0 ? 1 : 0;
            const int number = cursor % 100;
            return Found{LT_DEF_INDEX(number, element == 0 ? key101 : key101_line), element};
        }
        // A walking cursor is a row position, not a packed number, so it must not be split; the
        // element kind comes from the control instead.
        return Found{LT_DEF_INDEX(cursor, kind == 0 ? key101 : key101_line), kind};
    }
    case 151:
    case 161:
        return Found{LT_DEF_INDEX(cursor, key151_161), 1};
    case 176:
        // Column 7 selects the list key176_types, not the enum value key183, which is also 7.
        return Found{LT_DEF_INDEX(cursor, 7), 1};
    case 183:
        return Found{LT_DEF_INDEX(cursor, 8), 1};
    case 201:
        return Found{LT_DEF_INDEX(cursor, key201), kind};
    case 202: {
        const int row = LT_DEF_INDEX(cursor, key202);
        // The rows 101 to 108 ("I-mxx" to "I-nxy") are read for element kind 0 under main key 202,
        // and the other rows for kind 2. The kind decides which unit and filter are used later.
        return Found{row, row >= 101 && row <= 108 ? 0 : 2};
    }
    case 302:
        return Found{LT_DEF_INDEX(cursor, key302), 3};
    default:
        return std::nullopt;
    }
}

// The row for a main key; none for a main key without load types or an element kind outside 0 to 3.
std::optional<Found> find_row(int main_key, const LoadTypeControl& control, int cursor) {
    const std::optional<Found> found = row_for_key(main_key, control, cursor);
    // Main keys 101 and 201 hand the control's element kind through, so the range is tested here.
    // Everything after it indexes units and filters with this kind. A row of 0 still passes and is
    // left to the caller.
    if (found && (found->kind < 0 || found->kind > 3)) {
        return std::nullopt;
    }
    return found;
}

// Drops a row that has no unit or no filter word for the element kind. In a walk it also drops a
// row sharing a bit with the exclusion mask: a filter of 10 is hit by a mask of 2 or of 8, a
// filter of 0 by none. A given start ignores the mask.
bool passed_over(const Found& found, const LoadTypeControl& control) {
    const int filter = filter_of(found.row, found.kind);
    return table[static_cast<std::size_t>(found.row)].units[static_cast<std::size_t>(found.kind)] == 0 || filter < 0 ||
           (control.start == 0 && (filter & control.exclusion_mask) != 0);
}

// The order of the tests matters: the exceptions come first and the tens of the row are only the
// remainder. So 30 gives 2, 31 to 36 give 3, 37 to 39 give 4, 41 to 46 give 3 and 47 to 49 give 4.
int group_of(int row) {
    if (row > 140) return 10;
    if (row >= 111) return 1;
    if (row >= 101) return 9;
    if (row >= 90) return 7;
    if (row >= 80) return 8;
    if (row >= 41 && row <= 46) return 3;
    if (row >= 37 && row <= 39) return 4;
    if (row == 30) return 2;
    return row / 10;
}

// Selects the rows for which QVX_LTYPE_INFO answers 0 instead of -1 in its sixth word.
bool without_direction(int main_key, const Found& found) {
    const int row = found.row;
    if (row == 51 || row == 54 || row == 60 || (row >= 72 && row <= 77) || (row >= 82 && row <= 84)) {
        return true;
    }
    // Row 61, "dT", depends on the main key: it counts under 201 and 202 for any element kind, but
    // under 12 just for kind 2.
    return row == 61 && ((main_key == 12 && found.kind == 2) || main_key == 201 || main_key == 202);
}

// Gives the number a row goes by under the main key. Position matters for 176 alone, where the
// number is a place in a list and cannot be read from the row.
int number_under(int main_key, const Found& found, int position) {
    const int row = found.row;
    switch (main_key) {
    case 23:
        return column_of(row, key23);
    case 101:
        // The 2000 marks the line column, so "Acce" answers 20 for element kind 0 and 2020
        // otherwise. KW_LOAD_INFO marks the same column with 1000; either thousands digit leads
        // row_for_key back to the line column.
        return found.kind == 0 ? column_of(row, key101) : column_of(row, key101_line) + 2000;
    case 151:
    case 161:
        return column_of(row, key151_161);
    case 176:
        // The caller has already moved the position on by one, so the place of the row just found
        // is one less.
        return position - 1;
    case 201:
        return column_of(row, key201);
    case 202:
        return column_of(row, key202);
    case 302:
        return column_of(row, key302);
    default:
        // Main keys 0, 12 and 183 use the load-type number itself; the column for 183 only marks
        // which rows take part.
        return number_of(row);
    }
}

// Fills all 16 text words: the first two with the short name, the other fourteen with the
// catalogue description.
void describe(const Found& found, std::array<std::int32_t, 16>& texts) {
    std::string name(table[static_cast<std::size_t>(found.row)].name.substr(0, 5));
    q::pack_text(name, 8, std::span<std::int32_t>(texts.data(), 2));
    // The catalogue is asked by load-type number, not by row: row 142 is load type 201 and reads
    // the key "16K1 ".
    const std::string description = inputs::catalogue_text(description_key(number_of(found.row)));
    q::pack_text(description, 56, std::span<std::int32_t>(texts.data() + 2, 14));
}

}  // namespace

// Answers one question per call, chosen by the arguments. Main key 0 lists the known main keys by
// position. Otherwise a code of 0 or less asks about the main key itself, and a positive code asks
// for the number or unit of a load type, packed as element kind * 1000 + type.
int KW_LOAD_INFO(int main_key, int code) {
    if (main_key == 0) {
        return code >= 0 && code < static_cast<int>(main_keys.size()) ? main_keys[static_cast<std::size_t>(code)]
                                                                       : load_info::unknown;
    }
    const auto found = std::find(main_keys.begin(), main_keys.end(), main_key);
    if (found == main_keys.end()) {
        return load_info::unknown;
    }
    const auto position = static_cast<std::size_t>(found - main_keys.begin());
    if (code <= 0) {
        // For main key 12, code -1 gives 3 from the second list; 0 and the other negative codes
        // give its position, 0.
        return code == -1 ? second_list[position] : static_cast<int>(position);
    }
    // Code 2014 splits into type 14 and element kind 2, which is "PXX": main key 12 answers its
    // unit 1192, 202 answers 7 and 302 answers 1.
    const int type = code % 1000;
    const int kind = code / 1000;
    const int row = row_of_type(type);
    // Has to stand before the unit is read, since the kind is the index into the four units.
    if (kind < 0 || kind > 3) {
        return load_info::bad_kind;
    }
    const int unit = table[static_cast<std::size_t>(row)].units[static_cast<std::size_t>(kind)];
    // This also catches unknown types: they were mapped to row 0, which has no units, so code 150
    // ends here as not available.
    if (unit == 0) {
        return load_info::not_available;
    }
    switch (main_key) {
    case 12:
        return unit;
    case 23:
        return kind == 0 ? column_of(row, key23) : load_info::unknown;
    case 101:
        if (kind == 0) return column_of(row, key101);
        // The 1000 repeats the element kind of the code, so code 1020 under main key 101 answers
        // 1020.
        return kind == 1 ? column_of(row, key101_line) + 1000 : load_info::unknown;
    case 202:
        return kind <= 2 ? column_of(row, key202) : load_info::unknown;
    case 302:
        return kind >= 2 ? column_of(row, key302) : load_info::unknown;
    default:
        return load_info::unknown;
    }
}

// Finds a row, by number when number is positive, or as the next step of a walk when it is 0 or
// negative. In a walk the magnitude is the last row seen, not a load-type number, so callers pass
// back the negated row. 0 means none found.
int LT_DEF_INDEX(int number, std::optional<int> column) {
    if (!column) {
        if (number <= 0) {
            // From -6 the search starts at row 7, skips the placeholders 7 and 8, and gives row 9,
            // "Pv".
            return first_row_with_unit(row_after(number));
        }
        return number <= 99 ? number : row_of_large_number(number);
    }
    // Column 7 reads the list for main key 176, where the magnitude of number is the place in the
    // list: 0 gives load type 10, and 1 or -1 gives 14.
    if (*column == 7) {
        constexpr int positions = static_cast<int>(key176_types.size());
        // Has to come before std::abs, which has no result for the lowest integer; places from 13
        // on end the walk with 0.
        if (number <= -positions || number >= positions) {
            return 0;
        }
        return key176_types[static_cast<std::size_t>(std::abs(number))];
    }
    if (*column < 0 || *column > 8) {
        return 0;
    }
    // Callers say 8 for main key 183 because 7 is taken by the list. The cast is valid for the
    // remaining values 0 to 6, which equal the enum values.
    const Column key = *column == 8 ? key183 : static_cast<Column>(*column);
    // Rows 60 and 61 share the number 61 in the line and 151/161 columns and 10 in the 302 column.
    // Without passing over row 60, the first match for these numbers would be "TEMP" instead of
    // "dT".
    const bool passes_temperature = *column >= 2 && *column <= 6;
    constexpr int temperature_row = 60;
    for (int row = number > 0 ? 1 : row_after(number); row <= last_row; ++row) {
        if (passes_temperature && row == temperature_row) {
            continue;
        }
        const int value = column_of(row, key);
        // A lookup wants the exact number and takes the first row that has it; a walk takes the
        // next row with any number, 0 included.
        if (number > 0 ? value == number : value >= 0) {
            return row;
        }
    }
    return 0;
}

// Answers one load type per call. With a start of 0 the caller keeps the last word of result
// between calls as the walk's position, beginning at 0, and the walk is over when the first seven
// words come back as -1.
void QVX_LTYPE_INFO(int main_key, const LoadTypeControl& control, std::array<std::int32_t, 8>& result,
                    std::array<std::int32_t, 16>& texts) {
    // Stops before the last word, which holds the caller's position and is read below; filling it
    // too would restart the walk. The seventh word stays -1 throughout.
    std::fill(result.begin(), result.begin() + 7, -1);
    texts.fill(0);
    for (;;) {
        // The position word is the caller's: the lowest integer, which has no negative, reads as the largest.
        const std::int64_t after = -static_cast<std::int64_t>(result[7]);
        // A given start replaces the position. Otherwise the position is negated, so LT_DEF_INDEX
        // goes on behind it; a negative position word turns positive and is looked up as a number.
        const int cursor = control.start != 0
                               ? control.start
                               : static_cast<int>(std::min<std::int64_t>(after, std::numeric_limits<int>::max()));
        const std::optional<Found> found = find_row(main_key, control, cursor);
        // The position keeps its last value when the table is exhausted, and the -1 entries tell
        // the caller that there is no answer.
        if (!found || found->row == 0) {
            return;
        }
        // The list for 176 is not in row order (26 is followed by 17), so its walk counts places
        // instead of remembering rows.
        if (main_key == 176) {
            ++result[7];
        } else {
            result[7] = found->row;
        }
        // The position was moved before this test, so each turn of a walk goes on to a later row
        // or place and the loop ends. Under main key 12 with element kind 0, rows 1 to 6 and 9
        // have units but none for kind 0, and the first answer is row 10.
        if (passed_over(*found, control)) {
            if (control.start != 0) {
                // A given start does not move on: the answer stays empty.
                return;
            }
            continue;
        }
        const LoadType& type = table[static_cast<std::size_t>(found->row)];
        result[5] = without_direction(main_key, *found) ? 0 : -1;
        int filter = filter_of(found->row, found->kind);
        // Element kind 3 has no filter slot of its own: the shared word gets the bits 3 added, or
        // 7 for row 61. So "TEMP" with 2 answers 3 and "dT" with 1 answers 7. The test in
        // passed_over used the word without these bits.
        if (found->kind == 3) {
            filter = filter_of(found->row, 2) | (found->row == 61 ? 7 : 3);
        }
        result[4] = filter;
        // With main key 202, no start, no mask and position 13, the walk finds row 14: the words
        // become 7, 1192, 14, 1, 2, -1, -1 and the position 14.
        result[0] = number_under(main_key, *found, result[7]);
        result[1] = type.units[static_cast<std::size_t>(found->kind)];
        result[2] = number_of(found->row);
        result[3] = group_of(found->row);
        describe(*found, texts);
        return;
    }
}

}  // namespace qvx::d
