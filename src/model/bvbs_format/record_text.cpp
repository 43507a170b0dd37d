#include "quorvex/bvbs_format/record_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

namespace quorvex::bvbs {
namespace {

constexpr int checksum_base = 96;
constexpr int checksum_modulus = 32;

// "@" ends a field, CR and LF the record; the other control bytes end or break a text for many readers: a NUL a
// C string, SUB a DOS file, a tab a column.
bool ends_field_or_line(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    constexpr unsigned char first_printable = 0x20;
    constexpr unsigned char delete_byte = 0x7F;
    return byte == '@' || code < first_printable || code == delete_byte;
}

}  // namespace

int bvbs_checksum(std::string_view record_through_c, ChecksumBytes bytes) {
    std::int64_t sum = 0;
    for (const char byte : record_through_c) {
        if (bytes == ChecksumBytes::signed_bytes)
            sum += static_cast<std::int8_t>(byte);
        else
            sum += static_cast<std::uint8_t>(byte);
    }
    return checksum_base - static_cast<int>(sum % checksum_modulus);
}

void require_amount(char field, double value) {
    if (!(value < 0))
        return;
    // A whole number, as a count or millimetres are, is written out in full rather than as "-1e+05".
    const bool whole = value == std::trunc(value) && value > -1e15;
    std::array<char, 32> digits{};  // the shortest form of any double, and every whole one above -1e15, fits
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                       whole ? std::chars_format::fixed : std::chars_format::general);
    throw std::range_error(std::string("The field ") + field + " of a BVBS record takes no negative number, not " +
                           std::string(digits.data(), written.ptr) + ".");
}

std::string field_text(std::string_view value) {
    std::string text;
    std::replace_copy_if(value.begin(), value.end(), std::back_inserter(text), ends_field_or_line, ' ');
    return text;
}

RecordText::RecordText(std::string_view kind) : text_(kind) {
    text_ += '@';
}

void RecordText::begin_block(char letter) {
    text_ += letter;
}

void RecordText::text_field(char letter, std::string_view value) {
    text_ += letter;
    text_ += field_text(value);
    text_ += '@';
}

void RecordText::number_field(char letter, std::int32_t value) {
    text_ += letter;
    append_number(value);
    text_ += '@';
}

void RecordText::amount_field(char letter, std::int32_t value) {
    require_amount(letter, value);
    number_field(letter, value);
}

void RecordText::weight_field(char letter, double kilograms, int decimals) {
    require_amount(letter, kilograms);
    decimal_field(letter, kilograms == 0 ? 0.0 : kilograms, decimals);
}

void RecordText::decimal_field(char letter, double value, int decimals) {
    if (!std::isfinite(value))
        throw std::range_error("A number of a BVBS record is no finite number.");
    std::array<char, 400> digits{};  // the widest double in fixed notation with a few decimals fits
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc{})
        throw std::range_error("A number of a BVBS record has too many digits.");
    text_ += letter;
    text_.append(digits.data(), written.ptr);
    text_ += '@';
}

void RecordText::element_value(char letter, std::int32_t value) {
    text_ += letter;
    append_number(value);
}

void RecordText::end_field() {
    text_ += '@';
}

std::string RecordText::line(ChecksumBytes bytes) && {
    text_ += 'C';
    append_number(bvbs_checksum(text_, bytes));
    text_ += '@';
    return std::move(text_);
}

void RecordText::append_number(std::int32_t value) {
    std::array<char, 12> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text_.append(digits.data(), written.ptr);
}

}  // namespace quorvex::bvbs
