// Titles, type names and program names of load cases.

#include <qvx/d/c_api.h>
#include <qvx/d/loadcase_exports.h>
#include <qvx/d/loadcase_info.h>
#include <qvx/q/qt_text.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "database/qdb_calls.h"
#include "functions/loadcase_records.h"
#include "qvx/dbo/loadcases.h"

namespace qvx::dbo::loadcases {
namespace {

constexpr std::size_t control_words = sizeof(LoadcaseRecord) / sizeof(q::Word);
/// A control record holds a title from this length on.
constexpr int title_length = 124;
constexpr int title_offset = offsetof(LoadcaseRecord, rtex);
constexpr int title_words = sizeof(LoadcaseRecord::rtex) / sizeof(q::Word);
constexpr int name_words = 6;
constexpr int imperfection_type = 70;

/// Whether a read of a control record failed, or delivered a record without a single word: that holds no kind
/// and no type, and reading its missing words as 0 would make it a combination of type 0.
bool unreadable(const qdb::Fetch& fetch) {
    return fetch.failed() || fetch.empty();
}

std::optional<ControlRecord> control_record_of(const qdb::Fetch& fetch, const std::array<q::Word, control_words>& words) {
    if (!fetch.read() || fetch.empty()) {
        return std::nullopt;
    }
    ControlRecord control;
    std::memcpy(&control.record, words.data(), sizeof control.record);
    control.length = fetch.bytes();
    return control;
}

/// The four characters of a packed word without trailing blanks and NULs.
QString word_characters(q::Word word) {
    const std::string text = q::word_text(word);
    const std::string_view field = q::field_text(text);
    return QString::fromUtf8(field.data(), static_cast<int>(field.size())).trimmed();
}

}  // namespace

std::optional<ControlRecord> read_control_record(int db, int lc, bool* failed) {
    std::array<q::Word, control_words> words{};
    const qdb::Fetch fetch = qdb::get(db, {loadcase_key_high, lc}, words, 0);
    qdb::release(db, {loadcase_key_high, lc});
    if (failed) {
        *failed = unreadable(fetch);
    }
    return control_record_of(fetch, words);
}

std::optional<ControlRecord> read_current_control_record(int lc) {
    std::array<q::Word, control_words> words{};
    const qdb::Fetch fetch = qdb::get_current({loadcase_key_high, lc}, words, 0);
    qdb::release_current({loadcase_key_high, lc});
    return control_record_of(fetch, words);
}

QString action_name(int ityp, int* action, bool* failed) {
    results::records::ActionRecord record{};
    int read_failed = 0;
    const int status = qvx_dlib_lcact_info_reads(ityp, &record, &read_failed);
    if (failed) {
        *failed = read_failed != 0;
    }
    if (status != 0) {
        if (action) {
            *action = 0;
        }
        return {};
    }
    if (action) {
        *action = record.code;
    }
    QString name = word_characters(record.code);
    const char first_part_character = static_cast<char>(record.part_code & 0xff);
    if (first_part_character != ' ' && first_part_character != '\0') {
        name = (name + "_" + word_characters(record.part_code)).trimmed();
    }
    return name.toUpper();
}

int text_selector(int language) {
    return (language == 0 ? 0 : 1) * 10 + 1;
}

QString catalogue_text(const char* code, int language) {
    QString text;
    qvx_lib_qconvtext(text_selector(language), code, &text);
    return text;
}

DesignContext::DesignContext(int db) : previous_(qdb::current_database()) {
    if (db >= 0 && db != previous_) {
        qvx_dlib_ini_switch(db);
        switched_ = true;
    }
}

DesignContext::~DesignContext() {
    if (switched_) {
        qvx_dlib_ini_switch(previous_);
    }
}

}  // namespace qvx::dbo::loadcases

using namespace qvx::dbo::loadcases;

QString qvx_dbo_getLCTitleOld(tagQDB_LC_CTRL const& ctrl, int length) {
    if (length < title_length) {
        return {};
    }
    const int words = std::min(title_words, (length - title_offset) / 4);
    QString title;
    qvx_lib_ps2qs(reinterpret_cast<const int*>(ctrl.rtex), &title, words);
    return title;
}

QString qvx_dbo_getLCTitleNew(int lc, int language) {
    return catalogue_text("401", language) + " " + QString::number(lc);
}

