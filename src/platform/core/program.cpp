/*
 * Answers numbered program queries from the settings, with texts and an option level kept in one
 * process-wide state that setters change and a reset clears.
 */
#include "qvx/q/program.h"

#include <map>

#include "qvx/q/design_ini.h"
#include "qvx/q/settings.h"
#include "qvx/q/text.h"

namespace qvx::q {
namespace {

// Folded at compile time from a text that must hold digits only: "12" gives 1, then 10 * 1 + 2 =
// 12.
constexpr int release_series = [] {
    int series = 0;
    for (const char digit : std::string_view(QVX_RELEASE_SERIES_TEXT)) {
        series = 10 * series + (digit - '0');
    }
    return series;
}();

struct ProgramState {
    std::map<int, std::string> texts;
    int option_level = 0;
};

ProgramState& state() {
    static ProgramState program;
    return program;
}

}  // namespace

int program_number(int number) {
    // A version of 0 in the settings counts as unset; series 12 then yields 1200.
    if (number == program_value::version && settings().value(number) == 0) {
        return release_series * 100;
    }
    return settings().value(number);
}

std::string program_text(int number) {
    // A stored text wins even when empty, so the program tag stands in only until one is set.
    const auto found = state().texts.find(number);
    if (found != state().texts.end()) {
        return found->second;
    }
    return number == program_value::name ? std::string(trim_blanks(settings().program_tag())) : std::string();
}

void set_program_text(int number, std::string text) {
    state().texts[number] = std::move(text);
}

int option_query(std::string_view) {
    return state().option_level;
}

void set_option_level(int level) {
    state().option_level = level;
}

void ini_switch_notify(int database) {
    if (database < 0) {
        forget_design_ini_files();
    }
}

void reset_program_state() {
    state() = ProgramState{};
}

}  // namespace qvx::q
