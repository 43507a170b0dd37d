// Codes of the catalogue as texts and back, and the names of the real trains.

#include <algorithm>
#include <array>
#include <utility>

#include "catalogue_tables.h"
#include "qvx/q/text.h"

namespace qvx::d {
namespace {

// Four characters of eight bits fill the 32-bit word that `text_code` packs.
constexpr std::size_t code_characters = 4;

/// The characters a packed code may hold: blank to "`" (no lower case).
constexpr bool is_code_character(int character) {
    return character >= 32 && character <= 96;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> real_trains{{
    {"THAL", "Thalys 2"},
    {"TALG", "Talgo AV 2"},
    {"ETRY", "ETR-Y-500"},
    {"EURO", "Eurostar"},
    {"VIRG", "Virgin"},
    {"ICT2", "ICE-T (2xBR411)"},
    {"ICT3", "ICE-T (3xBR415)"},
}};

// Unpacks the lowest byte first, the reverse of `text_code`. "HB" is packed as 66 × 256 + 72 =
// 16968 and held as -16968; here 72 gives H, 66 gives B, and the zero rest leaves two blanks.
std::string packed_text(int code) {
    std::string text(code_characters, ' ');
    // The magnitude of a negative code; INT_MIN keeps its bits.
    auto remaining = static_cast<std::uint32_t>(code < 0 ? -static_cast<std::int64_t>(code) : code);
    for (std::size_t position = 0; position < code_characters && remaining != 0; ++position) {
        const int character = static_cast<int>(remaining & 0xFF);
        if (!is_code_character(character)) {
            // One unreadable byte, a zero below a higher character included, blanks the whole text
            // rather than leaving part of a code.
            return std::string(code_characters, ' ');
        }
        text[position] = static_cast<char>(character);
        remaining >>= 8;
    }
    return text;
}

std::string number_text(int code) {
    std::string digits = std::to_string(code);
    // Keeps the last four digits of a longer number, without which the count of padding blanks
    // below would wrap around.
    if (digits.size() > code_characters) {
        digits.erase(0, digits.size() - code_characters);
    }
    return std::string(code_characters - digits.size(), ' ') + digits;
}

}  // namespace

// Codes from 0 to `largest_number_code` are plain numbers, so 71 becomes two blanks and "71".
// Codes outside that range are read as packed characters.
std::string train_code_text(int code) {
    if (code < 0 || code > largest_number_code) {
        return packed_text(code);
    }
    return number_text(code);
}

// Reads up to the first blank, so a leading blank gives code 0. Digits are packed like letters:
// "71" gives -12599, not 71.
int train_text_code(std::string_view text) {
    std::string upper;
    for (const char character : text.substr(0, std::min(text.size(), code_characters))) {
        if (character == ' ') {
            break;
        }
        const auto value = static_cast<unsigned char>(character);
        upper += static_cast<char>(value >= 97 && value <= 126 ? value - 32 : value);
    }
    return trains::text_code(upper);
}

// Cuts or pads the code to four characters to match the table's keys. The comparison is
// case-sensitive and the keys are upper case.
std::optional<std::string_view> real_train_name(std::string_view code) {
    std::string padded(code.substr(0, std::min(code.size(), code_characters)));
    padded.resize(code_characters, ' ');
    for (const auto& [train_code, name] : real_trains) {
        if (padded == train_code) {
            return name;
        }
    }
    return std::nullopt;
}

void QVX_LTTYP_CONV(int mode, int& code, std::string& text, std::string* name) {
    if (mode == 0) {
        code = train_text_code(text);
        return;
    }
    const std::string characters = train_code_text(code);
    q::fill_field(text, characters);
    // Looked up by the full four characters, not by `text`, whose length is the caller's. A code
    // that is no real train gives its own characters as the name.
    if (name != nullptr) {
        const auto train = real_train_name(characters);
        *name = train ? std::string(*train) : characters;
    }
}

}  // namespace qvx::d
