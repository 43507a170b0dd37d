// Combinations and actions: lists, titles and type texts.

#include "qvx/dbo/combinations.h"

#include <qvx/q/qt_text.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "database/qdb_calls.h"
#include "functions/loadcase_records.h"
#include "functions/superposition_records.h"

namespace {

using namespace qvx::dbo;
using superpositions::CombinationRecord;

// A type carries its code in the low seven bits and the variant mark in the next one: 219 is 128 +
// 91, the variant of code 91.
constexpr int type_bits = 0x7f;
constexpr int variant_bit = 0x80;
// This code has no row in the table, so the functions that give it a text test for it after the
// table lookup.
constexpr int nonlinear_type = 89;

/// The texts of the combination types 90 to 106.
struct TypeTexts {
    int code;
    const char* literal;
    const char* loadcase_mark;
    const char* loadcase_literal;
    const char* title;          ///< catalogue code
    const char* variant_title;  ///< catalogue code of the variant
};

// The size must match the rows: a surplus row does not compile, and a missing one would leave null
// texts behind. Rows are found by code, so their order does not matter.
constexpr std::array<TypeTexts, 17> type_texts{{
    {90, "STAN", "", "STAN", "590", "590"},
    {91, "DESI", "(D)", "DESI", "591", "581"},
    {92, "ACCI", "(A)", "ACCI", "592", "582"},
    {93, "EARQ", "(E)", "EARQ", "593", "583"},
    {94, "PERM", "(P)", "PERM", "594", "584"},
    {95, "RARE", "(R)", "RARE", "595", "585"},
    {96, "FREQ", "(F)", "FREQ", "596", "586"},
    {97, "NONF", "(N)", "NONF", "597", "587"},
    {98, "", "(H)", "H", "598", "598"},
    {99, "EXPL", "(HZ)", "HZ", "599", "599"},
    {100, "100", "(PT)", "PT", "59A", "59A"},
    {101, "101", "(LT)", "LT", "59B", "59B"},
    {102, "102", "(MT)", "MT", "59C", "59C"},
    {103, "103", "(ST)", "ST", "59D", "59D"},
    {104, "104", "(VT)", "VT", "59E", "59E"},
    {105, "105", "(EX)", "EX", "59F", "59F"},
    {106, "106", "(AF)", "AF", "59G", "59G"},
}};

// Expects the code without the variant bit. Null means that the table has no row for it, and
// callers then go on to their other cases.
const TypeTexts* texts_of(int code) {
    const auto found =
        std::find_if(type_texts.begin(), type_texts.end(), [&](const TypeTexts& texts) { return texts.code == code; });
    return found == type_texts.end() ? nullptr : &*found;
}

// Language 0 is German; every other value gives English.
QString in_language(int language, const char* german, const char* english) {
    return QString::fromUtf8(language == 0 ? german : english);
}

// The title is packed four characters to a word, and the library call takes the number of words,
// hence the division.
QString packed_title(const char* title, std::size_t characters) {
    QString text;
    qvx_lib_ps2qs(reinterpret_cast<const int*>(title), &text, static_cast<int>(characters / 4));
    return text;
}

/// What the answers give when a key step or record read failed.
constexpr int cannot_be_read = -1;

/// The first record of a combination when it is its header; `failed` when it could not be read.
struct HeaderRead {
    bool failed = false;
    std::optional<CombinationRecord> header;
};

// Three outcomes are kept apart: a header, a first record that is no header, and a failed read. An
// absent record that is no failure leaves both members unset.
HeaderRead read_header(int db, int k) {
    std::array<qdb::Word, sizeof(CombinationRecord) / sizeof(qdb::Word)> words{};
    const qdb::Fetch fetch = qdb::get(db, {superpositions::key_high, k}, words, 0);
    qdb::release(db, {superpositions::key_high, k});
    // A first record of no words is no header, nor any other record of a combination: it cannot be read.
    if (!fetch.read() || fetch.empty() || words[0] > 0) {
        return {fetch.failed() || fetch.empty(), std::nullopt};
    }
    return {false, qvx::results::records::from_bytes<CombinationRecord>(words.data(), sizeof(CombinationRecord))};
}

// Drops the `failed` flag: a caller cannot tell an unreadable combination from one without a
// header.
std::optional<CombinationRecord> first_record_header(int db, int k) {
    return read_header(db, k).header;
}

/// The header's title, or "Combination" and the number when it has none.
QString title_of(const std::optional<CombinationRecord>& header, int k, int language) {
    const QString title = header ? packed_title(header->title, sizeof header->title) : QString();
    // A title of blanks alone counts as none, so combination 7 becomes "Combination 7". A real
    // title is returned untrimmed.
    if (title.trimmed().isEmpty()) {
        return in_language(language, "Kombination", "Combination") + " " + QString::number(k);
    }
    return title;
}

QString action_characters(int action) {
    return QString::fromStdString(qvx::q::word_text(action));
}

/// "Action" and the four characters, the title of an action that has none.
QString untitled_action(int action, int language) {
    return loadcases::catalogue_text("155", language) + " " + action_characters(action);
}

using Entry = std::array<std::pair<int, QString>, 4>;

/// The load-case literal of a type (`qvx_dbo_getKOMBTypeLcLitViaType`); `failed` (when given) tells an action
/// that could not be read from a type without one, as `loadcases::action_name` does.
QString loadcase_literal(int type, int* action, bool* failed) {
    if (failed) {
        *failed = false;
    }
    if (action) {
        *action = type;
    }
    if (type < 0) {
        return {};
    }
    const int code = type & type_bits;
    if (code == 0) {
        return "NONE";
    }
    if (const TypeTexts* texts = texts_of(code)) {
        return texts->loadcase_literal;
    }
    return loadcases::action_name(type, action, failed);
}

/// The list entry of combination k; none when its header, or the action of its load-case type, could not be
/// read.
std::optional<Entry> entry_of(int db, int k, int language) {
    // The four pairs hold number and title, type and title, load-case type and literal, and mode
    // and its text. A combination that was read but has no header still gets an entry, with its
    // number as title and the rest 0 and empty.
    const HeaderRead read = read_header(db, k);
    if (read.failed) {
        return std::nullopt;
    }
    Entry entry{{{k, title_of(read.header, k, language)}, {0, {}}, {0, {}}, {0, {}}}};
    if (!read.header) {
        return entry;
    }
    const CombinationRecord& header = *read.header;
    entry[1] = {header.type, qvx_dbo_getKOMBTypeTitleViaType(header.type, language)};
    int loadcase_type = 0;
    bool failed = false;
    const QString literal = loadcase_literal(header.loadcase_type, &loadcase_type, &failed);
    if (failed) {
        return std::nullopt;
    }
    entry[2] = {loadcase_type, literal};
    // The sign selects the mode. Positive is semi-automatic and 0 is manual, both shown with the
    // stored value. Negative is fully automatic and shows the negated default base instead: a base
    // of 1200 would appear as -1200.
    const int mode = header.value;
    if (mode > 0) {
        entry[3] = {mode, in_language(language, "halbautomatisch", "semi-automatic")};
    } else if (mode == 0) {
        entry[3] = {mode, in_language(language, "manuell", "manually")};
    } else {
        entry[3] = {-superpositions::default_base(superpositions::type_code(header)),
                    in_language(language, "vollautomatisch", "fully automatic")};
    }
    return entry;
}

/// The action's title, or "Action" and its four characters when it has none; none when its record could not
/// be read or holds no words.
std::optional<QString> action_title(int db, int action, int language) {
    using qvx::results::records::ActionRecord;
    std::array<qdb::Word, sizeof(ActionRecord) / sizeof(qdb::Word)> words{};
    const qdb::Fetch fetch = qdb::get(db, {superpositions::key_high, action}, words, 0);
    qdb::release(db, {superpositions::key_high, action});
    // Failures leave here, so what follows can take a missing title to mean that the action has
    // none.
    if (fetch.failed() || fetch.empty()) {
        return std::nullopt;
    }
    QString title;
    if (fetch.read() && words[0] == qvx::results::records::action_record_kind) {
        const auto record = qvx::results::records::from_bytes<ActionRecord>(words.data(), sizeof(ActionRecord));
        // Here the title's elements are counted, not its bytes, so there is no division by four as
        // in packed_title.
        qvx_lib_ps2qs(record.title, &title, static_cast<int>(std::size(record.title)));
    }
    return title.trimmed().isEmpty() ? untitled_action(action, language) : title;
}

}  // namespace

