#include "qvx/units/decimal_text.h"

#include <algorithm>
#include <cmath>
#include <locale>

#include "formatting/written_decimal.h"

namespace qvx::units {

std::string fixed_decimal_text(double value, int decimals) {
    if (!std::isfinite(value))
        return {};
    constexpr int most_decimals = 100;
    const int shown = std::clamp(decimals, 0, most_decimals);
    const std::wstring text =
        v1::detail::fixed_text(v1::detail::rounded_as_written(value, shown), shown, std::locale::classic());
    return {text.begin(), text.end()};  // digits, "-" and "." only
}

}  // namespace qvx::units
