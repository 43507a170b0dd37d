#include "weight_summary.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "row_order.h"
#include "schedule_query.h"

namespace quorvex::model::cad {
namespace {

constexpr const char* weight_query =
    "select re.total_bars, re.bar_diameter, re.total_length, re.mark, mat.raw as mat_raw, re.rev_id as rev_id,"
    " rev.sheet_id as sheet_id, re.raw  from rebar as re left join revision as rev on re.rev_id = rev.id"
    " left join material as mat on mat.id = re.material_id ";

// Two numbers of a key are one when they differ by less than the double's epsilon.
constexpr double key_tolerance = 2.220446049250313e-16;

// A bar is straight when it has at most one straight segment and no hook.
bool is_straight(const Rebar& bar) {
    const auto lines = std::count_if(
        bar.geometry.objects.begin(), bar.geometry.objects.end(),
        [](const GeometryObject& object) { return object.type == _bond_enumerators::GeometryObjectType::kLine; });
    return lines <= 1 && !bar.start_hook && !bar.end_hook;
}

const quorvex::Variant& cell(const quorvex::model::table::Row& row, std::size_t position) {
    if (position >= row.cells.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return row.cells[position];
}

// Whole numbers up to this size are exact as reals, so a count stored as one is taken as it is.
constexpr double largest_exact_count = 9007199254740992.0;

/// The number of bars of a row: a 32-bit count as the store writes it, or a whole number another program
/// stored beyond 32 bits; none counts 0. A fraction, a text or a number that is not finite is refused, where
/// counting it as 0 would drop its weight from the summary unseen.
std::int64_t bar_count(const quorvex::Variant& value, const Rebar& bar) {
    if (value.value_int32)
        return *value.value_int32;
    if (!value.value_double && !value.value_string)
        return 0;
    if (value.value_double && std::trunc(*value.value_double) == *value.value_double &&
        std::fabs(*value.value_double) <= largest_exact_count)
        return static_cast<std::int64_t>(*value.value_double);
    throw std::runtime_error("The bar '" + entire_mark(bar) + "' has a number of bars that is no whole number: " +
                             variant_text(value) + ".");
}

/// A length or diameter of a row; none counts 0. A text or a number that is not finite is refused.
double number(const quorvex::Variant& value, const Rebar& bar, const char* what) {
    if (value.value_int32)
        return *value.value_int32;
    if (!value.value_double && !value.value_string)
        return 0.0;
    if (value.value_double && std::isfinite(*value.value_double))
        return *value.value_double;
    throw std::runtime_error("The bar '" + entire_mark(bar) + "' has a " + what + " that is no number: " +
                             variant_text(value) + ".");
}

}  // namespace

GenerateTable_WeightSummary::GenerateTable_WeightSummary(std::shared_ptr<ProjectContext> context,
                                                         const CreateSchedule& request, const std::string& sort_text,
                                                         BarFilter filter)
    : GenerateTable("weight_summary", context, request.unit_options) {
    const auto table = context->query(
        query_text({weight_query, " where sheet_id = ", " and rev_id = ", "  order by "}, request, sort_text));
    for (const auto& row : table.rows)
        add_row(row, filter);
    m_group = m_groups.begin();
    prepare_entry();
}

void GenerateTable_WeightSummary::add_row(const quorvex::model::table::Row& row, BarFilter filter) {
    if (row.cells.empty())
        throw std::out_of_range("invalid vector<T> subscript");
    if (filter != BarFilter::all) {
        const bool straight = is_straight(decode_raw<Rebar>(row.cells.back()));
        if (straight != (filter == BarFilter::straight))
            return;
    }
    const Rebar bar = decode_raw<Rebar>(row.cells.back());
    require_finite_numbers(bar);
    const std::int64_t bars = bar_count(cell(row, 0), bar);
    const double diameter = number(cell(row, 1), bar, "diameter");
    const double length = number(cell(row, 2), bar, "length");
    std::optional<Material> material;
    std::string material_name = "-";
    if (cell(row, 4).value_string) {
        material = decode_raw<Material>(cell(row, 4));
        material_name = material->identity.name;
    }
    const std::string type_name = bar.bar_type_name ? *bar.bar_type_name : std::string();
    const double mass = bar.bar_type_mass_per_length;
    const double diameter_mm = diameter * 1000;

    Group& group = m_groups[material_name];
    auto entry = std::find_if(group.entries.begin(), group.entries.end(), [&](const Entry& e) {
        return e.type_name == type_name && std::fabs(e.mass_per_length - mass) < key_tolerance &&
               std::fabs(e.diameter_mm - diameter_mm) < key_tolerance;
    });
    if (entry == group.entries.end()) {
        group.entries.push_back({type_name, mass, diameter_mm, 0, 0.0, 0.0, std::nullopt});
        entry = group.entries.end() - 1;
    }
    const double weight = mass * length * bars;
    entry->bars += bars;
    entry->length += bars * length;
    entry->material = material;
    entry->weight += weight;
    group.weight += weight;
    group.bars += bars;
}

bool GenerateTable_WeightSummary::rows_at_end() const {
    return m_group == m_groups.end() || m_entry >= m_group->second.entries.size();
}

void GenerateTable_WeightSummary::next_table() {
    if (m_group == m_groups.end())
        return;
    ++m_group;
    m_entry = 0;
    prepare_entry();
}

void GenerateTable_WeightSummary::next_row() {
    ++m_entry;
    prepare_entry();
}

void GenerateTable_WeightSummary::prepare_entry() {
    if (rows_at_end())
        return;
    const Group& group = m_group->second;
    const Entry& entry = group.entries[m_entry];
    if (entry.material)
        set_material(&*entry.material);
    set_number("bar_diameter", entry.diameter_mm / 1000);
    set_integer("total_bars", entry.bars);
    set_number("total_length", entry.length);
    set_number("total_weight", entry.weight);
    set_text("bartype_name", entry.type_name);
    set_number("bartype_mass_per_length", entry.mass_per_length);
    set_integer("table_total_bars", group.bars);
    set_number("table_total_weight", group.weight);
}

}  // namespace quorvex::model::cad
