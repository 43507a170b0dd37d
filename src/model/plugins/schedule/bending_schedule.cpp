/*
 * Fills a bending schedule with one row per reinforcing bar of a sheet's revision. The constructor
 * queries and sorts the bars, loads the materials, registers the row and picture callbacks and
 * only then starts the row list. For a row, prepare_row decodes the stored record into m_bar,
 * refuses bad numbers and sets the named values a template can show. The picture cell is drawn
 * from that same m_bar, so a row has to be prepared before its image is asked for.
 */
#include "bending_schedule.h"

#include <qvx/log/log.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "code_directories.h"
#include "row_order.h"
#include "schedule_query.h"
#include "stored_cells.h"

namespace quorvex::model::cad {
namespace {

// re.raw has to stay the first column, since prepare_row decodes the bar from the row's first
// cell. The left joins keep bars that have no end treatment or revision. The text stops before its
// conditions, which query_text is given separately.
constexpr const char* bar_query =
    " select   re.raw,   re.material_id,   re.mark,   re.submark,   re.mark_suffix,   re.mark_prefix,   re.comment,"
    "   re.member,   re.member_multiplier,   re.bars_per_member,   re.total_bars,   re.total_length,"
    "   re.bar_diameter,   re.standard_bend_diameter,   re.hook_bend_diameter,   re.shape_code,"
    "   re.A, re.B, re.C, re.D, re.E, re.F, re.R,"
    "   re.A_rounded, re.B_rounded, re.C_rounded, re.D_rounded, re.E_rounded, re.F_rounded, re.R_rounded,"
    "   re.bartype_name,   re.bartype_mass_per_length,"
    "    etb.type as end_treatment_at_start_type,   etb.type_description as end_treatment_at_start_description,"
    "   etb.manufacturer as end_treatment_at_start_manufacturer,   etb.model as end_treatment_at_start_model,"
    "    ete.type as end_treatment_at_end_type,   ete.type_description as end_treatment_at_end_description,"
    "   ete.manufacturer as end_treatment_at_end_manufacturer,   ete.model as end_treatment_at_end_model,"
    "    rev.id as rev_id,   rev.sheet_id as sheet_id,   rev.uid as rev_uid,   rev.raw as rev_raw "
    " from rebar as re left join end_treatment as etb on re.end_treatment_start = etb.id"
    " left join end_treatment as ete on re.end_treatment_end = ete.id"
    " left join revision as rev on re.rev_id = rev.id";

// The sort columns: those of the sort text, with submark right after mark (both added when mark is missing).
// The submarks of one mark stay in ascending order whichever way the marks run.
std::vector<SortKey> bar_sort_columns(const std::string& sort_text) {
    // Keys of member alone become member, mark, submark; keys of mark, member become mark,
    // submark, member, so submark outranks whatever followed mark.
    std::vector<SortKey> keys = sort_keys(sort_text);
    const auto mark = std::find_if(keys.begin(), keys.end(), [](const SortKey& key) { return key.names("mark"); });
    if (mark == keys.end()) {
        keys.push_back({"mark"});
        keys.push_back({"submark"});
    } else {
        keys.insert(mark + 1, {"submark"});
    }
    return keys;
}

// The cells the weights come from are refused in the words the weight summary uses for them, whichever table meets
// them first, where they hold no finite number (or, for the count, no whole one), empty ones included; a leg or mandrel whose NaN the store kept
// only in the record is refused as no number.
void require_finite_bar_cells(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                              const quorvex::model::table::Row& row, const Rebar& bar) {
    // Maps each column to the word its error message uses. The bar count is left out because it
    // has a stricter check of its own.
    static const std::map<std::string, std::string> weighed = {
        {"total_length", "length"}, {"bar_diameter", "diameter"}, {"bartype_mass_per_length", "mass per length"}};
    // Gives the cell only when it holds no finite number; a missing column, a short row or a good
    // cell gives null.
    const auto stored = [&](const char* column) -> const quorvex::Variant* {
        const auto index = find_column(columns, column);
        return index && *index < row.cells.size() && holds_no_finite_number(row.cells[*index]) ? &row.cells[*index]
                                                                                               : nullptr;
    };
    // A count is refused as the weight summary refuses it, whole numbers within the exact doubles alone.
    const auto count = find_column(columns, "total_bars");
    // An empty count is passed over here and left to the presence check below, which names it
    // "number of bars".
    if (count && *count < row.cells.size() && !is_empty(row.cells[*count]))
        stored_bar_count(row.cells[*count], bar);
    // stored_number is called only for its refusal; the number it returns is dropped.
    for (const auto& [column, word] : weighed)
        if (const auto* cell = stored(column.c_str()))
            stored_number(*cell, bar, word.c_str());
    std::map<std::string, std::string> present = weighed;
    present.emplace("total_bars", "number of bars");
    require_present_cells(columns, row, named_bar(bar), present);
    require_finite_cells(columns, row, named_bar(bar), weighed, record_numbers(bar));
}

}  // namespace

GenerateTable_BendingSchedule::GenerateTable_BendingSchedule(std::shared_ptr<ProjectContext> context,
                                                             const CreateSchedule& request, int show_standard_shapes,
                                                             const std::string& sort_text, int rows_to_keep)
    : GenerateTable_RowList("bending_schedule", context, request.unit_options),
      m_images(request.image_options, request.unit_options),
      m_show_standard_shapes(show_standard_shapes != 0) {
    auto bars = context->query(
        query_text({bar_query, " where sheet_id = ", " and rev_id = ", " order by "}, request, sort_text));
    // The map is filled only here, so the pointers prepare_row takes into it stay valid from row
    // to row.
    for (Material& material : context->project.list_materials(ListMaterials{}).data)
        m_materials.emplace(material.id, std::move(material));
    const auto material_column = find_column(bars.column_specs, "material_id");
    if (!material_column)
        throw std::runtime_error("invalid program state, query did not return material_id column");
    m_material_column = *material_column;
    // Sorting has to precede start: the callback below compares a row with its neighbour, so bars
    // of one mark must lie together.
    sort_rows(bars.column_specs, bars.rows, bar_sort_columns(sort_text));
    m_mark_column = column_index(bars.column_specs, "mark");
    m_submark_column = column_index(bars.column_specs, "submark");
    // A minimal record keeps at least its first row: with none, the bar would be missing from the schedule.
    minimal_record_rows = [this, rows_to_keep = std::max(rows_to_keep, 1)] {
        const std::size_t row = current_row();
        // For the mark and submark pairs 1/a, 1/b, 2/empty, 2/empty the answers are -1,
        // rows_to_keep, -1, -1: a row must both repeat the mark above it and have a submark of its
        // own.
        const bool repeats = row > 0 && cell_string(row, m_mark_column) == cell_string(row - 1, m_mark_column);
        return repeats && !cell_string(row, m_submark_column).empty() ? rows_to_keep : -1;
    };
    m_code_folder = code_directory(context->code_id());
    add_picture_cell("{image}", [this] { return image(); });
    // Comes last, when the column indexes, callbacks and code folder that row handling reads are
    // set.
    start(std::move(bars));
}

std::string GenerateTable_BendingSchedule::cell_string(std::size_t row, std::size_t column) const {
    const auto& rows = table().rows;
    // A position out of range and a cell without text both read as empty, so callers cannot tell
    // them apart.
    if (row >= rows.size() || column >= rows[row].cells.size())
        return {};
    const auto& cell = rows[row].cells[column];
    return cell.value_string ? *cell.value_string : std::string();
}

void GenerateTable_BendingSchedule::next_row() {
    QVX_LOG(0) << "STEP()";
    GenerateTable_RowList::next_row();
}

void GenerateTable_BendingSchedule::set_hook(const std::string& prefix, const bond::nullable<Hook>& hook) {
    if (hook) {
        // The sign of the bend is dropped: -90 is shown as 90.
        set_number(prefix + "angle", std::fabs(hook->angle));
        set_number(prefix + "length", hook->length);
        set_number(prefix + "total_length", hook->total_length);
        set_text(prefix + "type", hook->type);
    } else {
        // The same four names are set without a hook too, so that none keeps the value of an
        // earlier row's hook.
        for (const char* name : {"angle", "length", "total_length", "type"})
            set_nil(prefix + name);
    }
}

void GenerateTable_BendingSchedule::prepare_row(const quorvex::model::table::Row& row) {
    // Kept in a member because image() draws the bar after this call has returned.
    m_bar = decode_raw<Rebar>(row.cells.front());
    const Rebar& bar = m_bar;
    require_finite_numbers(bar);
    require_finite_bar_cells(table().column_specs, row, bar);
    // Length of the whole mark: 10 bars of 2.5 give 25.
    set_number("total_length_mark", bar.total_bars * bar.total_length);
    set_text("entire_mark", entire_mark(bar));
    set_revision(filed_revision(table().column_specs, row));
    set_hook("hook_at_start_", bar.start_hook);
    set_hook("hook_at_end_", bar.end_hook);
    const auto material_id = stored_material_id(row.cells.at(m_material_column), named_bar(bar));
    // A bar may have no material, which clears it for the row, but an id absent from the loaded
    // list throws.
    if (material_id) {
        const auto material = m_materials.find(*material_id);
        if (material == m_materials.end())
            throw std::out_of_range("invalid unordered_map<K, T> key");
        set_material(&material->second);
    } else {
        set_material(nullptr);
    }
    // Mass per length times length times count: 2 * 3 * 10 gives 60.
    set_number("weight", bar.bar_type_mass_per_length * bar.total_length * bar.total_bars);
    set_properties(bar.properties, named_bar(bar));
    // After the checks of single cells, which name what is wrong with a cell in its own words.
    require_row_copies(table().column_specs, row, bar);
}

quorvex::docx::CellValue GenerateTable_BendingSchedule::image() {
    if (rows_at_end())
        return std::string("out of bounds");
    QVX_LOG(0) << "code_root_path=" << (m_code_folder ? m_code_folder->string() : std::string());
    const std::string shape_code = m_bar.shape_code ? *m_bar.shape_code : std::string();
    // A shape with a script in the code folder gets an empty cell unless standard shapes are asked
    // for; other shapes always go on to be drawn.
    if (has_shape_script(m_code_folder, shape_code) && !m_show_standard_shapes)
        return std::string();
    return quorvex::docx::Image{m_images.image(m_images.index(m_bar), m_code_folder)};
}

}  // namespace quorvex::model::cad
