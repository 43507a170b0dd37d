// Writing a load case's control record.

#include "qvx/d/loadcase_definition.h"

#include <qvx/q/core_calls.h>
#include <qvx/q/status.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "design_inputs.h"
#include "first_record.h"
#include "loadcase_keys.h"
#include "loadcase_record.h"
#include "qdb_calls.h"
#include "qvx/d/action_definition.h"
#include "qvx/d/action_ids.h"
#include "qvx/d/action_table.h"
#include "qvx/d/actions.h"
#include "qvx/d/factor_checks.h"
#include "qvx/d/factor_packing.h"

namespace qvx::d {
namespace {

// Factors at or below this value count as not given, so a caller marks an omitted factor with
// -9999 or less.
constexpr float input_bound = -9999.0f;
constexpr int action_switch = 3;
// A title word below this ends the title in set_title.
constexpr std::int32_t smallest_text_word = 65536;
constexpr int first_marker = 90;
constexpr int last_marker = 126;

// A negative factor above the bound still counts as given. A NaN does not, since the comparison is
// false for it.
bool given_value(float value) {
    return value > input_bound;
}

// The state of one definition: the record, where it came from and the action it belongs to.
struct Definition {
    LoadcaseRecord record{};
    bool is_new = false;
    // Asks set_fields to write the creator words; set for a new record and when theo is given.
    bool stamp = false;
    ActionRecord action{};
    // The return value of INIT_QDB_LF; it stays 0 unless an action is taken.
    int result = 0;
};

/// Whether the magnitude of `number` is an int: the lowest integer's is not, so it names no load case's key.
bool has_magnitude(int number) {
    return number != std::numeric_limits<int>::min();
}

/// Reads the stored record of `loadcase`, or starts a new one where there is none; false, with the failure
/// reported, when a read failed or found a record without a single word: a load case that cannot be read is not
/// replaced by a new one.
bool read_or_start(int loadcase, Definition& definition) {
    const q::Key key{loadcase_key_high, has_magnitude(loadcase) ? std::abs(loadcase) : 0};
    // Stands for "no record", so a load case of 0 or less starts a new record without any read.
    int status = 3;
    if (loadcase > 0) {
        status = qdb::status_of_fields(qdb::read(qdb::work, key, definition.record, 0));
        // Only an absent record leads on to the current database. A failed read of the work
        // database stops here, as going on would hide it behind an older record.
        if (status >= 2 && !q::failed(static_cast<q::Status>(status))) {
            definition.record = LoadcaseRecord{};
            status = qdb::status_of_fields(qdb::read(qdb::current(), key, definition.record, 0));
        }
    }
    if (q::failed(static_cast<q::Status>(status))) {
        report_storage_failure("INIT_QDB_LF", static_cast<q::Status>(status));
        return false;
    }
    if (status < 2) {
        return true;
    }
    LoadcaseRecord fresh{};
    // A factor of 1 leaves dead loads given later unchanged by the division in set_fields.
    fresh.fact = 1.0f;
    std::copy(std::begin(definition.record.name), std::end(definition.record.name), fresh.name);
    definition.record = fresh;
    definition.is_new = true;
    definition.stamp = true;
    // The work database holds no copy of a new load case.
    if (has_magnitude(loadcase)) {
        q::CORE_QDB_WRITE_WORDS(qdb::work, key, {}, 0);
    }
    return true;
}

void clear_factor_fields(LoadcaseRecord& record, float value) {
    record.psi0 = record.psi1 = record.psi2 = record.gam1 = record.gam2 = value;
}

// Sets the action and resets the factor fields. 0 removes the action, a negative number only looks
// the action up, and a positive one also sets it up through INIT_QDB_ACT. The result is the
// action's number or a negative status, or what INIT_QDB_ACT answers.
void take_action(int action, Definition& definition) {
    LoadcaseRecord& record = definition.record;
    if (action == 0) {
        record.ityp = 0;
        clear_factor_fields(record, 0);
        definition.result = 0;
        return;
    }
    // The lowest integer has no magnitude; kept as it is, it is stored as an action of none.
    const int magnitude = has_magnitude(action) ? std::abs(action) : action;
    record.ityp = magnitude;
    const int index = LF_TYPE_ENUM(magnitude);
    const bool in_table = index <= last_table_index;
    // The table is asked only for an index inside it; actions beyond it count as valid.
    bool valid = !in_table || action_table(index).action_class >= 0;
    if (action < 0) {
        int status = 0;
        QDB_ACT_INFO(magnitude, definition.action, status);
        definition.result = status < 0 ? status : magnitude;
    } else if (valid) {
        definition.result = INIT_QDB_ACT(magnitude, definition.action);
    } else {
        record.ityp = index;
        int status = 0;
        QDB_ACT_INFO(-index, definition.action, status);
        definition.result = index;
        valid = false;
    }
    // Resetting the fields lets set_action_factors fall back on the action's values instead of
    // factors kept from an earlier action.
    clear_factor_fields(record, definition.result >= 0 && valid ? factor_not_given : 0);
    constexpr std::int32_t last_title_number = 999;
    // The action's title is only a default: it fills an empty title, and set_title may still
    // replace it.
    if (title_words(record)[0] == 0 && definition.action.title[0] > last_title_number) {
        std::copy(std::begin(definition.action.title), std::end(definition.action.title), title_words(record).begin());
    }
}

// A Fortran-style field: asterisks when the value does not fit.
std::string field(const char* format, double value, std::size_t width) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    const std::string result(text);
    return result.size() > width ? std::string(width, '*') : result;
}

// Builds the name up to its first blank, a blank and the version: 123456 becomes "12.34-56". The
// name is at most 16 characters in a text of 32, so a blank is found and the version fits behind
// it.
void stamp_creator(LoadcaseRecord& record) {
    constexpr int version_kind = 999;
    constexpr int second_number_kind = 990;
    constexpr int name_kind = 1000;
    constexpr std::size_t name_characters = 16;
    constexpr std::size_t text_characters = 32;
    const int version = inputs::program_number(version_kind);
    const std::string name = inputs::program_text(name_kind);
    std::string text = name.substr(0, q::whole_characters(name, name_characters));
    text.resize(text_characters, ' ');
    const std::size_t blank = text.find(' ');
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(blank), text.end(), ' ');
    const std::string version_text = field("%5.2f", (version / 100) * 0.01, 5) + "-" +
                                     field("%2.0f", static_cast<double>(version % 100), 2);
    text.replace(blank + 1, version_text.size(), version_text);
    text.resize(text_characters);
    q::pack_text(text, 24, std::span<std::int32_t>(record.name, 6));
    record.name[6] = inputs::program_number(version_kind);
    record.name[7] = inputs::program_number(second_number_kind);
}

