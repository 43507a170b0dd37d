#include "qvx/q/settings.h"

#include <qvx/units/c_face.h>

#include <cctype>

namespace qvx::q {
namespace {

int find_or_zero(const auto& map, const auto& key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

char folded(char name) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(name)));
}

}  // namespace

// The two unit sets live in the units library, which every caller that shows or reads a unit asks: the
// settings are those, so that setting them acts and reading them answers the unit set in force.
int Settings::value(int number) const {
    if (number == shown_unitset) return qvx_get_unitset();
    if (number == typed_unitset) return qvx_get_typed_unitset();
    return find_or_zero(values_, number);
}

void Settings::set_value(int number, int value) {
    if (number == shown_unitset)
        qvx_set_shown_unitset(value);
    else if (number == typed_unitset)
        qvx_set_typed_unitset(value);
    else
        values_[number] = value;
}

void Settings::reset() {
    *this = Settings();
    qvx_set_unitset(0);
}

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
