// Action information: an action identifier turned into a whole action record, and the set-up of the
// combination state.

#include "qvx/d/actions.h"

#include <qvx/q/database.h>
#include <qvx/q/settings.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <string_view>

#include "action_group.h"
#include "design_inputs.h"
#include "qdb_calls.h"
#include "qvx/d/action_ids.h"
#include "qvx/d/action_table.h"
#include "qvx/d/code_words.h"
#include "qvx/d/design_code.h"
#include "qvx/d/ground_snow.h"
#include "snow_combination.h"

namespace qvx::d {
namespace {

using results::records::action_key_high;
using results::records::action_record_kind;

constexpr q::Key action_list{10, 1};
constexpr int action_switch = 3;
/// Options the standard entry "STD " gives; -2 while none was seen.
constexpr int no_standard_entry = -2;
constexpr int standard_clears_psi1s = 2;
/// Action indices given as a table index that look for stored part actions by prefix.
constexpr int last_prefix_index = 48;
constexpr int title_characters = 68;
constexpr int catalogue_title_bytes = 32;

// The codes a call looks the action up by.
struct Lookup {
    std::int32_t full = -1;
    std::int32_t main = -1;
    std::int32_t part = 0;
    std::int32_t part_copy = 0;  ///< the part code, kept when the scan is repeated without it
    int table_index = 0;
};

enum class Ending {
    stop,              ///< the call ends at once
    finish,            ///< title, release and group
    snow_then_finish,  ///< the snow factors first
};

// `text` cut to at most `bytes` bytes without splitting a character.
std::string cut_utf8(std::string text, std::size_t bytes) {
    text.resize(q::whole_characters(text, bytes));
    return text;
}

// The catalogue key of standard title `number` (1 to 999).
std::string title_key(int number) {
    constexpr int last_numbered = 599;
    if (number <= last_numbered) {
        return std::to_string(number + 1000);
    }
    return std::string("159") + static_cast<char>((number - 23) % 256);
}

class ActionCall {
  public:
    ActionCall(int action, ActionRecord& record, int& status) : action_(action), record_(record), status_(status) {}

    void run() {
        Ending ending = Ending::finish;
        if (action_ == 0) {
            if (!set_up_combination()) {
                return;
            }
            ending = list_scan();
        } else if (action_ > 0) {
            ending = positive_action();
        } else {
            ending = list_scan();
        }
        if (ending == Ending::stop) {
            return;
        }
        if (ending == Ending::snow_then_finish) {
            apply_snow_factors(action_, record_);
        }
        finish();
    }

    /// Whether a read failed on the way (the answer then says nothing lasting about the project).
    bool read_failed() const { return read_failed_; }

  private:
    template <class Layout>
    int read_status(int index, q::Key key, Layout& layout, int position) {
        const int status = qdb::status_of(qdb::read(index, key, layout, position));
        read_failed_ = read_failed_ || status >= q::to_int(q::Status::storage_failed);
        return status;
    }

    // Steps `key` to the next key of the current database: false past the last one, and where the keys
    // cannot be read, which counts as a failed read.
    bool step_to_next_key(q::Key& key) {
        try {
            return q::CORE_QDB_NEXT_KEY(qdb::current(), key, 1);
        } catch (const q::StorageError&) {
            read_failed_ = true;
            return false;
        }
    }

    // The main and part codes of a code text ("Q_A": "Q   " and "A   ").
    void take_codes(std::string_view code) {
        const std::string text = code_text(code);
        lookup_.full = chars_word(text);
        const auto separator = text.find('_');
        if (separator != std::string::npos) {
            lookup_.main = chars_word(text.substr(0, separator));
            lookup_.part = chars_word(text.substr(separator + 1));
        } else {
            lookup_.main = lookup_.full;
            const bool blank_part = lookup_.table_index == 2 || lookup_.table_index == 18 || lookup_.table_index == 34;
            lookup_.part = blank_part ? blank_code : 0;
        }
        lookup_.part_copy = lookup_.part;
    }

    bool set_up_combination() {
        CombinationState& state = combination_state();
        state.flags = 0;
        if (inputs::option_query("XXXX") == 0) {
            inputs::set_option_level(3);
        }
        state.group_defaults.fill(-1);
        if (inputs::design_code().idc < 0) {
            return false;
        }
        for (const char* key : {"TYPE", "EXTR"}) {
            if (const auto value = inputs::combination_value(key)) {
                state.extra_groups = static_cast<int>(std::lround(*value));
            }
        }
        state.kfi = 1.0f;
        state.xsi = 1.0f;
        if (const auto value = inputs::combination_value("KFI")) {
            state.kfi = *value;
            state.flags |= combination_flag::kfi;
        }
        if (const auto value = inputs::combination_value("XSI")) {
            state.xsi = *value;
            state.flags |= combination_flag::xsi;
        }
        return true;
    }

