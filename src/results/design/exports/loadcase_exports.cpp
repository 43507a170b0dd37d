// The forwarders of the action and load-case routines.

#include "qvx/d/loadcase_exports.h"

#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "guarded.h"
#include "qvx/d/action_definition.h"
#include "qvx/d/action_ids.h"
#include "qvx/d/actions.h"
#include "qvx/d/factor_selection.h"
#include "qvx/d/load_types.h"
#include "qvx/d/loadcase_deletion.h"
#include "qvx/d/loadcase_info.h"

namespace {

using qvx::d::exports::guarded;
using qvx::d::exports::guarded_void;

/// The text field of a buffer of `size` bytes: all but the last byte, which `terminate_text` ends it with;
/// none for a size of 0 or less. A text is cut to the field between whole characters.
std::span<char> text_field(char* text, int size) {
    // A size of 1 leaves an empty field, with its single byte kept for the terminator; a size of
    // 10 leaves nine characters.
    return text && size > 0 ? std::span<char>(text, static_cast<std::size_t>(size - 1)) : std::span<char>();
}

// Uses the same condition as `text_field`, so a null or zero-sized buffer is passed over by both.
void terminate_text(char* text, int size) {
    if (text && size > 0) {
        text[size - 1] = '\0';
    }
}

// Lets a routine write 32-bit words straight into the caller's float array. Bits are kept, not
// converted, and the array must hold at least `count` elements, as no length comes with the
// pointer.
template <class Element, std::size_t count>
std::span<Element, count> words_of(float* values) {
    return std::span<Element, count>(reinterpret_cast<Element*>(values), count);
}

}  // namespace

// If the routine throws, the action comes back unchanged.
int qvx_dlib_act_enum(int action) {
    return guarded([&] { return qvx::d::ACT_TYPE_ENUM(action); }, action);
}

int qvx_dlib_lcact_info(int action, tagQDB_LC_ACT* record) {
    return qvx_dlib_lcact_info_reads(action, record, nullptr);
}

// Keeps a failed read apart from an unknown action, since the status alone can be `unknown` for
// both. A null record gives `unknown` with the flag 0, as nothing was read.
int qvx_dlib_lcact_info_reads(int action, tagQDB_LC_ACT* record, int* read_failed) {
    bool failed = false;
    int status = qvx::d::action_status::unknown;
    if (record) {
        failed = true;  // until the call has answered without throwing
        status = guarded(
            [&] {
                int answer = 0;
                // Runs only if the call returns; after an exception the flag keeps the true set
                // beforehand.
                failed = qvx::d::action_info(action, *record, answer) == qvx::d::ActionReads::failed;
                return answer;
            },
            qvx::d::action_status::unknown);
    }
    if (read_failed) {
        *read_failed = failed ? 1 : 0;
    }
    return status;
}

// Answers 0 for a null record, without touching `result`, and also when the routine throws.
int qvx_dlib_act_init(int action, tagQDB_LC_ACT* record, float* result) {
    if (!record) {
        return 0;
    }
    return guarded(
        [&] {
            int answer = 0;
            qvx::d::QDB_ACT_INIT(action, *record, answer);
            if (result) {
                // Copies the bits of the integer into the float slot; the caller has to read it
                // back as an integer, not as a float value.
                std::memcpy(result, &answer, sizeof answer);
            }
            return answer;
        },
        0);
}

// `code` needs room for five bytes: four characters and the terminator. Either target may be null.
void qvx_dlib_lf_info_bez(int loadcase, char* title, int size, char* code) {
    guarded_void([&] {
        std::array<char, 4> action_code{};
        qvx::d::QDB_LF_INFO_BEZ(loadcase, text_field(title, size), action_code);
        terminate_text(title, size);
        if (code) {
            std::copy(action_code.begin(), action_code.end(), code);
            code[4] = '\0';
        }
    });
}

void qvx_dlib_lf_info_creator(int loadcase, char* text, int size, int* number) {
    guarded_void([&] {
        int creator_number = 0;
        // The number goes through a local variable, so a caller may pass null for `number` and
        // still get the text.
        qvx::d::QDB_LF_INFO(loadcase, {.creator = text_field(text, size), .creator_number = &creator_number});
        terminate_text(text, size);
        if (number) {
            *number = creator_number;
        }
    });
}

// `words` must have room for five elements, which receive integers in float storage.
void qvx_dlib_lf_info_eig(int loadcase, float* words) {
    if (words) {
        guarded_void([&] { qvx::d::QDB_LF_INFO_EIG(loadcase, words_of<std::int32_t, 5>(words)); });
    }
}

