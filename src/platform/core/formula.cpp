/*
 * Evaluates a text formula over stored variables and returns its values with a status, a message
 * and a unit. The text is trimmed and its brackets checked; names before "(" are then defined as
 * parser functions, and muparser's parse gives each plain name a slot through `Bindings`. The
 * slots are filled and the expression run, once for one element or once per element of the longest
 * list. The parser holds raw pointers into the bindings and tables, so both must outlive it.
 * Preparation faults and parser errors travel as exceptions and end as failed results.
 */
#include "qvx/q/formula.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <set>

#include "formula_tables.h"
#include "qvx/q/text.h"

namespace qvx::q {
namespace {

// Shared by the scan in `called_names` and by the parser, so that both split a formula into the
// same names.
constexpr const char* name_characters = "0123456789_#$abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool is_name_character(char c) {
    return std::string_view(name_characters).find(c) != std::string_view::npos;
}

// Only one leading "#" goes: "#AB" and "AB" mean the same variable.
std::string_view without_hash(std::string_view name) {
    if (!name.empty() && name.front() == '#') {
        name.remove_prefix(1);
    }
    return name;
}

/// Raised while a formula is prepared: the fault and the name it lies at.
struct PreparationFault {
    FormulaFault fault;
    std::string culprit;
};

/// Where a formula finds its variables, and what it found: each plain variable gets a slot that muparser
/// reads, filled before each run.
struct Bindings {
    // Borrowed, and `used` points into its lists, so the store must not change during an
    // evaluation.
    const VariableStore* store = nullptr;
    FormulaContext context;
    std::optional<int> fallback_axis;
    // A deque, because muparser keeps the address of each slot: growing at the end leaves the
    // earlier elements where they are, while a vector could move them.
    std::deque<double> slots;
    std::vector<std::pair<double*, const std::vector<double>*>> used;
    std::vector<std::string> unknown;
    std::vector<int> units;  ///< the unit of every variable read

    /// The variable of that name on the context's axis, else on its fallback axis.
    const Variable* lookup(std::string_view name, std::optional<int> axis = {}) const {
        name = without_hash(name);
        // An axis given by the caller is searched alone, without the fallback.
        if (axis) {
            return store->variable(variable_name(context.owner, *axis, name));
        }
        if (const auto* found = store->variable(variable_name(context.owner, context.axis, name))) {
            return found;
        }
        return fallback_axis ? store->variable(variable_name(context.owner, *fallback_axis, name)) : nullptr;
    }

    // Muparser calls this for a plain name it does not know yet and reads the variable from the
    // returned address in later runs. `data` is the `Bindings` given to `SetVarFactory`.
    static double* create(const char* name, void* data) {
        auto& bindings = *static_cast<Bindings*>(data);
        double& slot = bindings.slots.emplace_back(0.0);
        const auto* variable = bindings.lookup(name);
        if (variable && !variable->values.empty()) {
            bindings.used.emplace_back(&slot, &variable->values);
            bindings.units.push_back(variable->unit);
        } else {
            // The name still gets a slot, so that the parse can go on; `evaluate_formula` reports
            // the first name noted here. A variable without values counts as unknown, which keeps
            // the lists in `used` non-empty.
            bindings.unknown.emplace_back(name);
        }
        return &slot;
    }

    std::size_t longest() const {
        // Starting at 1 makes a formula without variables, such as 2+3, run once. Lists read by
        // element, as in A(2), are not in `used` and do not add runs.
        std::size_t count = 1;
        for (const auto& [slot, values] : used) {
            count = std::max(count, values->size());
        }
        return count;
    }

    /// Fills every slot with element `element`; a scalar gives its value to every element, a shorter list 0.
    void fill_all_elements(std::size_t element) {
        // For element 2, the list {5, 6} gives 0 and the single value {5} gives 5.
        for (const auto& [slot, values] : used) {
            *slot = values->size() == 1 ? values->front() : element < values->size() ? (*values)[element] : 0.0;
        }
    }

    /// Fills every slot with element `element`, or the variable's base value where it has no such element.
    void fill_one_element(std::size_t element) {
        // For element 2, the list {5, 6} gives 5 here, where `fill_all_elements` gives 0. `front`
        // needs a non-empty list, which `create` ensures.
        for (const auto& [slot, values] : used) {
            *slot = element < values->size() ? (*values)[element] : values->front();
        }
    }

