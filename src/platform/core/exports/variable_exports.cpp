// The variable store and the formula evaluator.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "forward.h"
#include "qvx/q/c_api.h"
#include "qvx/q/database_variables.h"
#include "qvx/q/formula.h"
#include "qvx/q/variables.h"

using namespace qvx::q;
using namespace qvx::q::exports;

namespace {

// Whether `count` values from `element` on lie within a list's element indices. A caller's index is the length
// the list grows to, so one beyond them is refused rather than allocated; a whole list is written from element 0
// and may not be longer than the lists either, or the files and the variable editor, which keep no element beyond
// the last index, would drop its tail.
bool within_the_lists(int element, std::size_t count) {
    return element >= 0 &&
           static_cast<std::size_t>(element) + std::max<std::size_t>(count, 1) - 1 <= highest_list_index;
}

}  // namespace

extern "C" {

int qvx_q_variables_available(void) {
    return 1;
}

void qvx_q_variable_store(const int* owner, const int* axis, const char* name, const double* values, const int* count,
                          const int* element, int name_length) {
    guarded_void([&] {
        const auto size = static_cast<std::size_t>(std::max(*count, 0));
        if (!within_the_lists(element ? *element : 0, size)) {
            report_message(make_message(
                to_int(Status::bad_argument), "qvx_q_variable_store",
                element ? "the element index lies outside the lists" : "the list is longer than the lists hold",
                MessageKind::error));
            return;
        }
        std::optional<std::size_t> at;
        if (element) {
            at = static_cast<std::size_t>(*element);
        }
        variables().set(variable_name(*owner, *axis, field_text(name, name_length)), std::span(values, size), at);
    });
}

int qvx_q_variable_count(const int* owner, const int* axis, const char* name, int name_length) {
    const auto* values = variables().find(variable_name(*owner, *axis, field_text(name, name_length)));
    return values ? static_cast<int>(values->size()) : 0;
}

int qvx_q_expression_evaluate(const char* text, double* results, int* count, const int* context, const int* mode,
                              int text_length) {
    return guarded([&] {
        FormulaContext where;
        if (context) {
            where.axis = context[0];
            // The element comes negated; widened first, so that the most negative integer has its negation too.
            where.element = static_cast<std::size_t>(std::max(-std::int64_t{context[1]}, std::int64_t{0}));
        }
        const auto result = evaluate_formula(field_text(text, text_length), where,
                                             *mode == 1 ? FormulaMode::one_element : FormulaMode::all_elements);
        const auto room = static_cast<std::size_t>(std::max(*count, 0));
        std::copy_n(result.values.begin(), std::min(room, result.values.size()), results);
        *count = static_cast<int>(result.values.size());
        return result.status;
    });
}

}  // extern "C"

// The text input variables of the databases.

namespace {

// What the reading calls answer when the variables could not be read (the file locked by another program for
// longer than the wait, damaged, or no memory left): never a scope, a length, an undefined element or the end.
constexpr int variables_unread = -4;

std::string_view c_text(const char* text, int size = -1) {
    if (!text)
        return {};
    return size < 0 ? std::string_view(text) : std::string_view(text, strnlen(text, static_cast<std::size_t>(size)));
}

/// The index a call means: 0 is the attached database.
int meant_database(int index) {
    return index == 0 ? attached_database() : index;
}

/// A name the store can keep: not empty, at most 16 bytes, and without a leading "#".
std::optional<std::string> variable_name_of(const char* name) {
    std::string_view text = trim_blanks(c_text(name));
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.empty() || text.size() > variable_name_bytes)
        return std::nullopt;
    return std::string(text);
}

/// Whether what the attached variables lack may still be in the file: their record was read only in part (damaged,
/// cut short or of another layout), so that "none" is not known there.
bool attached_variables_cut() {
    return !variables_whole(attached_database());
}

