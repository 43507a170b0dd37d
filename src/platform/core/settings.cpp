/*
 * Keeps numbers, option bits and letter values, where an entry never set reads 0, and a
 * four-character program tag in one instance made at first use.
 */
#include "qvx/q/settings.h"

#include <cctype>

namespace qvx::q {
namespace {

int find_or_zero(const auto& map, const auto& key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

// The cast to unsigned matters: `std::tolower` is undefined for a negative `char`.
char folded(char name) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(name)));
}

}  // namespace

int Settings::value(int number) const {
    return find_or_zero(values_, number);
}

void Settings::set_value(int number, int value) {
    const bool unitset = number == shown_unitset || number == typed_unitset;
    // An out-of-range unit set is dropped silently and the earlier value stays.
    if (unitset && (value < 0 || value >= unitset_count)) return;
    values_[number] = value;
}

// One shared bit is enough: bits 4 with mask 6 give true.
bool Settings::option(int group, int mask) const {
    return (find_or_zero(options_, group) & mask) != 0;
}

void Settings::set_options(int group, int bits) {
    options_[group] = bits;
}

int Settings::letter(char name) const {
    return find_or_zero(letters_, folded(name));
}

void Settings::set_letter(char name, int value) {
    letters_[folded(name)] = value;
}

void Settings::set_program_tag(std::string tag) {
    tag.resize(4, ' ');
    program_tag_ = std::move(tag);
}

Settings& settings() {
    static Settings instance;
    return instance;
}

}  // namespace qvx::q