    // Reads an action's own record into the caller's record: the read's status, where a record of no words, which
    // holds none of the action's fields, is a record that cannot be read.
    int read_action(int index, q::Key key) {
        const int status = qdb::status_of_fields(qdb::read(index, key, record_, 0));
        if (status == q::to_int(q::Status::damaged_record)) {
            qdb::release(index, key);
        }
        read_failed_ = read_failed_ || status >= q::to_int(q::Status::storage_failed);
        return status;
    }

    // Reads the action's own record (14, code) into the caller's record, from the work database and then from
    // the current one: whether it was read whole.
    bool read_own(std::int32_t code) {
        const q::Key key{action_key_high, code};
        if (read_action(qdb::work, key) == 0) {
            return true;
        }
        const int status = read_action(qdb::current(), key);
        if (status <= 2) {
            qdb::release(qdb::current(), key);
        }
        return status == 0;
    }

    // A stored part action whose code begins with the table code of `code` and "_" ("G" finds "G_1").
    bool read_by_prefix(std::int32_t code) {
        std::string prefix(q::trim_blanks(q::word_text(code)));
        const std::int32_t mask = prefix.size() == 1 ? 0xFFFF : 0xFFFFFF;
        prefix.resize(4, '_');
        const std::int32_t wanted = chars_word(prefix) & mask;
        constexpr std::int32_t first_code = 1000000;
        q::Key key{action_key_high, first_code};
        while (step_to_next_key(key) && key.high == action_key_high) {
            if ((key.low & mask) != wanted) {
                continue;
            }
            const int status = read_action(qdb::current(), key);
            if (status <= 2) {
                qdb::release(qdb::current(), key);
            }
            if (status == 0) {
                return true;
            }
        }
        return false;
    }

    // Whether a code text that is not in the table is well formed; sets the status.
    bool code_text_valid(const std::string& text) {
        const auto separator = text.find('_');
        if (separator == std::string::npos) {
            return true;
        }
        status_ = action_status::malformed_code;
        if (separator == 3) {
            return false;
        }
        const char after = text[separator + 1];
        if (!std::isupper(static_cast<unsigned char>(after)) && !std::isdigit(static_cast<unsigned char>(after))) {
            return false;
        }
        if (separator <= 1 && text[separator + 2] != ' ') {
            return false;
        }
        status_ = 0;
        take_codes(text);
        return true;
    }

    Ending positive_action() {
        const int index = LF_TYPE_ENUM(action_);
        base_ = ACT_TYPE_ENUM(action_);
        lookup_.table_index = index;
        if (index >= 1 && index <= last_table_index) {
            const ActionTableEntry& entry = action_table(index);
            take_codes(entry.code);
            record_.title[0] = action_title_number(index);
            if (entry.action_class < 0) {
                status_ = action_status::unknown;
                record_.gamma_u = 1.0f;
                return Ending::finish;
            }
            record_.class_group = entry.action_class;
        } else {
            lookup_ = {action_, action_, 0, 0, index};
            record_.class_group = base_ <= 6 ? 0 : (base_ == action_entry::imposed ? 1 : 2);
            if (!code_text_valid(q::word_text(action_))) {
                return Ending::finish;
            }
        }
        record_.code = lookup_.main;
        record_.part_code = lookup_.part;
        if (read_own(lookup_.full)) {
            status_ = action_status::own_record;
            return Ending::finish;
        }
        if (action_ <= last_prefix_index && read_by_prefix(lookup_.full)) {
            status_ = action_status::from_project;
            return Ending::finish;
        }
        return list_scan();
    }

    // Merges a listed action into the peak factors of the set-up.
    void merge(ActionRecord& listed) const {
        record_.gamma_u = std::max(record_.gamma_u, listed.gamma_u);
        record_.gamma_f = std::max(record_.gamma_f, listed.gamma_f);
        record_.psi0 = std::max(record_.psi0, listed.psi0);
        record_.psi1 = std::max(record_.psi1, listed.psi1);
        record_.psi2 = std::max(record_.psi2, listed.psi2);
        record_.gamma_a = std::max(record_.gamma_a, listed.gamma_a);
        const bool clears_psi1s = options_ > 0 && (options_ & standard_clears_psi1s) != 0;
        record_.psi1s = clears_psi1s ? 0.0f : std::max(record_.psi1s, listed.psi1s);
        if (group_of(listed) == 0) {
            assign_group(LF_TYPE_ENUM(listed.code), listed);
        }
        const int group = group_of(listed);
        CombinationState& state = combination_state();
        if (group >= 1 && group <= 15 && state.group_defaults[static_cast<std::size_t>(group)] < 0) {
            state.group_defaults[static_cast<std::size_t>(group)] = listed.code;
        }
    }