// The factors of a load case of kind 2 or less with an action: merged with the action's and checked.
void set_action_factors(int loadcase, const std::array<float, 7>& given, Definition& definition) {
    LoadcaseRecord& record = definition.record;
    ActionRecord& action = definition.action;
    int status = 0;
    QDB_ACT_INFO(record.ityp, action, status);
    float gamma_u = action.gamma_u;
    float gamma_a = action.gamma_a;
    if (record.gam1 >= 0) {
        INIT_QDB_LFPSI_SPLIT(gamma_u, gamma_a, record.gam1);
    }
    float gamma_f = record.gam2 >= 0 ? record.gam2 : action.gamma_f;
    float psi0 = record.psi0 >= 0 ? record.psi0 : action.psi0;
    float psi1 = action.psi1;
    float psi1s = action.psi1s;
    if (record.psi1 >= 0) {
        INIT_QDB_LFPSI_SPLIT(psi1, psi1s, record.psi1);
    }
    float psi2 = record.psi2 >= 0 ? record.psi2 : action.psi2;
    if (given_value(given[0]) || given_value(given[6])) {
        // A given negative value keeps the present half, yet the pair is still combined and
        // stored.
        if (given[0] >= 0) {
            gamma_u = given[0];
        }
        if (given[6] >= 0) {
            gamma_a = given[6];
        }
        INIT_QDB_LFPSI_COMB(gamma_u, gamma_a, record.gam1);
    }
    if (given_value(given[1])) {
        gamma_f = record.gam2 = given[1];
    }
    if (given_value(given[2])) {
        psi0 = record.psi0 = given[2];
    }
    if (given_value(given[3]) || given_value(given[5])) {
        if (given[3] >= 0) {
            psi1 = given[3];
        }
        if (given[5] >= 0) {
            psi1s = given[5];
        }
        INIT_QDB_LFPSI_COMB(psi1, psi1s, record.psi1);
    }
    if (given_value(given[4])) {
        psi2 = record.psi2 = given[4];
    }
    // Only the value handed to the check changes here; the record keeps what was stored.
    if (gamma_u == 0) {
        gamma_u = action.gamma_u;
    }
    if (record.ityp > last_table_index || action_table(record.ityp).action_class >= 0) {
        INIT_QDB_LFPSICHK(loadcase, record.ityp, gamma_u, gamma_f, psi0, psi1, psi2, psi1s);
    }
}

