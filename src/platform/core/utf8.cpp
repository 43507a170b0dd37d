#include "qvx/q/utf8.h"

#include <boost/locale/boundary.hpp>
#include <boost/locale/generator.hpp>
#include <locale>

namespace qvx::q {
namespace {

constexpr Utf8Character not_valid = {replacement_character, 1, false};

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The lead bytes of well-formed sequences, with the length each begins and the range its second byte must lie
// in: narrower after E0, ED, F0 and F4, whose other second bytes make overlong forms, surrogates or values
// beyond the last.
struct SequenceStart {
    unsigned char first_lead;
    unsigned char last_lead;
    std::size_t length;
    unsigned char lowest_second;
    unsigned char highest_second;
};

constexpr SequenceStart sequence_starts[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// Whether `tail`, a lead byte and the continuation bytes after it, is the beginning of a valid character that
// needs more bytes than it has.
bool is_cut_short(std::string_view tail) {
    const auto lead = static_cast<unsigned char>(tail[0]);
    for (const SequenceStart& start : sequence_starts) {
        if (lead >= start.first_lead && lead <= start.last_lead) {
            if (tail.size() >= start.length) {
                return false;
            }
            if (tail.size() == 1) {
                return true;
            }
            const auto second = static_cast<unsigned char>(tail[1]);
            return second >= start.lowest_second && second <= start.highest_second;
        }
    }
    return false;
}

/// The locale whose character boundaries are those of Unicode's text segmentation, made once: making one loads
/// the character tables.
const std::locale& segmentation_locale() {
    static const std::locale locale = boost::locale::generator()("en_US.UTF-8");
    return locale;
}

/// The first code point below which no character joins its neighbour: the combining marks begin here, and the
/// joiners, prepended signs, flag letters and Hangul syllable parts lie above.
constexpr char32_t first_joining = 0x300;

/// Whether the cut at byte `at` (inside the text, past its first byte) parts no character for certain: the code
/// points on both sides lie below `first_joining`, and they are not the carriage return and line feed that end a
/// line as one. The text segmentation is asked only where this does not answer.
bool plain_cut(std::string_view text, std::size_t at) {
    std::size_t start = at - 1;
    while (start > 0 && is_continuation(static_cast<unsigned char>(text[start])))
        --start;
    const Utf8Character before = utf8_character_at(text, start);
    const Utf8Character after = utf8_character_at(text, at);
    return before.valid && after.valid && start + before.length == at && before.code_point < first_joining &&
           after.code_point < first_joining && !(before.code_point == '\r' && after.code_point == '\n');
}

/// The start of the valid code point whose bytes hold `at`; `at` itself where it begins one or lies in none.
std::size_t code_point_start(std::string_view text, std::size_t at) {
    constexpr std::size_t longest_continuation = 3;
    std::size_t lead = at;
    while (lead > 0 && at - lead < longest_continuation && is_continuation(static_cast<unsigned char>(text[lead])))
        --lead;
    if (lead == at)
        return at;
    const Utf8Character character = utf8_character_at(text, lead);
    return character.valid && lead + character.length > at ? lead : at;
}

}  // namespace

Utf8Character utf8_character_at(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return not_valid;
    }
    if (at + length > text.size()) {
        return not_valid;
    }
    for (std::size_t next = 1; next < length; ++next) {
        const auto byte = static_cast<unsigned char>(text[at + next]);
        if (!is_continuation(byte)) {
            return not_valid;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < smallest || !is_scalar_value(value)) {
        return not_valid;
    }
    return {value, length, true};
}

std::size_t without_cut_character(std::string_view text) {
    constexpr std::size_t longest_continuation = 3;
    std::size_t lead = text.size();
    while (lead > 0 && text.size() - lead < longest_continuation &&
           is_continuation(static_cast<unsigned char>(text[lead - 1]))) {
        --lead;
    }
    if (lead == 0) {
        return text.size();
    }
    --lead;
    return is_cut_short(text.substr(lead)) ? lead : text.size();
}

void append_utf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t whole_character_cut(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return text.size();
    // A cut inside a code point is one before it, which may part the character it belongs to as well.
    at = code_point_start(text, at);
    if (at == 0 || plain_cut(text, at))
        return at;
    // Characters never run across a plain cut, so only the stretch from the last one before `at` to the code point
    // after it is segmented.
    std::size_t from = at - 1;
    while (from > 0 && !plain_cut(text, from))
        --from;
    const std::string_view stretch = text.substr(from, at + utf8_character_at(text, at).length - from);
    namespace boundary = boost::locale::boundary;
    std::size_t cut = from;
    try {
        const boundary::segment_index<std::string_view::const_iterator> characters(
            boundary::character, stretch.begin(), stretch.end(), segmentation_locale());
        for (const auto& character : characters) {
            const auto end = from + static_cast<std::size_t>(character.end() - stretch.begin());
            if (end > at)
                break;
            cut = end;
        }
    } catch (const std::exception&) {
        // Bytes that are no UTF-8 have no characters to keep whole: only the code point at the cut is kept whole.
        for (cut = at; cut > 0 && is_continuation(static_cast<unsigned char>(text[cut]));)
            --cut;
    }
    return cut;
}

}  // namespace qvx::q
