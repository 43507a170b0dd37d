#pragma once
// The common part of every schedule table: the interpreter that holds the current record's variables, the
// number formats, and the answers to the template's tokens.

#include <qvx/docx/docx.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cad_types.h"
#include "lua_sandbox.h"
#include "number_format.h"
#include "project_context.h"

namespace quorvex::model::cad {

/// The text of a record's mark: prefix, mark, suffix and, for a bar with a submark, "." and the submark.
std::string entire_mark(const Rebar& bar);
std::string entire_mark(const Fabric& fabric);

/// Throws std::runtime_error naming the bar's mark when its length, diameter or mass per length is NaN or
/// infinite: such a bar has no weight, and summed into a table it would hide the weights of all others.
void require_finite_numbers(const Rebar& bar);
/// The same for a fabric whose length, width or weight, or whose type's sheet size or sheet mass, is NaN or
/// infinite: its weights would be shown as "nan", and its pieces could not be nested.
void require_finite_numbers(const Fabric& fabric);
/// The same for a bar spacer whose length or weight per piece is NaN or infinite.
void require_finite_numbers(const BarSpacer& spacer);

/// A record of the store decoded from the bytes of its "raw" column.
template <typename Record>
Record decode_raw(const quorvex::Variant& cell);

/// The revision a row of a schedule query is filed under: the record in the row's last cell, with the `uid` of the
/// revision's row from its cell "rev_uid", which a uid the store made lives in alone. A NULL cell keeps the
/// record's own.
Revision filed_revision(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                        const quorvex::model::table::Row& row);

class GenerateTable : public quorvex::docx::DOCX::RecordGeneratorInterface {
  public:
    using CellFunction = std::function<quorvex::docx::CellValue()>;

    GenerateTable(std::string table_name, std::shared_ptr<ProjectContext> context,
                  const qvx::units::v1::FormatOptionsCollection& unit_options);

    /// A token with a cell function of its own gets that function's value; any other token is the text
    /// with each "{expression}" replaced by the expression's value over the record's variables (empty when
    /// it fails).
    quorvex::docx::CellValue cell_value(const std::string& token) override;

    /// `value` as the column `key` shows it: with the unit format of the column's unit kind and the
    /// table's setting for the column, else in fixed notation with six decimals.
    std::string format_number(const std::string& key, double value);

  protected:
    /// Registers `draw` as the cell function of `token`; an error while drawing shows as its message instead.
    void add_picture_cell(const std::string& token, CellFunction draw);

    /// Publishes every cell of the row under its column's name, after clearing the properties that an
    /// earlier record published.
    void set_row_globals(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                         const quorvex::model::table::Row& row);
    /// Publishes `value` formatted for `key`. Throws std::runtime_error naming `key` when it is not finite.
    void set_number(const std::string& key, double value);
    void set_text(const std::string& key, const std::string& text);
    void set_integer(const std::string& key, std::int64_t value);
    void set_nil(const std::string& key);
    void set_optional_text(const std::string& key, const std::optional<std::string>& text);
    /// Publishes a record's properties as text; they are cleared again before the next record. Throws
    /// std::runtime_error naming `subject` ("bar '2.a'") for a property that is not finite.
    void set_properties(const std::map<std::string, quorvex::Variant>& properties, const std::string& subject);
    /// The global table "revision": "uid", "name" and the revision's properties, which must be finite.
    void set_revision(const Revision& revision);
    /// The eight material variables, or nil for all of them without a material.
    void set_material(const Material* material);

  private:
    lua_State* lua() const { return *m_lua; }
    std::string evaluate_placeholders(const std::string& token);

    std::unique_ptr<qvx::lua::State> m_lua;
    CompiledExpressions m_expressions{*m_lua};
    std::map<std::string, CellFunction> m_cell_functions;
    std::string m_table_name;
    std::unique_ptr<ColumnNumbers> m_numbers;
    std::shared_ptr<ProjectContext> m_context;
    std::set<std::string> m_property_globals;
};

}  // namespace quorvex::model::cad
