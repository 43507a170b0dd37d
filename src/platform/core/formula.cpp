#include "qvx/q/formula.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <set>

#include "qvx/q/text.h"

namespace qvx::q {
namespace {

constexpr const char* name_characters = "0123456789_#$abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// The variables one evaluation uses: each gets a slot that muparser reads, filled before each run.
struct Bindings {
    const VariableStore* store = nullptr;
    int owner = 0;
    int axis = 0;
    std::deque<double> slots;
    std::vector<std::pair<double*, const std::vector<double>*>> used;
    std::vector<std::string> unknown;

    const std::vector<double>* lookup(std::string_view name) const {
        if (!name.empty() && name.front() == '#') {
            name.remove_prefix(1);
        }
        if (const auto* values = store->find(variable_name(owner, axis, name))) {
            return values;
        }
        return store->find(variable_name(owner, axis, upper_case(name)));
    }

    static double* create(const char* name, void* data) {
        auto& bindings = *static_cast<Bindings*>(data);
        double& slot = bindings.slots.emplace_back(0.0);
        const auto* values = bindings.lookup(name);
        if (values && !values->empty()) {
            bindings.used.emplace_back(&slot, values);
        } else {
            bindings.unknown.emplace_back(name);
        }
        return &slot;
    }

    std::size_t longest() const {
        std::size_t count = 1;
        for (const auto& [slot, values] : used) {
            count = std::max(count, values->size());
        }
        return count;
    }

    /// Fills every slot with element `element`; a scalar gives its value to every element, a shorter list 0.
    void fill_all_elements(std::size_t element) {
        for (const auto& [slot, values] : used) {
            *slot = values->size() == 1 ? values->front() : element < values->size() ? (*values)[element] : 0.0;
        }
    }

    /// Fills every slot with element `element`, or the variable's base value where it has no such element.
    void fill_one_element(std::size_t element) {
        for (const auto& [slot, values] : used) {
            *slot = element < values->size() ? (*values)[element] : values->front();
        }
    }
};

double power(double base, double exponent) { return std::pow(base, exponent); }
double logical_and(double left, double right) { return left != 0.0 && right != 0.0 ? 1.0 : 0.0; }
double logical_or(double left, double right) { return left != 0.0 || right != 0.0 ? 1.0 : 0.0; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double sine_of_degrees(double degrees) { return std::sin(radians(degrees)); }
double cosine_of_degrees(double degrees) { return std::cos(radians(degrees)); }
double tangent_of_degrees(double degrees) { return std::tan(radians(degrees)); }
double square_root(double value) { return std::sqrt(value); }
double natural_logarithm(double value) { return std::log(value); }
double absolute(double value) { return std::fabs(value); }
double smallest(const double* values, int count) { return *std::min_element(values, values + count); }
double largest(const double* values, int count) { return *std::max_element(values, values + count); }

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

/// The operators and functions of the text input language beside muparser's own: "**" the power (right
/// associative), "&" and "|" logical and and or (1 or 0, binding loosest), the trigonometric functions in
/// degrees, "sqr" the square root and "log" the natural logarithm; the functions are known in lower and upper
/// case.
void define_language(mu::Parser& parser) {
    parser.DefineOprt("**", power, mu::prPOW, mu::oaRIGHT);
    parser.DefineOprt("&", logical_and, mu::prLOGIC);
    parser.DefineOprt("|", logical_or, mu::prLOGIC);
    for (const auto& [lower, upper, function] : language_functions) {
        parser.DefineFun(lower, function);
        parser.DefineFun(upper, function);
    }
    parser.DefineFun("MIN", smallest);
    parser.DefineFun("MAX", largest);
}

/// One list that a formula reads by element, "#H(2)": the element is its argument rounded to the nearest
/// whole number.
struct ListAccess {
    const std::vector<double>* values = nullptr;
    bool* undefined = nullptr;

    static double element(void* data, double index) {
        const auto& access = *static_cast<ListAccess*>(data);
        const double rounded = std::round(index);
        if (!(rounded >= 0.0) || rounded >= static_cast<double>(access.values->size())) {
            *access.undefined = true;
            return 0.0;
        }
        return (*access.values)[static_cast<std::size_t>(rounded)];
    }
};

/// The names in `formula` that stand directly before "(" and start with "#": lists read by element.
std::set<std::string> element_reads(std::string_view formula) {
    std::set<std::string> names;
    const std::string_view characters(name_characters);
    for (std::size_t at = formula.find('#'); at != std::string_view::npos; at = formula.find('#', at + 1)) {
        std::size_t end = at + 1;
        while (end < formula.size() && characters.find(formula[end]) != std::string_view::npos) {
            ++end;
        }
        if (end > at + 1 && end < formula.size() && formula[end] == '(') {
            names.emplace(formula.substr(at, end - at));
        }
        at = end - 1;
    }
    return names;
}

std::string_view trimmed_field(std::string_view text) {
    const auto end = text.find_last_not_of(std::string_view(" \0", 2));
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

void evaluate_into(mu::Parser& parser, std::vector<double>& values) {
    int count = 0;
    const double* results = parser.Eval(count);
    values.insert(values.end(), results, results + count);
}

}  // namespace

FormulaResult evaluate_formula(std::string_view text, FormulaContext context, FormulaMode mode,
                               const VariableStore& store) {
    FormulaResult result;
    const auto formula = trimmed_field(text);
    if (formula.empty()) {
        result.status = formula_status::empty;
        result.message = "empty formula";
        return result;
    }
    Bindings bindings{
        .store = &store, .owner = context.owner, .axis = context.axis, .slots = {}, .used = {}, .unknown = {}};
    try {
        mu::Parser parser;
        parser.DefineNameChars(name_characters);
        define_language(parser);
        std::deque<ListAccess> lists;
        bool undefined_element = false;
        for (const std::string& name : element_reads(formula)) {
            const auto* values = bindings.lookup(name);
            if (!values) {
                result.status = formula_status::unknown_variable;
                result.message = "unknown variable " + name;
                return result;
            }
            ListAccess& access = lists.emplace_back(ListAccess{values, &undefined_element});
            parser.DefineFunUserData(name, &ListAccess::element, &access, false);
        }
        parser.SetVarFactory(&Bindings::create, &bindings);
        parser.SetExpr(std::string(formula));
        parser.GetUsedVar();
        if (!bindings.unknown.empty()) {
            result.status = formula_status::unknown_variable;
            result.message = "unknown variable " + bindings.unknown.front();
            return result;
        }
        if (mode == FormulaMode::one_element) {
            bindings.fill_one_element(context.element);
            evaluate_into(parser, result.values);
        } else {
            for (std::size_t element = 0, count = bindings.longest(); element < count; ++element) {
                bindings.fill_all_elements(element);
                evaluate_into(parser, result.values);
            }
        }
        if (undefined_element) {
            result.status = formula_status::unknown_variable;
            result.message = "undefined list element";
            result.values.clear();
            return result;
        }
    } catch (const mu::Parser::exception_type& error) {
        result.status = formula_status::syntax_error;
        result.message = error.GetMsg();
        result.values.clear();
        return result;
    }
    if (!std::ranges::all_of(result.values, [](double value) { return std::isfinite(value); })) {
        result.status = formula_status::not_finite;
        result.message = "the result is not a finite number";
    }
    return result;
}

}  // namespace qvx::q
