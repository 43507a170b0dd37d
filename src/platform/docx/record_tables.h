#pragma once
// Record tables: tables whose first row holds directive lines, filled record by record from a source.

#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "qvx/docx/docx.h"
#include "runs.h"

namespace quorvex::docx {

/// Writes a value in place of a token.
using PutValue = std::function<void(const Token& token, const CellValue& value)>;

/// A table that has been filled, and how many records it received.
struct FilledTable {
    pugi::xml_node table;
    int records = 0;
};

/// The directive lines of a table: the texts of its first row's paragraphs that hold more than blanks.
std::vector<std::string> directive_lines(pugi::xml_node table);

/// The record tables below `root` in document order: those whose first directive line begins with "@quorvex",
/// leaving out tables inside other record tables.
std::vector<pugi::xml_node> record_tables_below(pugi::xml_node root);

/// Removes the directive row and fills the table from `source`: the record rows once per record (or the
/// source's minimal number of them), the footer rows after the last record; for a source of nesting level 2 a
/// copy of the table for each of its tables, which replace the template table. Returns the filled tables.
std::vector<FilledTable> fill_record_table(pugi::xml_node table, DOCX::RecordGeneratorInterface& source,
                                           const PutValue& put);

/// True when no cell of the row shows text other than blanks, nor a picture.
bool row_is_empty(pugi::xml_node row);

}  // namespace quorvex::docx