    bool matches(const ActionRecord& listed, int count) const {
        if (action_ < 0 && lookup_.main < 0) {
            return count == action_;
        }
        return listed.code == lookup_.main &&
               (listed.part_code == lookup_.part || (listed.part_code == 0 && lookup_.part == blank_code));
    }

    void take_standard_entry(const ActionRecord& entry) {
        options_ = std::max(entry.class_group, 0);
        // A repeated scan keeps the part code it cleared: taking the entry's codes again would repeat it for ever.
        if (options_ > 0 && !repeated_scan_ && action_ <= -1 && action_ >= -last_table_index) {
            const ActionTableEntry& named = action_table(-action_);
            if (named.action_class >= 0) {
                lookup_.table_index = named.base;
                take_codes(named.code);
            }
        }
    }

    // The scan of the action list under (10, 1).
    Ending list_scan() {
        if (action_ <= 0) {
            lookup_ = {-1, -1, 0, 0, lookup_.table_index};
        }
        const std::int32_t standard_code = chars_word("STD ");
        for (;;) {
            int count = 0;
            options_ = no_standard_entry;
            q::Word design_record[16];
            if (read_status(qdb::current(), action_list, design_record, 0) == 3) {
                status_ = action_status::no_action_list;
                return Ending::finish;
            }
            for (;;) {
                ActionRecord listed{};
                if (read_status(qdb::current(), action_list, listed, 1) >= 2) {
                    break;
                }
                if (listed.kind != action_record_kind) {
                    continue;
                }
                if (listed.code == standard_code) {
                    take_standard_entry(listed);
                    continue;
                }
                --count;
                if (action_ == 0) {
                    merge(listed);
                } else if (matches(listed, count)) {
                    status_ = action_status::from_project;
                    record_ = listed;
                    lookup_.table_index = LF_TYPE_ENUM(listed.code);
                    return Ending::snow_then_finish;
                }
            }
            if (action_ == 0) {
                end_of_set_up();
                return Ending::finish;
            }
            if (lookup_.part > 0) {
                if (read_own(lookup_.main)) {
                    status_ = action_status::from_project;
                    record_.part_code = lookup_.part;
                    return Ending::snow_then_finish;
                }
                lookup_.part = 0;
                repeated_scan_ = true;
                continue;
            }
            return action_ > 0 ? end_of_positive() : end_of_negative(count);
        }
    }

    void end_of_set_up() {
        status_ = action_status::from_table;
        record_.part_code = 0;
        record_.title[0] = 0;
        if (options_ != no_standard_entry) {
            for (int index = 1; index <= last_table_index; ++index) {
                const ActionTableEntry& entry = action_table(index);
                record_.gamma_u = std::max(record_.gamma_u, entry.gamma_u);
                record_.gamma_f = std::max(record_.gamma_f, entry.gamma_f);
                record_.psi0 = std::max(record_.psi0, entry.psi0);
                record_.psi1 = std::max(record_.psi1, entry.psi1);
                record_.psi2 = std::max(record_.psi2, entry.psi2);
                record_.psi1s = std::max(record_.psi1s, entry.psi1s);
            }
            if ((options_ & standard_clears_psi1s) != 0) {
                record_.psi1s = 0.0f;
            }
        }
        lookup_.table_index = last_table_index + 1;
    }

    Ending end_of_positive() {
        if ((lookup_.table_index == action_entry::permanent || lookup_.table_index == action_entry::imposed) &&
            options_ == no_standard_entry) {
            options_ = -1;
        }
        if (options_ < -1 || lookup_.table_index < 0 || base_ > last_table_index ||
            action_table(base_).action_class < 0) {
            status_ = action_status::unknown;
            return Ending::stop;
        }
        status_ = options_ == -1 ? action_status::taken_as_g_or_q : action_status::from_table;
        if (lookup_.table_index > last_table_index) {
            lookup_.table_index = base_;
        }
        const int index = lookup_.table_index;
        if (index >= 1 && index <= last_table_index) {
            record_.code = lookup_.main;
            record_.kind = action_record_kind;
            const ActionTableEntry& entry = action_table(index);
            if (entry.action_class >= 0) {
                record_.title[0] = action_title_number(index);
                record_.part_code = lookup_.part_copy;
                record_.class_group = entry.action_class;
            } else {
                record_.part_code = 0;
                record_.title[0] = 0;
            }
        }
        return copy_from_table();
    }

