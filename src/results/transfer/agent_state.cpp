// The agent's QDB, the emptying of the project and the number offsets that keep joined numbers apart.

#include <qvx/log/logged_request_failure.h>
#include <qvx/q/databases.h>
#include <qvx/qdb/qdb_manager.h>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>

#include "fea_agent.h"

namespace quorvex::model {

namespace {

/// The maximum in `text` and the offset above it, or no value when the text holds no number or the offset
/// would not fit.
std::optional<ColumnMaximum> maximum_of(const std::string& text) {
    std::int64_t maximum = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), maximum);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    std::int64_t offset = 10;
    if (text.size() > 1) {
        std::int64_t power = 1;
        for (std::size_t digit = 1; digit < text.size() && power <= std::numeric_limits<int>::max(); ++digit) {
            power *= 10;
        }
        offset = power + maximum - maximum % power;
    }
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    if (maximum < lowest || maximum > highest || offset < lowest || offset > highest) {
        return std::nullopt;
    }
    return ColumnMaximum{static_cast<int>(maximum), static_cast<int>(offset)};
}

/// What SQLite's quick check finds wrong with the file behind `qdb`, if it is a file of the core library.
std::optional<std::string> damage_of(const qvx::qdb::IQdb& qdb) {
    const qvx::q::Database* file = qdb.getIndex() > 0 ? qvx::q::databases().find(qdb.getIndex()) : nullptr;
    return file ? file->damage() : std::nullopt;
}

}  // namespace

int joined_number(int number, int offset, const char* kind) {
    const std::int64_t joined = std::int64_t{number} + offset;
    if (joined > std::numeric_limits<int>::max() || joined < std::numeric_limits<int>::min()) {
        throw std::out_of_range(std::string(kind) + " " + std::to_string(number) +
                                " of the QDB would be numbered beyond " +
                                std::to_string(std::numeric_limits<int>::max()) + " in the project");
    }
    return static_cast<int>(joined);
}

bool FeaAgent::attach_qdb(const std::string& path) {
    // Let go of the old database first: the same file attached again would otherwise be opened beside the
    // old object, and lose its file when the old one goes. It came from createOnly, so the manager's table of
    // shared databases never held it, and closing its path there would only take a use from another holder.
    qdb.reset();
    qdb_path.clear();
    log_entry_id = 0;
    qdb = qvx::qdb::QdbManager::instance().createOnly(path, qvx::qdb::QdbType::File, qvx::qdb::QdbLockMode::Default);
    if (!qdb) {
        return false;
    }
    // A file with a sound header and damaged record pages opens; it must not cost the project its contents
    // when the copies then fail.
    if (const std::optional<std::string> damage = damage_of(*qdb)) {
        std::cerr << "ERROR: the QDB " << path << " cannot be read: " << *damage << std::endl;
        qdb.reset();
        return false;
    }
    qdb_path = path;
    reset_tables();
    return read_offsets();
}

void FeaAgent::take_up_project() {
    // The log entry, the placeholder and the entity ids name rows of the project before, which this one may
    // hold for rows of its own; its numbers need offsets of its own.
    log_entry_id = 0;
    nil_entity_made = false;
    nil_entity_id = 0;
    reset_tables();
    if (qdb) {
        read_offsets();
    }
}

bool FeaAgent::clear() {
    if (!opened) {
        return false;
    }
    fea::ClearProjectRequest request;
    request.reset_schema = true;
    request.clear_structure = false;
    request.clear_finite_elements = false;
    request.clear_results = false;
    request.clear_access_infos = false;
    // Other programs' failures may be logged beside this one's: the reason is the one naming this project.
    const bool cleared = run_reporting_failure(served_by(), [&] { return !project->clear(request).error.has_value(); });
    if (!cleared) {
        return false;
    }
    reset_tables();
    joined = false;
    lc_offset = node_offset = beam_offset = quad_offset = 0;
    offsets_unknown = false;
    // The db_log row and the placeholder entity went with the rest.
    log_entry_id = 0;
    nil_entity_made = false;
    nil_entity_id = 0;
    return true;
}

std::optional<ColumnMaximum> FeaAgent::try_query_max(const std::string& column, const std::string& table,
                                                     std::string& why) {
    if (!opened) {
        throw std::runtime_error("Database not opened");
    }
    const std::uintmax_t log_start = qvx::log::server_log_size();
    try {
        fea::CountRequest count;
        count.table = table;
        const fea::CountReply counted = project->count(count);
        if (counted.error.has_value()) {
            why = *counted.error;
            return std::nullopt;
        }
        if (counted.count == 0) {
            return ColumnMaximum{};
        }
        table::GET_TABLE query;
        query.query = "sql:raw";
        query.parameters["query"].value_string = "SELECT Max(" + column + ") FROM " + table;
        const table::TABLE answer = project->query_table(query);
        if (answer.error.has_value()) {
            why = *answer.error;
            return std::nullopt;
        }
        const auto& rows = answer.tbl.rows;
        if (rows.empty() || rows.front().cells.empty() || !rows.front().cells.front().value_string.has_value()) {
            why = "no maximum in the answer";
            return std::nullopt;
        }
        const std::string& text = *rows.front().cells.front().value_string;
        auto maximum = maximum_of(text);
        if (!maximum) {
            why = "\"" + text + "\" is no number that an offset can follow";
        }
        return maximum;
    } catch (const std::exception& error) {
        why = failure_reason(error, log_start, served_by());
        return std::nullopt;
    }
}

int FeaAgent::query_max(const std::string& column, const std::string& table, int* offset) {
    std::string why;
    const ColumnMaximum found = try_query_max(column, table, why).value_or(ColumnMaximum{});
    if (offset) {
        *offset = found.offset;
    }
    return found.maximum;
}

bool FeaAgent::read_offsets() {
    if (!opened) {
        return false;
    }
    struct OffsetSource {
        int FeaAgent::*offset;
        const char* column;
        const char* table;
    };
    constexpr OffsetSource sources[] = {
        {&FeaAgent::lc_offset, "id", "loadcase_info"},
        {&FeaAgent::node_offset, "number", "node"},
        {&FeaAgent::beam_offset, "number", "beam"},
        {&FeaAgent::quad_offset, "number", "quad"},
    };
    offsets_unknown = false;
    for (const OffsetSource& source : sources) {
        std::string why;
        const auto found = try_query_max(source.column, source.table, why);
        this->*source.offset = found ? found->offset : 0;
        if (!found) {
            std::cerr << "ERROR: could not read the largest " << source.column << " of " << source.table << ": " << why
                      << '\n';
            offsets_unknown = true;
        }
    }
    return true;
}

bool FeaAgent::refuse_unknown_offsets() const {
    if (offsets_unknown) {
        std::cerr << "ERROR: the number offsets of the project are not known, so new numbers could collide with "
                     "its own; empty the project or attach the QDB again\n";
    }
    return offsets_unknown;
}

}  // namespace quorvex::model