void qvx_dlib_lf_info_fak(int loadcase, float* factors) {
    if (factors) {
        guarded_void([&] { qvx::d::QDB_LF_INFO_FAK(loadcase, std::span<float, 4>(factors, 4)); });
    }
}

void qvx_dlib_lf_info_iba(int loadcase, int* stages) {
    if (stages) {
        guarded_void([&] { qvx::d::QDB_LF_INFO_IBA(loadcase, std::span<int, 2>(stages, 2)); });
    }
}

// The four pointers are handed on as they are, null ones included, so that a caller can ask for
// some of the values.
void qvx_dlib_lf_info_kind(int loadcase, int* kind, int* ityp, int* theo, int* plc) {
    guarded_void([&] { qvx::d::QDB_LF_INFO(loadcase, {.kind = kind, .ityp = ityp, .theo = theo, .plc = plc}); });
}

void qvx_dlib_lf_info_psi(int loadcase, float* factors) {
    if (factors) {
        guarded_void([&] { qvx::d::QDB_LF_INFO_PSI(loadcase, std::span<float, 7>(factors, 7)); });
    }
}

// Needs room for sixteen elements, filled with integer bits as in `qvx_dlib_lf_info_eig`.
void qvx_dlib_lf_info_rlf(int loadcase, float* words) {
    if (words) {
        guarded_void([&] { qvx::d::QDB_LF_INFO_RLF(loadcase, words_of<std::int32_t, 16>(words)); });
    }
}

int qvx_dlib_lftype_enum(int action) {
    return guarded([&] { return qvx::d::LF_TYPE_ENUM(action); }, action);
}

std::string qvx_dlib_lt_enum_typ(int action) {
    return guarded(
        [&] {
            const std::string code = qvx::d::LT_ENUM_TYP(action);
            // A code that begins with a zero byte counts as no code; any other is cut to its first
            // four bytes.
            return code.empty() || code.front() == '\0' ? std::string() : code.substr(0, 4);
        },
        std::string());
}

void qvx_dlib_qdb_del_lf(int database, int loadcase) {
    guarded_void([&] { qvx::d::QDB_DEL_LF(database, loadcase); });
}

// `factors` is only read here and must hold seven values; a null pointer gives 0, the same answer
// as an exception.
float qvx_dlib_qdb_lf_fakt(int selector, float load_value, float* factors) {
    if (!factors) {
        return 0.0f;
    }
    return guarded([&] { return qvx::d::QDB_LF_FAKT(selector, load_value, std::span<const float, 7>(factors, 7)); },
                   0.0f);
}

int qvx_dlib_qdb_lf_fakt_enum(int name) {
    return guarded([&] { return qvx::d::QDB_LF_FAKT_ENUM(name); }, 0);
}

// The last byte is held back from the routine for the terminator, so a size of 1 yields an empty
// text.
void qvx_dlib_qdb_lf_fakt_txt(int selector, char* text, int size) {
    if (!text || size <= 0) {
        return;
    }
    guarded_void([&] {
        qvx::d::QDB_LF_FAKT_TXT(selector, std::span<char>(text, static_cast<std::size_t>(size - 1)));
        text[size - 1] = '\0';
    });
}

// `main_key` is both input and output: the routine gets the caller's variable by reference.
void qvx_dlib_kwlar(int* main_key, int move) {
    if (main_key) {
        guarded_void([&] { qvx::d::QVX_KWLAR(*main_key, move); });
    }
}

// Reads three integers from `control` and eight from `result`, then writes eight back to `result`.
// The name and description buffers come without a size, so each must hold its whole text and a
// closing zero; either may be null.
void qvx_dlib_ltype_info(int main_key, int* control, int* result, char* name, char* description) {
    if (!control || !result) {
        return;
    }
    guarded_void([&] {
        std::array<std::int32_t, 8> answer;
        // The routine starts from the caller's values in a local copy. They are copied back only
        // after it returns, so an exception leaves `result` unchanged.
        std::copy_n(result, answer.size(), answer.begin());
        std::array<std::int32_t, 16> texts{};
        qvx::d::QVX_LTYPE_INFO(main_key, {control[0], control[1], control[2]}, answer, texts);
        std::copy(answer.begin(), answer.end(), result);
        const auto put = [](char* target, std::span<const std::int32_t> words) {
            if (target) {
                const std::string text = qvx::q::words_to_ctext(words);
                std::memcpy(target, text.c_str(), text.size() + 1);
            }
        };
        // The sixteen text words are split here: the first two hold the name, the other fourteen
        // the description.
        put(name, std::span<const std::int32_t>(texts.data(), 2));
        put(description, std::span<const std::int32_t>(texts.data() + 2, 14));
    });
}
