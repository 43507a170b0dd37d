/*
 * Turns the text of one input field into a value, a result code and perhaps a message, and tells a
 * Qt validator how to treat that code. testVal sorts the text by a fixed order of cases: empty,
 * the word for varying values, the default's word, forbidden characters, plain text, and last
 * numbers, lists and formulas, which go to checkForList. Codes above zero are errors and leave the
 * field's value unset on the paths handled here; zero and negative codes let it be written.
 * validatorState judges the code alone, so it needs no text or value.
 */
#include "qvx/h/checks.h"
#include "qvx/h/messages.h"
#include "qvx/h/value_kinds.h"

#include <algorithm>

namespace qvx::h {
namespace {

// Kinds from -10 to -1 still count as numbers: an empty field of kind -10 reports not_number, one
// of kind -11 empty_text.
bool text_kind(int kind) { return kind < -10; }

int empty_error_code(int kind) {
    if (kind == 0) return codes::not_integer;
    return text_kind(kind) ? codes::empty_text : codes::not_number;
}

bool has_wide_character(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 127; });
}

// The length is tested before checkText is asked, so the callback sees text of a fitting length.
// It works on a copy and a local value, so whatever it writes there does not reach the field.
int text_code(const QString& text, const StrLineEdit& rec, const FieldCheck& check) {
    if (!rec.hasLimits()) return codes::ok;
    const int length = static_cast<int>(text.size());
    if (length < integerLimit(rec.minVal)) return codes::text_too_short;
    if (length > integerLimit(rec.maxVal)) return codes::text_too_long;
    QString copy = text;
    double value = no_value;
    return !check.checkText || check.checkText(check.kind, &value, &copy) ? codes::ok : codes::text_refused;
}

// The record's limits are in stored units and are multiplied into the unit shown: with a factor of
// 1000, a minimum of 0.01 becomes 10. The list check divides by the same factor again, so both
// must travel together.
NumberSettings number_settings(const StrLineEdit& rec, const FieldCheck& check, double factor) {
    NumberSettings settings;
    settings.integerOnly = check.kind == 0;
    settings.minVal = rec.minVal * factor;
    settings.maxVal = rec.maxVal * factor;
    settings.factor = factor;
    settings.bitctrl = rec.bitctrl;
    settings.kind = check.kind;
    settings.unit = rec.kind;
    settings.defaultText = check.defaultText;
    settings.checkVal = check.checkVal;
    settings.formulas = check.formulas;
    settings.readQuantity = check.readQuantity;
    settings.bareNumberUnit = check.bareNumberUnit;
    return settings;
}

void add_message(FieldResult* result, const QString& input, const StrLineEdit& rec, const FieldCheck& check,
                 double factor) {
    // A set doErrorOnScreen overrides the quiet bit in either direction; the bit decides when the
    // caller leaves it unset.
    const bool show = check.doErrorOnScreen ? *check.doErrorOnScreen : !(rec.bitctrl & bits::quiet);
    if (!show || result->code <= 0) return;
    result->message = lineErrorMessage(result->code, result->err, input, check.kind, rec.minVal * factor,
                                       rec.maxVal * factor, rec.multiInput, &check.formulas);
    result->showMessage = !result->message.isEmpty();
}

}  // namespace

FieldResult testVal(const QString& text, const StrLineEdit& rec, const FieldCheck& check) {
    FieldResult result;
    result.text = text;
    double factor = check.factor;
    if (check.kind > 0) {
        const double display = getFac(check.kind, factor);
        // A factor of zero or less from getFac is ignored, and the caller's factor stays in force.
        if (display > 0) factor = display;
    }
    double value = no_value;
    const QString t = text.trimmed();
    bool writeValue = true;
    if (t.isEmpty()) {
        // With empty_refused alone, an empty field is an error while doErrorOnScreen is unset;
        // otherwise it gets the code empty and keeps its old value.
        if ((rec.bitctrl & bits::empty_error) || ((rec.bitctrl & bits::empty_refused) && !check.doErrorOnScreen)) {
            result.code = empty_error_code(check.kind);
        } else {
            result.code = codes::empty;
            if (!(rec.bitctrl & bits::empty_refused))
                value = rec.defaultVal;
            else
                writeValue = false;
        }
    } else if (t == "*VARIES*" || t == variesWord()) {
        value = varies;
    } else if (t == (check.defaultText.isNull() ? defaultWord() : check.defaultText.trimmed())) {
        // The text a field shows for its default stands for the default again.
        value = no_value;
    } else if ((rec.bitctrl & (bits::ascii_only | bits::formula_input | bits::variable_input)) &&
               has_wide_character(text)) {
        // This test follows the two word comparisons, so a translated word with an umlaut is still
        // accepted in an ASCII field.
        result.code = codes::not_ascii;
    } else if (text_kind(check.kind) && !(rec.bitctrl & bits::list_or_formula)) {
        result.code = text_code(text, rec, check);
    } else {
        const int type = input_type(rec.bitctrl);
        QString numbers = text;
        // A list may be typed with a leading "=", which is dropped here; formula types keep
        // theirs, since it marks a named variable.
        if (type == 1 && numbers.trimmed().startsWith('=')) numbers = numbers.trimmed().mid(1);
        const CheckResult list = checkForList(numbers, 0, -1, number_settings(rec, check, factor), type,
                                              rec.multiInput, rec.dralixInput);
        // A list that yields no value ("()", ",") leaves the field's value and list as they were.
        static_cast<CheckResult&>(result) = list;
        result.text = list.changed ? list.text : text;
        add_message(&result, text, rec, check, factor);
        return result;
    }
    if (result.code <= 0 && writeValue) {
        result.value = value;
        result.valueSet = true;
        // An accepted empty field shows its default written out, whereas other accepted input
        // keeps the text as typed.
        if (result.code == codes::empty) {
            const int kind = check.kind > 0 ? testKind(check.kind, value, nullptr, rec.decimals) : check.kind;
            result.text = textKind(0, kind, value, factor, text, check.defaultText);
        }
    }
    add_message(&result, text, rec, check, factor);
    return result;
}

QValidator::State validatorState(int code, std::uint32_t bitctrl) {
    const bool emptyRefused = bitctrl & (bits::empty_error | bits::empty_refused);
    if (code == codes::ok || code == codes::unchanged || code == codes::length_adapted ||
        code == codes::nothing_read || (code == codes::empty && !emptyRefused))
        return QValidator::Acceptable;
    if (bitctrl & bits::no_decimal_comma) return QValidator::Intermediate;
    // With both bits set, empty_error wins and the empty text is Invalid.
    if (code == codes::empty) return (bitctrl & bits::empty_error) ? QValidator::Invalid : QValidator::Intermediate;
    if (code < 0) return QValidator::Intermediate;
    // A taken value or text may begin one that is free ("2" of "2.001"), a variable of another unit a formula of the
    // field's ("#L" of "#L*#L" in an area field), and a number beyond the limits one that an exponent brings within
    // them ("12e-1"): they are refused when the input ends, as is an exponent beyond those read. Refused at its key,
    // "12" in a field from 0 to 10 was 1, and "1e40" was 10000.
    static constexpr int intermediate[] = {codes::too_small, codes::too_big, 6, codes::value_refused,
                                           codes::text_refused, 11, 12, 13, 14, 15, 16, codes::exponent_too_small,
                                           codes::exponent_too_big, 20, 22, 24, 27, codes::unit_not_allowed};
    return std::find(std::begin(intermediate), std::end(intermediate), code) != std::end(intermediate)
               ? QValidator::Intermediate
               : QValidator::Invalid;
}

}  // namespace qvx::h