void set_factors(int loadcase, const std::array<float, 7>& given, Definition& definition) {
    LoadcaseRecord& record = definition.record;
    constexpr int kind_of_given_psi = 7;
    constexpr int last_combined_kind = 2;
    // For this kind the given values 2 to 4 go straight into the psi fields, without the action's
    // values or a check.
    if (record.kind == kind_of_given_psi) {
        float* const fields[] = {&record.psi0, &record.psi1, &record.psi2};
        for (std::size_t index = 0; index < 3; ++index) {
            if (given_value(given[index + 2])) {
                *fields[index] = given[index + 2];
            }
        }
    } else if (record.kind <= last_combined_kind && record.ityp > 0 &&
               !(record.ityp >= first_marker && record.ityp <= last_marker)) {
        set_action_factors(loadcase, given, definition);
    }
}

// Given title words are applied after the title text and overwrite it. A title of "-" leaves the
// text as it is.
void set_title(const LoadcaseDefinition& given, LoadcaseRecord& record) {
    if (given.title && *given.title != "-") {
        q::pack_text(*given.title, sizeof(record.rtex), title_words(record));
    }
    const std::span<std::int32_t> title = title_words(record);
    for (std::size_t index = 0; index < std::min(given.title_words.size(), title.size()); ++index) {
        title[index] = given.title_words[index];
        // The ending word is copied before the loop stops: of 70000, 12, 80000 the first two are
        // stored and the third title word stays.
        if (given.title_words[index] < smallest_text_word) {
            break;
        }
    }
}

// The order matters. Kind and action come before the factors, which depend on both and are reset
// by a new action; fact comes before the dead loads divided by it; the eigen words come after the
// factors because they overwrite psi0.
void set_fields(int loadcase, const LoadcaseDefinition& given, Definition& definition) {
    LoadcaseRecord& record = definition.record;
    if (given.kind) {
        record.kind = *given.kind;
    }
    if (given.action) {
        take_action(*given.action, definition);
    }
    if (given.theo) {
        record.theo = *given.theo;
        definition.stamp = true;
    }
    if (given.plc) {
        record.plc = *given.plc;
    }
    if (given.iba) {
        std::copy(given.iba->begin(), given.iba->end(), record.iba);
    }
    if (given.fact) {
        record.fact = *given.fact;
    }
    if (given.dead_load) {
        // The dead loads are stored relative to fact: with fact 2, a given -10 is stored as -5. A
        // fact of 0 divides by 1 instead.
        const float divisor = record.fact != 0 ? record.fact : 1.0f;
        record.facx = (*given.dead_load)[0] / divisor;
        record.facy = (*given.dead_load)[1] / divisor;
        record.facz = (*given.dead_load)[2] / divisor;
    }
    if (definition.stamp) {
        stamp_creator(record);
    }
    if (given.factors) {
        set_factors(loadcase, *given.factors, definition);
    }
    if (given.criteria) {
        float* const criteria[] = {&record.cri1, &record.cri2, &record.cri3};
        for (std::size_t index = 0; index < 3; ++index) {
            // Compared with a tolerance, so a criterion within 0.1 of the marker leaves the stored
            // one alone.
            if (std::fabs((*given.criteria)[index] - factor_not_given) > 0.1f) {
                *criteria[index] = (*given.criteria)[index];
            }
        }
    }
    if (given.eigen) {
        const auto& words = *given.eigen;
        record.rpar = words[0];
        // The word carries the bits of a float, so they are copied; an assignment would convert
        // the integer's value.
        std::memcpy(&record.psi0, &words[1], sizeof(float));
        record.rx = words[2];
        record.ry = words[3];
        record.rz = words[4];
    }
    if (given.rpar) {
        // Comes after the eigen words, so a value given on its own wins.
        record.rpar = *given.rpar;
    }
    set_title(given, record);
}

