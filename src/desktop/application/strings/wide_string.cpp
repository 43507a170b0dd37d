#include <qvx/qt/wide_string.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <vector>

#include "strings/units.h"

using qvx::qt::strings::fold_lower;
using qvx::qt::strings::fold_upper;
using qvx::qt::strings::latin1;
using qvx::qt::strings::Text;
using qvx::qt::strings::Unit;
using qvx::qt::strings::view;
using qvx::qt::strings::write;

namespace {

constexpr int number_buffer_size = 64;

int length_of(const Unit* text) {
    return static_cast<int>(view(text).size());
}

bool is_blank(Unit character) {
    return character == ' ' || character == '\t';
}

Unit* copy_at_most(Unit* dest, int size, Text source, int count) {
    write(dest, size, source.first(std::min(source.size(), static_cast<std::size_t>(std::max(count, 0)))));
    return dest;
}

Unit* append(Unit* dest, int size, Text source) {
    const int length = length_of(dest);
    write(dest + length, size - length, source);
    return dest;
}

Unit* insert(Unit* dest, int size, Text source, int index) {
    const Text text = view(dest);
    const int length = static_cast<int>(text.size());
    if (index < 0 || index > length || length + static_cast<int>(source.size()) >= size) {
        return dest;
    }
    std::vector<Unit> result(text.begin(), text.begin() + index);
    result.insert(result.end(), source.begin(), source.end());
    result.insert(result.end(), text.begin() + index, text.end());
    write(dest, size, result);
    return dest;
}

// Compares unit by unit, the end of a text counting as 0. `fold` maps a character before comparing;
// `answer` makes the result from the characters as they stand and as folded.
template <class Fold, class Answer>
int compare(Text text, Text other, std::size_t count, Fold fold, Answer answer) {
    for (std::size_t index = 0; index < count; ++index) {
        const int left = index < text.size() ? text[index] : 0;
        const int right = index < other.size() ? other[index] : 0;
        if (fold(left) != fold(right)) {
            return answer(left, right);
        }
        if (left == 0) {
            return 0;
        }
    }
    return 0;
}

int same(int character) {
    return character;
}

int plain_difference(int left, int right) {
    return left - right;
}

int folded_difference(int left, int right) {
    return fold_lower(left) - fold_lower(right);
}

constexpr std::size_t unlimited = static_cast<std::size_t>(-1);

std::size_t count_of(int count) {
    return static_cast<std::size_t>(std::max(count, 0));
}

template <class Fold>
int position(Text text, Text part, Fold fold) {
    if (text.empty()) {
        return -1;
    }
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [fold](Unit left, Unit right) { return fold(left) == fold(right); });
    return found == text.end() && !part.empty() ? -1 : static_cast<int>(found - text.begin());
}

// The text behind leading blanks as 8-bit characters for the C conversions: at most 63, none from 128 on.
struct NumberText {
    const Unit* start = nullptr;
    char characters[number_buffer_size] = {};
};

NumberText number_text(const Unit* text) {
    NumberText number;
    const Unit* at = text;
    while (at != nullptr && is_blank(*at)) {
        ++at;
    }
    number.start = at;
    for (int index = 0; at != nullptr && index < number_buffer_size - 1 && at[index] != 0 && at[index] < 128; ++index) {
        number.characters[index] = static_cast<char>(at[index]);
    }
    return number;
}

// Behind what the conversion read, counted from the first character behind the blanks; the start of a text of
// blanks only.
const Unit* end_of_number(const Unit* text, const NumberText& number, const char* converted_end) {
    if (number.start == nullptr || *number.start == 0) {
        return text;
    }
    return number.start + (converted_end - number.characters);
}

long clamped_to_32_bits(long value) {
    return std::clamp<long>(value, INT32_MIN, INT32_MAX);
}

template <class Keep>
Unit* trim_lead(Unit* text, Keep keep) {
    const Text characters = view(text);
    const auto first = std::find_if(characters.begin(), characters.end(), keep);
    write(text, static_cast<int>(characters.size()) + 1, Text(first, characters.end()));
    return text;
}

template <class Keep>
Unit* trim_trail(Unit* text, Keep keep) {
    const Text characters = view(text);
    if (characters.empty()) {
        return text;
    }
    const auto last = std::find_if(characters.rbegin(), characters.rend(), keep);
    // A text made only of trimmed characters keeps its first one.
    const std::size_t kept = last == characters.rend() ? 1 : static_cast<std::size_t>(characters.rend() - last);
    text[kept] = 0;
    return text;
}

}  // namespace

