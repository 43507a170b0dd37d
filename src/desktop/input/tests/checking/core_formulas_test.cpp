#include "qvx/h/checks.h"
#include "qvx/h/core_formulas.h"
#include "qvx/h/messages.h"

#include "qvx/q/variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qvx::h;
using testing::ElementsAre;

namespace {

constexpr int loads_scope = 7;

CheckResult read_formula(const QString& text, int scope, std::uint32_t bitctrl = bits::formula_input) {
    NumberSettings settings;
    settings.bitctrl = bitctrl;
    settings.formulas = core_formulas();
    StructLineEditDRALIXInput formulaInput;
    formulaInput.scope = scope;
    return checkForList(text, 0, -1, settings, input_type(bitctrl), StructLineEditMultiInput(), formulaInput);
}

}  // namespace

TEST(CoreFormulas, EvaluatesInTheFieldsScope) {
    auto& store = qvx::q::variables();
    const double a[] = {2}, h[] = {1.5, 0, 3}, b[] = {27};
    store.set(qvx::q::variable_name(0, loads_scope, "A"), a);
    store.set(qvx::q::variable_name(0, loads_scope, "H"), h);
    store.set(qvx::q::variable_name(0, 0, "B"), b);
    const std::pair<const char*, double> cases[] = {{"#A*#H(2)", 6}, {"sqr(16)", 4}, {"2**3", 8}, {"sin(30)", 0.5}};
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
    EXPECT_EQ(read_formula("#H(5)", loads_scope).err.errorNumber, 9999);
    EXPECT_EQ(read_formula("2*(", loads_scope).code, codes::formula_invalid);
    EXPECT_EQ(read_formula("=#A", loads_scope, bits::variable_input).code, 0);
    store.clear();
}

TEST(CoreFormulas, ExplainsAnErrorWithTheEvaluatorsMessage) {
    const FormulaServices formulas = core_formulas();
    const FormulaAnswer answer = formulas.evaluate("#NOSUCH", 0, 1);
    EXPECT_EQ(answer.error, 9998);
    StructLineEditErrorValues err;
    err.errorNumber = answer.error;
    EXPECT_EQ(lineErrorMessage(27, err, "", -3, 0, 0, StructLineEditMultiInput(), &formulas),
              "Variable is not defined\nunknown variable #NOSUCH\n");
}