// Gives -1 when there is no header or it could not be read. The functions that turn a type into
// text answer a negative type with an empty text, so the result can be passed on unchecked.
int qvx_dbo_getKOMBType(int db, int k) {
    const auto header = first_record_header(db, k);
    return header ? header->type : -1;
}

// Gives "Combination" and the number even when the header could not be read, so it is no test for
// whether the combination exists.
QString qvx_dbo_getKOMBTitle(int db, int k, int language) {
    return title_of(first_record_header(db, k), k, language);
}

QString qvx_dbo_getKOMBNumAndTitle(int db, int k, int language) {
    return QString::number(k) + ": " + qvx_dbo_getKOMBTitle(db, k, language);
}

QString qvx_dbo_getKOMBTypeTitle(int db, int k, int language) {
    return qvx_dbo_getKOMBTypeTitleViaType(qvx_dbo_getKOMBType(db, k), language);
}

QString qvx_dbo_getKOMBTypeLit(int db, int k) {
    return qvx_dbo_getKOMBTypeLitViaType(qvx_dbo_getKOMBType(db, k));
}

QString qvx_dbo_getKOMBTypeLcLit(int db, int k) {
    return qvx_dbo_getKOMBTypeLcLitViaType(qvx_dbo_getKOMBType(db, k), nullptr);
}