QString qvx_dbo_getLCTitle(tagQDB_LC_CTRL const& ctrl, int length, int lc, int language) {
    const QString title = qvx_dbo_getLCTitleOld(ctrl, length);
    return title.trimmed().isEmpty() ? qvx_dbo_getLCTitleNew(lc, language) : title;
}

QString qvx_dbo_getLCTitle(int db, int lc, int language, bool* failed) {
    const auto control = read_control_record(db, lc, failed);
    return control ? qvx_dbo_getLCTitle(control->record, control->length, lc, language)
                   : qvx_dbo_getLCTitleNew(lc, language);
}

QString qvx_dbo_getLCNumAndTitle(int db, int lc, int language) {
    return QString::number(lc) + ": " + qvx_dbo_getLCTitle(db, lc, language);
}

QString qvx_dbo_LCLcTypeName(int ityp, QString* text, int language) {
    if (text) {
        *text = QString();
    }
    if (ityp != imperfection_type) {
        return {};
    }
    if (text) {
        *text = catalogue_text("6X5", language);
    }
    return "IMP";
}

namespace {

/// The type text of a control record, in the current design-code context.
QString current_type_text(int length, int nameWord, int ityp, bool* failed) {
    if (failed) {
        *failed = false;
    }
    constexpr int packed_type_from = 256;
    if (length >= program_name_length && qvx::results::records::creator_is_text(nameWord) && ityp > packed_type_from) {
        return word_characters(ityp).toUpper();
    }
    const QString name = action_name(ityp, nullptr, failed);
    constexpr int first_combination_type = 90;
    if (name.isEmpty() && ityp < first_combination_type) {
        return qvx_dbo_LCLcTypeName(ityp, nullptr, 1);
    }
    return name;
}

}  // namespace

namespace qvx::dbo::loadcases {

QString type_name(int db, int ityp, int* action, bool* failed) {
    const DesignContext context(db);
    return action_name(ityp, action, failed);
}

QString type_text(int db, int length, int nameWord, int ityp, bool* failed) {
    const DesignContext context(db);
    return current_type_text(length, nameWord, ityp, failed);
}

}  // namespace qvx::dbo::loadcases

QString qvx_dbo_LCTypeName(int db, int ityp, int* action, QString* text) {
    if (text) {
        *text = QString();
    }
    return type_name(db, ityp, action, nullptr);
}

QString qvx_dbo_LCTypeText(int db, int length, int nameWord, int ityp) {
    return type_text(db, length, nameWord, ityp, nullptr);
}

QString qvx_dbo_LCType(int db, int lc, structLcFacs* facs, int* ityp) {
    const DesignContext context(db);
    const auto control = read_current_control_record(lc);
    if (facs) {
        std::fill(std::begin(facs->factors), std::end(facs->factors), 0.0f);
    }
    std::array<float, 7> factors{};
    int failure = 0;
    if (control && facs && lc > 0) {
        qvx::d::QDB_LF_INFO(lc, {.psi = factors, .failure = &failure});
    }
    bool action_failed = false;
    const QString text =
        control ? current_type_text(control->length, control->record.name[0], control->record.ityp, &action_failed)
                : QString();
    // Factors, or an action naming the type, that could not be read are answered as a control record that could
    // not be read, not as zeros or as a type without an action.
    if (!control || failure != 0 || action_failed) {
        if (facs) {
            facs->count = sizeof(structLcFacs);
        }
        if (ityp) {
            *ityp = -1;
        }
        return {};
    }
    if (facs && lc > 0) {
        const int wanted = std::clamp((facs->count - 4) / 4, 0, 7);
        std::copy_n(factors.begin(), wanted, facs->factors);
    }
    if (ityp) {
        *ityp = control->record.ityp;
    }
    return text;
}

QString qvx_dbo_ProgNameLC(int const* name, int length) {
    if (length < program_name_length || !name) {
        return " ";
    }
    if (!qvx::results::records::creator_is_text(name[0])) {
        QString text;
        qvx_lib_ps2qs(name, &text, name_words);
        return text;
    }
    const std::string characters = qvx::q::unpack_text(std::span<const qvx::q::Word>(name, name_words), 24);
    return QString::fromUtf8(characters.data(), static_cast<int>(characters.size()));
}

QString qvx_dbo_ProgNameLC(tagQDB_LC_CTRL const& ctrl, int length) {
    return qvx_dbo_ProgNameLC(ctrl.name, length);
}