// A negative database means that the record is worked out but not stored. A negative load case is
// stored under its magnitude.
void write(int loadcase, int database, const LoadcaseDefinition& given, const LoadcaseRecord& record) {
    if (loadcase == 0 || !has_magnitude(loadcase) || database < 0) {
        return;
    }
    // An action that was only looked up sends the record to the work database, which read_or_start
    // reads first.
    const bool to_work = (given.action && *given.action < 0) || database == 0;
    const int index = to_work ? qdb::work : qdb::current();
    const q::Key key{loadcase_key_high, std::abs(loadcase)};
    const q::Status status = write_first_record(index, key, record_words(record));
    if (q::to_int(status) != 0) {
        report_storage_failure("INIT_QDB_LF", status);
    }
    if (!to_work) {
        qdb::release(index, key);
    }
}

}  // namespace

// Defines or changes one load case: reads the stored record or starts one, applies the given
// fields and writes it back. After a failed read nothing is written, record_out stays untouched
// and the result is 0.
int INIT_QDB_LF(int loadcase, const LoadcaseDefinition& given) {
    const int kept = qdb::current();
    const int database = given.database.value_or(kept);
    // Reading and writing go through the current database, so it is switched before both and set
    // back after the write.
    q::databases().use(has_magnitude(database) ? std::abs(database) : database);
    if (inputs::first_use(action_switch)) {
        ActionRecord scratch{};
        int status = 0;
        QDB_ACT_INFO(0, scratch, status);
    }
    Definition definition;
    const bool read = read_or_start(loadcase, definition);
    if (read) {
        set_fields(loadcase, given, definition);
        write(loadcase, database, given, definition.record);
    }
    if (given.database) {
        q::databases().use(kept);
    }
    if (read && given.record_out) {
        *given.record_out = definition.record;
    }
    return definition.result;
}

// Deletes by mode: 0 removes the load case's key, its loads and its results; 1 loads and results;
// 2 results alone. -1 and -2 do the same as 1 and 2 and also remove the further results, which is
// all that lower modes remove.
void INIT_QDB_LFX(int loadcase, int mode, int database) {
    if (loadcase == 0) {
        return;
    }
    bool removed = true;
    if (mode == 0) {
        removed = delete_key(database, {loadcase_key_high, loadcase});
    }
    if (mode >= -1 && mode <= 1) {
        // The deletion stands before the &&, so it runs even when an earlier one failed; failures
        // are gathered into a single report at the end.
        removed = delete_keys(database, load_keys(loadcase)) && removed;
    }
    if (mode >= -2 && mode <= 2) {
        removed = delete_keys(database, result_keys(loadcase)) && removed;
    }
    if (mode < 0) {
        removed = delete_keys(database, further_result_keys(loadcase)) && removed;
    }
    if (!removed) {
        report_storage_failure("INIT_QDB_LFX", q::Status::storage_failed);
    }
}

}  // namespace qvx::d
