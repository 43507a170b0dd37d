/*
 * Runs formula texts through the evaluator that core_formulas() returns, against a filled variable
 * store instead of a stub. A FreshProcess comes first in each test, then the shared store or
 * settings are prepared, because the evaluator looks variables up there by scope and name. Some
 * checks go through checkForList, which turns an evaluator error into its own code and keeps the
 * number in err.errorNumber; others call evaluate directly to see the unit or the raw error.
 */
#include "qvx/h/core_formulas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qvx/h/checks.h"
#include "qvx/h/messages.h"
#include "qvx/q/run_data.h"
#include "qvx/q/settings.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/variables.h"

using namespace qvx::h;
using testing::ElementsAre;

namespace {

constexpr int loads_scope = 7;

// The input type is derived from the same bits that go into the settings, so the two cannot
// disagree within one call.
CheckResult read_formula(const QString& text, int scope, std::uint32_t bitctrl = bits::formula_input) {
    NumberSettings settings;
    settings.bitctrl = bitctrl;
    settings.formulas = core_formulas();
    StructLineEditDRALIXInput formulaInput;
    formulaInput.scope = scope;
    return checkForList(text, 0, -1, settings, input_type(bitctrl), StructLineEditMultiInput(), formulaInput);
}

}  // namespace

TEST(CoreFormulas, EvaluatesInTheFieldsScopeThenTheGeneralOne) {
    qvx::q::testkit::FreshProcess process;
    auto& store = qvx::q::variables();
    const double a[] = {2}, h[] = {1.5, 0, 3}, b[] = {27};
    store.set(qvx::q::variable_name(0, loads_scope, "A"), a);
    store.set(qvx::q::variable_name(0, loads_scope, "H"), h);
    store.set(qvx::q::variable_name(0, 0, "B"), b);
    // Indexes count from zero: #H(2) is the third value, 3, so #A*#H(2) gives 2*3 = 6. sin takes
    // degrees. #B is stored under scope 0 only, so reading it from scope 7 exercises the fallback.
    const std::pair<const char*, double> cases[] = {
        {"#A*#H(2)", 6}, {"sqr(16)", 4}, {"2**3", 8}, {"sin(30)", 0.5}, {"#B", 27}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        const CheckResult result = read_formula(text, loads_scope);
        EXPECT_EQ(result.code, 0);
        ASSERT_EQ(result.list.size(), 1u);
        EXPECT_NEAR(result.list[0], value, 1e-12);
    }
    EXPECT_THAT(read_formula("#B", 0).list, ElementsAre(27));
    const CheckResult unknown = read_formula("#X", loads_scope);
    EXPECT_EQ(unknown.code, codes::variable_undefined);
    EXPECT_EQ(unknown.err.errorNumber, 9998);
    // H holds three values, so index 5 lies outside it and gets a number different from that of an
    // unknown name.
    EXPECT_EQ(read_formula("#H(5)", loads_scope).err.errorNumber, 9999);
    const std::pair<const char*, int> errors[] = {{"2*+", 1}, {"2*(", 2}, {"FOO(1)", 3}, {"1/0", 4}};
    for (const auto& [text, number] : errors) {
        SCOPED_TRACE(text);
        const CheckResult result = read_formula(text, loads_scope);
        EXPECT_EQ(result.code, codes::formula_invalid);
        EXPECT_EQ(result.err.errorNumber, number);
    }
    EXPECT_EQ(read_formula("=#A", loads_scope, bits::variable_input).code, 0);
    EXPECT_EQ(read_formula("#A", 0).err.errorNumber, 9998) << "a field of scope 0 reads scope 0 only";
}

TEST(CoreFormulas, AnswerTheUnitTheVariablesShare) {
    qvx::q::testkit::FreshProcess process;
    auto& store = qvx::q::variables();
    store.put(qvx::q::variable_name(0, loads_scope, "W"), qvx::q::Variable{{250}, false, 16, {}});
    store.put(qvx::q::variable_name(0, 0, "N"), qvx::q::Variable{{3}, false, 0, {}});
    const FormulaServices formulas = core_formulas();
    // The plain number 2 does not disturb the unit of #W. In the next formula the two variables
    // carry 16 and 0, which differ, so the answer is 0.
    EXPECT_EQ(formulas.evaluate("#W*2", loads_scope, 2).unit, 16);
    EXPECT_EQ(formulas.evaluate("#W*#N", loads_scope, 2).unit, 0);
}

TEST(CoreFormulas, ExplainsAnErrorWithTheCoreLibrarysLines) {
    qvx::q::testkit::FreshProcess process;
    qvx::q::set_run_data_folder(QVX_SOURCE_DATA_DIR);
    qvx::q::settings().set_value(101, 1);
    const FormulaServices formulas = core_formulas();
    const FormulaAnswer answer = formulas.evaluate("#NOSUCH", 0, 1);
    EXPECT_EQ(answer.error, 9998);
    StructLineEditErrorValues err;
    // Only the error number is copied over; the explaining lines are obtained through the services
    // passed as the last argument.
    err.errorNumber = answer.error;
    EXPECT_EQ(lineErrorMessage(27, err, "", -3, 0, 0, StructLineEditMultiInput(), &formulas),
              "Variable is not defined\nThe formula uses a variable that is not defined.\nName: #NOSUCH\n"
              "Formula: #NOSUCH\n");
    EXPECT_TRUE(process.messages().empty()) << "the explanation goes into the message, not to the sink";
}
