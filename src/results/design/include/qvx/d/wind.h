#pragma once

// The wind standards of the national codes: their wind zones and terrain categories, the reference wind of a
// zone and the terrain parameters of a category. Velocities are in m/s, velocity pressures in kN/m², heights
// in m and air densities in t/m³ (0.00125 t/m³ = 1.25 kg/m³). The site's height above sea level and the
// country are those of the design-code state, read on first use.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvx/q/key.h"

namespace qvx::d {

using qvx::q::Word;

/// The number of rows of the wind-code table; row 0 stands for no standard.
inline constexpr int wind_code_rows = 39;

/// What `QDB_INI_WIND` finds of a wind standard.
struct WindCode {
    int row = 0;                   ///< the row of the wind-code table; 0 when nothing matched
    int number = 0;                ///< the wind-code number; the count of code words for "ENUM"
    std::string name;              ///< without trailing blanks ("DIN EN-1991 (2010)")
    std::vector<Word> zones;       ///< the zone list, four characters each, blank-padded, cut to four
    std::vector<Word> categories;  ///< the terrain categories, the same way
    int b = 0;                     ///< the second and third numbers of the row, handed on unchanged
    int c = 0;
    float air_density = 0.00125f;  ///< t/m³
};

/// The wind standard of a design code.
/// - "ENUM" without ":" lists the code words of the standards that belong to no national annex in `zones`
///   and answers their count (12) in `number`; nothing else is set.
/// - "ENUM" with a ":" takes the row whose number is written after "ENUM" (the ":" and blanks not counted):
///   0 gives the last row, a number beyond the table row 0.
/// - "CODE:NAME" takes the first row of that code word that belongs to no annex or whose name begins with
///   the four characters NAME ("EN:NF" is the French annex).
/// - Otherwise the first four characters are the code word ("EC1" and "1991" read as "EN"), and a row of an
///   annex matches only the country of the design code.
/// An unknown code gives row 0 ("undefined", number 0). The air density depends on the site's height for the
/// German annex (number 1) and is fixed otherwise.
WindCode QDB_INI_WIND(std::string_view code);

/// Which list `QDB_INI_WIND_LIST` returns.
namespace wind_list {
inline constexpr int name = 0;
inline constexpr int zones = 1;
inline constexpr int categories = 2;
inline constexpr int none = 3;
}  // namespace wind_list

/// One list of row `row` of the wind-code table (a `wind_list` value), split at its commas, each item four
/// characters. Empty for a row outside the table or another list.
std::vector<Word> QDB_INI_WIND_LIST(int row, int list);

/// The reference wind of a zone: a basic velocity vb0 or a velocity pressure q, the other 0.
struct ReferenceWind {
    int result = 0;  ///< the code number the values belong to
    float vb0 = 0;   ///< m/s
    float q = 0;     ///< kN/m²
};

/// The reference wind of zone `zone` (from 1) of the code (a code word, with ":" and a national word for an
/// annex of the EN, as "EN:DIN"). `density` (t/m³) serves the codes that give velocities for pressures.
/// For the EN codes a zone above 120 is a velocity in tenths of m/s, one from 11 to 120 a velocity in m/s.
/// A zone outside a code's table leaves both values 0; a zone below 1 answers the code family `IDC`.
ReferenceWind QDB_INI_WIND_VREF(std::string_view code, int zone, float density);

/// The terrain parameters of a category.
struct WindProfile {
    float z0 = 0;     ///< roughness length, m
    float zmin = 0;   ///< minimum height, m
    float kr = 0;     ///< terrain factor
    float alpha = 0;  ///< exponent of the turbulence length scale; 0 for the codes that do not use it
};

/// The terrain parameters of category `category` (its position in the category list of the code, from 1)
/// of wind-code number `code_number`. Codes 13 and those without an own table take a default category for
/// one outside their list; codes 1, 2 and 19 answer nothing then.
std::optional<WindProfile> QDB_INI_WIND_PROF(int code_number, int category);

}  // namespace qvx::d