// The table comes first, then code 89, then the general text with the number. For table codes the
// variant has its own catalogue entry: 91 uses "591" and 219 uses "581". Other codes get
// "Simplified " in front, except 89, whose text is the same with and without the variant bit.
QString qvx_dbo_getKOMBTypeTitleViaType(int type, int language) {
    if (type < 0) {
        return {};
    }
    const int code = type & type_bits;
    const bool variant = (type & variant_bit) != 0;
    if (const TypeTexts* texts = texts_of(code)) {
        return loadcases::catalogue_text(variant ? texts->variant_title : texts->title, language);
    }
    if (code == nonlinear_type) {
        return in_language(language, "Kombination nichtlinearer Lastfälle",
                           "Combination of non-linear calculated load cases");
    }
    const QString simplified = variant ? in_language(language, "Vereinfachter ", "Simplified ") : QString();
    return simplified + loadcases::catalogue_text("30T", language) + " " + QString::number(code);
}

// The variant adds "_V" to whatever literal was found: 91 gives "DESI", 219 gives "DESI_V", 20
// gives "20" and 148 gives "20_V".
QString qvx_dbo_getKOMBTypeLitViaType(int type) {
    if (type < 0) {
        return {};
    }
    const int code = type & type_bits;
    QString literal;
    if (const TypeTexts* texts = texts_of(code)) {
        literal = texts->literal;
    } else if (code == nonlinear_type) {
        literal = "NONL";
    } else {
        literal = QString::number(code);
    }
    return (type & variant_bit) ? literal + "_V" : literal;
}

// Only codes in the table have a mark, such as "(D)" for 91; any other type gives an empty text.
QString qvx_dbo_getKOMBTypeLcViaType(int type) {
    if (type < 0) {
        return {};
    }
    const TypeTexts* texts = texts_of(type & type_bits);
    return texts ? QString(texts->loadcase_mark) : QString();
}

QString qvx_dbo_getKOMBTypeLcLitViaType(int type, int* action) {
    return loadcase_literal(type, action, nullptr);
}

// Follows the order of loadcase_literal, but with titles: code 0 reads "Unspecified" and table
// codes use the catalogue. The action, when asked for, starts as the type and may be changed by
// action_name.
QString qvx_dbo_getKOMBTypeLcTitleViaType(int type, int language, int* action) {
    if (action) {
        *action = type;
    }
    if (type < 0) {
        return {};
    }
    const int code = type & type_bits;
    if (code == 0) {
        return in_language(language, "Unspezifiziert", "Unspecified");
    }
    if (const TypeTexts* texts = texts_of(code)) {
        return loadcases::catalogue_text(texts->title, language);
    }
    return loadcases::action_name(type, action);
}

int qvx_dbo_getKOMBList(int db, structCombination* out, int language) {
    const auto combinations = superpositions::key_lows(db, 0, superpositions::last_combination);
    if (!combinations) {
        return cannot_be_read;
    }
    // A null list asks for the number of combinations alone, and no header is read for it.
    if (!out) {
        return static_cast<int>(combinations->size());
    }
    // Entries are gathered here first, so that a failure halfway leaves the caller's list as it
    // was.
    std::vector<Entry> entries;
    for (const int k : *combinations) {
        auto entry = entry_of(db, k, language);
        if (!entry) {
            return cannot_be_read;
        }
        entries.push_back(std::move(*entry));
    }
    out->entries.insert(out->entries.end(), entries.begin(), entries.end());
    // Counts the whole list, including entries that were in it before the call.
    return static_cast<int>(out->entries.size());
}

// An action that could not be read gets the same text as one without a title; listAction reports
// that case as a failure instead.
QString qvx_dbo_getActionTitle(int db, int action, int language) {
    return action_title(db, action, language).value_or(untitled_action(action, language));
}

// Lists the actions from the keys above the range of the combinations. Unlike the combination
// list, the map is emptied first, so the result counts this call's actions alone.
int qvx_dbo_listAction(int db, std::map<int, QString>& out, int language) {
    out.clear();
    constexpr int last_combination_key = 1000000;
    const auto actions = superpositions::key_lows(db, last_combination_key, INT32_MAX);
    if (!actions) {
        return cannot_be_read;
    }
    for (const int action : *actions) {
        const auto title = action_title(db, action, language);
        if (!title) {
            // Removes the actions listed so far, so that a failed call does not leave a partial
            // list that looks complete.
            out.clear();
            return cannot_be_read;
        }
        out[action] = action_characters(action) + " : " + *title;
    }
    return static_cast<int>(out.size());
}
