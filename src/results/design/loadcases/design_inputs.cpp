// The design-code state and settings as the action and load-case routines read them.

#include "design_inputs.h"

#include <qvx/q/catalogue.h>
#include <qvx/q/program.h>

#include "qvx/d/design_code.h"
#include "qvx/d/ini_rules.h"

namespace qvx::d::inputs {

// Copies design-code state into plain values and forwards catalogue, option and program requests,
// so callers need not know the services behind them. The action-text functions first make sure
// that the design code has been read, because they take their answer straight from the shared
// state.
DesignCode design_code() {
    const int idc = INQUIRE_QDB_DC_ENUM();
    const DesignCodeState& state = design_code_state();
    return {idc, state.IDYEAR, state.IDCOUN, state.snow_class, state.height, state.design_record_unreadable()};
}

// Returns the count as it stands without starting a read, so a DesignRecordWatch can compare its
// starting count with a later one.
int design_record_failures() {
    return design_code_state().design_record_failures;
}

bool first_use(int number) {
    return CHK_INI_SWITCH(number);
}

int action_text_flags() {
    ensure_design_code_read();
    return design_code_state().action_text_flags;
}

std::string action_text(int index) {
    ensure_design_code_read();
    return design_code_state().action_texts[static_cast<std::size_t>(index)];
}

// The return count, not the value, decides whether there is an entry, so a stored 0 stays distinct
// from a missing one.
std::optional<float> combination_value(std::string_view key) {
    float value = 0;
    if (BOXED_VALUE("COMBINATIONS", key, value) >= 1) {
        return value;
    }
    return std::nullopt;
}

std::string snow_class_text(int number) {
    constexpr std::size_t label_length = 16;
    constexpr std::size_t code_length = 12;
    return QVX_GET_INI_ENUM("GENERAL", "ClassList_Snow", number, label_length, code_length).code;
}

std::string catalogue_text(std::string_view key) {
    return q::catalogue_text(key).value_or(std::string());
}

int option_query(std::string_view text) {
    return q::option_query(text);
}

void set_option_level(int level) {
    q::set_option_level(level);
}

int program_number(int kind) {
    return q::program_number(kind);
}

std::string program_text(int kind) {
    return q::program_text(kind);
}

}  // namespace qvx::d::inputs
