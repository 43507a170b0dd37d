/*
 * Turns the current record of a schedule table into Lua globals and answers the template's tokens
 * from them. A row is published with set_row_globals first and completed through the other
 * setters; cell_value then either calls the drawing function registered for the token or fills its
 * placeholders from those globals. One interpreter serves the whole table, so a global keeps its
 * value until it is overwritten or set to nil, which is why what a record lacks is written as nil.
 * The free functions decode stored records and reject numbers that are not finite.
 */
#include "generate_table.h"

#include <bond/bond.h>
#include <qvx/store/records.h>

#include <boost/locale/encoding_utf.hpp>
#include <cmath>
#include <span>
#include <stdexcept>

#include "placeholders.h"
#include "row_order.h"
#include "schedule_query.h"
#include "stored_cells.h"

namespace quorvex::model::cad {
namespace {

std::string optional_text(const bond::nullable<std::string>& text) {
    return text ? *text : std::string();
}

// An integer column's whole number beyond 32 bits, which the store hands over as a real: shown as the integer
// it is, not in the fixed-point form of a real.
bool holds_wide_integer(const quorvex::model::table::ColumnSpec& column, const quorvex::Variant& cell) {
    // A stored 3000000000 passes and is shown as that integer, while 2.5 or 1e17 is left to the
    // real format. The upper bound also rules out infinity, which equals its own truncation, and
    // keeps the later cast to 64 bits exact.
    return column.data_type == quorvex::kInt32 && cell.value_double &&
           std::trunc(*cell.value_double) == *cell.value_double &&
           std::fabs(*cell.value_double) <= static_cast<double>(largest_shown_whole_number);
}

}  // namespace

// Absent parts add nothing: prefix "B", mark "12", no suffix and submark "a" give "B12.a", and
// without the submark "B12".
std::string entire_mark(const Rebar& bar) {
    std::string mark = optional_text(bar.mark_prefix) + bar.mark + optional_text(bar.mark_suffix);
    if (bar.submark)
        mark += "." + *bar.submark;
    return mark;
}

std::string entire_mark(const Fabric& fabric) {
    return optional_text(fabric.mark_prefix) + fabric.mark + optional_text(fabric.mark_suffix);
}

void require_finite_numbers(const Rebar& bar) {
    if (!std::isfinite(bar.total_length) || !std::isfinite(bar.bar_diameter) ||
        !std::isfinite(bar.bar_type_mass_per_length))
        throw std::runtime_error("The bar '" + entire_mark(bar) +
                                 "' has a length, diameter or mass per length that is not finite.");
}

void require_finite_numbers(const Fabric& fabric) {
    const FabricType& type = fabric.fabric_type;
    // The sheet numbers belong to the fabric's type, so one bad type fails each fabric that uses
    // it, under that fabric's own mark.
    for (const double number : {fabric.length, fabric.width, fabric.fabric_weight, type.overall_length,
                                type.overall_width, type.sheet_mass}) {
        if (!std::isfinite(number))
            throw std::runtime_error("The fabric '" + entire_mark(fabric) +
                                     "' has a size or weight, or a sheet size or mass, that is not finite.");
    }
}

void require_finite_numbers(const BarSpacer& spacer) {
    if (!std::isfinite(spacer.weight_per_piece) || !std::isfinite(spacer.length))
        throw std::runtime_error("The bar spacer '" + spacer.mark + "' has a length or weight that is not finite.");
}

template <typename Record>
Record decode_raw(const quorvex::Variant& cell) {
    // A cell without a string is decoded as zero bytes. The empty string is a named local because
    // the reference and the span below must still point at something alive while from_blob reads.
    const std::string empty;
    const std::string& bytes = cell.value_string ? *cell.value_string : empty;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return qvx::store::from_blob<Record>(std::span<const std::uint8_t>(data, bytes.size()));
}

// The template's body is visible only in this source file, so a further record type needs its own
// line here, or its callers do not link.
template Rebar decode_raw(const quorvex::Variant&);
template Fabric decode_raw(const quorvex::Variant&);
template Revision decode_raw(const quorvex::Variant&);
template Material decode_raw(const quorvex::Variant&);
template BarSpacer decode_raw(const quorvex::Variant&);

Revision filed_revision(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                        const quorvex::model::table::Row& row) {
    // Relies on the query selecting the revision's record as its last column; a column appended
    // after it would be decoded instead.
    Revision revision = decode_raw<Revision>(row.cells.back());
    if (const auto& uid = row.cells.at(column_index(columns, "rev_uid")).value_string)
        revision.uid = *uid;
    return revision;
}

GenerateTable::GenerateTable(std::string table_name, std::shared_ptr<ProjectContext> context,
                             const qvx::units::v1::FormatOptionsCollection& unit_options)
    : m_lua(make_sandbox()), m_table_name(std::move(table_name)), m_context(std::move(context)) {
    std::optional<settings::TableConfig> settings;
    // Looked up through the member, as the parameter has already been moved from. The setting is
    // copied, so a later change in the context does not reach this table.
    const auto found = m_context->table_settings.find(m_table_name);
    if (found != m_context->table_settings.end())
        settings = found->second;
    m_numbers = std::make_unique<ColumnNumbers>(unit_options, std::move(settings));
}

void GenerateTable::add_picture_cell(const std::string& token, CellFunction draw) {
    // The error is caught per cell, so a drawing that fails costs only its own cell and the rest
    // of the table is still made.
    m_cell_functions[token] = [draw = std::move(draw)]() -> quorvex::docx::CellValue {
        try {
            return draw();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
    };
}

quorvex::docx::CellValue GenerateTable::cell_value(const std::string& token) {
    // The whole token has to match, so a registered name with other text around it is treated as
    // placeholder text.
    const auto function = m_cell_functions.find(token);
    if (function != m_cell_functions.end())
        return function->second();
    return evaluate_placeholders(token);
}

std::string GenerateTable::evaluate_placeholders(const std::string& token) {
    return replace_placeholders(token, [this](const std::string& expression) -> std::string {
        try {
            // The added "or" turns nil and false into an empty text. The parentheses keep the
            // expression one operand, so that the fallback applies to its whole value.
            return m_expressions.evaluate("(" + expression + ") or [[]]");
        } catch (const ScriptLimitExceeded&) {
            // This handler has to stand before the general one, which would answer an exceeded
            // budget with an empty cell and let the next placeholder run.
            throw;
        } catch (const std::exception&) {
            return {};  // a placeholder that fails shows nothing
        }
    });
}

std::string GenerateTable::format_number(const std::string& key, double value) {
    return m_numbers->format(key, value);
}

void GenerateTable::set_row_globals(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                                    const quorvex::model::table::Row& row) {
    // Cleared before the columns are published: a property may have had a column's name, and
    // clearing it afterwards would erase the new row's cell. For the same reason set_properties
    // has to be called after this method.
    for (const std::string& key : m_property_globals)
        set_nil(key);
    m_property_globals.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string& name = columns[i].name;
        const quorvex::Variant empty;
        // A row shorter than the column list gives nil for the remaining columns, so no value of
        // the previous row shows through.
        const quorvex::Variant& cell = i < row.cells.size() ? row.cells[i] : empty;
        // Integers reach the script as numbers it can compute with. Reals arrive as formatted
        // text, so an expression sees the rounded form, not the stored value.
        if (cell.value_int32)
            set_integer(name, *cell.value_int32);
        else if (holds_wide_integer(columns[i], cell))
            set_integer(name, static_cast<std::int64_t>(*cell.value_double));
        else if (cell.value_double)
            // The checks of each table name the record whose stored cell is no number.
            set_text(name, format_number(name, *cell.value_double));
        else if (cell.value_string)
            set_text(name, *cell.value_string);
        else if (cell.bool_)
            set_global_bool(lua(), name, *cell.bool_);
        else
            set_nil(name);
    }
}

void GenerateTable::set_number(const std::string& key, double value) {
    // Finite sizes and weights can still multiply or add up beyond every double; the table would show "inf".
    if (!std::isfinite(value))
        throw std::runtime_error("The schedule's '" + key +
                                 "' of a row is beyond the numbers a schedule shows: a size, count or weight of "
                                 "the row is too large or not finite.");
    set_text(key, format_number(key, value));
}

void GenerateTable::set_text(const std::string& key, const std::string& text) {
    set_global_text(lua(), key, text);
}

void GenerateTable::set_integer(const std::string& key, std::int64_t value) {
    set_global_integer(lua(), key, value);
}

void GenerateTable::set_nil(const std::string& key) {
    set_global_nil(lua(), key);
}

void GenerateTable::set_optional_text(const std::string& key, const std::optional<std::string>& text) {
    // Nil rather than an empty string, because Lua counts an empty string as true: a template's "x
    // or y" falls back to y only when x is nil or false.
    if (text)
        set_text(key, *text);
    else
        set_nil(key);
}

void GenerateTable::set_properties(const std::map<std::string, quorvex::Variant>& properties,
                                   const std::string& subject) {
    // Checks the whole map before the first property is published, so a rejected record leaves
    // none of its properties behind.
    require_finite_properties(properties, subject);
    for (const auto& [key, value] : properties) {
        set_text(key, variant_text(value));
        // Records differ in the properties they have. The remembered key lets the next
        // set_row_globals remove this one even if the next record lacks it.
        m_property_globals.insert(key);
    }
}

void GenerateTable::set_revision(const Revision& revision) {
    require_finite_properties(revision.properties, "revision '" + revision.name + "'");
    std::map<std::string, std::string> fields;
    for (const auto& [key, value] : revision.properties)
        fields[key] = variant_text(value);
    // Written after the properties, so a property called "uid" or "name" cannot replace the
    // revision's own. The table is built anew on each call and needs no clearing.
    fields["uid"] = revision.uid;
    fields["name"] = revision.name;
    set_global_table(lua(), "revision", fields);
}

void GenerateTable::set_material(const Material* material) {
    // The pointers refer into the material and are used only within this call; without a material
    // they are all null, and the loop then clears what an earlier row set.
    const std::pair<const char*, const std::string*> parts[] = {
        {"material_identity_name", material ? &material->identity.name : nullptr},
        {"material_identity_description", material ? &material->identity.description : nullptr},
        {"material_identity_comment", material ? &material->identity.comment : nullptr},
        {"material_identity_keyword", material ? &material->identity.keyword : nullptr},
        {"material_physical_name", material ? &material->physical.name : nullptr},
        {"material_physical_description", material ? &material->physical.description : nullptr},
        {"material_physical_comment", material ? &material->physical.comment : nullptr},
        {"material_physical_keyword", material ? &material->physical.keyword : nullptr},
    };
    for (const auto& [key, text] : parts) {
        if (text)
            set_text(key, *text);
        else
            set_nil(key);
    }
}

}  // namespace quorvex::model::cad
