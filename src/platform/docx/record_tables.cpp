/*
 * Finds the tables of a template whose first text is a directive, and writes a source's records
 * into them. directive_lines has to be called before fill_record_table, which removes the first
 * row. layout_of sorts the remaining rows into record rows, which serve as patterns, and footer
 * rows; TableFiller copies the patterns for each record and fills their tokens. The position in
 * the data lives in the source, which the loops here move on.
 */
#include "record_tables.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace quorvex::docx {
namespace {

constexpr std::string_view directive_marker = "@quorvex";

bool is_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
}

std::vector<pugi::xml_node> rows_of(pugi::xml_node table) {
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node row : table.children("w:tr")) {
        rows.push_back(row);
    }
    return rows;
}

bool row_holds_token(pugi::xml_node row) {
    const std::vector<pugi::xml_node> paragraphs = paragraphs_below(row);
    return std::any_of(paragraphs.begin(), paragraphs.end(),
                       [](pugi::xml_node paragraph) { return holds_token(paragraph_text(paragraph)); });
}

// The rows of a table without its directive row: record rows are the first run of rows holding tokens,
// footer rows the later rows holding tokens.
struct TableLayout {
    std::vector<pugi::xml_node> record_rows;
    std::vector<pugi::xml_node> footer_rows;
};

// Where four rows hold tokens as yes, yes, no, yes, the first two are record rows, the fourth is a
// footer row, and the third is in neither list and stays as it is.
TableLayout layout_of(pugi::xml_node table) {
    TableLayout layout;
    for (pugi::xml_node row : rows_of(table)) {
        const bool tokens = row_holds_token(row);
        const bool in_record_run = !layout.record_rows.empty() && layout.record_rows.back().next_sibling("w:tr") == row;
        if (tokens && (layout.record_rows.empty() || in_record_run) && layout.footer_rows.empty()) {
            layout.record_rows.push_back(row);
        } else if (tokens) {
            layout.footer_rows.push_back(row);
        }
    }
    return layout;
}

class TableFiller {
  public:
    TableFiller(DOCX::RecordGeneratorInterface& source, const PutValue& put) : source_(source), put_(put) {}

    // Writes the records of the source's current table into `table`; returns how many.
    int write_records(pugi::xml_node table, const TableLayout& layout) {
        int records = 0;
        while (!source_.rows_at_end()) {
            // -1 stands for all record rows. With three of them, 1 copies just the first, 5 is cut
            // to three, and 0 writes nothing though the record still counts.
            const int keep = source_.minimal_record_rows ? source_.minimal_record_rows() : -1;
            const std::size_t rows =
                keep < 0 ? layout.record_rows.size() : std::min<std::size_t>(keep, layout.record_rows.size());
            for (std::size_t i = 0; i < rows; ++i) {
                // Inserted before the first pattern row, the copies keep their order, and the
                // patterns keep their tokens for the next record. Without record rows the loop
                // does not run, so front() is not called on an empty list.
                fill_row(table.insert_copy_before(layout.record_rows[i], layout.record_rows.front()));
            }
            ++records;
            source_.next_row();
        }
        return records;
    }

    // Must come after the last write_records for this table, which copies from the pattern rows
    // removed here and inserts before them.
    void finish(pugi::xml_node table, const TableLayout& layout) {
        for (pugi::xml_node row : layout.record_rows) {
            table.remove_child(row);
        }
        for (pugi::xml_node row : layout.footer_rows) {
            fill_row(row);
        }
    }

  private:
    void fill_row(pugi::xml_node row) {
        // The paragraphs are listed before any value goes in, so ones that `put_` adds are not
        // searched for tokens.
        for (pugi::xml_node paragraph : paragraphs_below(row)) {
            for (const Token& token : isolate_tokens(paragraph)) {
                put_(token, source_.cell_value(token.text));
            }
        }
    }

    DOCX::RecordGeneratorInterface& source_;
    const PutValue& put_;
};

// All the source's tables run on in the one table: two with 3 and 4 records give 7. Without any,
// the table stays, less its record rows.
FilledTable fill_single(pugi::xml_node table, TableFiller& filler, DOCX::RecordGeneratorInterface& source) {
    const TableLayout layout = layout_of(table);
    FilledTable filled{table};
    while (!source.tables_at_end()) {
        filled.records += filler.write_records(table, layout);
        source.next_table();
    }
    filler.finish(table, layout);
    return filled;
}

