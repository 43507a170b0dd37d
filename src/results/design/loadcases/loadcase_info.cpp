// Reading a load case's control record.

#include "qvx/d/loadcase_info.h"

#include <qvx/q/database.h>
#include <qvx/q/status.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "design_inputs.h"
#include "loadcase_record.h"
#include "qvx/d/action_table.h"
#include "qvx/d/actions.h"
#include "qvx/d/code_words.h"
#include "qvx/d/factor_packing.h"

namespace qvx::d {
namespace {

// 24 characters are the first six words of `name`, so the eighth word, which is given out as the
// creator number, does not show up in a creator stored as text.
constexpr std::size_t creator_characters = 24;
constexpr std::size_t creator_word_count = 8;
constexpr std::size_t older_name_characters = 15;
constexpr std::size_t version_field_characters = 32;

void fill(std::span<char> field, std::string_view text) {
    q::fill_field(field, text);
}

template <class Element>
void fill_zero(std::span<Element> values) {
    std::fill(values.begin(), values.end(), Element{});
}

// A null pointer stands for an output the caller did not ask for, so callers hand over all of them
// unchecked.
void set(int* output, int value) {
    if (output) {
        *output = value;
    }
}

// Leaves `failure` alone, so a status set before this call still reaches the caller beside the
// defaults.
void give_defaults(const LoadcaseInfoOutputs& outputs) {
    fill(outputs.title, "UNDEFINED");
    fill(outputs.action_code, "NONE");
    set(outputs.kind, -1);
    set(outputs.ityp, -1);
    set(outputs.theo, -1);
    fill_zero(outputs.iba);
    set(outputs.plc, 0);
    fill_zero(outputs.factors);
    fill_zero(outputs.psi);
    fill_zero(outputs.eig);
    fill_zero(outputs.rlf);
    fill(outputs.creator, "NONE");
    set(outputs.creator_number, -1);
}

/// The seven factors of a load case, those it lacks from its action; `action_failed` tells that the action
/// could not be read, when the factors it lacks stay as read.
std::array<float, 7> seven_factors(const LoadcaseRecord& record, bool& action_failed) {
    action_failed = false;
    // With an action (`ityp` above 0) the kinds up to 2 have factors; kind 7 has them even without
    // one. An action with kind 3 gives seven zeros.
    if (!((record.ityp > 0 && record.kind <= 2) || record.kind == 7)) {
        return {};
    }
    const FactorPair gamma = unpack_factors(record.gam1);
    const FactorPair psi1 = unpack_factors(record.psi1);
    // The two packed fields each hold a pair that is not adjacent here: `gam1` gives the first and
    // last factor, `psi1` the fourth and sixth. `action_factors` has to use the same order, as
    // defaults are taken over by index.
    std::array<float, 7> factors{gamma.first, record.gam2, record.psi0, psi1.first, record.psi2, psi1.second,
                                 gamma.second};
    // Only a negative factor makes the action be read. Once it is, a zero in the first or last
    // place is replaced as well: {0, 1.5, -1, 0.5, 0.3, 0.5, 1} takes the defaults at indexes 0
    // and 2, while the same list with 0.7 for -1 keeps its leading 0.
    if (record.ityp > 0 && *std::min_element(factors.begin(), factors.end()) < 0) {
        ActionRecord action{};
        int status = 0;
        action_failed = action_info(record.ityp, action, status) == ActionReads::failed;
        if (status >= 0 && !action_failed) {
            const std::array<float, 7> defaults = action_factors(action);
            for (std::size_t index = 0; index < factors.size(); ++index) {
                const bool gamma_u_or_a = index == 0 || index == 6;
                if (gamma_u_or_a ? factors[index] <= 0 : factors[index] < 0) {
                    factors[index] = defaults[index];
                }
            }
        }
    }
    return factors;
}

// A Fortran-style field: asterisks when the value does not fit.
std::string formatted(const char* format, double value, std::size_t width) {
    // `snprintf` cuts a longer number to 31 characters, which is still wider than the fields asked
    // for here, so it ends as asterisks too.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    const std::string result(text);
    return result.size() > width ? std::string(width, '*') : result;
}

// Builds a text of exactly `length` characters: the decoded name, one column between, then the
// version from `iba[0]`.
std::string older_creator(const LoadcaseRecord& record, std::size_t length) {
    std::string text = decoded_text(std::span<const std::int32_t>(record.name), creator_word_count * 4);
    text.resize(q::whole_characters(text, length));
    text.resize(length, ' ');
    const std::string_view head(text.data(), std::min(length, older_name_characters));
    const std::size_t trimmed = q::trim_blanks(head).size();
    const int version = record.iba[0];
    // The integer division drops the last two digits before scaling: 1234 gives 12 * 0.1 and 34,
    // so the text is " 1.20-34".
    std::string version_text = formatted("%5.2f", (version / 100) * 0.1, 5) + "-" +
                               formatted("%2.0f", static_cast<double>(version % 100), 2);
    // The version is a field of its own: it blanks what of the name stands behind it.
    version_text.resize(version_field_characters, ' ');
    // A name of 5 characters in a field of 24 puts the version at index 6 and copies 18 of its 32
    // characters. The test also keeps `length - from` from wrapping below zero; at 0 nothing is
    // copied.
    if (trimmed < length) {
        const std::size_t from = trimmed + 1;
        std::copy_n(version_text.begin(), std::min(version_text.size(), length - from), text.begin() + static_cast<std::ptrdiff_t>(from));
    }
    return text;
}

// The first word of `name` decides between plain text and the older form, which is decoded and
// carries a version.
std::string creator_of(const LoadcaseRecord& record, std::size_t length) {
    if (results::records::creator_is_text(record.name[0])) {
        return q::unpack_text(std::span<const std::int32_t>(record.name), creator_word_count * 4).substr(0, creator_characters);
    }
    return older_creator(record, length);
}

void give_record(const LoadcaseRecord& record, const LoadcaseInfoOutputs& outputs) {
    if (!outputs.title.empty()) {
        fill(outputs.title, decoded_text(title_words(record), sizeof(record.rtex)));
    }
    fill(outputs.action_code, LT_ENUM_TYP(record.ityp));
    set(outputs.kind, record.kind);
    set(outputs.ityp, record.ityp);
    set(outputs.theo, record.theo);
    // The bound by the span's size makes an empty output copy nothing; the copies below rely on
    // the same.
    std::copy_n(record.iba, std::min<std::size_t>(2, outputs.iba.size()), outputs.iba.begin());
    set(outputs.plc, record.plc);
    if (!outputs.factors.empty()) {
        // A stored factor of 0 counts as 1, and the three directions are multiplied by it: 2 with
        // `facx` 0.5 gives 1, and 0 with `facx` 0.5 gives 0.5.
        const float fact = record.fact == 0 ? 1.0f : record.fact;
        const float values[] = {fact, record.facx * fact, record.facy * fact, record.facz * fact};
        std::copy_n(values, std::min<std::size_t>(4, outputs.factors.size()), outputs.factors.begin());
    }
    // Worked out only on request, because `seven_factors` may have to read the action as well.
    if (!outputs.psi.empty()) {
        bool action_failed = false;
        const auto factors = seven_factors(record, action_failed);
        std::copy_n(factors.begin(), std::min(factors.size(), outputs.psi.size()), outputs.psi.begin());
        // The rest of the record is still given; the caller learns from the status that missing
        // factors were not filled in.
        if (action_failed) {
            set(outputs.failure, q::to_int(q::Status::storage_failed));
        }
    }
    const auto words = record_words(record);
    if (!outputs.eig.empty()) {
        // These five are also entries 0, 1, 8, 9 and 10 of `rlf`, which copies words 6 to 21
        // counted from 0.
        const std::int32_t values[] = {words[6], words[7], words[14], words[15], words[16]};
        std::copy_n(values, std::min<std::size_t>(5, outputs.eig.size()), outputs.eig.begin());
    }
    std::copy_n(words.begin() + 6, std::min<std::size_t>(16, outputs.rlf.size()), outputs.rlf.begin());
    if (!outputs.creator.empty()) {
        fill(outputs.creator, creator_of(record, outputs.creator.size()));
    }
    set(outputs.creator_number, record.name[7]);
}

}  // namespace

// A load case without a record gets the defaults. A `StorageError` becomes a status when the
// caller passed `failure`, and otherwise goes on to the caller.
void QDB_LF_INFO(int loadcase, const LoadcaseInfoOutputs& outputs) {
    try {
        const std::optional<LoadcaseRecord> record = read_loadcase_record(loadcase, outputs.failure);
        if (record) {
            give_record(*record, outputs);
        } else {
            give_defaults(outputs);
        }
    } catch (const q::StorageError&) {
        // A read that throws on the way (the file's variables, read by the set-up of the combination state) is a
        // failed read too, for a caller that asks for one.
        if (!outputs.failure) {
            throw;
        }
        *outputs.failure = q::to_int(q::Status::storage_failed);
        // Overwrites whatever was given before the throw, so the caller does not get a mix of
        // record and defaults.
        give_defaults(outputs);
    }
}

// This and the following short forms name no failure output, so their callers must be ready for a
// `StorageError`.
void QDB_LF_INFO_BEZ(int loadcase, std::span<char> title, std::span<char> action_code) {
    QDB_LF_INFO(loadcase, {.title = title, .action_code = action_code});
}

void QDB_LF_INFO_KIND(int loadcase, int& kind, int& ityp, int& theo, int& plc) {
    QDB_LF_INFO(loadcase, {.kind = &kind, .ityp = &ityp, .theo = &theo, .plc = &plc});
}

void QDB_LF_INFO_IBA(int loadcase, std::span<int, 2> iba) {
    QDB_LF_INFO(loadcase, {.iba = iba});
}

void QDB_LF_INFO_FAK(int loadcase, std::span<float, 4> factors) {
    QDB_LF_INFO(loadcase, {.factors = factors});
}

void QDB_LF_INFO_PSI(int loadcase, std::span<float, 7> psi) {
    QDB_LF_INFO(loadcase, {.psi = psi});
}

void QDB_LF_INFO_EIG(int loadcase, std::span<std::int32_t, 5> eig) {
    QDB_LF_INFO(loadcase, {.eig = eig});
}

void QDB_LF_INFO_RLF(int loadcase, std::span<std::int32_t, 16> rlf) {
    QDB_LF_INFO(loadcase, {.rlf = rlf});
}

void QDB_LF_INFO_CREATOR(int loadcase, std::span<char> creator, int& number) {
    QDB_LF_INFO(loadcase, {.creator = creator, .creator_number = &number});
}

// Three ranges share one integer: 0 and below is no action and gives four blanks, up to
// `last_table_index` it is an index into the action table, and above that the integer itself holds
// the characters.
std::string LT_ENUM_TYP(int action) {
    if (action <= 0) {
        return "    ";
    }
    if (action <= last_table_index) {
        return code_text(action_table(action).code);
    }
    return q::word_text(action);
}

}  // namespace qvx::d
