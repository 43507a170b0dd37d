// Defining and storing an action.

#include "qvx/d/action_definition.h"

#include <qvx/q/core_calls.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "design_inputs.h"
#include "factor_report.h"
#include "first_record.h"
#include "loadcase_record.h"
#include "qdb_calls.h"
#include "qvx/d/action_ids.h"
#include "qvx/d/action_table.h"
#include "qvx/d/code_words.h"
#include "qvx/d/design_code.h"

namespace qvx::d {
namespace {

using results::records::action_key_high;

// Looks an action up, lays the caller's factors, title and group over the record found and, for a
// code word, writes the result to a database. INIT_QDB_ACT leads: the lookup fills the record, the
// factors are merged and checked, then store writes it under the key that store_key forms. After a
// part action is stored, the record of its main action may be updated too. The lookup reads before
// any switch of database, so a database named by the caller only receives the record.
constexpr q::Key action_list{10, 1};
constexpr int status_given_factors = 4;
constexpr std::int32_t first_code_word = 1000000;
constexpr std::int32_t smallest_text_word = 65536;

// The seven factors come in the order of the pointer list. A negative one means not given and
// keeps the looked-up value, while 0 counts as given and overwrites it.
void set_factors(ActionRecord& record, const std::array<float, 7>& factors) {
    float* const words[] = {&record.gamma_u, &record.gamma_f, &record.psi0,   &record.psi1,
                            &record.psi2,    &record.psi1s,   &record.gamma_a};
    for (std::size_t index = 0; index < factors.size(); ++index) {
        if (factors[index] >= 0) {
            *words[index] = factors[index];
        }
    }
}

// The psi factors of snow from the height of the site.
void snow_by_height(ActionRecord& record, float height) {
    const inputs::DesignCode code = inputs::design_code();
    if (code.country == 41 && code.year >= 2001) {
        // The caller passes only heights above 1, so the division is defined. At 400 m psi0 is
        // 0.85 and psi1 is 0.375, while psi2 would be -1.5 and is held at 0.
        record.psi0 = std::max(0.0f, 1.0f - 60.0f / height);
        record.psi1 = std::max(0.0f, 1.0f - 250.0f / height);
        record.psi2 = std::max(0.0f, 1.0f - 1000.0f / height);
        // A psi1s of 0 stays 0; a positive one is raised to at least the new psi1.
        if (record.psi1s > 0) {
            record.psi1s = std::max(record.psi1, record.psi1s);
        }
    } else if (code.idc == 0 || (code.idc == 1 && code.year >= 2000) || (code.idc == 19 && code.year >= 2008)) {
        constexpr float high_site = 1000.0f;
        // A site at exactly 1000 m still takes the low-site entry.
        const ActionTableEntry& entry =
            action_table(height > high_site ? action_entry::snow_high : action_entry::snow_low);
        const int flags = combination_state().flags;
        const int texts = inputs::action_text_flags();
        const std::pair<float*, std::pair<int, float>> factors[] = {
            {&record.psi0, {combination_flag::psi0, entry.psi0}},
            {&record.psi1, {combination_flag::psi1, entry.psi1}},
            {&record.psi2, {combination_flag::psi2, entry.psi2}},
            {&record.psi1s, {combination_flag::psi1s, entry.psi1s}}};
        for (const auto& [factor, rule] : factors) {
            // A table value is taken only if the combination state flags this factor and the
            // action texts do not carry the same bit. Otherwise the factor stays as it came in.
            if ((flags & rule.first) != 0 && (texts & rule.first) == 0) {
                *factor = rule.second;
            }
        }
    }
    qdb::release(qdb::current(), action_list);
}

void apply_given_factors(ActionRecord& record, const std::array<float, 7>& factors) {
    set_factors(record, factors);
    // For snow, a third factor above 1 is read as the height of the site instead of as psi0; 400
    // means 400 m, while 0.5 stays a plain psi0.
    if (LF_TYPE_ENUM(record.code) == action_entry::snow && factors[2] > 1.0f) {
        snow_by_height(record, factors[2]);
    }
    // The checks follow the snow step so that they see the factors as they go into the stored
    // record.
    const FactorReport report{"INIT_ACT", q::word_text(record.code), {}, 0};
    check_gamma(report, record.gamma_u, record.gamma_f);
    check_psi(report, record.psi0, record.psi1, record.psi2, record.psi1s);
}

// Copies words up to and including the first one below 65536, the smallest word with a third
// character. A lone title number therefore replaces just the first word, and an empty list changes
// nothing.
void copy_title_words(std::span<std::int32_t> title, std::span<const std::int32_t> words) {
    for (std::size_t index = 0; index < std::min(words.size(), title.size()); ++index) {
        title[index] = words[index];
        if (words[index] < smallest_text_word) {
            break;
        }
    }
}

// The code word an action is stored under: the main code alone, or main code, "_" and part code.
std::int32_t store_key(const ActionRecord& record) {
    if (record.part_code == 0 || record.part_code == blank_code) {
        return record.code;
    }
    // A word holds four characters, so "Q   " with part "A   " is stored under "Q_A ", the full
    // code by which a lookup reads an action's own record.
    const std::string full =
        std::string(q::trim_blanks(q::word_text(record.code))) + "_" + q::word_text(record.part_code);
    return chars_word(full);
}

// Gives the main action of a stored part action a blank part code when it has none. A main record without a
// single word cannot be read: marked, it would be written back as an action of zeros.
void mark_main_action(int index, std::int32_t main_code) {
    const q::Key key{action_key_high, main_code};
    if (q::Database* database = q::databases().find(index)) {
        database->touch(key);
    }
    ActionRecord main{};
    const auto read = static_cast<q::Status>(qdb::status_of_fields(qdb::read(index, key, main, 0)));
    if (q::failed(read)) {
        // Only a part code of 0 is changed, so a main action that already has a blank or other
        // part code is not written again.
        report_storage_failure("INIT_ACT", read);
    } else if (q::delivered(read) && main.part_code == 0) {
        main.part_code = blank_code;
        const q::Status status = q::CORE_QDB_WRITE(index, key, std::span<const ActionRecord>(&main, 1), -1);
        if (q::to_int(status) != 0) {
            report_storage_failure("INIT_ACT", status);
        }
    }
    qdb::release(index, key);
}

void store(const ActionRecord& record) {
    const std::int32_t key_low = store_key(record);
    // A key of zero or below names no action: nothing is written and nothing is reported.
    if (key_low <= 0) {
        return;
    }
    const int index = qdb::current();
    const q::Key key{action_key_high, key_low};
    const auto words = record_words(record);
    const q::Status status = write_first_record(index, key, words);
    if (q::to_int(status) != 0) {
        report_storage_failure("INIT_ACT", status);
        return;
    }
    // A blank part code also gets here. Its key is then the main code itself, so the record just
    // written is read back, already has its blank part code and stays unchanged.
    if (record.part_code != 0) {
        mark_main_action(index, record.code);
    }
    qdb::release(index, key);
}

}  // namespace

int INIT_QDB_ACT(int action, ActionRecord& record, const ActionDefinition& given) {
    int status = 0;
    QDB_ACT_INFO(action, record, status);
    // An unknown part action falls back on its main action: when "Q_Z" is not found, "Q" is asked
    // for. The second lookup rewrites the whole record, so the part code is saved before it and
    // put back after it.
    if (status == action_status::unknown && record.part_code != 0) {
        const std::int32_t part = record.part_code;
        QDB_ACT_INFO(record.code, record, status);
        record.part_code = part;
    }
    if (given.factors) {
        // Given factors are enough to define an unknown action. Without this change of status it
        // would be neither stored nor answered with its plain index.
        if (status < 0) {
            status = status_given_factors;
        }
        apply_given_factors(record, *given.factors);
    }
    if (given.title) {
        constexpr std::size_t title_characters = 68;
        // 68 characters fill 17 words of four. Title words are copied afterwards and so win over
        // this text where both are given.
        q::pack_text(*given.title, title_characters, std::span<std::int32_t>(record.title));
    }
    copy_title_words(record.title, given.title_words);
    if (given.group_word) {
        // The word replaces the class and the group bits together, so it must already contain the
        // group.
        record.class_group = *given.group_word;
    }
    const int kept = qdb::current();
    const int table_index = LF_TYPE_ENUM(action);
    if (status < 0) {
        // The lowest integer has no negative in an int; it is negative already, as an unknown action answers.
        return table_index == std::numeric_limits<int>::min() ? table_index : -table_index;
    }
    // Table indices only fill the caller's record; code words are also stored. Even the one-letter
    // "G   " is 0x20202047 with its blanks, far above this limit.
    if (action > first_code_word) {
        if (given.database) {
            q::databases().use(*given.database);
        }
        store(record);
    }
    if (given.database) {
        // Puts back the database that was current on entry, so the switch for storing does not
        // outlast the call.
        q::databases().use(kept);
    }
    return table_index;
}

// Runs the definition without any factors, title or group from the caller. A known code word is
// still stored, and the index goes out both through result and as the return value.
int QDB_ACT_INIT(int action, ActionRecord& record, int& result) {
    result = INIT_QDB_ACT(action, record);
    return result;
}

}  // namespace qvx::d
