/*
 * Picks the input type from a field's control bits and defines how the line-edit records are
 * copied and reset. Copy construction and assignment of the base record share one field-by-field
 * copy that leaves out the version, so the derived record sets version 3 in its constructors and
 * adds its two input parts itself.
 */
#include "qvx/h/line_edit_records.h"

namespace qvx::h {

// The first set bit wins in the order variable, formula, multiple: with the formula and multiple
// bits both set the result is 2.
int input_type(std::uint32_t bitctrl) {
    if (bitctrl & bits::variable_input) return 3;
    if (bitctrl & bits::formula_input) return 2;
    if (bitctrl & bits::multiple_input) return 1;
    return 0;
}

}  // namespace qvx::h

StructLineEditMultiInput& StructLineEditMultiInput::operator=(const StructLineEditMultiInput& other) {
    separator = other.separator;
    leftBrace = other.leftBrace;
    rightBrace = other.rightBrace;
    multiplier = other.multiplier;
    loopSeparator = other.loopSeparator;
    countPrefix = other.countPrefix;
    // The target's own version, which is not copied, decides whether the counts are written; a
    // source below version 2 gives 0 and 999.
    if (version >= 2) {
        const bool hasCounts = other.version >= 2;
        minCount = hasCounts ? other.minCount : 0;
        maxCount = hasCounts ? other.maxCount : 999;
    }
    return *this;
}

void StructLineEditErrorValues::reset() {
    errorNumber = 0;
    valueIndex = 0;
    hasValue = false;
    value = 0.0;
    count = -1;
    expectedCount = -1;
}

StructLineEdit::StructLineEdit(const QString& text_, const QString& defaultText_)
    : text(text_), defaultText(defaultText_) {}

StructLineEdit::StructLineEdit(const StructLineEdit& other) { copyFields(other); }

StructLineEdit& StructLineEdit::operator=(const StructLineEdit& other) {
    if (this != &other) copyFields(other);
    return *this;
}

// A new field must be added here too, or copies lose it.
void StructLineEdit::copyFields(const StructLineEdit& other) {
    id = other.id;
    kind = other.kind;
    decimals = other.decimals;
    val = other.val;
    minVal = other.minVal;
    maxVal = other.maxVal;
    defaultVal = other.defaultVal;
    bitctrl = other.bitctrl;
    text = other.text;
    separator = other.separator;
    defaultText = other.defaultText;
    valList = other.valList;
}

StrLineEdit::StrLineEdit(const QString& text_, const QString& defaultText_) : StructLineEdit(text_, defaultText_) {
    version = 3;
}

StrLineEdit::StrLineEdit(const StructLineEdit& base) : StructLineEdit(base) { version = 3; }

StrLineEdit::StrLineEdit(const StrLineEdit& other)
    : StructLineEdit(other), multiInput(other.multiInput), dralixInput(other.dralixInput) {
    version = 3;
}

StrLineEdit& StrLineEdit::operator=(const StrLineEdit& other) {
    StructLineEdit::operator=(other);
    multiInput = other.multiInput;
    dralixInput = other.dralixInput;
    return *this;
}

StrLineEdit& StrLineEdit::operator=(const StructLineEdit& base) {
    StructLineEdit::operator=(base);
    // A base record has neither part, so both return to defaults instead of keeping earlier
    // values.
    multiInput = StructLineEditMultiInput();
    dralixInput = StructLineEditDRALIXInput();
    return *this;
}