    /// The unit all variables read share; 0 when they differ, lack one or none was read.
    int shared_unit() const {
        // Testing the first unit is enough, since the others must equal it below.
        if (units.empty() || units.front() <= 0) {
            return 0;
        }
        return std::ranges::all_of(units, [&](int unit) { return unit == units.front(); }) ? units.front() : 0;
    }
};

double power(double base, double exponent) {
    return std::pow(base, exponent);
}
double logical_and(double left, double right) {
    return left != 0.0 && right != 0.0 ? 1.0 : 0.0;
}
double logical_or(double left, double right) {
    return left != 0.0 || right != 0.0 ? 1.0 : 0.0;
}
// The language's angles are in degrees: sin(90) is 1.
double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
double sine_of_degrees(double degrees) {
    return std::sin(radians(degrees));
}
double cosine_of_degrees(double degrees) {
    return std::cos(radians(degrees));
}
double tangent_of_degrees(double degrees) {
    return std::tan(radians(degrees));
}
// A negative value gives NaN rather than an exception; the finiteness test in `evaluate_formula`
// turns it into a fault.
double square_root(double value) {
    return std::sqrt(value);
}
double natural_logarithm(double value) {
    return std::log(value);
}
double absolute(double value) {
    return std::fabs(value);
}
// Needs at least one value, as the iterator is dereferenced without a test.
double smallest(const double* values, int count) {
    return *std::min_element(values, values + count);
}
double largest(const double* values, int count) {
    return *std::max_element(values, values + count);
}

using OneArgument = double (*)(double);
struct NamedFunction {
    const char* lower;
    const char* upper;
    OneArgument function;
};
constexpr NamedFunction language_functions[] = {
    {"sin", "SIN", sine_of_degrees}, {"cos", "COS", cosine_of_degrees}, {"tan", "TAN", tangent_of_degrees},
    {"sqr", "SQR", square_root},     {"log", "LOG", natural_logarithm}, {"abs", "ABS", absolute},
};

/// The operators and functions of the text input language beside muparser's own; the functions are known in
/// lower and upper case.
void define_language(mu::Parser& parser) {
    // Grouping from the right makes 2**3**2 the same as 2**9, or 512.
    parser.DefineOprt("**", power, mu::prPOW, mu::oaRIGHT);
    // "&" and "|" share one precedence and group from the left, so 1|0&0 is (1|0)&0 and gives 0.
    parser.DefineOprt("&", logical_and, mu::prLOGIC);
    parser.DefineOprt("|", logical_or, mu::prLOGIC);
    for (const auto& [lower, upper, function] : language_functions) {
        // The lower-case sin, cos and tan replace muparser's own, which take radians.
        parser.DefineFun(lower, function);
        parser.DefineFun(upper, function);
    }
    // Muparser brings the lower-case min and max itself.
    parser.DefineFun("MIN", smallest);
    parser.DefineFun("MAX", largest);
}

/// The names in `formula` that stand before "(", as written (with their "#", if any): lists read by element,
/// tables, or functions. Names that start with a digit are numbers.
std::set<std::string> called_names(std::string_view formula) {
    std::set<std::string> names;
    // The loop header does not advance; each path through the body must move `at` on.
    for (std::size_t at = 0; at < formula.size();) {
        if (!is_name_character(formula[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < formula.size() && is_name_character(formula[end])) {
            ++end;
        }
        // Blanks may stand between the name and its bracket, so "AB (3)" counts as a call.
        std::size_t next = formula.find_first_not_of(' ', end);
        const bool number = formula[at] >= '0' && formula[at] <= '9';
        if (!number && next != std::string_view::npos && formula[next] == '(') {
            names.emplace(formula.substr(at, end - at));
        }
        // Goes on right behind the name, not behind the call, so that nested calls are found:
        // A(B(1)) yields both A and B.
        at = end;
    }
    return names;
}

/// Whether every ")" closes an earlier "(" and every "(" is closed.
bool brackets_pair_up(std::string_view formula) {
    int depth = 0;
    for (const char c : formula) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        // A total alone would accept ")(", which sums to 0; the negative depth at its first
        // character refuses it.
        if (depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

std::string_view trimmed_field(std::string_view text) {
    // Zero bytes are trimmed at the end only, blanks at both ends. The explicit length 2 keeps the
    // zero byte in the set, where a plain literal would end before it.
    const auto end = text.find_last_not_of(std::string_view(" \0", 2));
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    // On an empty text the search gives `npos`; the minimum brings it back to a valid start.
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// A formula with commas has several results, and each run appends its own: "A,B" over two elements
// gives A0, B0, A1, B1.
void evaluate_into(mu::Parser& parser, std::vector<double>& values) {
    int count = 0;
    const double* results = parser.Eval(count);
    values.insert(values.end(), results, results + count);
}

/// Defines every called name that is neither one of the parser's functions nor found: as a list read by
/// element, or as a table of the function scope. Throws `PreparationFault` for a name that is neither.
void define_called_names(mu::Parser& parser, std::string_view formula, Bindings& bindings, FormulaTables& tables) {
    const auto& functions = parser.GetFunDef();
    for (const std::string& name : called_names(formula)) {
        // A parser function wins over a variable of the same name. Written with "#", as in
        // #sin(2), the name differs from the function's and the variable is reached.
        if (functions.contains(name)) {
            continue;
        }
        if (const auto* list = bindings.lookup(name)) {
            // The final `false` keeps muparser from computing calls with constant arguments while
            // it parses, so the access happens in the runs.
            parser.DefineFunUserData(name, &ListAccess::element, &tables.add_list(list->values), false);
            bindings.units.push_back(list->unit);
            continue;
        }
        // Tables are tried only after lists, so a list on the formula's own axis hides a table of
        // the same name.
        const auto* table = bindings.lookup(name, function_scope);
        // The "#" marks a variable, so its absence decides whether the user hears of an unknown
        // function or an unknown variable.
        if (!table) {
            throw PreparationFault{
                name.front() == '#' ? FormulaFault::unknown_variable : FormulaFault::unknown_function, name};
        }
        auto lists = table_lists(*table);
        if (!lists) {
            throw PreparationFault{FormulaFault::unknown_function, name};
        }
        const auto* x = bindings.lookup(lists->x);
        const auto* y = bindings.lookup(lists->y);
        if (!x || !y) {
            // Names the list that is missing; when both are, x is reported.
            throw PreparationFault{FormulaFault::unknown_variable, x ? lists->y : lists->x};
        }
        parser.DefineFunUserData(name, &TableAccess::interpolate, &tables.add_table(x->values, y->values), false);
        // Only the unit of y counts, because the interpolated result is a y value.
        bindings.units.push_back(y->unit);
    }
}

// Several faults share a status: brackets, syntax and unknown functions all fall to `default`. The
// exact fault stays in `FormulaResult::fault`.
int status_of(FormulaFault fault) {
    switch (fault) {
        case FormulaFault::none:
            return formula_status::ok;
        case FormulaFault::empty:
            return formula_status::empty;
        case FormulaFault::unknown_variable:
        case FormulaFault::undefined_element:
            return formula_status::unknown_variable;
        case FormulaFault::not_finite:
            return formula_status::not_finite;
        default:
            return formula_status::syntax_error;
    }
}

// A position of -1 means that the place of the fault is not known.
FormulaResult failed(FormulaFault fault, std::string message, std::string culprit = {}, int position = -1) {
    FormulaResult result;
    result.fault = fault;
    result.status = status_of(fault);
    result.message = std::move(message);
    result.culprit = std::move(culprit);
    result.position = position;
    return result;
}

FormulaResult parser_failure(const mu::Parser::exception_type& error) {
    const bool brackets = error.GetCode() == mu::ecMISSING_PARENS;
    return failed(brackets ? FormulaFault::brackets : FormulaFault::syntax, error.GetMsg(), error.GetToken(),
                  error.GetPos());
}

}  // namespace

FormulaResult evaluate_formula(std::string_view text, FormulaContext context, FormulaMode mode,
                               const VariableStore& store, std::optional<int> fallback_axis) {
    const auto formula = trimmed_field(text);
    if (formula.empty()) {
        return failed(FormulaFault::empty, "empty formula");
    }
    if (!brackets_pair_up(formula)) {
        return failed(FormulaFault::brackets, "the brackets do not pair up", std::string(formula));
    }
    FormulaResult result;
    Bindings bindings{.store = &store,
                      .context = context,
                      .fallback_axis = fallback_axis,
                      .slots = {},
                      .used = {},
                      .unknown = {},
                      .units = {}};
    FormulaTables tables;
    try {
        mu::Parser parser;
        // Must come before any definition: muparser checks new function names against these
        // characters, and its default set lacks "#".
        parser.DefineNameChars(name_characters);
        define_language(parser);
        define_called_names(parser, formula, bindings, tables);
        parser.SetVarFactory(&Bindings::create, &bindings);
        parser.SetExpr(std::string(formula));
        // Called for its effect: it parses without computing, which runs `Bindings::create` for
        // the plain names. `used` and `unknown` are complete only after it, and the lines below
        // rely on both.
        parser.GetUsedVar();
        if (!bindings.unknown.empty()) {
            return failed(FormulaFault::unknown_variable, "unknown variable " + bindings.unknown.front(),
                          bindings.unknown.front());
        }
        if (mode == FormulaMode::one_element) {
            bindings.fill_one_element(context.element);
            evaluate_into(parser, result.values);
        } else {
            // With A = {1, 2, 3} and B = {10}, A+B runs three times and gives 11, 12, 13.
            for (std::size_t element = 0, count = bindings.longest(); element < count; ++element) {
                bindings.fill_all_elements(element);
                evaluate_into(parser, result.values);
            }
        }
    } catch (const PreparationFault& fault) {
        const char* what = fault.fault == FormulaFault::unknown_function ? "unknown function " : "unknown variable ";
        return failed(fault.fault, what + fault.culprit, fault.culprit);
    } catch (const mu::Parser::exception_type& error) {
        return parser_failure(error);
    }
    // The tables note an undefined element during the runs, so this can be asked only afterwards;
    // the values computed so far are dropped.
    if (tables.undefined_element()) {
        return failed(FormulaFault::undefined_element, "undefined list element");
    }
    if (!std::ranges::all_of(result.values, [](double value) { return std::isfinite(value); })) {
        // The values stay: a caller may show which of them failed.
        auto values = std::move(result.values);
        result = failed(FormulaFault::not_finite, "the result is not a finite number");
        result.values = std::move(values);
        return result;
    }
    // Set on success only. Variables of units 2 and 2 give 2, those of units 2 and 3 give 0.
    result.unit = bindings.shared_unit();
    return result;
}

}  // namespace qvx::q
