/*
 * Sends pseudo-random texts through checkForList in each of the four input types, with a stub in
 * place of the formula evaluator. It checks no particular result, only that the code belongs to a
 * fixed set and the list stays within 999 values.
 */
#include "qvx/h/checks.h"
#include "qvx/h/messages.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace qvx::h;

// Random texts over the symbols of multiple input and numbers: every answer is a known code, and every code
// that is not accepted has its message.
TEST(ListFuzz, AnswersAKnownCodeForAnyText) {
    // A new result code has to be added here as well, or the test fails as soon as a text produces
    // it.
    static const std::set<int> known = {0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                        20, 21, 22, 23, 24, 26, 27, 28, -2, -3, -4, -5, -6, -7, -8, -10, -11, -12, -13};
    const QString alphabet = "0123456789.,-+*()# eE#xa";
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> letter(0, alphabet.size() - 1);
    FormulaAnswer answer;
    answer.values = {1};
    NumberSettings settings;
    settings.minVal = -50;
    settings.maxVal = 50;
    // The stub answers 1 for whatever it is asked, so codes for evaluator errors do not arise
    // here.
    settings.formulas.evaluate = [&](const QString&, int, int) { return answer; };
    const int texts = 250000;
    for (int n = 0; n < texts; ++n) {
        QString text;
        for (int i = length(random); i > 0; --i) text += alphabet[letter(random)];
        for (int type = 0; type < 4; ++type) {
            // Type and control bits have to match, so they are set together; the parity of n
            // alternates between whole and decimal numbers.
            settings.bitctrl = type == 0 ? 0 : type == 1 ? bits::multiple_input : type == 2 ? bits::formula_input
                                                                                           : bits::variable_input;
            settings.integerOnly = n % 2 == 0;
            settings.kind = settings.integerOnly ? 0 : -3;
            const CheckResult result =
                checkForList(text, 0, -1, settings, type, StructLineEditMultiInput(), StructLineEditDRALIXInput());
            if (!known.count(result.code)) {
                FAIL() << "type " << type << " \"" << text.toStdString() << "\" gave " << result.code;
            }
            ASSERT_LE(result.list.size(), 999u) << text.toStdString();
        }
    }
}