int qvx_qt_strlen(const Unit* text) {
    return length_of(text);
}

Unit* qvx_qt_strcpy(Unit* dest, int size, const Unit* source) {
    write(dest, size, view(source));
    return dest;
}

Unit* qvx_qt_strcpy(Unit* dest, int size, const QString& source) {
    write(dest, size, view(source));
    return dest;
}

Unit* qvx_qt_strcpy(Unit* dest, int size, const char* source) {
    write(dest, size, latin1(source));
    return dest;
}

Unit* qvx_qt_strncpy(Unit* dest, int size, const Unit* source, int count) {
    return copy_at_most(dest, size, view(source), count);
}

Unit* qvx_qt_strncpy(Unit* dest, int size, const QString& source, int count) {
    return copy_at_most(dest, size, view(source), count);
}

Unit* qvx_qt_strncpy(Unit* dest, int size, const char* source, int count) {
    return copy_at_most(dest, size, latin1(source), count);
}

Unit* qvx_qt_strcat(Unit* dest, int size, const Unit* source) {
    return append(dest, size, view(source));
}

Unit* qvx_qt_strcat(Unit* dest, int size, const QString& source) {
    if (source.size() >= size - length_of(dest)) {
        return dest;
    }
    return append(dest, size, view(source));
}

Unit* qvx_qt_strcat(Unit* dest, int size, const char* source) {
    return append(dest, size, latin1(source));
}

Unit* qvx_qt_chrcat(Unit* dest, int size, Unit character) {
    const int length = length_of(dest);
    if (size - length >= 2) {
        dest[length] = character;
        dest[length + 1] = 0;
    }
    return dest;
}

char* qvx_qt_chrcat(char* dest, int size, char character) {
    const int length = static_cast<int>(std::char_traits<char>::length(dest));
    if (size - length >= 2) {
        dest[length] = character;
        dest[length + 1] = '\0';
    }
    return dest;
}

Unit* qvx_qt_chrins(Unit* dest, int size, Unit character, int index) {
    const Unit inserted[] = {character};
    return insert(dest, size, inserted, index);
}

Unit* qvx_qt_strins(Unit* dest, int size, const Unit* source, int index) {
    return insert(dest, size, view(source), index);
}

Unit* qvx_qt_strins(Unit* dest, int size, const QString& source, int index) {
    return insert(dest, size, view(source), index);
}

Unit* qvx_qt_strins(Unit* dest, int size, const char* source, int index) {
    return insert(dest, size, latin1(source), index);
}

Unit* qvx_qt_strdel(Unit* dest, int index, int count) {
    const Text text = view(dest);
    const int length = static_cast<int>(text.size());
    if (index < 0 || index >= length || count <= 0) {
        return dest;
    }
    const int removed = std::min(count, length - index);
    write(dest + index, length - index + 1, text.subspan(static_cast<std::size_t>(index + removed)));
    return dest;
}

const Unit* qvx_qt_strchr(const Unit* text, Unit character) {
    const Text characters = view(text);
    if (character == 0) {
        return text + characters.size();
    }
    const auto found = std::find(characters.begin(), characters.end(), character);
    return found == characters.end() ? nullptr : text + (found - characters.begin());
}

Unit* qvx_qt_strchr(Unit* text, Unit character) {
    return const_cast<Unit*>(qvx_qt_strchr(static_cast<const Unit*>(text), character));
}

const Unit* qvx_qt_strrchr(const Unit* text, Unit character) {
    const Text characters = view(text);
    if (character == 0) {
        return text + characters.size();
    }
    const auto found = std::find(characters.rbegin(), characters.rend(), character);
    return found == characters.rend() ? nullptr : text + (characters.rend() - found - 1);
}

Unit* qvx_qt_strrchr(Unit* text, Unit character) {
    return const_cast<Unit*>(qvx_qt_strrchr(static_cast<const Unit*>(text), character));
}

int qvx_qt_strcmp(const Unit* text, const Unit* other) {
    return compare(view(text), view(other), unlimited, same, plain_difference);
}

int qvx_qt_strcmp(const Unit* text, const QString& other) {
    return compare(view(text), view(other), unlimited, same, plain_difference);
}

