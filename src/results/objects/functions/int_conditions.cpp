// Selection conditions on integer record words.

#include "qvx/dbo/int_conditions.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

/// The longest pattern text, without its terminating zero.
constexpr std::size_t pattern_characters = 8;

namespace code {
constexpr int unlimited_digits_first = -99999939;
constexpr int unlimited_digits_last = -99999932;
constexpr int negative_digits_first = -99999929;
constexpr int negative_digits_last = -99999922;
constexpr int positive_digits_first = -99999919;
constexpr int positive_digits_last = -99999912;
constexpr int short_range = -99999911;
constexpr int above_short_range = -99999910;
constexpr int pattern = -99999908;
constexpr int bit_mask = -99999907;
constexpr int not_zero = -99999906;
constexpr int negative = -99999905;
constexpr int not_positive = -99999904;
constexpr int not_negative = -99999903;
constexpr int positive = -99999902;
constexpr int always = -99999901;
constexpr int no_condition = -99999900;
}  // namespace code

constexpr int short_range_end = 32767;
constexpr int above_short_range_from = 32768;

std::string_view pattern_text(const char* pattern) {
    if (!pattern) {
        return {};
    }
    return {pattern, strnlen(pattern, pattern_characters + 1)};
}

/// The pattern character at `index`; a blank (no digit) outside the pattern.
char character_at(std::string_view pattern, long long index) {
    if (index < 0 || index >= static_cast<long long>(pattern.size())) {
        return ' ';
    }
    return pattern[static_cast<std::size_t>(index)];
}

bool is_digit(char character) {
    return character >= '0' && character <= '9';
}

/// Digit `k` of `value`, with the sign of the value; 0 beyond its digits.
int digit(long long value, int k) {
    for (int step = 0; step < k && value != 0; ++step) {
        value /= 10;
    }
    return static_cast<int>(value % 10);
}

/// The number of decimal digits of a value of 0 or more (1 for 0).
int digit_count(long long value) {
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

bool holds_digit(char character, long long value, int k) {
    return is_digit(character) && character - '0' == digit(value, k);
}

}  // namespace

bool checkIntCondition(int value, int code, int position, const char* pattern) {
    if (code >= code::unlimited_digits_first && code <= code::unlimited_digits_last) {
        return checkIntDigits(value, -(code + 99999940), position, pattern);
    }
    if (code >= code::negative_digits_first && code <= code::negative_digits_last) {
        // The least integer has ten digits, more than any of these limits, and no magnitude of its own.
        return value < 0 && value != INT32_MIN && checkIntDigits(-value, code + 99999930, position, pattern);
    }
    if (code >= code::positive_digits_first && code <= code::positive_digits_last) {
        return value > 0 && checkIntDigits(value, code + 99999920, position, pattern);
    }
    switch (code) {
        case code::short_range:
            return value >= 1 && value <= short_range_end;
        case code::above_short_range:
            return value > above_short_range_from;
        case code::pattern:
            return checkIntPattern(value, pattern);
        case code::bit_mask:
            return (value & position) != 0;
        case code::not_zero:
            return value != 0;
        case code::negative:
            return value < 0;
        case code::not_positive:
            return value <= 0;
        case code::not_negative:
            return value >= 0;
        case code::positive:
            return value > 0;
        case code::always:
        case code::no_condition:
            return true;
        default:
            return value == code;
    }
}

bool checkIntDigits(int value, int digits, int position, const char* pattern) {
    if (digits > 0 && value > 0 && digit_count(value) > digits) {
        return false;
    }
    if (position == -1) {
        return true;
    }
    const std::string_view text = pattern_text(pattern);
    const int length = std::abs(digits);
    if (position >= 0) {
        return holds_digit(character_at(text, length - 1 - position), value, position);
    }
    for (int k = 0; k < length; ++k) {
        const char character = character_at(text, static_cast<long long>(length) - 3 - position - k);
        if (is_digit(character) && character - '0' != digit(value, k)) {
            return false;
        }
    }
    return true;
}

bool checkIntPattern(int value, const char* pattern) {
    std::string_view text = pattern_text(pattern);
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (text.empty() || text == "*") {
        return true;
    }
    long long magnitude = value;
    if (text.front() == '-') {
        if (value >= 0) {
            return false;
        }
        magnitude = -magnitude;
    } else if (value < 0) {
        return false;
    }
    if (text.front() == '&') {
        long long mask = 0;
        const std::string_view rest = text.substr(1);
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), mask);
        return error == std::errc() && end != rest.data() && (magnitude & mask) != 0;
    }
    int start = 0;
    if (text.front() == '-' || text.front() == '+') {
        if (text.size() == 1) {
            return true;
        }
        start = 1;
    }
    const std::string full(text);
    return matchDigitPattern(text[static_cast<std::size_t>(start)] != '*', magnitude, start,
                             static_cast<int>(text.size()) - start, full.c_str());
}

bool matchDigitPattern(bool checkLength, long long value, int start, int length, const char* pattern) {
    if (!pattern || length < 0 || start < 0) {
        return false;
    }
    if (checkLength && digit_count(value < 0 ? -value : value) > length) {
        return false;
    }
    const std::string_view text(pattern, strnlen(pattern, static_cast<std::size_t>(start + length)));
    for (int k = 0; k < length; ++k) {
        const char character = character_at(text, static_cast<long long>(start) + length - 1 - k);
        if (is_digit(character) && character - '0' != digit(value, k)) {
            return false;
        }
    }
    return true;
}
