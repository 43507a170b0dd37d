// Messages in brackets, variable elements, published points and section variables for the cross-section
// reference routines.

#include "qvx/q/section_calls.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <string>
#include <vector>

#include "qvx/q/catalogue.h"
#include "qvx/q/databases.h"
#include "qvx/q/messages.h"
#include "qvx/q/program.h"
#include "qvx/q/record_view.h"
#include "qvx/q/settings.h"
#include "qvx/q/text.h"

namespace qvx::q {
namespace {

// A stack shared by the whole process, with the innermost bracket at the back.
std::vector<std::string>& bracket_locations() {
    static std::vector<std::string> locations;
    return locations;
}

/// The key high of an axis's variable records.
constexpr std::int32_t axis_key_high = 3;

/// Words of a value record ahead of its values: kind, first and last index, kind of variable, the name.
constexpr std::size_t value_record_head = 8;
// The name takes up words 4 to 7, the rest of the head.
constexpr std::size_t value_name_word = 4;
/// The highest element index a value record may name: a damaged record must not make the store allocate
/// without bound. The section routines write runs of at most 1020 values, far below it.
constexpr int largest_value_index = 1 << 20;

}  // namespace

// An empty location repeats the enclosing one instead of being skipped, so each open still pairs
// with one close. With no bracket open, the empty text itself is pushed.
void open_message_bracket(std::string_view location) {
    auto& locations = bracket_locations();
    if (location.empty() && !locations.empty()) {
        locations.push_back(locations.back());
    } else {
        locations.emplace_back(location);
    }
}

// A close without a matching open is ignored.
void close_message_bracket() {
    if (!bracket_locations().empty()) {
        bracket_locations().pop_back();
    }
}

int message_bracket_depth() {
    return static_cast<int>(bracket_locations().size());
}

void reset_message_brackets() {
    bracket_locations().clear();
}

// The detail follows the catalogue text after a space, or stands alone when the number has no
// text: "No section" with detail "12" gives "No section 12". An empty location is replaced by that
// of the innermost open bracket.
void report_numbered_message(int number, std::string_view location, std::span<const int> integers,
                             std::string_view detail) {
    std::string text = catalogue_text(std::to_string(number)).value_or(std::string());
    if (!detail.empty()) {
        text += text.empty() ? std::string(detail) : " " + std::string(detail);
    }
    const auto& locations = bracket_locations();
    const std::string_view routine =
        location.empty() && !locations.empty() ? std::string_view(locations.back()) : location;
    Message message = make_message(number, routine, text);
    message.integers.assign(integers.begin(), integers.end());
    report_message(message);
}

// Returns the first defined value at or after the index, together with the element where it was
// found. If only element 2 is defined, index 0 yields element 2, while index 3 yields the empty
// result, as an unknown name does.
VariableElement variable_value_at(const VariableStore& store, int scope, std::string_view name, std::size_t index) {
    const Variable* variable = store.variable(variable_name(0, scope, name));
    if (!variable) {
        return {};
    }
    for (std::size_t element = index; element < variable->values.size(); ++element) {
        if (variable->values[element] != undefined_value) {
            const int kind = variable->list ? variable_kind::list : variable_kind::scalar;
            return {kind, element, variable->values[element]};
        }
    }
    return {};
}

void publish_point_variable(std::string_view name, double y, double z) {
    const double point[] = {y, z};
    variables().set(variable_name(0, section_variable_scope, name), point);
}

void delete_temporary_variable_set(int set) {
    // Read from the work database itself, the set was never copied, and its records are the axis's own.
    if (databases().current() != Databases::work_index) {
        databases().work().erase({axis_key_high, set});
    }
}

// Loads the value records under a key into the variables of a scope and returns how many different
// names were stored. An unknown database, another code or a storage error gives -1; code "b" gives
// 0 and leaves the store alone.
int section_variables(int scope, int index, Key section_key, std::string_view code) {
    const Database* database = databases().find(index);
    if (!database || (code != "a" && code != "b")) {
        return -1;
    }
    if (code == "b") {
        return 0;
    }
    std::vector<Record> records;
    try {
        records = database->records(section_key);
    } catch (const StorageError&) {
        return -1;
    }
    VariableStore& store = variables();
    // Cleared only after the records were read, so a storage error leaves the scope's earlier
    // variables in place.
    store.erase(0, scope);
    int count = 0;
    for (const Record& record : records) {
        const RecordView view(record);
        if (view.word(0) != section_value_kind || record.size() < value_record_head) {
            continue;
        }
        const int first = view.word(1);
        const int last = view.word(2);
        // last needs no upper limit of its own, because the count below is cut to the values the
        // record really holds. With both indexes non-negative, their difference cannot overflow.
        if (first < 0 || last < first || first > largest_value_index) {
            continue;
        }
        // For first 3 and last 10 in a record with five values after the head, the count is 5 and
        // elements 3 to 7 are filled.
        const std::size_t count_in_record =
            std::min(static_cast<std::size_t>(last - first) + 1, record.size() - value_record_head);
        const VariableName name = variable_name(0, scope, view.text(value_name_word, 16));
        const Variable* known = store.variable(name);
        // Starts from a copy of what earlier records stored, so a long list may be spread over
        // several records: one for 0 to 1019 and one for 1020 to 1039 build a single variable.
        // Elements that no record covers stay undefined, and variable_value_at() skips them.
        Variable variable = known ? *known : Variable{};
        const std::size_t end = static_cast<std::size_t>(first) + count_in_record;
        if (variable.values.size() < end) {
            variable.values.resize(end, undefined_value);
        }
        for (std::size_t value = 0; value < count_in_record; ++value) {
            variable.values[static_cast<std::size_t>(first) + value] = view.real(value_record_head + value);
        }
        variable.list = variable.list || view.word(3) == variable_kind::list || variable.values.size() > 1;
        store.put(name, std::move(variable));
        // A further record for a known name is not counted again.
        count += known ? 0 : 1;
    }
    return count;
}

// Apart from "h", the whole code must be a decimal number equal to program_value::version. Empty
// text, trailing characters or another number give 0.
int program_information(std::string_view code) {
    if (code == "h") {
        return settings().letter('h');
    }
    int number = 0;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), number);
    return error == std::errc() && end == code.data() + code.size() && number == program_value::version
               ? program_number(program_value::version)
               : 0;
}

}  // namespace qvx::q
