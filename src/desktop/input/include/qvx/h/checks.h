#pragma once
// The checks of typed input, free of widgets: a field text and its description in, a result code, the value,
// the list of values, the normalised text and the details for the message out. The line edit, the combo
// boxes and the table cells of the desktop libraries all check through these.
//
// Result codes: 0 accepted; a positive code is an error (the value is not usable); a negative code is a
// warning or a state, and the value is usable. Each code's words are `lineErrorMessage` (messages.h).

#include "qvx/h/line_edit_records.h"

#include <QString>
#include <QStringList>
#include <QValidator>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qvx::h {

/// The result codes.
namespace codes {
inline constexpr int ok = 0;
inline constexpr int not_integer = 2;
inline constexpr int not_number = 3;
inline constexpr int too_small = 4;
inline constexpr int too_big = 5;
inline constexpr int text_too_short = 6;
inline constexpr int text_too_long = 7;
inline constexpr int empty_text = 8;
inline constexpr int value_refused = 9;
inline constexpr int text_refused = 10;
inline constexpr int bad_repeat_count = 11;
inline constexpr int bad_increment_count = 12;
inline constexpr int empty_after_multiplier = 13;
inline constexpr int too_small_negative = 14;
inline constexpr int too_big_negative = 15;
inline constexpr int incomplete = 16;
inline constexpr int exponent_not_integer = 17;
inline constexpr int exponent_too_small = 18;
inline constexpr int exponent_too_big = 19;
inline constexpr int formula_invalid = 20;
inline constexpr int not_ascii = 21;
inline constexpr int too_few_values = 22;
inline constexpr int decimal_comma = 23;
inline constexpr int bad_variable_name = 24;
inline constexpr int variable_name_too_long = 26;
inline constexpr int variable_undefined = 27;
inline constexpr int unit_not_allowed = 28;
inline constexpr int nothing_read = 99;
inline constexpr int unchanged = -1;
inline constexpr int missing_right_brace = -2;
inline constexpr int missing_left_brace = -3;
inline constexpr int empty_item = -4;
inline constexpr int text_after_group = -5;
inline constexpr int text_before_group = -6;
inline constexpr int wrong_increment_sign = -7;
inline constexpr int length_adapted = -8;
inline constexpr int empty = -10;
inline constexpr int clamped_to_maximum = -11;
inline constexpr int clamped_to_minimum = -12;
inline constexpr int too_many_values = -13;
}  // namespace codes

/// A formula's answer from the evaluator: `error` 0 or less on success; the values and the unit id of the
/// result (0 or less: none).
struct FormulaAnswer {
    /// The error of a result that is no finite number.
    static constexpr int not_finite = 4;
    /// The error when the variables could not be read (another program holds the file locked, or it is damaged).
    static constexpr int variables_unread = 5;
    int error = 0;
    std::vector<double> values;
    int unit = 0;
};

/// What formula and variable input need from outside: the evaluator and the units a field's variables may
/// carry. Either may be empty; formula input then answers 20 for every text.
struct FormulaServices {
    /// Evaluates an upper-case formula for the scope (mode 2 when the scope is not 0, else 1).
    std::function<FormulaAnswer(const QString& formula, int scope, int mode)> evaluate;
    /// The unit ids a variable's value may carry in a field of `unit`; empty allows any.
    std::function<std::vector<int>(int unit)> compatibleUnits;
    /// Up to nine lines that explain an evaluator error number, for the message.
    std::function<QStringList(int errorNumber)> explain;
};

/// A derived field's own refusal of a value or rewrite of a text: answers false to refuse; may change the
/// text and then sets `changed`.
using ValueHook = std::function<bool(int kind, double* value, QString* text, bool* changed)>;
/// A derived field's own refusal of a text in a text field: answers false to refuse.
using TextHook = std::function<bool(int kind, double* value, QString* text)>;
/// Reads one number with or without a unit behind it into its stored value; empty where it reads none.
using QuantityReader = std::function<std::optional<double>(const QString& text)>;

