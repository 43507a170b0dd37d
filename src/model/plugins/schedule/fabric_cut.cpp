/*
 * Nests the fabric pieces into sheets type by type and shows each different sheet layout as one
 * row with its count, weights and picture. The constructor does all the querying, checking and
 * nesting and leaves the result in m_groups, one group for each fabric type and so one table.
 * After that only the position m_group and m_layout moves: next_table and next_row advance it and
 * prepare_layout fills the cells for it, while image reads the same position.
 */
#include "fabric_cut.h"

#include <qvx/bin_packing/bin_packing.h>
#include <qvx/model/cad/create_pixmap.h>

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "row_order.h"
#include "schedule_query.h"
#include "stored_cells.h"

namespace quorvex::model::cad {
namespace {

using quorvex::model::bin_packing::RectsOutput;

// The most pieces of one fabric type nested into a plan. This many take a fraction of a second spread over many
// sheets and about two seconds in rows and columns over one, and each piece is held in memory, so a count typed
// wrong must be refused before nesting.
constexpr std::size_t most_pieces_of_a_plan = 100000;

// fa.raw must stay the first column, because the constructor decodes the front cell of each row.
// The left joins keep fabrics whose revision or type record is absent.
constexpr const char* fabric_query =
    " select     fa.raw,     ref_fab.type as ref_fabric_type_name,     ref_fab.overall_width as "
    "ref_fabric_overall_width,"
    "     ref_fab.overall_length as ref_fabric_overall_length,     ref_fab.sheet_mass as ref_fabric_sheet_mass,"
    "     ref_fab.description as ref_fabric_description,     ref_fab.raw as ref_fabric_raw,"
    // The fabric's own columns that the plan takes from its record, for the record to be compared with.
    "     fa.mark, fa.mark_prefix, fa.mark_suffix, fa.total_fabrics, fa.length, fa.width "
    "  from fabric as fa left join revision as rev on fa.rev_id = rev.id"
    " left join fabric_type as ref_fab on fa.fabric_type_id = ref_fab.id";

std::string cut_query_text(const CreateSchedule& request, const std::string& sort_text) {
    std::string text = fabric_query;
    if (const auto revision = revision_filter(request))
        text += " where fa.rev_id = " + std::to_string(*revision);
    // The sort text enters the query as it is, so it must be a plain column list, which
    // sort_text_option ensures for directives.
    return text + " order by " + sort_text;
}

// A sheet's pieces as bytes, leaving out the sheet number.
std::string layout_key(const std::vector<RectsOutput>& pieces) {
    // Numbers are compared by their exact bytes and pieces in their order, so two sheets are equal
    // only if they list identical pieces in the same sequence.
    std::string key;
    auto add = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    for (const RectsOutput& piece : pieces) {
        add(piece.x);
        add(piece.y);
        add(piece.z);
        add(piece.width);
        add(piece.height);
        // The length goes before the name so that the end of a name cannot be confused with the
        // bytes of the next piece.
        add(piece.name.size());
        key += piece.name;
    }
    return key;
}

}  // namespace

// The first pass gathers the pieces by sheet number, the second merges equal sheets, both in order
// of first appearance. If sheets 1 and 3 are alike and 2 differs, the result is {2, layout of 1}
// and {1, layout of 2}; the counts add up to the number of sheets used.
std::vector<std::pair<std::int32_t, std::vector<RectsOutput>>> distinct_layouts(
    const std::vector<RectsOutput>& placed) {
    std::vector<std::vector<RectsOutput>> sheets;
    std::unordered_map<std::int32_t, std::size_t> sheet_position;
    for (const RectsOutput& piece : placed) {
        const auto [found, added] = sheet_position.emplace(piece.sheet, sheets.size());
        if (added)
            sheets.emplace_back();
        sheets[found->second].push_back(piece);
    }
    std::vector<std::pair<std::int32_t, std::vector<RectsOutput>>> layouts;
    std::unordered_map<std::string, std::size_t> layout_position;
    for (auto& sheet : sheets) {
        const auto [found, added] = layout_position.emplace(layout_key(sheet), layouts.size());
        // The count starts at 0 because the increment below also counts the first sheet.
        if (added)
            layouts.emplace_back(0, std::move(sheet));
        ++layouts[found->second].first;
    }
    return layouts;
}

GenerateTable_FabricCut::GenerateTable_FabricCut(std::shared_ptr<ProjectContext> context, const CreateSchedule& request,
                                                 const std::string& sort_text)
    : GenerateTable("fabric_cut", context, request.unit_options), m_image_options(request.image_options) {
    const auto table = context->query(cut_query_text(request, sort_text));
    // The map orders the types by name, so the tables follow that order; the sort text only
    // decides the order in which pieces are handed to the nesting.
    std::map<std::string, std::pair<FabricType, std::vector<bin_packing::Rectangle>>> pieces_by_type;
    for (const auto& row : table.rows) {
        // Another program may have emptied the record; its pieces would drop out of the plan unseen.
        if (row.cells.empty() || !row.cells.front().value_string)
            throw std::runtime_error(
                "A fabric row of the project holds no fabric record, so its pieces cannot be "
                "nested.");
        const Fabric fabric = decode_raw<Fabric>(row.cells.front());
        require_finite_numbers(fabric);
        require_row_copies(table.column_specs, row, fabric);
        auto& [type, pieces] = pieces_by_type[fabric.fabric_type.type_name];
        type = fabric.fabric_type;
        // Comparing with the remaining room avoids an overflowing sum, and the room cannot wrap
        // because this check keeps pieces.size() within the limit. With 99990 pieces held, 10 more
        // pass and 11 throw.
        if (fabric.total_fabrics > 0 &&
            static_cast<std::size_t>(fabric.total_fabrics) > most_pieces_of_a_plan - pieces.size())
            throw std::runtime_error("The fabric pieces of type '" + fabric.fabric_type.type_name + "' are more than " +
                                     std::to_string(most_pieces_of_a_plan) + ", the most that a cutting plan nests.");
        for (std::int32_t i = 0; i < fabric.total_fabrics; ++i)
            pieces.push_back({entire_mark(fabric), fabric.width, fabric.length});
    }
    for (auto& [name, type_and_pieces] : pieces_by_type) {
        auto& [type, pieces] = type_and_pieces;
        const auto placed = qvx::bin_packing::pack(qvx::bin_packing::Width(type.overall_width),
                                                   qvx::bin_packing::Height(type.overall_length), pieces);
        // A type whose fabrics all have a count of zero has no pieces and is no error; it becomes
        // a group without layouts.
        if (placed.empty() && !pieces.empty())
            throw std::runtime_error("The fabric pieces of type '" + name + "' do not fit its sheets of " +
                                     fixed_text(type.overall_width) + " x " + fixed_text(type.overall_length) + ".");
        Group& group = m_groups.emplace_back();
        group.type = type;
        for (auto& [count, layout_pieces] : distinct_layouts(placed)) {
            group.layouts.push_back({count, std::move(layout_pieces)});
            group.sheets += count;
        }
    }
    // The callback holds this object's address, so the generator must not be moved or copied while
    // the cell is in use.
    add_picture_cell("{image}", [this] { return image(); });
    // The first row has to be filled here, since next_row advances before it fills.
    prepare_layout();
}

bool GenerateTable_FabricCut::rows_at_end() const {
    // tables_at_end is asked first so that m_groups is not indexed once the tables are used up.
    return tables_at_end() || m_layout >= m_groups[m_group].layouts.size();
}

void GenerateTable_FabricCut::next_table() {
    if (tables_at_end())
        return;
    ++m_group;
    m_layout = 0;
    prepare_layout();
}

void GenerateTable_FabricCut::next_row() {
    ++m_layout;
    prepare_layout();
}

void GenerateTable_FabricCut::prepare_layout() {
    if (rows_at_end())
        return;
    const Group& group = m_groups[m_group];
    const Layout& layout = group.layouts[m_layout];
    set_number("width", group.type.overall_width);
    set_number("length", group.type.overall_length);
    set_number("fabric_weight", group.type.sheet_mass);
    set_text("fabric_type", group.type.type_name);
    set_integer("number_of_layout", layout.count);
    // With a sheet mass of 50, a layout used 3 times in a type of 5 sheets gives 150 here and 250
    // for the type. The type's totals are the same on each of its rows.
    set_number("layout_total_weight", layout.count * group.type.sheet_mass);
    set_number("type_total_weight", group.sheets * group.type.sheet_mass);
    set_integer("type_total_number", group.sheets);
}

quorvex::docx::CellValue GenerateTable_FabricCut::image() {
    if (rows_at_end())
        return std::string();
    const Group& group = m_groups[m_group];
    bin_packing::ReferenceRectangle sheet;
    sheet.width = group.type.overall_width;
    // Length goes to height just as in the call to pack, so the piece positions fit the drawn
    // sheet.
    sheet.height = group.type.overall_length;
    return quorvex::docx::Image{
        qvx::model::cad::create_pixmap_fabric_cut(sheet, group.layouts[m_layout].pieces, m_image_options)};
}

}  // namespace quorvex::model::cad