/// Runs `change` on the store of database `index` and writes the store back: 0 done, 1 when no database is
/// open there or `change` refuses, 4 when the database cannot be written or holds a variables record this
/// library cannot read whole (which then stays as it is, and the store unchanged).
template <class Change>
int change_variables(int index, Change&& change) {
    return guarded([&] {
        const int database = meant_database(index);
        VariableStore* store = database_variables(database);
        if (!store)
            return 1;
        if (!variables_writable(database))
            return to_int(Status::storage_failed);
        if (!change(*store))
            return 1;
        store_database_variables(database);
        return 0;
    });
}

}  // namespace

extern "C" {

int qvx_var_attach(int index) {
    return guarded([&] { return attach_variables(index) ? 0 : 1; });
}

int qvx_var_enum(int position, int* count, char* name, int name_size, char* comment, int comment_size, int* unit) {
    const VariableStore::Entry* entry = nullptr;
    const int read = guarded([&] {
        entry = position > 0 ? attached_variables().at_position(0, position) : nullptr;
        return entry || position <= 0 || !attached_variables_cut() ? 0 : 1;
    });
    if (read != 0)
        return variables_unread;
    if (!entry)
        return -3;
    const Variable& variable = entry->second;
    const auto last = static_cast<int>(variable.values.size()) - 1;
    // A list of one element reports a last index of 1, so that it is read as a list, element 1 undefined. A
    // variable of more than one value is read as a list by formulas, whether it was stored as one or stored whole
    // by a program: it is reported as one, so that an editor that reads and saves it keeps every value.
    if (count)
        *count = variable.list || last > 0 ? std::max(last, 1) : 0;
    if (unit)
        *unit = variable.unit;
    copy_c_text(entry->first.name, name, name_size);
    copy_c_text(variable.comment, comment, comment_size);
    return entry->first.axis;
}

int qvx_var_scopeName(int scope, char* name, int size) {
    std::string found;
    const int read = guarded([&] {
        found = attached_variables().scope_name(scope);
        return found.empty() && attached_variables_cut() ? 1 : 0;
    });
    copy_c_text(found, name, size);
    return read != 0 ? variables_unread : static_cast<int>(found.size());
}

int qvx_var_getValue(int scope, const char* name, int /*count*/, double* value, int* unit) {
    return guarded([&] {
        const Variable* variable = attached_variables().variable(variable_name(0, scope, c_text(name)));
        if (value)
            *value = variable && !variable->values.empty() ? variable->values.front() : undefined_value;
        if (unit)
            *unit = variable ? variable->unit : 0;
        if (variable)
            return 0;
        return attached_variables_cut() ? to_int(Status::storage_failed) : 1;
    });
}

int qvx_var_getListItem(int position, int index, const char* name, int name_size, double* value) {
    const int status = guarded([&] {
        const VariableStore& store = attached_variables();
        const std::string_view wanted = trim_blanks(c_text(name, name_size));
        // The variable at the position, where it has the name; else that of the name in the first scope holding
        // one. The store finds a position or a name it found last again at once, as an editor reads a list.
        const auto* entry = store.at_position(0, static_cast<std::size_t>(std::max(position, 0)));
        if (!entry || variable_name(0, entry->first.axis, wanted) != entry->first) {
            entry = store.find_in_any_scope(0, wanted);
        }
        // The element alone is read: a copy of the list at each element made reading a list take the square of
        // its length.
        const std::vector<double>* values = entry ? &entry->second.values : nullptr;
        const bool defined = values && index >= 0 && static_cast<std::size_t>(index) < values->size() &&
                             (*values)[static_cast<std::size_t>(index)] != undefined_value;
        if (value)
            *value = defined ? (*values)[static_cast<std::size_t>(index)] : undefined_value;
        if (!entry && attached_variables_cut())
            return 1;  // answered as unread below
        return defined ? 0 : -1;
    });
    return status == 0 || status == -1 ? status : variables_unread;
}

int qvx_var_putValue(int database, int scope, const char* name, const char* comment, double value, int unit) {
    return change_variables(database, [&](VariableStore& store) {
        const auto kept = variable_name_of(name);
        if (!kept)
            return false;
        const std::string_view note = c_text(comment);
        store.put(
            variable_name(0, scope, *kept),
            Variable{
                {value}, false, unit, std::string(note.substr(0, whole_characters(note, variable_comment_bytes)))});
        return true;
    });
}

int qvx_var_putList(int database, int scope, const char* name, const char* comment, const double* values, int first,
                    int last, int unit) {
    return change_variables(database, [&](VariableStore& store) {
        const auto kept = variable_name_of(name);
        if (!kept || !values || first < 0 || last < first || static_cast<std::size_t>(last) > highest_list_index)
            return false;
        Variable list{std::vector<double>(static_cast<std::size_t>(first), undefined_value), true, unit, {}};
        list.values.insert(list.values.end(), values, values + (last - first + 1));
        const std::string_view note = c_text(comment);
        list.comment = note.substr(0, whole_characters(note, variable_comment_bytes));
        store.put(variable_name(0, scope, *kept), std::move(list));
        return true;
    });
}

int qvx_var_putScopeName(int database, int scope, const char* name, int size) {
    return change_variables(database, [&](VariableStore& store) {
        const std::string_view text = trim_blanks(c_text(name, size));
        // A cut name would no longer be the one the scope's variables are found by.
        if (text.size() > scope_name_bytes)
            return false;
        store.set_scope_name(scope, text);
        return true;
    });
}

int qvx_var_deleteScope(int database, int scope, const char* pattern) {
    return change_variables(database, [&](VariableStore& store) {
        store.erase_matching(0, scope, pattern ? std::string_view(pattern) : std::string_view("*"));
        return true;
    });
}

int qvx_var_saveSection(int scope, int database, int kwh, int kwl, int kind) {
    return guarded([&] {
        Database* target = database_at(meant_database(database));
        if (!target || kind != section_variable_kind)
            return 1;
        // A store read in part from an unreadable record would replace the section's variables by that part.
        if (!variables_writable(attached_database()))
            return to_int(Status::storage_failed);
        if (!save_section_variables(attached_variables(), scope, *target, Key{kwh, kwl})) {
            report_section_variables_unreadable(*target, Key{kwh, kwl});
            return to_int(Status::storage_failed);
        }
        // The work database keeps its variables in memory, where a flush of the file that loses these records
        // takes nothing back: such a flush reads the scope again from the file.
        if (attached_database() == Databases::work_index && target != database_at(Databases::work_index))
            note_section_saved(*target, scope, Key{kwh, kwl});
        return 0;
    });
}

int qvx_var_loadSection(int scope, int database, int kwh, int kwl, int kind) {
    return guarded([&] {
        const Database* source = database_at(meant_database(database));
        if (!source || kind != section_variable_kind)
            return 1;
        if (!variables_writable(attached_database()))
            return to_int(Status::storage_failed);
        if (!load_section_variables(attached_variables(), scope, *source, Key{kwh, kwl})) {
            report_section_variables_unreadable(*source, Key{kwh, kwl});
            return to_int(Status::storage_failed);
        }
        store_database_variables(attached_database());
        return 0;
    });
}

int qvx_findFirstNotExistingVar(const char* base, int /*scope*/, char* name, int size) {
    return guarded([&] {
        const auto stem = variable_name_of(base);
        if (!stem)
            return 1;
        const VariableStore& store = attached_variables();
        // A name missing from a record read in part may be one the file keeps.
        if (attached_variables_cut())
            return to_int(Status::storage_failed);
        for (int number = 1;; ++number) {
            const std::string candidate = *stem + std::to_string(number);
            if (candidate.size() > variable_name_bytes)
                return 1;
            if (!store.find_in_any_scope(0, candidate)) {
                // A name cut to the caller's room would be another name, perhaps one that is taken.
                const bool fits = name && size > 0 && candidate.size() < static_cast<std::size_t>(size);
                copy_c_text(fits ? candidate : std::string(), name, size);
                return fits ? 0 : 1;
            }
        }
    });
}

}  // extern "C"
