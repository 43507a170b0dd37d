// Combinations and actions: lists, titles and type texts.

#include "qvx/dbo/combinations.h"

#include <qvx/q/qt_text.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <optional>

#include "database/qdb_calls.h"
#include "functions/loadcase_records.h"
#include "functions/superposition_records.h"

namespace {

using namespace qvx::dbo;
using superpositions::CombinationRecord;

constexpr int type_bits = 0x7f;
constexpr int variant_bit = 0x80;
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

const TypeTexts* texts_of(int code) {
    const auto found =
        std::find_if(type_texts.begin(), type_texts.end(), [&](const TypeTexts& texts) { return texts.code == code; });
    return found == type_texts.end() ? nullptr : &*found;
}

QString in_language(int language, const char* german, const char* english) {
    return QString::fromUtf8(language == 0 ? german : english);
}

QString packed_title(const char* title, std::size_t characters) {
    QString text;
    qvx_lib_ps2qs(reinterpret_cast<const int*>(title), &text, static_cast<int>(characters / 4));
    return text;
}

/// The first record of combination k when it is its header.
std::optional<CombinationRecord> first_record_header(int db, int k) {
    std::array<qdb::Word, sizeof(CombinationRecord) / sizeof(qdb::Word)> words{};
    const qdb::Fetch fetch = qdb::get(db, {superpositions::key_high, k}, words, 0);
    qdb::release(db, {superpositions::key_high, k});
    if (!fetch.read() || words[0] > 0) {
        return std::nullopt;
    }
    return qvx::results::records::from_bytes<CombinationRecord>(words.data(), sizeof(CombinationRecord));
}

QString action_characters(int action) {
    return QString::fromStdString(qvx::q::word_text(action));
}

std::array<std::pair<int, QString>, 4> entry_of(int db, int k, int language) {
    std::array<std::pair<int, QString>, 4> entry{
        {{k, qvx_dbo_getKOMBTitle(db, k, language)}, {0, {}}, {0, {}}, {0, {}}}};
    const auto header = first_record_header(db, k);
    if (!header) {
        return entry;
    }
    entry[1] = {header->type, qvx_dbo_getKOMBTypeTitleViaType(header->type, language)};
    int loadcase_type = 0;
    const QString literal = qvx_dbo_getKOMBTypeLcLitViaType(header->loadcase_type, &loadcase_type);
    entry[2] = {loadcase_type, literal};
    const int mode = header->value;
    if (mode > 0) {
        entry[3] = {mode, in_language(language, "halbautomatisch", "semi-automatic")};
    } else if (mode == 0) {
        entry[3] = {mode, in_language(language, "manuell", "manually")};
    } else {
        entry[3] = {-superpositions::default_base(superpositions::type_code(*header)),
                    in_language(language, "vollautomatisch", "fully automatic")};
    }
    return entry;
}

}  // namespace

int qvx_dbo_getKOMBType(int db, int k) {
    const auto header = first_record_header(db, k);
    return header ? header->type : -1;
}

QString qvx_dbo_getKOMBTitle(int db, int k, int language) {
    const auto header = first_record_header(db, k);
    const QString title = header ? packed_title(header->title, sizeof header->title) : QString();
    if (title.trimmed().isEmpty()) {
        return in_language(language, "Kombination", "Combination") + " " + QString::number(k);
    }
    return title;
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

QString qvx_dbo_getKOMBTypeLcViaType(int type) {
    if (type < 0) {
        return {};
    }
    const TypeTexts* texts = texts_of(type & type_bits);
    return texts ? QString(texts->loadcase_mark) : QString();
}

QString qvx_dbo_getKOMBTypeLcLitViaType(int type, int* action) {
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
    return loadcases::action_name(type, action);
}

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
        return 0;
    }
    if (!out) {
        return static_cast<int>(combinations->size());
    }
    for (const int k : *combinations) {
        out->entries.push_back(entry_of(db, k, language));
    }
    return static_cast<int>(out->entries.size());
}

QString qvx_dbo_getActionTitle(int db, int action, int language) {
    using qvx::results::records::ActionRecord;
    std::array<qdb::Word, sizeof(ActionRecord) / sizeof(qdb::Word)> words{};
    const qdb::Fetch fetch = qdb::get(db, {superpositions::key_high, action}, words, 0);
    qdb::release(db, {superpositions::key_high, action});
    QString title;
    if (fetch.read() && words[0] == qvx::results::records::action_record_kind) {
        const auto record = qvx::results::records::from_bytes<ActionRecord>(words.data(), sizeof(ActionRecord));
        qvx_lib_ps2qs(record.title, &title, static_cast<int>(std::size(record.title)));
    }
    if (title.trimmed().isEmpty()) {
        return loadcases::catalogue_text("155", language) + " " + action_characters(action);
    }
    return title;
}

int qvx_dbo_listAction(int db, std::map<int, QString>& out, int language) {
    out.clear();
    constexpr int last_combination_key = 1000000;
    const auto actions = superpositions::key_lows(db, last_combination_key, INT32_MAX);
    if (!actions) {
        return 0;
    }
    for (const int action : *actions) {
        out[action] = action_characters(action) + " : " + qvx_dbo_getActionTitle(db, action, language);
    }
    return static_cast<int>(out.size());
}
