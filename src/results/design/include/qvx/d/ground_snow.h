#pragma once

// The characteristic snow load on the ground at the site, in kN/m², from the snow zone and the height above
// sea level by the national rules (the climatic regions of the European snow map and national annexes).

#include <string>

namespace qvx::d {

/// What the snow load depends on.
struct SnowSite {
    int country = 0;  ///< the country number (dialling code)
    int idc = 0;      ///< the design-code enumeration
    int year = 0;     ///< the design code's year
    float height = 0; ///< metres above sea level
    /// The snow class text of the class list, upper case: its zone digit stands first, or third behind "EN"
    /// ("2", "2A", "EN3.5"); blank for no class.
    std::string class_text;
};

/// The ground snow load of the site. A country or class without a rule gives 1.0. Austria before 2000 takes
/// the height in kilometres in its polynomials and keeps its 700 m limit in metres.
float ground_snow_load(const SnowSite& site);

/// The ground snow load of the current design code's site and snow class into `sk`.
void QDB_INI_PSNOW(float& sk);

}  // namespace qvx::d
