// Completions of beam design, reinforcement and stress records.

#include <qvx/q/catalogue.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "items/record_words.h"
#include "qvx/dbo/iter_cros.h"
#include "qvx/dbo/record_completion.h"

using namespace qvx::dbo::record_words;

namespace {

// The blocks of the completed record adjoin: 10 group texts of 3 words fill 92 to 121, the first
// warning 122 to 133, and 15 pair warnings of 12 words 134 to 313, so 314 words in all. A change
// to one count or width moves every block after it.
constexpr int reinforcement_groups = 10;
constexpr int reinforcement_pairs = 15;
/// Layer words above this hold a design warning: 90000 + its code.
constexpr float warning_base = 90000.0f;
constexpr int highest_warning = 8;
constexpr int group_text_words = 3;
constexpr std::size_t group_text_characters = 13;
constexpr int warning_text_words = 12;
constexpr std::size_t warning_text_characters = 49;
constexpr int first_warning_word = 122;
constexpr int layer_warnings_word = 134;
constexpr int completed_reinforcement_words = 314;
constexpr int text_variant = 3;

/// The catalogue text of `code` in `language`'s variant-3 texts; empty when the catalogue lacks it.
std::string reinforcement_text(int language, const std::string& code) {
    // Language 1 reads the texts numbered 13.
    return qvx::q::catalogue_text(language * 10 + text_variant, code).value_or(std::string());
}

void store_text(std::int32_t* record, int at, int words, const std::string& text, std::size_t characters) {
    qvx::q::pack_text(text, characters, std::span(record + at, static_cast<std::size_t>(words)));
}

/// Words 82 to 91 and their texts: the reinforcement of each group that the section holds.
void complete_group_reinforcement(std::int32_t* record, int header, const QVX_DBO_IterCros& section, int language) {
    for (int group = 0; group < reinforcement_groups; ++group) {
        const float value = real(record, 5 + group);
        const float area = section.getAsum(group);
        // Written as a negated comparison so that a NaN area is skipped too. A skipped group keeps
        // the undefined value and empty text that completeBEAM_RFC has set.
        if (!defined(value) || !(area > 0.0f)) {
            continue;
        }
        // Only the magnitude is stored; the sign survives in the choice of text. With header 1, a
        // value of -0.5 and an area of 20 give 10 and text 38D; with header 2 the same value gives
        // 0.5.
        setReal(record, 82 + group, std::fabs(value) * (header <= 1 ? area : 1.0f));
        const char* code = value < 0.0f ? "38D" : value == 0.0f ? "38E" : "38F";
        store_text(record, 92 + group_text_words * group, group_text_words, reinforcement_text(language, code),
                   group_text_characters);
    }
}

/// The design warnings of the layer pairs (words 17 + 2i, 18 + 2i) as texts, the first also from word 122.
void complete_layer_warnings(std::int32_t* record, int language) {
    for (int pair = 0; pair < reinforcement_pairs; ++pair) {
        const int first = 17 + 2 * pair;
        const float upper = real(record, first);
        const float lower = real(record, first + 1);
        if (!(upper > warning_base) && !(lower > warning_base)) {
            continue;
        }
        // The upper word wins when both hold a warning: 90003 gives code 3 and text 383. A code
        // above 8 leaves the text empty.
        const int code = qvx::q::nint((upper > warning_base ? upper : lower) - warning_base);
        const std::string text =
            code >= 1 && code <= highest_warning ? reinforcement_text(language, "38" + std::to_string(code)) : "";
        store_text(record, layer_warnings_word + warning_text_words * pair, warning_text_words, text,
                   warning_text_characters);
        // Zero means no pair has claimed these words yet, so the lowest pair with a warning stays.
        if (record[first_warning_word] == 0) {
            store_text(record, first_warning_word, warning_text_words, "R" + std::to_string(pair) + ":" + text,
                       warning_text_characters);
        }
        // Both words are cleared, even when just one held a warning, so an ordinary value beside
        // it goes too.
        record[first] = 0;
        record[first + 1] = 0;
    }
    // Word 16 may be the maximum taken over the layers, and so a warning number itself.
    if (real(record, 16) > warning_base) {
        record[16] = 0;
    }
}

}  // namespace

// The eight values of words 18 to 25 end up in one of two places, chosen by word 16, and the other
// place is undefined. `record` must have room for 50 words.
void completeBEAM_DES(std::int32_t* record, int words) {
    padTo(record, words, 40);
    if (real(record, 16) == 0.0f) {
        std::copy(record + 18, record + 26, record + 40);
        setUndefined(record, 18, 26);
    } else {
        setUndefined(record, 40, 48);
    }
    const float kind = real(record, 39);
    record[49] = 0;
    if (kind >= 0.0f) {
        // Rounds up, except that values above 3 up to 4 give 3: 2.1 gives 3, 3.5 gives 3, 4.2
        // gives 4. The minimum is taken before the cast, which keeps huge values within an int.
        record[49] = kind > 3.0f && kind <= 4.0f ? 3 : static_cast<int>(std::min(std::ceil(kind), 4.0f));
    }
    const float value = real(record, 38);
    setReal(record, 48, value >= 0.0f ? std::trunc(value * 1000.0f) * 0.001f : undefined);
}

void completeBEAM_RFC(std::int32_t* record, int words, int header, QVX_DBO_IterCros* sections, int language) {
    padTo(record, words, 47);
    record[79] = header;
    // Opens a gap at 17 and 18 for one more pair. The ranges overlap, so the copy must run from
    // the end.
    std::copy_backward(record + 17, record + 45, record + 47);
    if (header > 0) {
        setUndefined(record, 17, 19);
    } else {
        record[17] = record[15];
        record[18] = record[16];
        // Word 16 was just copied to 18, so the loop can start at 20, the second pair's lower
        // word.
        float largest = real(record, 16);
        for (int at = 20; at <= 46; at += 2) {
            largest = std::max(largest, real(record, at));
        }
        setReal(record, 16, largest);
        setReal(record, 15, undefined);
    }
    setUndefined(record, 80, 82);
    const float shift = real(record, 15);
    if (defined(shift) && shift != 0.0f) {
        setReal(record, shift > 0.0f ? 80 : 81, std::fabs(shift));
    }
    setUndefined(record, 82, 92);
    // Must precede the warnings, which take a zero in word 122 as free.
    std::fill(record + 92, record + completed_reinforcement_words, 0);
    if (sections && record[1] > 0 && sections->setIter(record[1]) == 0) {
        sections->begin(record[1]);  // places the section's stage, whose layers hold the sums
        complete_group_reinforcement(record, header, *sections, language);
        complete_layer_warnings(record, language);
    }
}

void completeBeamStressRecord(std::int32_t* record, int words) {
    padTo(record, words, 29);
    // 1025 becomes 1 and 2050 becomes 2; 4096 stays as it is.
    record[29] = record[1] >= 1024 && record[1] <= 4095 ? record[1] % 1024 : record[1];
}

void completeBEAM__SC(std::int32_t* record, int words) {
    padTo(record, words, 29);
    // Subtracted unsigned, so a very small number wraps instead of overflowing a signed int.
    record[29] = static_cast<std::int32_t>(static_cast<std::uint32_t>(record[1]) - 92u);
}

void completeBEAM__SP(std::int32_t* record, int words) {
    padTo(record, words, 29);
    record[29] = record[1];
    // An undefined term would give a number near -99999 that looks like a value.
    const bool bothDefined = definedAt(record, 3) && definedAt(record, 4);
    setReal(record, 30, bothDefined ? real(record, 4) - real(record, 3) : undefined);
}
