/*
 * Checks how formulas are evaluated against stored variables and how the variables get into the
 * store, through the C++ types as well as the exported calls. Variables are kept by owner, scope
 * and name; a formula is evaluated for a context of scope and element and answers with values, a
 * unit, a status and, on failure, a fault. The two fixtures fill stores of their own, while the
 * exported calls work on the store of the process, so those tests open with a FreshProcess. The
 * last test turns faults into explanation lines.
 */
#include "qvx/q/formula.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "qvx/q/c_api.h"
#include "qvx/q/formula_explanation.h"
#include "qvx/q/run_data.h"
#include "qvx/q/settings.h"
#include "qvx/q/status.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/text.h"
#include "qvx/q/variables.h"

namespace qvx::q {
namespace {

using ::testing::ElementsAre;

// The scope that the first fixture and the exported calls share. Those calls take their integers
// by address, so it has to be an object.
constexpr int axis = 1000001;

class Formula : public ::testing::Test {
  protected:
    // S_ACT and WIDTH hold a single value and S_XI a list of four, so the tests can mix single
    // values with lists.
    Formula() {
        const double station[] = {12.5}, width[] = {0.3}, stations[] = {0, 10, 20, 30};
        store.set(variable_name(0, axis, "S_ACT"), station);
        // The blanks that pad the name do not belong to it: the formulas below find the variable
        // as WIDTH.
        store.set(variable_name(0, axis, "WIDTH           "), width);
        store.set(variable_name(0, axis, "S_XI"), stations);
    }
    FormulaResult evaluate(std::string_view text, FormulaMode mode = FormulaMode::all_elements,
                           std::size_t element = 0) {
        return evaluate_formula(text, {axis, element}, mode, store);
    }
    VariableStore store;
};

TEST_F(Formula, ReadsTheVariablesOfItsAxis) {
    // 2 * 0.3 + 12.5 / 100 = 0.725; the blanks after the formula are ignored.
    EXPECT_THAT(evaluate("2*WIDTH+S_ACT/100                       ").values, ElementsAre(0.725));
    EXPECT_THAT(evaluate("#WIDTH*10").values, ElementsAre(3.0)) << "a leading # names the same variable";
    EXPECT_THAT(evaluate("width").values, ElementsAre(0.3)) << "names are found in upper case too";
    // A comma separates formulas, and each adds its own value to the result.
    EXPECT_THAT(evaluate("1, 2+3").values, ElementsAre(1.0, 5.0));
    EXPECT_EQ(evaluate_formula("WIDTH", {axis + 1, 0}, FormulaMode::all_elements, store).status,
              formula_status::unknown_variable)
        << "another axis's variables are not seen";
}

TEST_F(Formula, EvaluatesListsElementByElement) {
    // WIDTH has no elements beyond its first, so its base value 0.3 is added to every element of
    // S_XI.
    EXPECT_THAT(evaluate("S_XI+WIDTH").values, ElementsAre(0.3, 10.3, 20.3, 30.3));
    EXPECT_THAT(evaluate("S_XI*2", FormulaMode::one_element, 2).values, ElementsAre(40.0));
    // Neither variable has an element 9, so both fall back to element 0: 0 + 0.3.
    EXPECT_THAT(evaluate("S_XI+WIDTH", FormulaMode::one_element, 9).values, ElementsAre(0.3))
        << "a missing element gives the base value";
}

TEST_F(Formula, AnswersAStatusForWhatItCannotEvaluate) {
    struct Case {
        const char* text;
        int status;
    };
    const Case cases[] = {{"2*(WIDTH", formula_status::syntax_error},
                          {"NOSUCH+1", formula_status::unknown_variable},
                          {"1/0", formula_status::not_finite},
                          {"        ", formula_status::empty}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        const auto result = evaluate(row.text);
        EXPECT_EQ(result.status, row.status);
        EXPECT_FALSE(result.message.empty());
    }
}

TEST(VariableStore, SetsWholeVariablesOrSingleElements) {
    VariableStore store;
    const auto name = variable_name(0, 3, "S_XI            ");
    EXPECT_EQ(name.name, "S_XI");
    const double base[] = {5}, first[] = {7}, third[] = {9};
    store.set(name, base);
    store.set(name, first, 1);
    // The list has two elements at this point, so writing element 3 lengthens it to four and fills
    // the gap at element 2 with 0.
    store.set(name, third, 3);
    EXPECT_THAT(*store.find(name), ElementsAre(5, 7, 0, 9));
    store.set(name, base);
    EXPECT_THAT(*store.find(name), ElementsAre(5)) << "without an element the variable is replaced";
    EXPECT_EQ(store.value(name, 1), std::nullopt);
    // Erasing takes an owner and a scope, not a name.
    store.erase(0, 3);
    EXPECT_EQ(store.find(name), nullptr);
}

TEST(VariableStore, ServesTheExportedCalls) {
    testkit::FreshProcess process;
    const int owner = 0, count = 3, element = 1, room_one = 1;
    const double values[] = {0.1, 0.2, 0.3};
    ASSERT_EQ(qvx_q_variables_available(), 1);
    // The exported calls get the length of a name or formula as their last argument. Here it is
    // 16, blanks included, and the variable is found again as GVAR with length 4.
    qvx_q_variable_store(&owner, &axis, "GVAR            ", values, &count, nullptr, 16);
    const double myvar[] = {0.9};
    // MYVAR does not exist yet, so storing at element 1 also creates element 0 with the value 0.
    // That is why two elements are counted below.
    qvx_q_variable_store(&owner, &axis, "MYVAR", myvar, &room_one, &element, 5);
    EXPECT_EQ(qvx_q_variable_count(&owner, &axis, "GVAR", 4), 3);
    EXPECT_EQ(qvx_q_variable_count(&owner, &axis, "MYVAR", 5), 2);

    double results[32] = {};
    int room = 32;
    const int context[] = {axis, 0}, every_element = 0;
    const char text[] = "#MYVAR+#GVAR";
    // The sum runs over the longer list: 0 + 0.1, 0.9 + 0.2, and for the third element, which
    // MYVAR lacks, its base value 0 + 0.3.
    ASSERT_EQ(qvx_q_expression_evaluate(text, results, &room, context, &every_element, 12), 0);
    ASSERT_EQ(room, 3);
    EXPECT_DOUBLE_EQ(results[0], 0.1);
    EXPECT_DOUBLE_EQ(results[1], 1.1);
    EXPECT_DOUBLE_EQ(results[2], 0.3);

    // The room goes in as the number of results that fit and comes back as the number there are,
    // so a caller can tell that its array was too short.
    int one = 1;
    EXPECT_EQ(qvx_q_expression_evaluate(text, results, &one, context, &every_element, 12), 0);
    EXPECT_EQ(one, 3) << "the number of results is reported beyond the room";
    // The context holds the element negated: -2 asks for element 2 of GVAR, 0.3, which times 10
    // gives 3.
    const int element_two[] = {axis, -2}, one_element = 1;
    one = 1;
    ASSERT_EQ(qvx_q_expression_evaluate("GVAR*10", results, &one, element_two, &one_element, 7), 0);
    EXPECT_DOUBLE_EQ(results[0], 3.0);
}

TEST(VariableStore, RefusesAnElementOutsideTheLists) {
    // An element index from the calling program made the list as long as the index (INT_MAX: sixteen gigabytes
    // for one value); a negative one wrote over the base value.
    struct Case {
        int element;
        int count;
        bool stored;
    };
    const int highest = static_cast<int>(highest_list_index);
    // A range is accepted when its last element, element + count - 1, is not above the highest
    // index. Two values from highest - 1 therefore just fit, while two from highest do not. The
    // largest and smallest integers are there to catch a check whose own sum or negation
    // overflows.
    for (const Case& c : {Case{0, 1, true}, Case{highest, 1, true}, Case{highest - 1, 2, true}, Case{highest, 0, true},
                          Case{highest + 1, 1, false}, Case{highest, 2, false}, Case{std::numeric_limits<int>::max(), 1, false},
                          Case{-1, 1, false}, Case{std::numeric_limits<int>::min(), 1, false}}) {
        SCOPED_TRACE(c.element);
        testkit::FreshProcess process;
        const int owner = 0, base_count = 1;
        const double base[] = {4.5}, values[] = {0.25, 0.5};
        // The base value goes in first, so that a refused second call can be shown to leave the
        // variable untouched.
        qvx_q_variable_store(&owner, &axis, "LIST", base, &base_count, nullptr, 4);
        qvx_q_variable_store(&owner, &axis, "LIST", values, &c.count, &c.element, 4);
        const std::vector<double>* list = variables().find(variable_name(owner, axis, "LIST"));
        ASSERT_NE(list, nullptr);
        if (!c.stored) {
            EXPECT_THAT(*list, ElementsAre(4.5)) << "the variable is as it was";
            ASSERT_EQ(process.messages().size(), 1u);
            EXPECT_EQ(process.messages().back().number, to_int(Status::bad_argument));
            continue;
        }
        // The list ends right after the last value written. With a count of 0 at the highest index
        // nothing is written, yet the list still grows to the elements below that index.
        const auto last = static_cast<std::size_t>(c.element) + static_cast<std::size_t>(c.count);
        EXPECT_EQ(list->size(), std::max<std::size_t>(last, 1));
        if (c.count > 0) {
            EXPECT_EQ(list->at(static_cast<std::size_t>(c.element)), 0.25);
        }
        EXPECT_TRUE(process.messages().empty());
    }
}

TEST(VariableStore, RefusesAWholeVariableLongerThanTheLists) {
    // A whole variable of more values than a list has elements was kept, and lost its tail wherever it was read
    // as a list (the files and the variable editor keep nothing beyond element 99,999).
    const std::size_t longest = highest_list_index + 1;
    // Elements count from 0, so the longest list has one value more than the highest index. The
    // sizes are an exact fit, one value too many, and more than twice the limit.
    for (const std::size_t size : {longest, longest + 1, 2 * longest + 1}) {
        SCOPED_TRACE(size);
        testkit::FreshProcess process;
        const int owner = 0, base_count = 1;
        const double base[] = {4.5};
        qvx_q_variable_store(&owner, &axis, "LIST", base, &base_count, nullptr, 4);
        std::vector<double> values(size);
        for (std::size_t at = 0; at < size; ++at) {
            // Every value differs from its neighbours, so a lost or shifted element makes the
            // comparison fail.
            values[at] = static_cast<double>(at) + 0.5;
        }
        const int count = static_cast<int>(size);
        qvx_q_variable_store(&owner, &axis, "LIST", values.data(), &count, nullptr, 4);
        const std::vector<double>* list = variables().find(variable_name(owner, axis, "LIST"));
        ASSERT_NE(list, nullptr);
        if (size <= longest) {
            EXPECT_EQ(*list, values);
            EXPECT_TRUE(process.messages().empty());
            continue;
        }
        EXPECT_THAT(*list, ElementsAre(4.5)) << "the variable is as it was";
        ASSERT_EQ(process.messages().size(), 1u);
        EXPECT_EQ(process.messages().back().number, to_int(Status::bad_argument));
    }
}

TEST(VariableStore, EvaluatesAtTheElementOfAnyContext) {
    // The context gives the element negated; the most negative integer has no negation among the integers.
    testkit::FreshProcess process;
    const int owner = 0, count = 3, element = 0, one_element = 1;
    const double values[] = {4.5, 0.25, 0.5};
    qvx_q_variable_store(&owner, &axis, "LIST", values, &count, &element, 4);
    // -1 and -2 pick elements 1 and 2. -3 asks for an element the list does not have and gets the
    // base value 4.5, and so do the two numbers at the lower end of the integers.
    for (const auto& [given, expected] : {std::pair{0, 4.5}, std::pair{-1, 0.25}, std::pair{-2, 0.5}, std::pair{-3, 4.5},
                                          std::pair{std::numeric_limits<int>::min(), 4.5},
                                          std::pair{std::numeric_limits<int>::min() + 1, 4.5}}) {
        SCOPED_TRACE(given);
        const int context[] = {axis, given};
        double result = 0;
        int room = 1;
        ASSERT_EQ(qvx_q_expression_evaluate("#LIST", &result, &room, context, &one_element, 5), 0);
        EXPECT_EQ(room, 1);
        EXPECT_EQ(result, expected);
    }
}

TEST_F(Formula, SpeaksTheTextInputLanguagesOperatorsAndFunctions) {
    // Powers group from the right: 2**3**2 is 2**9 = 512. For & and | any number but 0 counts as
    // true, and + binds tighter than &, so 1+1&0 is 2&0 = 0. Angles are in degrees, sqr is the
    // square root, and an index is rounded: #S_XI(1.6) reads element 2, which is 20.
    const std::pair<const char*, double> cases[] = {
        {"2**3", 8},          {"2**3**2", 512}, {"2**-1", 0.5},   {"1&0", 0},       {"1&2", 1},        {"0|3", 1},
        {"0|0", 0},           {"1+1&0", 0},     {"sin(30)", 0.5}, {"cos(60)", 0.5}, {"tan(45)", 1},    {"sqr(16)", 4},
        {"180/sqr(4)", 90},   {"log(1)", 0},    {"abs(-2)", 2},   {"min(3,2)", 2},  {"max(3,2)", 3},   {"#S_XI(2)", 20},
        {"#S_XI(1.6)*2", 40}, {"#s_xi(3)", 30}, {"SQR(16)", 4},   {"SIN(30)", 0.5}, {"MAX(1,5,2)", 5}, {"ABS(-3)", 3},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        const auto result = evaluate(text, FormulaMode::one_element);
        EXPECT_EQ(result.status, formula_status::ok) << result.message;
        ASSERT_EQ(result.values.size(), 1u);
        // A tolerance is needed because sine and cosine of converted degrees need not come out
        // exact.
        EXPECT_NEAR(result.values[0], value, 1e-12);
    }
    // An index written in the formula has no fallback to the base value, unlike an element that
    // comes from the context.
    EXPECT_EQ(evaluate("#S_XI(4)", FormulaMode::one_element).status, formula_status::unknown_variable);
    EXPECT_EQ(evaluate("#S_XI(-1)", FormulaMode::one_element).status, formula_status::unknown_variable);
    EXPECT_EQ(evaluate("#NOSUCH(1)", FormulaMode::one_element).status, formula_status::unknown_variable);
}

/// The scopes of the text input language: a field's scope 5 with a list, a table and its two lists, and the
/// general scope 0.
class ScopedFormula : public ::testing::Test {
  protected:
    // The braces of a Variable give its values, whether it is a list, and its unit.
    ScopedFormula() {
        store.put(variable_name(0, 5, "A"), Variable{{2.0}, false, 16, {}});
        // Element 1 is a hole: it lies within the list but counts as undefined when a formula
        // reads it.
        store.put(variable_name(0, 5, "H"), Variable{{1.5, undefined_value, 3.0}, true, 16, {}});
        store.put(variable_name(0, 5, "XL"), Variable{{0.0, 10.0, 20.0}, true, 13, {}});
        store.put(variable_name(0, 5, "YL"), Variable{{1.0, 2.0, 0.0}, true, 16, {}});
        store.put(variable_name(0, 0, "B"), Variable{{27.0}, false, 0, {}});
        // A table is a text that names its list X and its list Y, stored as a variable in a scope
        // of its own. The lists themselves are read from the field's scope.
        store.put(variable_name(0, function_scope, "F"), table("TAB(XL,YL)"));
        // G names three lists, one of which is not in the store; calling it must be reported as an
        // unknown function.
        store.put(variable_name(0, function_scope, "G"), table("TAB(XL,YL,ZL)"));
        store.put(variable_name(0, 5, "XD"), Variable{{20.0, 10.0, 0.0}, true, 13, {}});
        store.put(variable_name(0, function_scope, "D"), table("TAB(XD,YL)"));
    }
    // Packs the text into words and copies their bytes unchanged into the doubles. Converting word
    // by word would alter the bit patterns and lose the text. The eight words must fit into the 32
    // bytes of the four doubles, so a longer text needs both sizes raised together.
    static Variable table(std::string_view text) {
        Record words(8, 0);
        pack_text(text, text.size(), words);
        Variable packed{std::vector<double>(4, 0.0), true, 0, {}};
        std::memcpy(packed.values.data(), words.data(), words.size() * sizeof(Word));
        return packed;
    }
    // The last argument is the scope to fall back on when the field's scope 5 lacks a variable. B
    // is stored in scope 0 and is found only this way.
    FormulaResult evaluate(std::string_view text) {
        return evaluate_formula(text, {5, 0}, FormulaMode::one_element, store, 0);
    }
    VariableStore store;
};

TEST_F(ScopedFormula, ReadsTheFieldsScopeThenTheGeneralOneListsAndTables) {
    // F runs through (0, 1), (10, 2) and (20, 0) with straight lines between: 5 gives 1.5 and 15
    // gives 1. Outside the list the nearest end holds, so -3 gives 1 and 99 gives 0. A list index
    // is rounded instead, so #h(2.4) is element 2, which is 3.
    const std::pair<const char*, double> cases[] = {
        {"#A*#H(2)", 6}, {"#B", 27},    {"B+A", 29},    {"#F(5)", 1.5}, {"#F(15)", 1},
        {"#F(-3)", 1},   {"#F(99)", 0}, {"#H(0)", 1.5}, {"#h(2.4)", 3},
        // A table over a falling list X: (20, 1), (10, 2), (0, 0).
        {"#D(15)", 1.5}, {"#D(5)", 1},  {"#D(-1)", 0},  {"#D(25)", 1},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        const auto result = evaluate(text);
        ASSERT_EQ(result.status, formula_status::ok) << result.message;
        EXPECT_THAT(result.values, ElementsAre(value));
    }
    // An argument that is not finite has no place in the table, so the call answers with a status
    // instead of an end value.
    EXPECT_EQ(evaluate("#F(sqr(-1))").status, formula_status::not_finite);
    EXPECT_EQ(evaluate_formula("#B", {5, 0}, FormulaMode::one_element, store).status, formula_status::unknown_variable)
        << "without a fallback only the field's scope is read";
}

TEST_F(ScopedFormula, CarriesTheUnitItsVariablesShare) {
    // Plain numbers do not affect the unit. #F(1) carries the 16 of its list Y, not the 13 of list
    // X. Variables of different units give 0, and so does a formula without variables.
    const std::pair<const char*, int> cases[] = {
        {"#A*2", 16}, {"#A+#H(0)", 16}, {"#F(1)", 16}, {"#A*#B", 0}, {"#A+#XL(1)", 0}, {"3*4", 0},
    };
    for (const auto& [text, unit] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(evaluate(text).unit, unit);
    }
}

TEST_F(ScopedFormula, TellsItsFaultsApartAndExplainsThem) {
    struct Case {
        const char* text;
        FormulaFault fault;
        int status;
    };
    // The fault is finer than the status: brackets, unknown functions and other syntax faults
    // share one status, and an undefined element shares that of an unknown variable. #H(1) meets
    // the hole in H and #H(7) lies past its end.
    const Case cases[] = {
        {"2*(3", FormulaFault::brackets, formula_status::syntax_error},
        {"2*3)", FormulaFault::brackets, formula_status::syntax_error},
        {"FOO(3)", FormulaFault::unknown_function, formula_status::syntax_error},
        {"#G(3)", FormulaFault::unknown_function, formula_status::syntax_error},
        {"#X", FormulaFault::unknown_variable, formula_status::unknown_variable},
        {"#X(1)", FormulaFault::unknown_variable, formula_status::unknown_variable},
        {"#H(1)", FormulaFault::undefined_element, formula_status::unknown_variable},
        {"#H(7)", FormulaFault::undefined_element, formula_status::unknown_variable},
        {"2*+*3", FormulaFault::syntax, formula_status::syntax_error},
        {"1/0", FormulaFault::not_finite, formula_status::not_finite},
        {"   ", FormulaFault::empty, formula_status::empty},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        const auto result = evaluate(row.text);
        EXPECT_EQ(result.fault, row.fault);
        EXPECT_EQ(result.status, row.status);
    }
}

TEST(FormulaExplanation, FillsItsLinesInTheOutputLanguage) {
    testkit::FreshProcess process;
    set_run_data_folder(QVX_SOURCE_DATA_DIR);
    // Setting 101 picks the language: with 1 the lines come in English, with 0, as further down,
    // in German.
    settings().set_value(101, 1);
    settings().set_value(explanation_setting, explanation_to_lines_only);
    FormulaResult unknown;
    unknown.fault = FormulaFault::unknown_variable;
    unknown.culprit = "#X";
    explain_formula_fault(unknown, "#X*2");
    EXPECT_EQ(explanation_line(4101), "The formula uses a variable that is not defined.");
    EXPECT_EQ(explanation_line(4102), "Name: #X");
    EXPECT_EQ(explanation_line(4103), "Formula: #X*2");
    EXPECT_EQ(explanation_line(4104), "");
    EXPECT_TRUE(process.messages().empty()) << "with setting 1103 at 2 the lines only";

    settings().set_value(101, 0);
    // With 0 the explanation is also sent as a message, numbered like the first line, 4101.
    settings().set_value(explanation_setting, 0);
    FormulaResult syntax;
    syntax.fault = FormulaFault::syntax;
    // Positions count from 0, while the line shown to the user counts from 1, so 2 appears as
    // character 3.
    syntax.position = 2;
    syntax.culprit = "+";
    explain_formula_fault(syntax, "2*+");
    EXPECT_EQ(explanation_line(4101), "Die Formel kann nicht gelesen werden.");
    EXPECT_EQ(explanation_line(4102), "Beim Zeichen 3: +");
    EXPECT_EQ(explanation_line(4103), "Formel: 2*+");
    ASSERT_EQ(process.messages().size(), 1u);
    EXPECT_EQ(process.messages().front().number, 4101);

    // A result without a fault clears the lines, so an old explanation does not outlive a formula
    // that works.
    explain_formula_fault(FormulaResult{}, "1");
    EXPECT_EQ(explanation_line(4101), "");
}

}  // namespace
}  // namespace qvx::q