    Ending end_of_negative(int count) {
        status_ = action_status::unknown;
        // A position beyond the table, down to the lowest integer, whose negative no int holds, names none.
        int index = action_ < -last_table_index ? last_table_index + 1 : -action_;
        if (options_ == no_standard_entry) {
            if (count == 0 || action_ < -2) {
                return Ending::stop;
            }
            index = action_ == -1 ? action_entry::permanent : action_entry::imposed;
        }
        if (index > last_table_index || action_table(index).action_class < 0 || action_table(index).code == "none") {
            return Ending::stop;
        }
        lookup_.table_index = index;
        take_codes(action_table(index).code);
        status_ = action_status::from_table;
        // The record names the action it now holds.
        record_.code = lookup_.main;
        record_.part_code = 0;
        record_.title[0] = 0;
        return copy_from_table();
    }

    Ending copy_from_table() {
        if (options_ < 0) {
            return Ending::snow_then_finish;
        }
        const int index = lookup_.table_index > last_table_index ? base_ : lookup_.table_index;
        if (index < 1 || index > last_table_index) {
            return Ending::snow_then_finish;
        }
        const ActionTableEntry& entry = action_table(index);
        record_.gamma_u = entry.gamma_u;
        record_.gamma_f = entry.gamma_f;
        record_.psi0 = entry.psi0;
        record_.psi1 = entry.psi1;
        record_.psi2 = entry.psi2;
        record_.psi1s = (options_ & standard_clears_psi1s) != 0 ? 0.0f : entry.psi1s;
        record_.part_code = 0;
        const std::string text = code_text(entry.code);
        const auto separator = text.find('_');
        if (separator != std::string::npos) {
            record_.code = chars_word(text.substr(0, separator));
            record_.part_code = chars_word(text.substr(separator + 1));
        } else if (index == action_entry::imposed || index == action_entry::traffic || index == action_entry::snow) {
            record_.part_code = blank_code;
        }
        return Ending::snow_then_finish;
    }

    void fill_title() {
        const int number = record_.title[0];
        if (number == 0) {
            std::copy(record_.title + 1, record_.title + 17, record_.title);
            record_.title[16] = 0;
        } else if (number >= 1 && number <= 999) {
            const std::string title = cut_utf8(inputs::catalogue_text(title_key(number)), catalogue_title_bytes);
            q::pack_text(title, title_characters, std::span<q::Word>(record_.title));
        }
    }

    void finish() {
        qdb::release(qdb::current(), action_list);
        fill_title();
        if (action_ == 0) {
            CombinationState& state = combination_state();
            state.peak_psi0 = record_.psi0;
            state.peak_psi1 = record_.psi1;
            state.peak_psi2 = record_.psi2;
            state.peak_psi1s = record_.psi1s;
            const std::pair<float, int> in_use[] = {{record_.psi0, combination_flag::psi0},
                                                     {record_.psi1, combination_flag::psi1},
                                                     {record_.psi2, combination_flag::psi2},
                                                     {record_.psi1s, combination_flag::psi1s},
                                                     {record_.gamma_u, combination_flag::gamma_u}};
            for (const auto& [value, flag] : in_use) {
                if (value > 0) {
                    state.flags |= flag;
                }
            }
            const char* defaults[] = {"G   ", "P   ", "Q   "};
            for (std::size_t group = 1; group <= 3; ++group) {
                if (state.group_defaults[group] < 0) {
                    state.group_defaults[group] = chars_word(defaults[group - 1]);
                }
            }
        } else if (record_.class_group < 16) {
            assign_group(ACT_TYPE_ENUM(lookup_.table_index), record_);
        }
    }

    int action_;
    ActionRecord& record_;
    int& status_;
    Lookup lookup_;
    int base_ = 0;
    int options_ = no_standard_entry;
    bool read_failed_ = false;
    bool repeated_scan_ = false;
};

// What an answer of QDB_ACT_INFO depends on besides the action: the databases it reads, the design code, the
// combination state and the language of the titles.
struct AnswerBasis {
    int current = -1;
    std::uint64_t current_generation = 0;  ///< 0 when no database is open at that index
    std::uint64_t work_generation = 0;
    inputs::DesignCode code;
    int action_texts = 0;
    int flags = 0;
    int extra_groups = 0;
    int language = 0;

