/*
 * C string helpers that work in buffers the caller supplies. No function is told a buffer's size,
 * so the caller must provide room for the result and its closing zero. Both forms of delword run
 * through one template that gets the separator test passed in, and float and double values alike
 * end in doublestr(char*, double). fnames and getfname step through a command line with the same
 * end_of_name, so a count from the one is a valid range of numbers for the other.
 */
#include <qvx/t/char_buffers.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// Beyond this magnitude a number is written in the exponent form.
constexpr double largest_fixed_number = 99999999.0;
// Enough for "-99999999.999999" and for every exponent form.
constexpr int number_buffer_size = 64;

bool is_blank(char character) {
    return character == ' ' || character == '\t';
}

// The start and end of word `n` (from 1) with the separators behind it; null when there is no word n.
struct WordSpan {
    char* start = nullptr;
    char* end_of_separators = nullptr;
};

// A run of separators counts as one, so leading or doubled separators make no empty words.
// Counting starts at 1, so a smaller n matches nothing.
template <typename IsSeparator>
WordSpan find_word(char* text, int n, IsSeparator is_separator) {
    char* position = text;
    for (int number = 1; *position; ++number) {
        while (*position && is_separator(*position)) ++position;
        if (!*position) break;
        char* start = position;
        while (*position && !is_separator(*position)) ++position;
        if (number == n) {
            while (*position && is_separator(*position)) ++position;
            return {start, position};
        }
    }
    return {};
}

// Separators in front of the word stay and those behind it go: deleting word 2 of "a  b c" leaves
// "a  c". A null text or a number without a word changes nothing.
template <typename IsSeparator>
char* delete_word(char* text, int n, IsSeparator is_separator) {
    if (!text || n < 1) return text;
    const WordSpan span = find_word(text, n, is_separator);
    if (!span.start) return text;
    // Source and target overlap, which memcpy does not allow. The extra byte moves the closing
    // zero along.
    std::memmove(span.start, span.end_of_separators, std::strlen(span.end_of_separators) + 1);
    return text;
}

// The position behind command-line name starting at `position` (no blank there).
const char* end_of_name(const char* position) {
    // A quote counts only as the first character. The name then runs through the closing quote,
    // blanks included, or to the end of the text when none follows.
    if (*position == '"') {
        const char* closing = std::strchr(position + 1, '"');
        return closing ? closing + 1 : position + std::strlen(position);
    }
    while (*position && *position != ' ') ++position;
    return position;
}

}  // namespace

char* charstr(char* buffer, char character, int count) {
    const int length = count > 0 ? count : 0;
    std::memset(buffer, character, static_cast<std::size_t>(length));
    buffer[length] = 0;
    return buffer;
}

char* chrcat(char* text, char character) {
    const std::size_t length = std::strlen(text);
    text[length] = character;
    text[length + 1] = 0;
    return text;
}

// `first` counts from 0, and a start outside the source or a count below 1 gives an empty text.
// The source must not lie in the buffer, whose first byte is cleared before the source is
// measured.
char* copy(char* buffer, const char* source, int first, int count) {
    buffer[0] = 0;
    const int length = static_cast<int>(std::strlen(source));
    if (first < 0 || first >= length || count < 1) return buffer;
    // Comparing with what is left avoids the sum first + count, which could overflow for a huge
    // count.
    const int copied = std::min(count, length - first);
    std::memcpy(buffer, source + first, static_cast<std::size_t>(copied));
    buffer[copied] = 0;
    return buffer;
}

char* delword(char* text, int n) {
    return delete_word(text, n, is_blank);
}

char* delword(char* text, int n, char separator) {
    return delete_word(text, n, [separator](char character) { return character == separator; });
}

// 2.5 is written as "2.500000" and cut to "2.5"; 123456789 is beyond the fixed range and becomes "
// 1.23457E+08".
char* doublestr(char* buffer, double value) {
    char digits[number_buffer_size];
    if (value > largest_fixed_number || value < -largest_fixed_number) {
        // printf's "% .5E": a blank in place of the plus sign, upper-case letters (the E, and "INF").
        char* start = digits;
        // The blank stays part of the result because the copy below begins at `digits`, not at
        // `start`.
        if (value >= 0) *start++ = ' ';
        const auto written = std::to_chars(start, digits + number_buffer_size - 1, value, std::chars_format::scientific, 5);
        *written.ptr = 0;
        for (char* position = start; *position; ++position)
            *position = static_cast<char>(std::toupper(static_cast<unsigned char>(*position)));
        std::strcpy(buffer, digits);
        return buffer;
    }
    const auto written = std::to_chars(digits, digits + number_buffer_size - 1, value, std::chars_format::fixed, 6);
    char* end = written.ptr;
    while (end > digits && end[-1] == '0') --end;
    // The point goes only after the zeros behind it, so "100.000000" ends as "100" and keeps the
    // zeros of its whole part.
    if (end > digits && end[-1] == '.') --end;
    *end = 0;
    std::strcpy(buffer, digits);
    return buffer;
}

char* doublestr(char* buffer, const double* value) {
    return doublestr(buffer, *value);
}

char* floatstr(char* buffer, float value) {
    return doublestr(buffer, static_cast<double>(value));
}

char* floatstr(char* buffer, const float* value) {
    return floatstr(buffer, *value);
}

int fnames(const char* text) {
    int count = 0;
    const char* position = text;
    while (*position) {
        while (*position == ' ') ++position;
        if (!*position) break;
        position = end_of_name(position);
        ++count;
    }
    return count;
}

// Names count from 1; a number without a name leaves the buffer empty. The text must not share the
// buffer, which is cleared first.
char* getfname(char* buffer, const char* text, int n, bool stripQuotes) {
    buffer[0] = 0;
    const char* position = text;
    for (int number = 1; *position; ++number) {
        while (*position == ' ') ++position;
        if (!*position) break;
        const char* end = end_of_name(position);
        if (number == n) {
            std::string_view name(position, static_cast<std::size_t>(end - position));
            if (stripQuotes && !name.empty() && name.front() == '"') {
                name.remove_prefix(1);
                // An unclosed quote has no partner at the end, and a lone quote is empty by now,
                // hence both tests.
                if (!name.empty() && name.back() == '"') name.remove_suffix(1);
            }
            name.copy(buffer, name.size());
            buffer[name.size()] = 0;
            return buffer;
        }
        position = end;
    }
    return buffer;
}
