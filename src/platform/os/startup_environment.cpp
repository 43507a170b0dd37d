#include "startup_environment.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace qvx::os::detail {
namespace {

// The loader's own copy of each GLIBC_TUNABLES stands in the environment whole. What the kernel handed the program,
// which /proc/self/environ shows, the loader cut at the ":" after each tunable it knows, so that the later tunables
// stand there as entries of their own, and in a program of raised rights it took out the variables it then ignores.
std::vector<std::string> current_environment() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

[[gnu::constructor]] void take_startup_environment() { startup_environment(); }

// The values of the variable `name` in the start environment, each entry where it stands.
std::vector<std::string> startup_values(std::string_view name) {
    const std::string key = std::string(name) + "=";
    std::vector<std::string> values;
    for (const std::string& entry : startup_environment()) {
        if (entry.starts_with(key))
            values.push_back(entry.substr(key.size()));
    }
    return values;
}

// The pieces of a GLIBC_TUNABLES text ("name=value:name=value"), as they stand between the ":".
std::vector<std::string_view> tunable_pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::string_view piece = text.substr(0, text.find(':'));
        pieces.push_back(piece);
        text.remove_prefix(std::min(text.size(), piece.size() + 1));
    }
    return pieces;
}

// A piece that names the tunable without "=" gives it no value and is passed over.
std::optional<std::string> last_tunable_value(std::string_view tunable) {
    const std::string key = std::string(tunable) + "=";
    std::optional<std::string> value;
    for (const std::string& tunables : startup_values("GLIBC_TUNABLES")) {
        for (const std::string_view piece : tunable_pieces(tunables)) {
            if (piece.starts_with(key))
                value = std::string(piece.substr(key.size()));
        }
    }
    return value;
}

// The value of `digit` in `base`, nothing where it is none of that base's digits.
std::optional<unsigned> digit_value(char digit, unsigned base) {
    unsigned value = base;
    if (digit >= '0' && digit <= '9')
        value = static_cast<unsigned>(digit - '0');
    else if (digit >= 'a' && digit <= 'f')
        value = static_cast<unsigned>(digit - 'a' + 10);
    else if (digit >= 'A' && digit <= 'F')
        value = static_cast<unsigned>(digit - 'A' + 10);
    if (value >= base)
        return std::nullopt;
    return value;
}

}  // namespace

const std::vector<std::string>& startup_environment() {
    static const std::vector<std::string> entries = current_environment();
    return entries;
}

std::optional<std::string> startup_variable(std::string_view name) {
    auto values = startup_values(name);
    if (values.empty())
        return std::nullopt;
    return std::move(values.back());
}

std::optional<std::string> startup_tunable(std::string_view tunable, std::string_view alias) {
    if (auto value = last_tunable_value(tunable))
        return value;
    auto values = startup_values(alias);
    if (values.empty())
        return std::nullopt;
    return std::move(values.front());
}

std::uint64_t loader_number(std::string_view text) {
    constexpr std::uint64_t all_bits = std::numeric_limits<std::uint64_t>::max();
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return 0;
    unsigned base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with('0')) {
        base = 8;
    }
    std::uint64_t number = 0;
    for (const char digit : text) {
        const auto value = digit_value(digit, base);
        if (!value)
            break;
        // The loader's own test of the range, stricter than the exact one by up to a digit: a number that comes
        // that close to the top counts as all bits.
        if (number >= (all_bits - *value) / base)
            return all_bits;
        number = number * base + *value;
    }
    return negative ? 0 - number : number;
}

}  // namespace qvx::os::detail
