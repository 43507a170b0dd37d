// Factor selectors: products, names and texts.

#include "qvx/d/factor_selection.h"

#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "design_inputs.h"

namespace qvx::d {
namespace {

// The load-case factors by their position.
enum Factor : std::size_t { gamma_u, gamma_f, psi0, psi1, psi2, psi1s, gamma_a };

// The psi bits, each with its factor.
constexpr std::array<std::pair<int, Factor>, 4> psi_bits{
    {{factor_bit::psi0, psi0}, {factor_bit::psi1, psi1}, {factor_bit::psi2, psi2}, {factor_bit::psi1s, psi1s}}};

// Multiplies the starting product by each psi whose bit is set: selector 5 with psi0 0.7 and psi2
// 0.3 gives 0.21. A psi of 0 is applied and makes the product 0.
float psi_product(int selector, std::span<const float, 7> factors, float product) {
    for (const auto& [bit, factor] : psi_bits) {
        if ((selector & bit) != 0) {
            product *= factors[factor];
        }
    }
    return product;
}

// These two come from the shared combination state, not from the load case's own factors.
float kfi_and_xsi(int selector, float product) {
    const CombinationState& state = combination_state();
    if ((selector & factor_bit::kfi) != 0) {
        product *= state.kfi;
    }
    if ((selector & factor_bit::xsi) != 0) {
        product *= state.xsi;
    }
    return product;
}

float gamma_parts(int selector, std::span<const float, 7> factors, float product) {
    if ((selector & factor_bit::gamma_u) != 0 && factors[gamma_u] > 0) {
        product *= factors[gamma_u];
    }
    // Gamma-u decides here too, so a gamma-f of 0 still takes effect as long as gamma-u is
    // positive.
    if ((selector & factor_bit::gamma_f) != 0 && factors[gamma_u] > 0) {
        product *= factors[gamma_f];
    }
    if ((selector & factor_bit::gamma_a) != 0 && factors[gamma_a] > 0) {
        product *= factors[gamma_a];
    }
    return kfi_and_xsi(selector, product);
}

// When this holds, callers choose between gamma-u and gamma-f and ignore the single gamma bits.
// When gamma-u is not positive they fall back to gamma_parts, which ignores the plain gamma bit,
// so no gamma is applied for it.
bool chooses_gamma(int selector, std::span<const float, 7> factors) {
    return (selector & factor_bit::gamma) != 0 && factors[gamma_u] > 0;
}

struct NamedSelector {
    std::string_view name;
    int selector;
};

constexpr std::array<NamedSelector, 9> whole_names{{{"GAM ", 128},
                                                   {"GAMM", 128},
                                                   {"GAMA", 64},
                                                   {"GAMF", 32},
                                                   {"GAMU", 16},
                                                   {"PS1S", 8},
                                                   {"PSI0", 1},
                                                   {"PSI1", 2},
                                                   {"PSI2", 4}}};
// The KFG values are sums of bits: KFG1 is 256 + 128 + 2 = 386.
constexpr std::array<NamedSelector, 7> whole_kfi_names{
    {{"KFI ", 256}, {"KFG ", 384}, {"KFG0", 385}, {"KFG1", 386}, {"KFG2", 388}, {"KFGS", 392}, {"XSI ", 512}}};
constexpr std::array<NamedSelector, 5> psi_prefixes{{{"PSI", 1}, {"PS1", 2}, {"PS2", 4}, {"PSS", 8}, {"P1S", 8}}};

// The fourth character adds a gamma to a three-letter head. A blank counts as plain gamma, so "PSI
// " gives 128 + 1 = 129 and "PSIU" gives 16 + 1 = 17; other characters add nothing.
int gamma_part_of(char fourth) {
    switch (fourth) {
    case ' ':
    case 'G':
        return factor_bit::gamma;
    case 'U':
        return factor_bit::gamma_u;
    case 'F':
        return factor_bit::gamma_f;
    case 'A':
        return factor_bit::gamma_a;
    default:
        return 0;
    }
}

// Needs a name of at least four characters in upper case, since the fourth is read directly. An
// unknown name gives 0.
int selector_of(std::string_view name) {
    // Whole names must be tried before the prefixes: "PSI1" would otherwise match the head "PSI"
    // and yield psi0's bit instead of psi1's.
    for (const NamedSelector& whole : whole_names) {
        if (whole.name == name) {
            return whole.selector;
        }
    }
    const int gamma_part = gamma_part_of(name[3]);
    const std::string_view head = name.substr(0, 3);
    for (const NamedSelector& prefix : psi_prefixes) {
        if (prefix.name == head) {
            return gamma_part + prefix.selector;
        }
    }
    // Has to precede the "XSI" head below, where the blank in "XSI " would add plain gamma and
    // turn 512 into 640.
    for (const NamedSelector& whole : whole_kfi_names) {
        if (whole.name == name) {
            return whole.selector;
        }
    }
    if (head == "XSI") {
        return gamma_part + factor_bit::xsi;
    }
    // Both heads mean xsi and kfi together, so "XKFU" gives 16 + 512 + 256 = 784.
    if (head == "XKF" || head == "XKG") {
        return gamma_part + factor_bit::xsi + factor_bit::kfi;
    }
    return 0;
}

// Whether every factor of the selector is in use in the combination state.
bool provided(int selector) {
    const int flags = combination_state().flags;
    for (const int bit : {factor_bit::psi0, factor_bit::psi1, factor_bit::psi2, factor_bit::psi1s}) {
        if ((selector & bit) != 0 && (flags & bit) == 0) {
            return false;
        }
    }
    // All gamma variants depend on the one gamma-u flag; there is no separate test for gamma-f or
    // gamma-a.
    constexpr int any_gamma = factor_bit::gamma_u | factor_bit::gamma_f | factor_bit::gamma_a | factor_bit::gamma;
    if ((selector & any_gamma) != 0 && (flags & combination_flag::gamma_u) == 0) {
        return false;
    }
    if ((selector & factor_bit::kfi) != 0 && (flags & combination_flag::kfi) == 0) {
        return false;
    }
    return (selector & factor_bit::xsi) == 0 || (flags & combination_flag::xsi) != 0;
}

// The factor names in the order of the text, each with the index of its action text.
struct NamedBit {
    int bit;
    int text;
};
// This order puts xsi, kfi and gamma before the psi factors in the joined text. Action text 7 has
// no entry because no selector bit uses it.
constexpr std::array<NamedBit, 10> text_order{{{factor_bit::xsi, 10},
                                               {factor_bit::kfi, 9},
                                               {factor_bit::gamma, 0},
                                               {factor_bit::gamma_a, 8},
                                               {factor_bit::gamma_f, 2},
                                               {factor_bit::gamma_u, 1},
                                               {factor_bit::psi1s, 6},
                                               {factor_bit::psi2, 5},
                                               {factor_bit::psi1, 4},
                                               {factor_bit::psi0, 3}}};

}  // namespace

// Returns the factor, not the factored load. With selector 129, psi0 0.7, gamma-u 1.5 and gamma-f
// 1.0, a load of 10 gives 1.05 and a load of -10 gives 0.7. A load of 0 counts as unfavourable,
// and the favourable side takes neither kfi nor xsi.
float QDB_LF_FAKT(int selector, float load_value, std::span<const float, 7> factors, std::optional<float> base) {
    const float product = psi_product(selector, factors, base.value_or(1.0f));
    if (chooses_gamma(selector, factors)) {
        return load_value >= 0 ? kfi_and_xsi(selector, product * factors[gamma_u]) : product * factors[gamma_f];
    }
    return gamma_parts(selector, factors, product);
}

// With no load sign to go by, both results are returned. They differ only when plain gamma is
// chosen; otherwise both get the same product.
void QDB_LF_FAKT2(int selector, float& unfavourable, float& favourable, const ActionRecord& action) {
    const std::array<float, 7> factors{action.gamma_u, action.gamma_f, action.psi0, action.psi1,
                                       action.psi2,    action.psi1s,   action.gamma_a};
    const float product = psi_product(selector, factors, 1.0f);
    if (chooses_gamma(selector, factors)) {
        favourable = product * factors[gamma_f];
        unfavourable = kfi_and_xsi(selector, product * factors[gamma_u]);
        return;
    }
    unfavourable = favourable = gamma_parts(selector, factors, product);
}

// A negative result marks a known name with a factor that is not in use: "GAMU" gives -16 while
// the gamma-u flag is off. An unknown name stays 0.
int QDB_LF_FAKT_ENUM(std::int32_t name) {
    const std::string text = q::upper_case(q::word_text(name));
    const int selector = selector_of(text);
    return provided(selector) ? selector : -selector;
}

void QDB_LF_FAKT_TXT(int selector, std::span<char> text) {
    std::string joined;
    // Zero and negative selectors skip the names and end as a blank field.
    if (selector > 0) {
        const int flags = combination_state().flags;
        for (const NamedBit& named : text_order) {
            if ((selector & named.bit) == 0) {
                continue;
            }
            // Only xsi and kfi are dropped when not in use; gamma and psi names appear whatever
            // the flags say.
            const bool needs_flag = named.bit == factor_bit::xsi || named.bit == factor_bit::kfi;
            if (needs_flag && (flags & named.bit) == 0) {
                continue;
            }
            // Padding has to go before joining, or blanks would stand between a name and the
            // middle dot, which is two bytes in UTF-8.
            const std::string name(q::trim_blanks(inputs::action_text(named.text)));
            joined += joined.empty() ? name : "\xC2\xB7" + name;
        }
    }
    // A positive selector can still end up without names, for example 256 while kfi is not in use.
    if (joined.empty()) {
        joined = selector > 0 ? "unknown" : " ";
    }
    q::fill_field(text, joined);
}

}  // namespace qvx::d
