#pragma once

// What the units tests share: unit ids written as literals and locales that do not depend on the locales
// a machine has installed.

#include <qvx/units/unit_id.h>

#include <locale>
#include <string>

namespace qvx::units::v1::test_support {

/// `13_id` is unit 13.
constexpr UnitId operator""_id(unsigned long long id) {
    return unit_id(static_cast<int>(id));
}

inline const std::locale kClassic = std::locale::classic();

/// Writes and reads numbers as German does: "1.234,5".
inline std::locale german_numbers() {
    struct GermanNumbers : std::numpunct<wchar_t> {
        wchar_t do_decimal_point() const override { return L','; }
        wchar_t do_thousands_sep() const override { return L'.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    return std::locale(std::locale::classic(), new GermanNumbers);
}

}  // namespace qvx::units::v1::test_support
