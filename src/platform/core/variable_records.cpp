// The records in which a database keeps its text input variables and a section its own.

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qvx/q/database_variables.h"
#include "qvx/q/text.h"
#include "qvx/q/variables.h"

namespace qvx::q {
namespace {

// The first word of the store record: the layout's version.
constexpr Word store_format = 1;
// The items of the store record, by their first word.
constexpr Word variable_item = 1;
constexpr Word scope_name_item = 2;
// Bit 0 of a variable's flags: a list.
constexpr Word list_flag = 1;

constexpr std::size_t name_words = words_for(variable_name_bytes);
constexpr std::size_t comment_words = words_for(variable_comment_bytes);
// Flags, unit, count, name and comment: the words of a variable before its values.
constexpr std::size_t variable_head_words = 3 + name_words + comment_words;

void append_text(Record& record, std::string_view text, std::size_t bytes) {
    const auto kept = text.substr(0, whole_characters(text, bytes));
    const Record packed = packed_text(kept, bytes);
    record.insert(record.end(), packed.begin(), packed.end());
}

void append_real8(Record& record, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    record.push_back(static_cast<Word>(static_cast<std::uint32_t>(bits)));
    record.push_back(static_cast<Word>(static_cast<std::uint32_t>(bits >> 32)));
}

// Flags, unit, value count, name, comment and the values.
void append_variable(Record& record, const std::string& name, const Variable& variable) {
    record.push_back(variable.list ? list_flag : 0);
    record.push_back(variable.unit);
    record.push_back(static_cast<Word>(variable.values.size()));
    append_text(record, name, variable_name_bytes);
    append_text(record, variable.comment, variable_comment_bytes);
    for (const double value : variable.values) {
        append_real8(record, value);
    }
}

/// Reads a record front to back; a read past the end fails, and the reader stays failed.
class WordReader {
  public:
    explicit WordReader(RecordView record, std::size_t from = 0) : record_(record), at_(from) {}

    bool has(std::size_t words) const { return !failed_ && record_.size() - std::min(at_, record_.size()) >= words; }
    bool at_end() const { return failed_ || at_ >= record_.size(); }
    bool failed() const { return failed_; }

    Word word() {
        if (!has(1))
            return fail(), 0;
        return record_.word(at_++);
    }
    std::string text(std::size_t bytes) {
        const auto words = words_for(bytes);
        if (!has(words))
            return fail(), std::string();
        // Other programs may pad a text with zero bytes where this library writes blanks.
        std::string read(field_text(record_.text(at_, bytes)));
        at_ += words;
        return read;
    }
    std::optional<Variable> variable(std::string& name) {
        if (!has(variable_head_words))
            return fail(), std::nullopt;
        Variable variable;
        variable.list = (word() & list_flag) != 0;
        variable.unit = word();
        const Word count = word();
        name = text(variable_name_bytes);
        variable.comment = text(variable_comment_bytes);
        if (count < 0 || !has(2 * static_cast<std::size_t>(count)))
            return fail(), std::nullopt;
        for (Word element = 0; element < count; ++element, at_ += 2) {
            variable.values.push_back(record_.real8(at_));
        }
        return variable;
    }

  private:
    void fail() { failed_ = true; }

