/*
 * Turns the rows of one query into schedule records, one current row at a time. Each constructor
 * runs its query and hands the result to `start`, which publishes the first row; `next_row`
 * publishes the following ones. Both go through `prepare`, which sets the row's columns and then
 * calls the `prepare_row` of the kind for checks and computed values. Cells are partly read by
 * position, so the select lists and the code that reads them must change together.
 */
#include "row_lists.h"

#include <qvx/log/log.h>

#include <algorithm>

#include "code_directories.h"
#include "row_order.h"
#include "schedule_query.h"
#include "stored_cells.h"

namespace quorvex::model::cad {
namespace {

// `fa.raw` must stay the first column, since `prepare_row` decodes the fabric from the front cell.
// The left join keeps fabrics without a matching revision, with NULL in the `rev` columns.
constexpr const char* fabric_query =
    " select     fa.raw,    fa.member,    fa.mark,    fa.mark_suffix,    fa.mark_prefix,    fa.comment,    fa.raw,"
    "    fa.member_multiplier,    fa.fabrics_per_member,    fa.total_fabrics,    fa.length,    fa.width,"
    "    fa.standard_bend_diameter,    fa.shape_code,    fa.fabric_weight,    fa.A,    fa.B,    fa.C,    fa.D,"
    "    fa.E,    fa.F,    fa.R,    fa.A_rounded,    fa.B_rounded,    fa.C_rounded,    fa.D_rounded,"
    "    fa.E_rounded,    fa.F_rounded,    fa.R_rounded,     rev.id as rev_id,    rev.sheet_id as sheet_id,"
    "    rev.uid as rev_uid,    rev.raw as revision_raw"
    "  from fabric as fa left join revision as rev on fa.rev_id = rev.id";

// `prepare_row` reads this list by position: the mark as the fourth column, `mp.material_id` and
// `mat.raw` as the last two. The left join on material keeps a part whose material is gone, with
// NULL in `mat_raw`.
constexpr const char* mounting_part_query =
    "select mp.quantity, mp.family_name, mp.manufacturer, mp.mark, mp.comment, mp.keynote, mp.model, mp.url,"
    " mp.description, mp.cost, mp.order_number, mp.catalog, mp.mark_prefix, mp.mark_suffix, mp.rev_id as rev_id, "
    " rev.sheet_id as sheet_id, mp.material_id, mat.raw as mat_raw  from MountingPart as mp left join revision as rev"
    " on mp.rev_id = rev.id left join material as mat on mat.id = mp.material_id ";

// The mark of a mounting part row; its material id and material record are the last two cells.
constexpr std::size_t mounting_part_mark_cell = 3;

// `bs.raw` must stay first and `rev.raw` last, because `prepare_row` takes them as the front and
// back cells. The sheet comes from the spacer itself, so a spacer without a revision can still
// match the sheet condition.
constexpr const char* bar_spacer_query =
    "select bs.raw, bs.mark, bs.sheet_id, bs.name, bs.quantity, bs.rev_id, bs.length, bs.description, "
    " bs.weight_per_piece,"
    " rev.uid as rev_uid, rev.raw as rev_raw  from barspacer as bs left join revision as rev on bs.rev_id = rev.id ";

bool has_table(ProjectContext& context, const std::string& name) {
    const auto result = context.query("select name from sqlite_master where type = 'table' and name = '" + name + "'");
    return !result.rows.empty();
}

}  // namespace

// Calls the virtual `prepare_row` through `prepare`, so it belongs in the body of the concrete
// class's constructor: there the override is already in force and the members it uses exist. In a
// base constructor the call would not reach the override.
void GenerateTable_RowList::start(quorvex::model::table::VariantCellTable table) {
    m_table = std::move(table);
    m_row = 0;
    prepare();
}

void GenerateTable_RowList::next_row() {
    ++m_row;
    prepare();
}

// Publishes nothing when the table is empty or the last row has been passed; whatever the previous
// row set is then left as it was.
void GenerateTable_RowList::prepare() {
    if (rows_at_end())
        return;
    const auto& row = m_table.rows[m_row];
    // The columns go first, so that a value the kind computes under a column's own name, such as
    // `weight_per_piece` of a bar spacer, is set after the raw one.
    set_row_globals(m_table.column_specs, row);
    prepare_row(row);
}

// The code folder is looked up once for all rows. `context` is passed on to the base as a copy,
// not moved, because the code folder and the query below still need it. A project without
// "code_id" makes the construction throw.
GenerateTable_FabricSchedule::GenerateTable_FabricSchedule(std::shared_ptr<ProjectContext> context,
                                                           const CreateSchedule& request, const std::string& sort_text)
    : GenerateTable_RowList("fabric_schedule", context, request.unit_options),
      m_images(request.image_options, request.unit_options),
      m_code_folder(code_directory(context->code_id())) {
    auto result = context->query(
        query_text({fabric_query, " where sheet_id = ", " and rev_id = ", " order by "}, request, sort_text));
    // The callback draws `m_fabric`, so it shows whichever row is current when the cell is
    // evaluated, not the one current here.
    add_picture_cell("{image}", [this] { return image(); });
    // The query has already ordered the rows by the same text, but the sort below redoes it in
    // natural order, so that mark "9" comes before "10". Without a mark key, mark is added as the
    // last one: "member" sorts by member, then mark, while "mark desc" stays as it is.
    std::vector<SortKey> keys = sort_keys(sort_text);
    if (std::none_of(keys.begin(), keys.end(), [](const SortKey& key) { return key.names("mark"); }))
        keys.push_back({"mark"});
    // Must come before `start`, which publishes the first row at once. Rows equal in every key
    // keep the order of the query.
    sort_rows(result.column_specs, result.rows, keys);
    start(std::move(result));
}

void GenerateTable_FabricSchedule::prepare_row(const quorvex::model::table::Row& row) {
    // Kept in a member because `image` needs the fabric after this method has returned.
    m_fabric = decode_raw<Fabric>(row.cells.front());
    const Fabric& fabric = m_fabric;
    require_finite_numbers(fabric);
    const std::string subject = "fabric '" + entire_mark(fabric) + "'";
    require_present_cells(table().column_specs, row, subject,
                          {{"fabric_weight", "weight"}, {"total_fabrics", "number of pieces"}});
    require_whole_counts(table().column_specs, row, subject, {{"total_fabrics", "number of pieces"}});
    require_finite_cells(table().column_specs, row, subject, {}, record_numbers(fabric));
    require_row_copies(table().column_specs, row, fabric);
    const FabricType& type = fabric.fabric_type;
    // An empty description or type name in the record is passed on as no value instead of as an
    // empty text.
    set_optional_text("description", type.description.empty() ? std::nullopt : std::optional(type.description));
    set_optional_text("type_name", type.type_name.empty() ? std::nullopt : std::optional(type.type_name));
    set_number("overall_length", type.overall_length);
    set_number("overall_width", type.overall_width);
    set_number("sheet_mass", type.sheet_mass);
    // Total weight of the mark, from the decoded record: 4 fabrics of weight 12.5 give 50.
    set_number("weight_mark", fabric.total_fabrics * fabric.fabric_weight);
    set_text("entire_mark", entire_mark(fabric));
    set_revision(filed_revision(table().column_specs, row));
    set_material(&type.material);
    set_properties(fabric.properties, subject);
}

quorvex::docx::CellValue GenerateTable_FabricSchedule::image() {
    if (rows_at_end())
        return std::string("out of bounds");
    QVX_LOG(0) << "code_root_path=" << (m_code_folder ? m_code_folder->string() : std::string());
    // A fabric without a shape code has no bending to draw, so its cell is an empty text and the
    // cache is not touched.
    if (!m_fabric.shape_code)
        return std::string();
    // The picture code takes bars, so the fabric's shape is carried over into one. Hooks, end
    // treatments and geometry keep their defaults, hence fabrics with equal shape code and
    // dimensions share a picture.
    Rebar bar;
    bar.shape_code = m_fabric.shape_code;
    bar.parameters_exact = m_fabric.parameters_exact;
    bar.parameters_rounded = m_fabric.parameters_rounded;
    return quorvex::docx::Image{m_images.image(m_images.index(bar), m_code_folder)};
}

GenerateTable_MountingPartsSchedule::GenerateTable_MountingPartsSchedule(std::shared_ptr<ProjectContext> context,
                                                                         const CreateSchedule& request,
                                                                         const std::string& sort_text)
    : GenerateTable_RowList("mounting_parts", context, request.unit_options) {
    // Checked first because SQLite rejects a select from a table that does not exist. Starting
    // with an empty table puts the list at its end at once, so it has no rows.
    if (!has_table(*context, "MountingPart")) {
        start({});
        return;
    }
    start(context->query(query_text({mounting_part_query, " where rev.sheet_id = ", " and rev_id = ", "  order by "},
                                    request, sort_text)));
}

void GenerateTable_MountingPartsSchedule::prepare_row(const quorvex::model::table::Row& row) {
    // A NULL mark is shown as an empty one between the quotes.
    const auto& mark = row.cells.at(mounting_part_mark_cell).value_string;
    const std::string part = "mounting part '" + (mark ? *mark : std::string()) + "'";
    require_finite_cells(table().column_specs, row, part);
    // The last cell is `mat.raw`; it holds a string only when the join found the material.
    const auto& material = row.cells.back();
    if (material.value_string) {
        const Material decoded = decode_raw<Material>(material);
        set_material(&decoded);
        return;
    }
    // The store deletes a material that only mounting parts name, as their table holds no key to it: such a
    // part shows no material. An id that could never name one fails.
    stored_material_id(row.cells.at(row.cells.size() - 2), part);
    set_material(nullptr);
}

GenerateTable_BarSpacer::GenerateTable_BarSpacer(std::shared_ptr<ProjectContext> context, const CreateSchedule& request,
                                                 const std::string& sort_text)
    : GenerateTable_RowList("barspacer", context, request.unit_options) {
    start(context->query(query_text({bar_spacer_query, " where bs.sheet_id = ", " and bs.rev_id = ", "  order by "},
                                    request, sort_text)));
}

void GenerateTable_BarSpacer::prepare_row(const quorvex::model::table::Row& row) {
    const BarSpacer spacer = decode_raw<BarSpacer>(row.cells.front());
    require_finite_numbers(spacer);
    const std::string subject = "bar spacer '" + spacer.mark + "'";
    require_present_cells(table().column_specs, row, subject, {{"quantity", "number of pieces"}});
    require_whole_counts(table().column_specs, row, subject, {{"quantity", "number of pieces"}});
    require_finite_cells(table().column_specs, row, subject);
    require_row_copies(table().column_specs, row, spacer);
    // The stored weight is in grams and the schedule shows kilograms: 250 becomes 0.25, and 8 such
    // pieces give a `weight_mark` of 2. The comparison with the row's copies comes before this and
    // uses the unconverted record.
    const double weight_per_piece = spacer.weight_per_piece / 1000;
    set_number("weight_per_piece", weight_per_piece);
    set_number("weight_mark", spacer.quantity * weight_per_piece);
    set_properties(spacer.properties, subject);
    // The store keeps a spacer added without a revision, or whose revision was deleted: it shows none.
    const auto& revision = row.cells.back();
    // The last cell is `rev.raw`, which is NULL when the join found no revision.
    if (revision.value_string)
        set_revision(filed_revision(table().column_specs, row));
    else
        set_nil("revision");
}

}  // namespace quorvex::model::cad