    bool operator==(const AnswerBasis& other) const {
        return current == other.current && current_generation == other.current_generation &&
               work_generation == other.work_generation && code.idc == other.code.idc && code.year == other.code.year &&
               code.country == other.code.country && code.snow_class == other.code.snow_class &&
               code.height == other.code.height && code.unreadable == other.code.unreadable &&
               action_texts == other.action_texts && flags == other.flags && extra_groups == other.extra_groups &&
               language == other.language;
    }
};

AnswerBasis answer_basis() {
    AnswerBasis basis;
    basis.current = qdb::current();
    if (const q::Database* database = q::databases().find(basis.current)) {
        basis.current_generation = database->generation();
    }
    basis.work_generation = q::databases().work().generation();
    basis.code = inputs::design_code();
    basis.action_texts = inputs::action_text_flags();
    basis.flags = combination_state().flags;
    basis.extra_groups = combination_state().extra_groups;
    basis.language = q::settings().value(q::Settings::output_language);
    return basis;
}

// The answers given so far on one basis: a project's load cases name the same few actions again and again.
// Every set-up of the combination state (also the one after a change of database) forgets them.
class AnswerMemo {
  public:
    struct Answer {
        ActionRecord record;
        int status;
    };

    const Answer* find(const AnswerBasis& basis, int action, std::int32_t code) {
        if (!(basis == basis_)) {
            basis_ = basis;
            answers_.clear();
        }
        const auto found = answers_.find({action, code});
        return found == answers_.end() ? nullptr : &found->second;
    }
    void keep(int action, std::int32_t code, const ActionRecord& record, int status) {
        answers_[{action, code}] = {record, status};
    }
    void clear() { answers_.clear(); }

  private:
    AnswerBasis basis_;
    std::map<std::pair<int, std::int32_t>, Answer> answers_;
};

AnswerMemo& answer_memo() {
    static AnswerMemo memo;
    return memo;
}

// Whether what every answer rests on, the design code and the set-up of the combination state, was read whole.
ActionReads reads_of_basis() {
    const bool failed = inputs::design_code().unreadable || combination_state().read_failed;
    return failed ? ActionReads::failed : ActionReads::whole;
}

void initialise(ActionRecord& record) {
    const std::int32_t code = record.code;
    record = ActionRecord{};
    record.code = code;
    record.gamma_a = 1.0f;
}

// `action_info` but for a failed read of the design record that a later read made good.
ActionReads answer_action(int action, ActionRecord& record, int& status) {
    // A set-up that could not read what it needs is made again, as on first use.
    const bool set_up_again = inputs::first_use(action_switch) || combination_state().read_failed;
    if (set_up_again && action != 0) {
        ActionRecord scratch{};
        answer_action(0, scratch, status);
    }
    if (action == 0) {
        // A set-up starts afresh, as after a change of database.
        answer_memo().clear();
        initialise(record);
        ActionCall call(action, record, status);
        // A set-up that throws on the way is not one read whole either, nor one made on the design-code state
        // of a failed read.
        combination_state().read_failed = true;
        const inputs::DesignRecordWatch design_record;
        call.run();
        combination_state().read_failed = call.read_failed() || design_record.failed();
        return reads_of_basis();
    }
    // The incoming code word stays in the record on some paths, so it is part of what an answer depends on.
    const std::int32_t incoming_code = record.code;
    const AnswerBasis basis = answer_basis();
    if (const AnswerMemo::Answer* answer = answer_memo().find(basis, action, incoming_code)) {
        record = answer->record;
        status = answer->status;
        return reads_of_basis();
    }
    initialise(record);
    ActionCall call(action, record, status);
    call.run();
    const ActionReads reads = call.read_failed() ? ActionReads::failed : reads_of_basis();
    if (reads == ActionReads::whole) {
        answer_memo().keep(action, incoming_code, record, status);
    }
    return reads;
}

}  // namespace

CombinationState& combination_state() {
    static CombinationState state;
    return state;
}

void QDB_ACT_INFO(int action, ActionRecord& record, int& status) {
    action_info(action, record, status);
}

ActionReads action_info(int action, ActionRecord& record, int& status) {
    // A design record that failed to read on the way leaves its mark even where a later read made it good: the
    // answer may have been made on the state of the failed read.
    const inputs::DesignRecordWatch design_record;
    const ActionReads reads = answer_action(action, record, status);
    return design_record.failed() ? ActionReads::failed : reads;
}

void QDB_ACT_DEFAULT(int group, std::int32_t& code) {
    code = group >= 1 && group <= 14 ? combination_state().group_defaults[static_cast<std::size_t>(group)] : -1;
}

}  // namespace qvx::d