    RecordView record_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

bool is_section_record(const Record& record) {
    return !record.empty() && record.front() == section_variable_kind;
}

/// A name without its leading "#": formulas, the writing calls and the editors take "#A" and "A" for one variable.
std::string bare_name(std::string_view name) {
    return std::string(name.starts_with('#') ? name.substr(1) : name);
}

/// Whether `text` holds a zero byte, at which the C face would end it: handed out and written back so, it would lose
/// the rest, or name another variable or scope.
bool holds_zero_byte(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

/// Whether `name` and `variable` can be handed out whole: a name not empty without its "#", neither it nor the
/// comment holding a zero byte, and no more values than a list has elements (the reading calls and the editors
/// reach none beyond, so that a save would drop them).
bool is_whole_variable(std::string_view name, const Variable& variable) {
    return !bare_name(name).empty() && !holds_zero_byte(name) && !holds_zero_byte(variable.comment) &&
           variable.values.size() <= highest_list_index + 1;
}

/// Whether `store` holds a variable of `scope` that `name` names, with or without a leading "#".
bool holds_name(const VariableStore& store, Word scope, std::string_view name) {
    const std::string bare = bare_name(name);
    return store.variable(variable_name(0, scope, bare)) || store.variable(variable_name(0, scope, "#" + bare));
}

/// Puts a variable read from a record into the store. A nameless one, one not handed out whole, and a second one of
/// a name, cannot be kept: the record is then not read whole, so that a write does not lose them.
void put_once(DecodedVariables& decoded, Word scope, const std::string& name, Variable variable) {
    if (!is_whole_variable(name, variable) || holds_name(decoded.store, scope, name)) {
        decoded.whole = false;
        return;
    }
    decoded.store.put(variable_name(0, scope, name), std::move(variable));
}

/// The named variable a section record holds, or none where the record is cut short, nameless, holding a zero byte
/// in its name or comment, or longer than it.
std::optional<std::pair<std::string, Variable>> section_variable(const Record& record) {
    WordReader reader(RecordView(record), 1);
    std::string name;
    auto variable = reader.variable(name);
    if (!variable || !is_whole_variable(name, *variable) || !reader.at_end())
        return std::nullopt;
    return std::pair(std::move(name), std::move(*variable));
}

/// Whether every section record among `records` holds one whole named variable, and no name comes twice: a second
/// variable of a name would replace the first, and a save of the scope would lose what the others lack.
bool section_variables_whole(const std::vector<Record>& records) {
    VariableStore seen;
    for (const Record& record : records) {
        if (!is_section_record(record))
            continue;
        const auto variable = section_variable(record);
        if (!variable || holds_name(seen, 0, variable->first))
            return false;
        seen.put(variable_name(0, 0, variable->first), {});
    }
    return true;
}

}  // namespace

Record encode_variables(const VariableStore& store) {
    Record record{store_format};
    for (const auto& [scope, name] : store.scope_names()) {
        record.push_back(scope_name_item);
        record.push_back(scope);
        append_text(record, name, scope_name_bytes);
    }
    for (const auto* entry : store.entries(0)) {
        record.push_back(variable_item);
        record.push_back(entry->first.axis);
        append_variable(record, entry->first.name, entry->second);
    }
    return record;
}

DecodedVariables decode_variables(RecordView record) {
    DecodedVariables decoded;
    if (record.size() == 0)
        return decoded;
    WordReader reader(record);
    if (reader.word() != store_format) {
        decoded.whole = false;
        return decoded;
    }
    while (!reader.at_end()) {
        const Word item = reader.word();
        const Word scope = reader.word();
        if (item == scope_name_item) {
            const std::string name = reader.text(scope_name_bytes);
            // A scope named twice keeps one name in the store, and a name holding a zero byte is handed out cut
            // there: written back, the record would lose the other name or the rest of this one.
            if (!decoded.store.scope_name(scope).empty() || holds_zero_byte(name))
                decoded.whole = false;
            else if (!reader.failed())
                decoded.store.set_scope_name(scope, name);
        } else if (item == variable_item) {
            std::string name;
            if (auto variable = reader.variable(name); variable) {
                put_once(decoded, scope, name, std::move(*variable));
            }
        } else {
            decoded.whole = false;
            break;
        }
    }
    decoded.whole = decoded.whole && !reader.failed();
    return decoded;
}

bool save_section_variables(const VariableStore& store, int scope, Database& database, Key key) {
    std::vector<Record> records = database.records(key);
    if (!section_variables_whole(records))
        return false;
    std::erase_if(records, is_section_record);
    for (const auto* entry : store.entries(0)) {
        if (entry->first.axis != scope)
            continue;
        Record& record = records.emplace_back(Record{section_variable_kind});
        append_variable(record, entry->first.name, entry->second);
    }
    database.replace(key, records);
    return true;
}

std::optional<std::size_t> load_section_variables(VariableStore& store, int scope, const Database& database, Key key) {
    // Read first: records that cannot be read, or not whole, leave the scope as it was.
    const std::vector<Record> records = database.records(key);
    if (!section_variables_whole(records))
        return std::nullopt;
    store.erase(0, scope);
    std::size_t read = 0;
    for (const Record& record : records) {
        if (!is_section_record(record))
            continue;
        auto [name, variable] = *section_variable(record);
        store.put(variable_name(0, scope, name), std::move(variable));
        ++read;
    }
    return read;
}

}  // namespace qvx::q
