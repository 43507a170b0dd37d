#pragma once

// Checks of UTF-8 texts that a library wrote into a caller's buffer.

#include <cstddef>
#include <string_view>

namespace qvx::q::testkit {

/// Whether `text` is a sequence of whole UTF-8 characters: every lead byte is followed by as many
/// continuation bytes as it announces.
inline bool whole_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || at + length > text.size()) {
            return false;
        }
        for (std::size_t next = at + 1; next < at + length; ++next) {
            if ((static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

/// The longest start of `whole` that fits into `room` bytes and ends after a whole character, found by
/// walking the characters from the front.
inline std::string_view longest_whole_start(std::string_view whole, std::size_t room) {
    std::size_t end = 0;
    for (std::size_t at = 0; at < whole.size();) {
        const auto lead = static_cast<unsigned char>(whole[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (at + length > room) {
            break;
        }
        at += length;
        end = at;
    }
    return whole.substr(0, end);
}

}  // namespace qvx::q::testkit
