#include <qvx/units/converter.h>
#include <qvx/units/factor_scaling.h>
#include <qvx/units/unit_provider.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "support/assertion.h"

namespace qvx::units::v1 {
namespace {

/// Where a conversion between units of different kinds is reported, whichever folder the library was built in.
constexpr const char* reported_source = "units/src/definitions/converter";
constexpr int reported_line = 58;

bool is_member(const std::vector<UnitId>& members, UnitId id) {
    return std::find(members.begin(), members.end(), id) != members.end();
}

}  // namespace

const IUnitProvider& Converter::provider() const {
    if (!m_provider)
        throw std::logic_error("No unit provider set.");
    return *m_provider;
}

bool Converter::can_convert(UnitId from, UnitId to) const {
    const IUnitProvider& units = provider();
    if (from == to)
        return true;
    if (const auto& members = units.members(from); !members.empty())
        return is_member(members, to);
    if (const auto& members = units.members(to); !members.empty())
        return is_member(members, from);
    return units.kind(from) == units.kind(to);
}

IConverter::quantity Converter::convert(quantity q, UnitId unit_id) const {
    const IUnitProvider& units = provider();
    if (!can_convert(q.unit_id, unit_id)) {
        detail::report_failed_check("can_convert(q.unit_id, unit_id)", reported_source, reported_line,
                                    {{"q.unit_id", std::to_string(q.unit_id)}, {"unit_id", std::to_string(unit_id)}});
        if (!can_convert(q.unit_id, unit_id))
            throw std::invalid_argument("Incompatible units.");
    }
    const double from = units.factor(q.unit_id);
    const double to = units.factor(unit_id);
    // A unit's own values stay as they are: through the factor and its reciprocal a large one lost its last digit.
    if (from == to)
        return {unit_id, q.value};
    // Between powers of ten the decimal point moves, so 9 mm is 0.009 m.
    if (const auto up = power_of_ten(from), down = power_of_ten(to); up && down)
        return {unit_id, times_power_of_ten(q.value, *up - *down)};
    // Multiplied by the reciprocal, not divided: the last bit of a result depends on it.
    const double first = from * q.value;
    const double converted = first * (1.0 / to);
    if (std::isfinite(q.value) && q.value != 0.0 && (!std::isnormal(first) || std::isinf(converted))) {
        // The product with the first factor alone can overflow, or fall below the normal doubles and lose its
        // digits or all of them, where the result fits: the largest numbers in a unit of their own whose factor
        // is above 1, the smallest ones in a unit whose factor is below 1. The ratio of the factors is taken first.
        return {unit_id, q.value * (from / to)};
    }
    return {unit_id, converted};
}

double Converter::to_base(quantity q) const {
    return times_factor(q.value, provider().factor(q.unit_id));
}

IConverter::quantity Converter::from_base(double value, UnitId unit_id) const {
    return {unit_id, shown_in_unit(value, provider().factor(unit_id))};
}

}  // namespace qvx::units::v1
