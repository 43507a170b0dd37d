// Writing the values of the variables a section's formulas use into the section's own records.

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "qvx/h/sections/reference_loading.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/text.h"

namespace qvx::h::sections {
namespace {

/// A variable record being filled: its head and values.
struct VariableRecord {
    VariableRecordHead head;
    std::vector<float> values;

    bool empty() const { return values.empty(); }
};

void write_record(int database, int section, VariableRecord& record) {
    q::Record words(sizeof(VariableRecordHead) / sizeof(Word));
    std::memcpy(words.data(), static_cast<const void*>(&record.head), sizeof(VariableRecordHead));
    for (const float value : record.values) {
        words.push_back(std::bit_cast<Word>(value));
    }
    q::CORE_QDB_WRITE_WORDS(database, {section_key_high, section}, words, 1);
    record.values.clear();
    record.head.first = record.head.last = -1;
}

/// The element at `index` of the variable in the scope of the variable-set key, else in scope 0 (when that
/// scope is above 0), else in the section scope.
q::VariableElement first_element(const ReferenceState& state, std::string_view name, int& scope) {
    const q::VariableStore& store = q::variables();
    scope = state.variable_set_key[0];
    q::VariableElement element = q::variable_value_at(store, scope, name, 0);
    if (element.answer < -1 && scope > 0) {
        scope = 0;
        element = q::variable_value_at(store, scope, name, 0);
    }
    if (element.answer < -1) {
        scope = q::section_variable_scope;
        element = q::variable_value_at(store, scope, name, 0);
    }
    return element;
}

void save_variable(const ReferenceState& state, int database, int section, const std::string& name) {
    int scope = 0;
    const q::VariableElement first = first_element(state, name, scope);
    if (first.answer < -1) {
        return;
    }
    VariableRecord record;
    record.head.kind = first.answer;
    q::pack_text(name, variable_name_characters, record.head.name);
    for (std::size_t index = 0;;) {
        const q::VariableElement element = q::variable_value_at(q::variables(), scope, name, index);
        if (element.answer < -1) {
            break;
        }
        const auto answered = static_cast<Word>(element.index);
        index = element.index + 1;
        // A record word holds a float; a value beyond it is left out, as an index without a value is.
        if (!(std::fabs(element.value) <= std::numeric_limits<float>::max())) {
            continue;
        }
        const bool full = record.values.size() >= variable_record_values;
        const bool gap = !record.empty() && answered > record.head.last + 1;
        if (full || gap) {
            write_record(database, section, record);
        }
        if (record.head.first < 0) {
            record.head.first = answered;
        }
        record.values.push_back(static_cast<float>(element.value));
        record.head.last = answered;
    }
    if (!record.empty()) {
        write_record(database, section, record);
    }
}

}  // namespace

void OND_REF_SAVE_VAR(ReferenceState& state, int database, int section) {
    for (const std::string& name : state.variable_names) {
        save_variable(state, database, section, std::string(q::trim_blanks(name)));
    }
}

}  // namespace qvx::h::sections
