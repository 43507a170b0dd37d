/*
 * Turns a failed formula evaluation into lines for display: a headline for the fault, then the
 * offending name or position, then the formula text. explain_formula_fault fills one array shared
 * by the whole process and explanation_line reads it afterwards by line number, so each call
 * replaces the previous explanation. Unless a setting asks for lines only, the same text also goes
 * out as a single error message.
 */
#include "qvx/q/formula_explanation.h"

#include <array>
#include <vector>

#include "qvx/q/catalogue.h"
#include "qvx/q/messages.h"
#include "qvx/q/settings.h"

namespace qvx::q {
namespace {

struct FaultHeadline {
    FormulaFault fault;
    const char* code;
};
constexpr FaultHeadline headlines[] = {
    {FormulaFault::empty, "41F1"},
    {FormulaFault::syntax, "41F2"},
    {FormulaFault::brackets, "41F3"},
    {FormulaFault::unknown_function, "41F4"},
    {FormulaFault::unknown_variable, "41F5"},
    {FormulaFault::undefined_element, "41F6"},
    {FormulaFault::not_finite, "41F7"},
};
constexpr const char* name_label = "41FN";
constexpr const char* position_label = "41FP";
constexpr const char* formula_label = "41FT";

using ExplanationLines = std::array<std::string, last_explanation_line - first_explanation_line + 1>;

ExplanationLines& lines() {
    static ExplanationLines instance;
    return instance;
}

// A code without a catalogue text is shown as the code itself.
std::string text_of(const char* code) {
    return catalogue_text(code).value_or(code);
}

std::vector<std::string> explanation(const FormulaResult& result, std::string_view formula) {
    std::vector<std::string> explained;
    for (const auto& [fault, code] : headlines) {
        if (fault == result.fault)
            explained.push_back(text_of(code));
    }
    // These two faults show the name in place of the position, and fall back to the position when
    // no culprit is given.
    const bool named = result.fault == FormulaFault::unknown_function || result.fault == FormulaFault::unknown_variable;
    if (named && !result.culprit.empty()) {
        explained.push_back(text_of(name_label) + " " + result.culprit);
    } else if (result.position >= 0) {
        // Positions count from 0 but are shown from 1: position 4 with culprit ")" ends in "5: )".
        explained.push_back(text_of(position_label) + " " + std::to_string(result.position + 1) +
                            (result.culprit.empty() ? std::string() : ": " + result.culprit));
    }
    if (!formula.empty()) {
        explained.push_back(text_of(formula_label) + " " + std::string(formula));
    }
    return explained;
}

}  // namespace

void explain_formula_fault(const FormulaResult& result, std::string_view formula) {
    // Cleared before the check, so a result without a fault wipes the earlier lines.
    lines().fill({});
    if (result.fault == FormulaFault::none) {
        return;
    }
    const auto explained = explanation(result, formula);
    std::string joined;
    for (std::size_t at = 0; at < explained.size() && at < lines().size(); ++at) {
        lines()[at] = explained[at];
        joined += (at ? "\n" : "") + explained[at];
    }
    if (settings().value(explanation_setting) != explanation_to_lines_only) {
        report_message(make_message(first_explanation_line, "formula", joined, MessageKind::error));
    }
}

std::string explanation_line(int number) {
    // Checked before the subtraction makes an index of it.
    if (number < first_explanation_line || number > last_explanation_line) {
        return {};
    }
    return lines()[static_cast<std::size_t>(number - first_explanation_line)];
}

}  // namespace qvx::q