// `table` is the pattern and stays unfilled until it is removed at the end, so a source with no
// tables leaves no table in the document.
std::vector<FilledTable> fill_copies(pugi::xml_node table, TableFiller& filler,
                                     DOCX::RecordGeneratorInterface& source) {
    std::vector<FilledTable> filled;
    pugi::xml_node parent = table.parent();
    while (!source.tables_at_end()) {
        if (!filled.empty()) {
            parent.insert_child_before("w:p", table);  // keeps Word from joining the copies into one table
        }
        pugi::xml_node copy = parent.insert_copy_before(table, table);
        const TableLayout layout = layout_of(copy);
        filled.push_back({copy, filler.write_records(copy, layout)});
        // Done before next_table, so that footer values are asked for while the source still
        // stands at this table.
        filler.finish(copy, layout);
        source.next_table();
    }
    parent.remove_child(table);
    return filled;
}

// The first directive line of every table below `root` that has one. A single walk finds them all: a table's
// first line may lie deep in the tables nested in its first row, as deep as the template goes.
std::unordered_map<pugi::xml_node, std::string, NodeHash> first_directive_lines(pugi::xml_node root) {
    std::unordered_map<pugi::xml_node, std::string, NodeHash> lines;
    std::vector<pugi::xml_node> waiting;  // the first rows being walked that have shown no line yet
    const auto enter = [&](pugi::xml_node element) {
        const pugi::xml_node parent = element.parent();
        if (std::strcmp(parent.name(), "w:tbl") == 0 && parent.child("w:tr") == element) {
            waiting.push_back(element);
        } else if (!waiting.empty() && std::strcmp(element.name(), "w:p") == 0) {
            std::string text = paragraph_text(element);
            if (!is_blank(text)) {
                // One line serves every waiting row: where an outer table's first row opens with a
                // nested table, the nested table's first text is the outer one's too.
                for (pugi::xml_node row : waiting) {
                    lines.emplace(row.parent(), text);
                }
                waiting.clear();
            }
        }
        return true;
    };
    const auto leave = [&](pugi::xml_node element) {
        if (!waiting.empty() && waiting.back() == element) {
            waiting.pop_back();
        }
    };
    walk_elements(root, enter, leave);
    return lines;
}

}  // namespace

std::vector<std::string> directive_lines(pugi::xml_node table) {
    std::vector<std::string> lines;
    for (pugi::xml_node paragraph : paragraphs_below(table.child("w:tr"))) {
        std::string text = paragraph_text(paragraph);
        if (!is_blank(text)) {
            lines.push_back(std::move(text));
        }
    }
    return lines;
}

std::vector<pugi::xml_node> record_tables_below(pugi::xml_node root) {
    const std::unordered_map<pugi::xml_node, std::string, NodeHash> lines = first_directive_lines(root);
    std::vector<pugi::xml_node> found;
    walk_elements(root, [&](pugi::xml_node element) {
        if (std::strcmp(element.name(), "w:tbl") != 0) {
            return true;
        }
        const auto line = lines.find(element);
        // The marker must open the line; anything before it, even a blank, makes this an ordinary
        // table, whose nested tables are still searched.
        if (line == lines.end() || line->second.rfind(directive_marker, 0) != 0) {
            return true;
        }
        found.push_back(element);
        return false;  // tables inside a record table belong to its records
    });
    return found;
}

std::vector<FilledTable> fill_record_table(pugi::xml_node table, DOCX::RecordGeneratorInterface& source,
                                           const PutValue& put) {
    // Goes first, so that the directive row is neither taken for a record row nor carried into the
    // copies.
    table.remove_child(table.child("w:tr"));
    TableFiller filler(source, put);
    if (source.nesting_levels() >= 2) {
        return fill_copies(table, filler, source);
    }
    return {fill_single(table, filler, source)};
}

// A picture or embedded object makes a row count as filled even when its paragraphs hold no text;
// without either, a row that has no paragraphs is empty.
bool row_is_empty(pugi::xml_node row) {
    if (row.select_node(".//w:drawing | .//w:pict | .//w:object")) {
        return false;
    }
    const std::vector<pugi::xml_node> paragraphs = paragraphs_below(row);
    return std::all_of(paragraphs.begin(), paragraphs.end(),
                       [](pugi::xml_node paragraph) { return is_blank(paragraph_text(paragraph)); });
}

}  // namespace quorvex::docx
