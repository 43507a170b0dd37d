/*
 * Keeps one shared state describing the design code in force, filled from a record of the database
 * and then overridden by the INI file of that code. `QDB_INI_CODE` does the whole read in a fixed
 * order, because the INI lookups use the code name, country and class word that earlier steps put
 * into the state. The `INQUIRE_` functions read on demand: the first one called triggers the read,
 * later ones return the stored fields. `QDB_INI_SWITCH` moves to another database, reads again and
 * clears the first-use bits.
 */
#include "qvx/d/design_code.h"

#include <algorithm>
#include <span>

#include "enumeration_lists.h"
#include "qvx/d/reinforcement.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/databases.h"
#include "qvx/q/messages.h"
#include "qvx/q/program.h"
#include "qvx/q/text.h"
#include "qvx/results/record_layouts.h"

namespace qvx::d {
namespace {

using qvx::q::blank_word;
namespace records = qvx::results::records;

constexpr qvx::q::Key design_record_key{records::key_high::system, records::design_code_low};
// Serves both as the size of the word array and as the length by which `take_record` recognises a
// record in its full layout.
constexpr std::size_t design_record_words = sizeof(records::CSYST_DES) / sizeof(Word);
constexpr std::size_t code_name_length = 16;
constexpr std::size_t action_text_length = 16;
constexpr std::size_t override_capacity = 31;

/// The action-factor texts: key name, default and the flag bit its presence sets.
struct ActionText {
    std::string_view name;
    std::string_view default_text;
    // Entries may share a bit: 16 is set by GAM, GAMU or GAMF, and 1 by PSI0 or PSI, so a set bit
    // does not tell which of them was given.
    int flag;
};
constexpr ActionText action_texts[action_text::count] = {
    {"GAM", "gam", 16},    {"GAMU", "gam-u", 16}, {"GAMF", "gam-f", 16},  {"PSI0", "psi-0", 1},
    {"PSI1", "psi-1", 2},  {"PSI2", "psi-2", 4},  {"PSI1S", "psi-1'", 8}, {"PSI", "psi", 1},
    {"GAMA", "gam-a", 32}, {"KFI", "KFI", 256},   {"XSI", "xsi", 512},
};

bool is_blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

/// The words of the design record, and how many were read; none when the database holds no such record.
struct DesignRecord {
    std::array<Word, design_record_words> words{};
    std::size_t length = 0;
    // The number must lie between 1 and `design_record_words`; 0 would wrap around to a huge
    // index.
    Word word(std::size_t number) const { return words[number - 1]; }  // numbered from 1
    // The bits of the word are taken as a float as they stand; the integer value is not converted.
    float real(std::size_t number) const { return std::bit_cast<float>(word(number)); }
};

/// The failure of a design record that is there but cannot be read, which then counts as missing, reported;
/// `ok` for any other read.
qvx::q::Status reported_failure(qvx::q::Status status) {
    if (status != qvx::q::Status::storage_failed && status != qvx::q::Status::damaged_record) {
        return qvx::q::Status::ok;
    }
    qvx::q::Message message = qvx::q::make_message(qvx::q::message_number::storage_failed, "QDB_INI_CODE",
                                                   "the design record cannot be read", qvx::q::MessageKind::error);
    message.integers = {qvx::q::to_int(status)};
    qvx::q::report_message(message);
    return status;
}

// Gives no record when nothing was delivered or when the first word is not 0, so callers treat a
// record of another form like a missing one. The failure is kept in the state, where
// `ensure_design_code_read` looks for it.
std::optional<DesignRecord> read_design_record(DesignCodeState& state) {
    DesignRecord record;
    const int index = qvx::q::CORE_QDB_INDEX();
    const auto read = qvx::q::CORE_QDB_READ_WORDS(index, design_record_key, record.words, 0);
    qvx::q::CORE_QDB_RELEASE_KEY(index, design_record_key);
    // Assigned on every read, so a successful one clears the failure of an earlier attempt. The
    // counter on the next line depends on this new value.
    state.design_record_failure = reported_failure(read.status);
    state.design_record_failures += state.design_record_unreadable() ? 1 : 0;
    record.length = read.delivered;
    if (!qvx::q::delivered(read.status) || record.length == 0 || record.word(1) != 0) {
        return std::nullopt;
    }
    return record;
}

// Sets the values that hold when there is no record or when a short record ends before them. The
// blank class word also matters to the INI lookups that follow, which pass it on.
void reset_for_read(DesignCodeState& state) {
    state.code_title = "unspecified";
    state.code_word = blank_word;
    state.IDYEAR = 0;
    state.design_class = 0;
    state.wind_class = 0;
    state.snow_class = 0;
    state.seismic_class = 0;
    state.height = 0.0f;
    state.IDCODE = -1;
}

void take_record(DesignCodeState& state, const DesignRecord& record) {
    state.IDC = record.word(2);
    // Word 3 holds one of two things: from 1000 up it is a national code plus 1000, so 1007 means
    // national code 7 and the country is looked up from it; below 1000 it is the country itself.
    if (record.word(3) >= 1000) {
        state.national_code = record.word(3) - 1000;
        state.IDCOUN = qvx::q::country_of_national_code(state.national_code);
    } else {
        state.national_code = 0;
        state.IDCOUN = record.word(3);
        if (state.IDC == 0) {
            state.national_code = qvx::q::national_code_of_country(state.IDCOUN);
        }
    }
    state.IDCODE = record.word(4);
    state.IDYEAR = record.word(5);
    state.design_class = record.word(6);
    // The name fills words 7 to 10, four characters in each, which makes the 16 of
    // `code_name_length`. With a zero in word 7 the name in the state is left as it was.
    if (record.word(7) != 0) {
        state.code_name = qvx::q::unpack_text(std::span(record.words).subspan(6, 4), code_name_length);
    }
    // Records come in several lengths, and a word is used only if it was delivered. One of 12
    // words sets the wind and snow classes and leaves the seismic class and height at 0.
    const std::size_t length = record.length;
    if (length > 10)
        state.wind_class = record.word(11);
    if (length > 11)
        state.snow_class = record.word(12);
    if (length > 12)
        state.seismic_class = record.word(13);
    // The height stands in word 19 of a full record and in word 15 of a shorter one, so the full
    // length has to be tested first.
    if (length == design_record_words) {
        state.height = record.real(19);
    } else if (length >= 15) {
        state.height = record.real(15);
    }
}

// The class arrives as packed characters. They move to `code_word` before the lookup, which uses
// that word, and `design_class` then becomes the number of the matching entry, or `no_list` when
// there is no list to search.
void take_class_code(DesignCodeState& state) {
    state.code_word = state.design_class;
    const auto list = code_ini_list("GENERAL", "ClassList", 1);
    state.design_class =
        list.status < 1 ? class_status::no_list : detail::number_of_entry(list.text, word_chars(state.code_word));
}

// Goes the opposite way to `take_class_code`: from the number to the label and the code
// characters. `code_word` is blanked first so that the lookup does not depend on an older class.
void take_class_number(DesignCodeState& state) {
    state.class_list_label = std::string(code_name_length, ' ');
    state.code_word = blank_word;
    const auto list = code_ini_list("GENERAL", "ClassList", 1);
    if (list.status < 1) {
        // Without a list, a class of one digit serves as its own code, so 3 becomes "3"; a larger
        // number leaves the word blank.
        if (state.design_class <= 9) {
            state.code_word = chars_word(std::to_string(state.design_class));
        }
        return;
    }
    const auto entry = detail::entry_of_number(list.text, state.design_class, 4);
    state.class_list_label = detail::fixed_width(entry.label, code_name_length);
    state.code_word = chars_word(entry.code);
}

void take_class(DesignCodeState& state) {
    // Packed characters and plain numbers share one field and are told apart by size: above
    // `blank_word` it is text, from 1 up to it a number. Zero and negative classes pass through
    // and leave the class word blank.
    if (state.design_class > blank_word) {
        take_class_code(state);
    } else if (state.design_class >= 1) {
        take_class_number(state);
    }
}

void read_action_texts(DesignCodeState& state) {
    state.action_text_flags = 0;
    for (std::size_t at = 0; at < action_text::count; ++at) {
        const auto& text = action_texts[at];
        const auto list = code_ini_values("ACTIONS", "TXT_" + std::string(text.name), 1, action_text_length);
        const bool given = list.status >= 0 && !is_blank(list.text);
        state.action_texts[at] = detail::fixed_width(given ? list.text : text.default_text, action_text_length);
        // The limits differ on purpose of the status: a text that comes with status 0 replaces the
        // default, but the flag needs at least 1.
        if (list.status >= 1) {
            state.action_text_flags |= text.flag;
        }
    }
}

/// The national code of a code name such as "DIN_EN1992": the code word of what stands before its "_".
void take_national_code_of_name(DesignCodeState& state) {
    const auto underscore = state.code_name.find('_');
    // Applies only while no national code is known. A leading underscore leaves nothing to look
    // up, and a longer prefix is cut to the four characters a word can hold.
    if (state.IDC != 0 || underscore == std::string::npos || underscore < 1) {
        return;
    }
    const Word word = chars_word(std::string_view(state.code_name).substr(0, std::min<std::size_t>(underscore, 4)));
    if (word > 0) {
        state.national_code = qvx::q::national_code_of_word(word);
    }
}

}  // namespace

DesignCodeState& design_code_state() {
    static DesignCodeState state;
    return state;
}

void reset_design_code_state() {
    // Assigns into the same object, so references handed out earlier stay valid and see the
    // cleared values.
    design_code_state() = DesignCodeState{};
}

std::string word_chars(Word word) {
    return qvx::q::word_text(word);
}

Word chars_word(std::string_view text) {
    Word word = 0;
    qvx::q::pack_text(text, 4, std::span<Word>(&word, 1));
    return word;
}

// Looks up with the code name, country and class word of the state, so the result changes with
// them. Call it once those three are set.
qvx::q::IniList code_ini_list(std::string_view section, std::string_view key, std::size_t capacity,
                              std::size_t text_length) {
    const auto& state = design_code_state();
    auto list = qvx::q::ini_get_list(state.code_name, section, key, state.IDCOUN, state.code_word, capacity);
    list.text.resize(qvx::q::whole_characters(list.text, text_length));
    return list;
}

// Uses the code name alone, unlike `code_ini_list`, so the overrides of country and code can be
// read whatever those fields hold at the time.
qvx::q::IniList code_ini_values(std::string_view section, std::string_view key, std::size_t capacity,
                                std::size_t text_length) {
    auto list = qvx::q::ini_get_values(design_code_state().code_name, section, key, capacity);
    list.text.resize(qvx::q::whole_characters(list.text, text_length));
    return list;
}

void QDB_INI_CODE() {
    auto& state = design_code_state();
    reset_for_read(state);
    if (const auto record = read_design_record(state)) {
        take_record(state, *record);
        take_class(state);
        // Comes after `take_class`, since the title may depend on the class word. Only a negative
        // status falls back to the code name.
        const auto name = code_ini_list("GENERAL", "Name", 15, 64);
        state.code_title = name.status < 0 ? std::string(qvx::q::trim_blanks(state.code_name)) : name.text;
    } else {
        state.IDCOUN = 0;
        state.IDC = qvx::q::national_code_of_country(0);
    }
    read_action_texts(state);
    QDB_INI_CODE_PAR();
}

// Lets the INI file overrule what the record said, using the first value of each list rounded to
// an integer. A key that is absent leaves its field alone.
void QDB_INI_CODE_PAR() {
    auto& state = design_code_state();
    if (const auto idc = code_ini_values("GENERAL", "Qdbase_10_1_IDC", override_capacity); idc.status >= 1) {
        state.IDC = qvx::q::nint(idc.values.front());
    }
    // Has to follow the override of `IDC`, because the name is consulted only if `IDC` is still 0.
    take_national_code_of_name(state);
    if (const auto country = code_ini_values("GENERAL", "Qdbase_10_1_IDCOUN", override_capacity); country.status >= 1) {
        // The list gives the countries allowed, with the preferred one first. With values 43 and
        // 41, country 41 stays and country 1 becomes 43; a leading 0 changes nothing.
        const bool listed =
            std::ranges::any_of(country.values, [&](float value) { return qvx::q::nint(value) == state.IDCOUN; });
        if (!listed && qvx::q::nint(country.values.front()) != 0) {
            state.IDCOUN = qvx::q::nint(country.values.front());
        }
    }
    if (const auto code = code_ini_values("GENERAL", "Qdbase_10_1_IDCODE", override_capacity); code.status >= 1) {
        state.IDCODE = qvx::q::nint(code.values.front());
        // A first value of 0 means the code may be given as text, so its first four characters are
        // packed into the word instead.
        if (state.IDCODE == 0) {
            state.IDCODE = chars_word(code.text.substr(0, 4));
        }
    }
    if (const auto year = code_ini_values("GENERAL", "Qdbase_10_1_IDYEAR", override_capacity); year.status >= 1) {
        state.IDYEAR = qvx::q::nint(year.values.front());
    }
    read_reinforcement_settings();
}

void QDB_INI_SWITCH(int database) {
    design_code_state().switches = 0;
    qvx::q::ini_switch_notify(-1);
    qvx::q::databases().use(database);
    QDB_INI_CODE();
    qvx::q::ini_switch_notify(database);
}

// Answers true once for each number from 0 to 31 until the switches are cleared, and marks the
// number as used. Other numbers have no bit in the 32-bit word and give false.
bool CHK_INI_SWITCH(int number) {
    if (number < 0 || number > 31) {
        return false;
    }
    auto& switches = design_code_state().switches;
    const std::uint32_t bit = 1u << number;
    const bool first = (switches & bit) == 0;
    switches |= bit;
    return first;
}

void ensure_design_code_read() {
    // A read that failed on the way to the file is tried again; a damaged record would only fail again.
    const bool failed_before = design_code_state().design_record_failure == qvx::q::Status::storage_failed;
    // The check stands on the left so that its bit is set even when the earlier failure alone
    // would cause the read.
    if (CHK_INI_SWITCH(first_use::design_code) || failed_before) {
        QDB_INI_CODE();
    }
}

namespace {

// Takes the field as a member pointer, so every inquiry goes through the same check before it
// touches the state.
int inquire(int DesignCodeState::*field) {
    ensure_design_code_read();
    return design_code_state().*field;
}

}  // namespace

int INQUIRE_QDB_DC_ENUM() {
    return inquire(&DesignCodeState::IDC);
}
int INQUIRE_QDB_DC_IDENT() {
    return inquire(&DesignCodeState::IDCODE);
}
int INQUIRE_QDB_DC_YEAR() {
    return inquire(&DesignCodeState::IDYEAR);
}
int INQUIRE_QDB_DC_CNTRY() {
    return inquire(&DesignCodeState::IDCOUN);
}
// Returns a number even when the record held characters, or `no_list` if these could not be looked
// up.
int INQUIRE_QDB_DC_CLASS() {
    return inquire(&DesignCodeState::design_class);
}
int INQUIRE_QDB_DC_WINDCLASS() {
    return inquire(&DesignCodeState::wind_class);
}
int INQUIRE_QDB_DC_SNOWCLASS() {
    return inquire(&DesignCodeState::snow_class);
}
int INQUIRE_QDB_DC_SEISCLASS() {
    return inquire(&DesignCodeState::seismic_class);
}

}  // namespace qvx::d