/// How one number or list is read: the display limits (stored limits times `factor`), the display factor,
/// the control bits, the kind and what else the field gives.
struct NumberSettings {
    bool integerOnly = false;
    double minVal = 99999.0;
    double maxVal = -99999.0;
    double factor = 1.0;
    std::uint32_t bitctrl = 0;
    int kind = -3;
    /// The unit number of the field's own description (its kind when positive), which a formula's variables
    /// must be compatible with.
    int unit = 0;
    QString defaultText;
    ValueHook checkVal;
    FormulaServices formulas;
    /// Set for a unit field: each number of a list is read by it, and may carry a unit of its own.
    QuantityReader readQuantity;
    /// Written behind each bare number of a list whose text is rebuilt; empty leaves them bare.
    QString bareNumberUnit;
};

/// The outcome of a check.
struct CheckResult {
    int code = codes::ok;
    double value = 0.0;          ///< the (first) stored value
    std::vector<double> list;    ///< every stored value
    QString text;                ///< the normalised text
    bool changed = false;        ///< `text` differs from the input
    StructLineEditErrorValues err;
    bool valueSet = false;       ///< `value` was written by the check
    /// Where in the text an error of a group lies: the first and last position of the group's text; -1 when
    /// the error is not within a group.
    int faultFrom = -1;
    int faultTo = -1;
};

/// `value`, converted from another unit, as limits `minVal` to `maxVal` take it: the limit it misses by no more
/// than the conversion's rounding is that limit (3 ft is 0.9144000000000001 m, and a field that takes up to
/// 0.9144 m takes 3 ft). Any other value, and every value where `minVal > maxVal`, is given back as it is.
double convertedToLimit(double value, double minVal, double maxVal);

/// Checks one value against limits. Without limits (min above max) it passes. With a list or formula bit a
/// value beyond a limit is set to it (-12 below, -11 above); else it is refused with 4 or 14 below (14 when
/// both the limit and the value are not negative) and 5 or 15 above (15 when both are negative).
bool checkForLimits(double* val, double minVal, double maxVal, std::uint32_t bitctrl, int* code,
                    StructLineEditErrorValues* err);
/// The same for each value of a list; the first clamping or the refusal gives the code and the details.
bool checkForLimits(std::vector<double>* list, double minVal, double maxVal, std::uint32_t bitctrl, int* code,
                    StructLineEditErrorValues* err);

/// Reads one number: an integer, a decimal with "." (a "," becomes "." unless `no_decimal_comma`), an exponent
/// from -31 to 31 with "e" or "E" (a leading "e3" is 1000, a trailing "e", "e-" or "e+" is ignored). Text that
/// is not a finite number gives 3. The value is checked against the display limits, then divided by the
/// factor.
CheckResult checkForVal(const QString& text, const NumberSettings& settings);

/// Reads a field text as a list of values by the type of input (0 one value, 1 multiple input, 2 formula, 3
/// one variable or formula), from position `from` to `to` (below 0: the end). Multiple input reads lists,
/// repeated groups "2*(1,2)" and loops "1 36 10", "1 36 #5" with the symbols of `multi`; no more than
/// `multi.maxCount` + 1 values are ever made. The list is checked against the display limits.
CheckResult checkForList(const QString& text, int from, int to, const NumberSettings& settings, int type,
                         const StructLineEditMultiInput& multi, const StructLineEditDRALIXInput& formulaInput);

/// What a field check needs besides the text: the resolved kind and display factor, and the message choice.
struct FieldCheck {
    int kind = -3;             ///< the resolved kind; a positive one replaces the factor by its display factor
    double factor = 1.0;
    QString defaultText;
    bool* doErrorOnScreen = nullptr;  ///< null: show messages unless the record is quiet
    ValueHook checkVal;
    TextHook checkText;  ///< consulted for the text of a text field with limits
    FormulaServices formulas;
    QuantityReader readQuantity;  ///< as `NumberSettings::readQuantity`
    QString bareNumberUnit;       ///< as `NumberSettings::bareNumberUnit`
};

/// The outcome of a field check, with the message to show when `showMessage` is set.
struct FieldResult : CheckResult {
    bool showMessage = false;
    QString message;
};

/// Checks a field's text against its description: empty input, "*VARIES*", text lengths, and numbers, lists
/// and formulas through `checkForList`.
FieldResult testVal(const QString& text, const StrLineEdit& rec, const FieldCheck& check);

/// The state a validator answers for a check's code under the field's control bits.
QValidator::State validatorState(int code, std::uint32_t bitctrl);

}  // namespace qvx::h
