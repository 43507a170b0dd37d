/*
 * Turns a name of any bytes into a single folder entry's name and back again. Bytes a file name
 * cannot hold, or that would make it hidden, become "%" and two hex digits, and the rest pass
 * unchanged. Decoding copies plain bytes and gives up at the first broken escape.
 */
#include "name_encoding.h"

#include <stdexcept>

namespace qvx::os::detail {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// "%" is escaped too, so that a literal one is not read back as an escape. The dot matters only in
// front: ".a/b.c" becomes "%2Ea%2Fb.c", and "." or ".." can never come out.
bool needs_escape(char character, bool first) {
    return character == '%' || character == '/' || character == '\0' || (first && character == '.');
}

std::optional<int> hex_value(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return std::nullopt;
}

}  // namespace

std::string encode_name(std::string_view name) {
    if (name.empty())
        throw std::invalid_argument("A value or mutex name must not be empty.");
    std::string file_name;
    file_name.reserve(name.size());
    for (std::size_t index = 0; index < name.size(); ++index) {
        const char character = name[index];
        if (needs_escape(character, index == 0)) {
            // Plain char may be signed; without the cast a byte from 0x80 up could give a negative
            // index into hex_digits.
            const auto byte = static_cast<unsigned char>(character);
            file_name += '%';
            file_name += hex_digits[byte >> 4];
            file_name += hex_digits[byte & 0xF];
        } else {
            file_name += character;
        }
    }
    return file_name;
}

std::optional<std::string> decode_name(std::string_view file_name) {
    if (file_name.empty() || file_name.front() == '.')
        return std::nullopt;
    std::string name;
    name.reserve(file_name.size());
    for (std::size_t index = 0; index < file_name.size(); ++index) {
        if (file_name[index] != '%') {
            name += file_name[index];
            continue;
        }
        // Both digits must lie inside the name: "%2" has size 2, and 0 + 2 >= 2 refuses it.
        if (index + 2 >= file_name.size())
            return std::nullopt;
        const auto high = hex_value(file_name[index + 1]);
        const auto low = hex_value(file_name[index + 2]);
        if (!high || !low)
            return std::nullopt;
        name += static_cast<char>(*high * 16 + *low);
        // Skips the two digits; the loop's own step passes the "%".
        index += 2;
    }
    return name;
}

}  // namespace qvx::os::detail
