/*
 * Runs one query over the bars and adds each selected row to running totals, first by material
 * name, then by bar type, mass and diameter. All of this happens in the constructor, so the groups
 * stay fixed while the table is read. m_group and m_entry mark the current record, and
 * next_table() and next_row() move them. After each move prepare_entry() hands that record's
 * values to the base class.
 */
#include "weight_summary.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "schedule_query.h"
#include "stored_cells.h"

namespace quorvex::model::cad {
namespace {

// add_row() reads these columns by position: 0 bars, 1 diameter, 2 length, 4 mat_raw, 7 material
// id, and the raw bar last. The left joins keep bars without a material, whose mat_raw is then
// null.
constexpr const char* weight_query =
    "select re.total_bars, re.bar_diameter, re.total_length, re.mark, mat.raw as mat_raw, re.rev_id as rev_id,"
    " rev.sheet_id as sheet_id, re.material_id, re.raw  from rebar as re left join revision as rev on re.rev_id = "
    "rev.id"
    " left join material as mat on mat.id = re.material_id ";

// Two numbers of a key are one when they differ by less than the double's epsilon.
constexpr double key_tolerance = 2.220446049250313e-16;

// The material id sits before the raw bar, the last cell.
constexpr std::size_t material_id_cell = 7;

// A sum of numbers of bars that the summary can still show with every digit; rows of up to largest_bar_count
// each cannot overflow it on the way.
void require_countable(std::int64_t total, const Rebar& bar) {
    if (total > largest_bar_count || total < -largest_bar_count)
        throw std::runtime_error("With the bar '" + entire_mark(bar) + "' the numbers of bars add up beyond " +
                                 std::to_string(largest_bar_count) + ", more than the summary shows exactly.");
}

// A bar is straight when it has at most one straight segment and no hook.
bool is_straight(const Rebar& bar) {
    // Two straight segments make a bar bent; so does one segment with a hook at either end.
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

}  // namespace

GenerateTable_WeightSummary::GenerateTable_WeightSummary(std::shared_ptr<ProjectContext> context,
                                                         const CreateSchedule& request, const std::string& sort_text,
                                                         BarFilter filter)
    : GenerateTable("weight_summary", context, request.unit_options) {
    // sort_text also sets the order of the records, since entries stay in the order their first
    // row arrives.
    const auto table = context->query(
        query_text({weight_query, " where sheet_id = ", " and rev_id = ", "  order by "}, request, sort_text));
    for (const auto& row : table.rows)
        add_row(table.column_specs, row, filter);
    // Taken only after the last row, because a later material name may sort before the earlier
    // ones. Without rows this is end() and prepare_entry() does nothing.
    m_group = m_groups.begin();
    prepare_entry();
}

void GenerateTable_WeightSummary::add_row(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                                          const quorvex::model::table::Row& row, BarFilter filter) {
    // Checked first because back() on an empty vector is undefined.
    if (row.cells.empty())
        throw std::out_of_range("invalid vector<T> subscript");
    if (filter != BarFilter::all) {
        const bool straight = is_straight(decode_raw<Rebar>(row.cells.back()));
        // With the filter bent, a straight bar gives true != false and is skipped; a bent one
        // gives false != false and is counted. Skipped rows do not reach the checks below.
        if (straight != (filter == BarFilter::straight))
            return;
    }
    const Rebar bar = decode_raw<Rebar>(row.cells.back());
    require_finite_numbers(bar);
    const std::int64_t bars = stored_bar_count(cell(row, 0), bar);
    const double diameter = stored_number(cell(row, 1), bar, "diameter");
    const double length = stored_number(cell(row, 2), bar, "length");
    std::optional<Material> material;
    std::string material_name = "-";
    require_known_material(cell(row, material_id_cell), cell(row, 4).value_string.has_value(), named_bar(bar));
    require_row_copies(columns, row, bar);
    if (cell(row, 4).value_string) {
        material = decode_raw<Material>(cell(row, 4));
        material_name = material->identity.name;
    }
    const std::string type_name = bar.bar_type_name ? *bar.bar_type_name : std::string();
    const double mass = bar.bar_type_mass_per_length;
    const double diameter_mm = diameter * 1000;

    Group& group = m_groups[material_name];
    // Around 12 mm neighbouring doubles lie further apart than key_tolerance, so there only
    // identical diameters share an entry.
    auto entry = std::find_if(group.entries.begin(), group.entries.end(), [&](const Entry& e) {
        return e.type_name == type_name && std::fabs(e.mass_per_length - mass) < key_tolerance &&
               std::fabs(e.diameter_mm - diameter_mm) < key_tolerance;
    });
    if (entry == group.entries.end()) {
        group.entries.push_back({type_name, mass, diameter_mm, 0, 0.0, 0.0, std::nullopt});
        // push_back may move the entries, so the iterator is taken afresh.
        entry = group.entries.end() - 1;
    }
    // The length is that of one bar: 4 bars of 2.5 at 0.888 per length add 10 to the length and
    // 8.88 to the weight.
    const double weight = mass * length * bars;
    // Both sums are checked before either is stored, which keeps the stored counts within
    // largest_bar_count.
    require_countable(entry->bars + bars, bar);
    require_countable(group.bars + bars, bar);
    entry->bars += bars;
    entry->length += bars * length;
    // Materials are grouped by name alone, so the entry keeps the material of its last row.
    entry->material = material;
    entry->weight += weight;
    group.weight += weight;
    group.bars += bars;
}

bool GenerateTable_WeightSummary::rows_at_end() const {
    // The group is tested first, as end() must not be dereferenced.
    return m_group == m_groups.end() || m_entry >= m_group->second.entries.size();
}

void GenerateTable_WeightSummary::next_table() {
    if (m_group == m_groups.end())
        return;
    // The entry index restarts with the group, or the new table would begin in the middle of its
    // records.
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
    // Undoes the factor from add_row(): 12 becomes 0.012 again.
    set_number("bar_diameter", entry.diameter_mm / 1000);
    set_integer("total_bars", entry.bars);
    set_number("total_length", entry.length);
    set_number("total_weight", entry.weight);
    set_text("bartype_name", entry.type_name);
    set_number("bartype_mass_per_length", entry.mass_per_length);
    // The table totals are complete from the first record on and repeat in each record of the
    // group.
    set_integer("table_total_bars", group.bars);
    set_number("table_total_weight", group.weight);
}

}  // namespace quorvex::model::cad