int qvx_qt_strcmp(const Unit* text, const char* other) {
    return compare(view(text), latin1(other), unlimited, same, plain_difference);
}

int qvx_qt_stricmp(const Unit* text, const Unit* other) {
    return compare(view(text), view(other), unlimited, fold_lower, folded_difference);
}

int qvx_qt_stricmp(const Unit* text, const QString& other) {
    return compare(view(text), view(other), unlimited, fold_lower, folded_difference);
}

int qvx_qt_stricmp(const Unit* text, const char* other) {
    return compare(view(text), latin1(other), unlimited, fold_lower, folded_difference);
}

int qvx_qt_strncmp(const Unit* text, const Unit* other, int count) {
    return compare(view(text), view(other), count_of(count), same, plain_difference);
}

int qvx_qt_strncmp(const Unit* text, const QString& other, int count) {
    return compare(view(text), view(other), count_of(count), same, plain_difference);
}

int qvx_qt_strncmp(const Unit* text, const char* other, int count) {
    return compare(view(text), latin1(other), count_of(count), same, plain_difference);
}

int qvx_qt_strnicmp(const Unit* text, const Unit* other, int count) {
    return compare(view(text), view(other), count_of(count), fold_lower, plain_difference);
}

int qvx_qt_strnicmp(const Unit* text, const QString& other, int count) {
    return compare(view(text), view(other), count_of(count), fold_lower, folded_difference);
}

int qvx_qt_strnicmp(const Unit* text, const char* other, int count) {
    return compare(view(text), latin1(other), count_of(count), fold_lower, plain_difference);
}

int qvx_qt_strpos(const Unit* text, const Unit* part) {
    return position(view(text), view(part), same);
}

int qvx_qt_strpos(const Unit* text, const char* part) {
    return position(view(text), latin1(part), same);
}

int qvx_qt_strposi(const Unit* text, const Unit* part) {
    return position(view(text), view(part), fold_lower);
}

int qvx_qt_strposi(const Unit* text, const char* part) {
    return position(view(text), latin1(part), fold_lower);
}

Unit* qvx_qt_strlwr(Unit* text) {
    for (Unit* at = text; at != nullptr && *at != 0; ++at) {
        *at = static_cast<Unit>(fold_lower(*at));
    }
    return text;
}

Unit* qvx_qt_strupr(Unit* text) {
    for (Unit* at = text; at != nullptr && *at != 0; ++at) {
        *at = static_cast<Unit>(fold_upper(*at));
    }
    return text;
}

int qvx_qt_tolower(Unit character) {
    return fold_lower(character);
}

int qvx_qt_toupper(Unit character) {
    return fold_upper(character);
}

double qvx_qt_strtod(const Unit* text, const Unit** end) {
    // The point is the decimal separator whatever the program's numeric locale.
    static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    const NumberText number = number_text(text);
    char* number_end = nullptr;
    const double value = strtod_l(number.characters, &number_end, classic);
    if (end != nullptr) {
        *end = end_of_number(text, number, number_end);
    }
    return value;
}

long qvx_qt_strtol(const Unit* text, const Unit** end) {
    const NumberText number = number_text(text);
    char* number_end = nullptr;
    const long value = std::strtol(number.characters, &number_end, 10);
    if (end != nullptr) {
        *end = end_of_number(text, number, number_end);
    }
    return clamped_to_32_bits(value);
}

std::uint32_t qvx_qt_strtoul(const Unit* text, const Unit** end) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(qvx_qt_strtol(text, end)));
}

Unit* qvx_qt_trimlead(Unit* text) {
    return trim_lead(text, [](Unit character) { return !is_blank(character); });
}

Unit* qvx_qt_trimlead(Unit* text, Unit character) {
    return trim_lead(text, [character](Unit each) { return each != character; });
}

Unit* qvx_qt_trimtrail(Unit* text) {
    return trim_trail(text, [](Unit character) { return !is_blank(character); });
}

Unit* qvx_qt_trimtrail(Unit* text, Unit character) {
    return trim_trail(text, [character](Unit each) { return each != character; });
}

Unit* qvx_qt_trimstr(Unit* text) {
    return qvx_qt_trimlead(qvx_qt_trimtrail(text));
}

Unit* qvx_qt_trimstr(Unit* text, Unit character) {
    return qvx_qt_trimlead(qvx_qt_trimtrail(text, character), character);
}
