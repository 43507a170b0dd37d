// The design-code INI files, one file at a time, for callers that order the files themselves.

#include <cstring>

#include "qvx/q/c_api.h"
#include "qvx/q/design_ini.h"
#include "qvx/q/text.h"

using namespace qvx::q;

namespace {

std::string_view text_of(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

/// Copies a value into the buffer, NUL-terminated and cut to fit; answers the bytes copied.
int deliver_value(const std::string& value, char* buffer, int size) {
    const auto count = whole_characters(value, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

/// Copies whole key names, each ended by a NUL, and an empty name behind the last; answers the bytes copied
/// before that empty name.
int deliver_keys(const std::vector<std::string>& keys, char* buffer, int size) {
    std::size_t at = 0;
    const auto room = static_cast<std::size_t>(size);
    for (const auto& key : keys) {
        if (at + key.size() + 2 > room) {
            break;
        }
        std::memcpy(buffer + at, key.data(), key.size());
        at += key.size();
        buffer[at++] = '\0';
    }
    buffer[at] = '\0';
    return static_cast<int>(at);
}

constexpr int missing = -1;
constexpr int no_buffer = -2;

/// Runs a look-up; what it throws counts as a missing value.
template <class Call>
int looked_up(Call&& call) noexcept {
    try {
        return call();
    } catch (...) {
        return missing;
    }
}

}  // namespace

extern "C" {

int qvx_ini_read(const char* file, const char* section, const char* key, int, int, char* buffer, int size) {
    if (!buffer || size < 2) {
        return no_buffer;
    }
    buffer[0] = '\0';
    buffer[1] = '\0';
    return looked_up([&] {
        if (!key) {
            const auto keys = design_file_keys(text_of(file), text_of(section));
            return keys ? deliver_keys(*keys, buffer, size) : missing;
        }
        const auto value = design_file_value(text_of(file), text_of(section), text_of(key));
        return value ? deliver_value(*value, buffer, size) : missing;
    });
}

int qvx_ini_readForCode(const char* file, const char* section, const char* key, int code_number, const char* code_text,
                        int, int, char* buffer, int size) {
    if (!buffer || size < 1) {
        return no_buffer;
    }
    buffer[0] = '\0';
    return looked_up([&] {
        const IniAsker asker{.country = code_number, .code_word = std::string(text_of(code_text))};
        const auto value = design_file_value(text_of(file), text_of(section), text_of(key), asker);
        return value ? deliver_value(*value, buffer, size) : missing;
    });
}

}  // extern "C"
