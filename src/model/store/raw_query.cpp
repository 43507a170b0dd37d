#include "qvx/store/raw_query.h"

#include <qvx/log/log.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "qvx/store/statement.h"

namespace qvx::store {
namespace {

using quorvex::Variant;
using quorvex::VariantType;
using quorvex::model::table::ColumnSpec;
using quorvex::model::table::Row;

struct DeclaredKind {
    std::string_view declared;
    VariantType kind;
};

constexpr DeclaredKind declared_kinds[] = {
    {"INTEGER", quorvex::kInt32},  {"INT", quorvex::kInt32},      {"INT32", quorvex::kInt32},
    {"REAL", quorvex::kDouble},    {"DOUBLE", quorvex::kDouble},  {"FLOAT", quorvex::kDouble},
    {"NUMERIC", quorvex::kDouble}, {"DECIMAL", quorvex::kDouble}, {"TEXT", quorvex::kString},
    {"VARCHAR", quorvex::kString}, {"CHAR", quorvex::kString},    {"NVARCHAR", quorvex::kString},
    {"CLOB", quorvex::kString},    {"", quorvex::kString},        {"BLOB", quorvex::kBlob},
};

// The first word of a declared type, in upper case: "INTEGER" of "integer not null", "VARCHAR" of "VARCHAR(20)".
std::string first_word(const std::string& declared) {
    std::string word = declared.substr(0, declared.find_first_of(" ("));
    std::ranges::transform(word, word.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word;
}

std::optional<VariantType> column_kind(const std::string& declared) {
    const std::string word = first_word(declared);
    const auto found = std::ranges::find(declared_kinds, word, &DeclaredKind::declared);
    if (found == std::end(declared_kinds)) {
        return std::nullopt;
    }
    return found->kind;
}

std::string bytes_as_text(const Statement& statement, int column) {
    const auto bytes = statement.blob(column);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Variant read_cell(const Statement& statement, int column, VariantType kind) {
    Variant cell;
    const CellKind stored = statement.kind(column);
    if (stored == CellKind::null) {
        return cell;
    }
    if (stored == CellKind::blob) {
        cell.value_string = bytes_as_text(statement, column);
    } else if (kind == quorvex::kString || kind == quorvex::kBlob || stored == CellKind::text) {
        cell.value_string = statement.text(column);
    } else if (kind == quorvex::kInt32 && stored == CellKind::integer) {
        cell.value_int32 = static_cast<std::int32_t>(statement.integer(column));
    } else {
        cell.value_double = statement.real(column);
    }
    return cell;
}

std::vector<ColumnSpec> column_specs(const Statement& statement) {
    std::vector<ColumnSpec> specs;
    for (int column = 0; column < statement.column_count(); ++column) {
        const auto kind = column_kind(statement.column_declared_type(column));
        if (!kind) {
            QVX_LOG(2) << "unsupported return type";
            throw std::runtime_error("unsupported return type");
        }
        ColumnSpec& spec = specs.emplace_back();
        spec.name = statement.column_name(column);
        spec.data_type = *kind;
    }
    return specs;
}

}  // namespace

void read_table(sqlite3* database, const std::string& sql, quorvex::model::table::VariantCellTable& table) {
    Statement statement(database, sql);
    std::vector<ColumnSpec> specs = column_specs(statement);
    std::vector<Row> rows;
    std::size_t empty_cells = 0;
    while (statement.step()) {
        Row& row = rows.emplace_back();
        row.cells.reserve(specs.size());
        for (int column = 0; column < static_cast<int>(specs.size()); ++column) {
            row.cells.push_back(read_cell(statement, column, specs[column].data_type));
            empty_cells += statement.is_null(column) ? 1 : 0;
        }
    }
    // One record for the whole answer: a record for each NULL would cost more than reading the cells.
    if (empty_cells > 0) {
        QVX_LOG(2) << "unhandled cell type: empty, in " << empty_cells << " cells";
    }
    QVX_LOG(0) << "query_table_impl returned " << rows.size() << " records";
    std::ranges::move(specs, std::back_inserter(table.column_specs));
    std::ranges::move(rows, std::back_inserter(table.rows));
}

void query_table(sqlite3* database, const quorvex::model::table::GET_TABLE& request,
                 quorvex::model::table::TABLE& reply) {
    if (request.query != "sql:raw") {
        QVX_LOG(2) << "unhandled query kind: " << request.query;
        return;
    }
    const auto entry = request.parameters.find("query");
    if (entry == request.parameters.end() || !entry->second.value_string || entry->second.value_string->empty()) {
        QVX_LOG(2) << "No query or empty query";
        throw std::runtime_error("No query or empty query");
    }
    const std::string& sql = *entry->second.value_string;
    QVX_LOG(0) << "query_table_impl: statement=" << sql;
    read_table(database, sql, reply.tbl);
}

}  // namespace qvx::store
