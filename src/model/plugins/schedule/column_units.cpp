/*
 * Finds the unit kind of a schedule column by exact, case-sensitive lookup in one table that is
 * built on first use and only read afterwards. A key missing from the table means that the
 * column's number carries no unit format.
 */
#include "column_units.h"

#include <initializer_list>
#include <unordered_map>

namespace quorvex::model::cad {
namespace {

using qvx::units::v1::UnitId;

// emplace leaves an existing entry alone, so a key listed under two kinds would keep the kind
// added first.
void add(std::unordered_map<std::string, UnitId>& table, UnitId kind, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        table.emplace(key, kind);
}

const std::unordered_map<std::string, UnitId>& column_kinds() {
    // A function-local static is initialised once even when several threads arrive together, and
    // as nothing changes it later, lookups need no lock.
    static const auto table = [] {
        std::unordered_map<std::string, UnitId> kinds;
        add(kinds, UnitId::REINF_DIAMETER, {"bar_diameter", "standard_bend_diameter", "hook_bend_diameter"});
        // A fabric type's sizes and sheet mass in the fabric schedule are shown as the cutting plan shows the same
        // numbers, its "length", "width" and "fabric_weight".
        add(kinds, UnitId::GEO_LENGTH,
            {"total_length",
             "total_length_mark",
             "A",
             "B",
             "C",
             "D",
             "E",
             "F",
             "R",
             "A_rounded",
             "B_rounded",
             "C_rounded",
             "D_rounded",
             "E_rounded",
             "F_rounded",
             "R_rounded",
             "hook_at_start_length",
             "hook_at_end_length",
             "hook_at_start_total_length",
             "hook_at_end_total_length",
             "length",
             "width",
             "overall_length",
             "overall_width"});
        add(kinds, UnitId::MASS_POINT,
            {"total_weight", "table_total_weight", "fabric_weight", "weight", "weight_mark", "weight_per_piece",
             "type_total_weight", "layout_total_weight", "sheet_mass"});
        add(kinds, UnitId::MASS_LINE, {"bartype_mass_per_length"});
        add(kinds, UnitId::ANGLE, {"hook_at_start_angle", "hook_at_end_angle"});
        return kinds;
    }();
    return table;
}

}  // namespace

// For example "A_rounded" gives GEO_LENGTH, while "a_rounded" gives nothing because the case
// differs.
std::optional<UnitId> column_unit_kind(const std::string& key) {
    const auto& kinds = column_kinds();
    const auto found = kinds.find(key);
    if (found == kinds.end())
        return std::nullopt;
    return found->second;
}

}  // namespace quorvex::model::cad
