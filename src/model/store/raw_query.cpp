#include "qvx/store/raw_query.h"

#include <bond/bond.h>
#include <qvx/log/log.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include "qvx/store/query_time_limit.h"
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

// An integer beyond 32 bits, which another program may have stored, goes into `value_double` as a real stored in
// an integer column does, rather than wrapped.
bool holds_int32(const Statement& statement, int column) {
    if (statement.kind(column) != CellKind::integer) {
        return false;
    }
    const std::int64_t value = statement.integer(column);
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// The largest integer below which every integer is a real of its own; beyond it a real would round it.
constexpr std::int64_t largest_exact_real_integer = std::int64_t{1} << 53;

// An integer that a real would round goes into `value_string` as its digits, as a text stored in an integer
// column does, rather than answered as another number.
bool rounds_as_real(const Statement& statement, int column) {
    if (statement.kind(column) != CellKind::integer) {
        return false;
    }
    const std::int64_t value = statement.integer(column);
    return value > largest_exact_real_integer || value < -largest_exact_real_integer;
}

Variant read_cell(const Statement& statement, int column, VariantType kind) {
    Variant cell;
    const CellKind stored = statement.kind(column);
    if (stored == CellKind::null) {
        return cell;
    }
    if (stored == CellKind::blob) {
        cell.value_string = bytes_as_text(statement, column);
    } else if (kind == quorvex::kString || kind == quorvex::kBlob || stored == CellKind::text ||
               rounds_as_real(statement, column)) {
        cell.value_string = statement.text(column);
    } else if (kind == quorvex::kInt32 && holds_int32(statement, column)) {
        cell.value_int32 = static_cast<std::int32_t>(statement.integer(column));
    } else {
        cell.value_double = statement.real(column);
    }
    return cell;
}

// Writes cells in Compact Binary as bond::marshal() writes the Variants that read_cell() gives.
class CellWriter {
  public:
    explicit CellWriter(bond::OutputBuffer& output) : output_(output), writer_(output) {}

    /// Writes the statement's present row as a Row; returns the number of its NULL cells.
    std::size_t write_row(const Statement& statement, const std::vector<ColumnSpec>& specs) {
        std::size_t empty_cells = 0;
        if (!specs.empty()) {
            writer_.field_begin(bond::BT_LIST, 0);
            writer_.list_begin(bond::BT_STRUCT, static_cast<std::uint32_t>(specs.size()));
            for (int column = 0; column < static_cast<int>(specs.size()); ++column) {
                if (statement.is_null(column)) {
                    ++empty_cells;
                } else {
                    write_value(statement, column, specs[column].data_type);
                }
                writer_.struct_end();
            }
        }
        writer_.struct_end();
        return empty_cells;
    }

  private:
    void write_value(const Statement& statement, int column, VariantType kind) {
        const CellKind stored = statement.kind(column);
        if (stored == CellKind::blob || stored == CellKind::text) {
            write_text(statement.blob(column));
        } else if (kind == quorvex::kString || kind == quorvex::kBlob || rounds_as_real(statement, column)) {
            const std::string text = statement.text(column);
            write_text(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        } else if (kind == quorvex::kInt32 && holds_int32(statement, column)) {
            write_member(0, static_cast<std::int32_t>(statement.integer(column)));
        } else {
            write_member(1, statement.real(column));
        }
    }

    // The member `id` of the Variant, a nullable<Value> holding `value`: a list of one.
    template <typename Value>
    void write_member(std::uint16_t id, Value value) {
        writer_.field_begin(bond::wire_type<bond::nullable<Value>>(), id);
        writer_.nullable_begin(bond::wire_type<Value>(), true);
        writer_.write(value);
    }
    // `value_string` holding these bytes.
    void write_text(std::span<const std::uint8_t> bytes) {
        writer_.field_begin(bond::wire_type<bond::nullable<std::string>>(), 2);
        writer_.nullable_begin(bond::BT_STRING, true);
        writer_.write_varint(bytes.size());
        output_.write(bytes.data(), bytes.size());
    }

    bond::OutputBuffer& output_;
    bond::CompactBinary::Writer writer_;
};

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

// One record for the whole answer: a record for each NULL would cost more than reading the cells.
void log_answer(std::size_t rows, std::size_t empty_cells) {
    if (empty_cells > 0) {
        QVX_LOG(2) << "unhandled cell type: empty, in " << empty_cells << " cells";
    }
    QVX_LOG(0) << "query_table_impl returned " << rows << " records";
}

// The SQL text of a query of the kind "sql:raw"; nullptr for another kind, which is logged.
const std::string* sql_of(const quorvex::model::table::GET_TABLE& request) {
    if (request.query != "sql:raw") {
        QVX_LOG(2) << "unhandled query kind: " << request.query;
        return nullptr;
    }
    const auto entry = request.parameters.find("query");
    if (entry == request.parameters.end() || !entry->second.value_string || entry->second.value_string->empty()) {
        QVX_LOG(2) << "No query or empty query";
        throw std::runtime_error("No query or empty query");
    }
    const std::string& sql = *entry->second.value_string;
    QVX_LOG(0) << "query_table_impl: statement=" << sql;
    return &sql;
}

// read_table() without its bound.
void read_rows(sqlite3* database, const std::string& sql, quorvex::model::table::VariantCellTable& table) {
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
    log_answer(rows.size(), empty_cells);
    std::ranges::move(specs, std::back_inserter(table.column_specs));
    std::ranges::move(rows, std::back_inserter(table.rows));
}

// The pragmas that take an argument and still only read: a table's or an index's name, or how many faults to tell.
constexpr std::string_view reading_pragmas[] = {"foreign_key_check", "foreign_key_list", "index_info",
                                                "index_list",        "index_xinfo",      "integrity_check",
                                                "quick_check",       "table_info",       "table_list",
                                                "table_xinfo"};

// Whether `name` is `lower`, a name in lower case, in any case: SQLite's names of pragmas and databases are.
bool same_name(std::string_view name, std::string_view lower) {
    return std::ranges::equal(name, lower,
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool reads_only(std::string_view pragma) {
    return std::ranges::any_of(reading_pragmas, [&](std::string_view reading) { return same_name(pragma, reading); });
}

// Whether `database` is the one that SQLite keeps on the connection beside the project's file.
bool is_temporary(const char* database) {
    return database != nullptr && same_name(database, "temp");
}

// Whether `sql` starts with the keyword `lower`, a word in lower case, in any case. Takes it from `sql`.
bool take_keyword(std::string_view& sql, std::string_view lower) {
    if (sql.size() < lower.size() || !same_name(sql.substr(0, lower.size()), lower)) {
        return false;
    }
    const std::string_view rest = sql.substr(lower.size());
    const auto next = rest.empty() ? ' ' : static_cast<unsigned char>(rest.front());
    if (std::isalnum(next) || next == '_' || next == '$' || next >= 0x80) {
        return false;
    }
    sql = rest;
    return true;
}

// Whether `sql` is a VACUUM of the project's file, exactly "VACUUM" or "VACUUM main" in any case, with blanks and
// comments anywhere and one ";" at most. SQLite attaches the copy it rebuilds the file in, which a client's SQL
// may otherwise not do. Refuses every other VACUUM: of another database, or INTO a file, which attaches that file.
bool is_plain_vacuum(std::string_view sql) {
    sql = past_blanks_and_comments(sql);
    if (!take_keyword(sql, "vacuum")) {
        return false;
    }
    sql = past_blanks_and_comments(sql);
    if (take_keyword(sql, "main")) {
        sql = past_blanks_and_comments(sql);
    }
    if (sql.starts_with(';')) {
        sql = past_blanks_and_comments(sql.substr(1));
    }
    if (!sql.empty()) {
        throw std::invalid_argument(
            "Only a VACUUM of the project itself may run, not of another database or into a file.");
    }
    return true;
}

// SQLite's authorizer while a client's SQL is prepared and run: refuses what would change the connection rather
// than the data, which would outlive the request and act on every other client of the project:
// - another database attached or detached, among them the copy that VACUUM INTO attaches to write; a plain VACUUM
//   (`vacuum_allowed`, pointing to true) may attach the nameless copy it rebuilds the file in;
// - a pragma set: "query_only" failing their writes, "journal_mode = OFF" leaving the file broken after a crash,
//   "locking_mode = EXCLUSIVE" shutting other programs out of it, "foreign_keys = OFF" keeping rows that a
//   deletion should have taken along;
// - anything made in the connection's temporary database: a temporary table or view of a project table's name
//   would take the place of that table in every other client's statements, and their writes would go there and
//   be lost; a temporary trigger would act on their writes. Every such object, however it is named ("CREATE
//   TEMP ...", "CREATE TRIGGER temp.x ON main.y"), is inserted into that database's schema table. Renaming a
//   project table or column updates that schema table as well, which changes nothing while it is empty.
int refuse_changes_of_the_connection(void* vacuum_allowed, int action, const char* first, const char* second,
                                     const char* database, const char*) {
    switch (action) {
        case SQLITE_ATTACH:
            return *static_cast<const bool*>(vacuum_allowed) && first != nullptr && *first == '\0' ? SQLITE_OK
                                                                                                   : SQLITE_DENY;
        case SQLITE_DETACH:
            return SQLITE_DENY;
        case SQLITE_PRAGMA:
            return second == nullptr || reads_only(first) ? SQLITE_OK : SQLITE_DENY;
        case SQLITE_INSERT:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_VIEW:
        case SQLITE_CREATE_VTABLE:
            return is_temporary(database) ? SQLITE_DENY : SQLITE_OK;
        default:
            return SQLITE_OK;
    }
}

// While it lives, the client's SQL `sql` prepared on `database` may change its data, not the connection itself.
class ConnectionKept {
  public:
    ConnectionKept(sqlite3* database, std::string_view sql) : database_(database), vacuum_(is_plain_vacuum(sql)) {
        sqlite3_set_authorizer(database_, &refuse_changes_of_the_connection, &vacuum_);
    }
    ~ConnectionKept() { sqlite3_set_authorizer(database_, nullptr, nullptr); }
    ConnectionKept(const ConnectionKept&) = delete;
    ConnectionKept& operator=(const ConnectionKept&) = delete;

  private:
    sqlite3* database_;
    bool vacuum_;  // read by the authorizer only
};

// Runs `query`, a client's raw SQL on the project's one connection, within its time bound, and refuses what would
// change the connection itself. A statement that began a transaction (BEGIN, SAVEPOINT) would keep it open past
// the request: every other client's write would then fail, and what was written after it be lost when the
// project closes. That transaction is rolled back and the query refused.
template <typename Query>
void run_client_query(sqlite3* database, std::string_view sql, Query&& query) {
    {
        const ConnectionKept kept(database, sql);
        within_query_time_limit(database, query);
    }
    if (sqlite3_get_autocommit(database) == 0) {
        execute(database, "ROLLBACK");
        QVX_LOG(2) << "a raw query began a transaction, which was rolled back";
        throw std::invalid_argument("A query may not leave a transaction open.");
    }
}

}  // namespace

void read_table(sqlite3* database, const std::string& sql, quorvex::model::table::VariantCellTable& table) {
    run_client_query(database, sql, [&] { read_rows(database, sql, table); });
}

void query_table(sqlite3* database, const quorvex::model::table::GET_TABLE& request,
                 quorvex::model::table::TABLE& reply) {
    if (const std::string* sql = sql_of(request)) {
        read_table(database, *sql, reply.tbl);
    }
}

bond::blob marshalled_table(sqlite3* database, const quorvex::model::table::GET_TABLE& request,
                            std::shared_ptr<std::vector<std::uint8_t>>& room, std::uint64_t largest_bytes) {
    quorvex::model::table::TABLE reply;
    const std::string* sql = sql_of(request);
    if (sql == nullptr) {
        return bond::marshal_into(room, reply);
    }
    bond::OutputBuffer rows;
    std::uint32_t count = 0;
    run_client_query(database, *sql, [&] {
        Statement statement(database, *sql);
        reply.tbl.column_specs = column_specs(statement);
        CellWriter cells(rows);
        std::size_t empty_cells = 0;
        while (statement.step()) {
            empty_cells += cells.write_row(statement, reply.tbl.column_specs);
            ++count;
            if (rows.bytes().size() > largest_bytes) {
                QVX_LOG(2) << "query_table_impl stopped after " << count << " records, more than a reply can carry";
                throw std::length_error("the answer takes more than the " + std::to_string(largest_bytes) +
                                        " bytes a reply can carry");
            }
        }
        log_answer(count, empty_cells);
    });
    if (count == 0) {
        return bond::marshal_into(room, reply);
    }
    // The reply without rows ends with the end of `tbl` and then its own, as `tbl` is its last field and the
    // rows are the last field of `tbl`: they go in before those two ends.
    const bond::blob head = bond::marshal(reply);
    if (!bond::held_alone(room)) {
        room = std::make_shared<std::vector<std::uint8_t>>();
    }
    bond::OutputBuffer output(std::move(*room));
    output.write(head.data(), head.size() - 2);
    bond::CompactBinary::Writer writer(output);
    writer.field_begin(bond::BT_LIST, 1);
    writer.list_begin(bond::BT_STRUCT, count);
    output.write(rows.bytes().data(), rows.bytes().size());
    writer.struct_end();
    writer.struct_end();
    const auto size = static_cast<std::uint32_t>(output.bytes().size());
    *room = output.take_room();
    return bond::blob(room, 0, size);
}

}  // namespace qvx::store
