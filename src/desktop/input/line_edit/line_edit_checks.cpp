// The long forms of the checks, through which other fields of the libraries check with their own description.
#include "line_edit_state.h"

#include "qvx/h/value_kinds.h"

using namespace qvx::h;

namespace {

// Hands the outcome of a check to the caller's pointers and answers its code.
int hand_out(const CheckResult& result, double* val, std::vector<double>* list, StructLineEditErrorValues* err,
             QString* outText, bool* changed) {
    // Each pointer may be null, for an output the caller does not want. The error values, the text
    // and the changed mark are written for a refused input too.
    if (err) *err = result.err;
    if (outText) *outText = result.text;
    if (changed) *changed = result.changed;
    // Without a value from the check, the caller's number and list stay as they were, so a caller
    // can keep its last good value in the same variables.
    if (result.valueSet) {
        if (val) *val = result.value;
        if (list) *list = result.list;
    }
    return result.code;
}

// The field's own refusal of values, which the checks consult.
ValueHook value_hook(QVX_H_LineEdit* edit) {
    // The hook holds the bare pointer of the field, so settings that carry it must not outlive the
    // field; the checks below build theirs anew for each call.
    return [edit](int kind, double* value, QString* text, bool* changed) {
        return edit->checkVal(kind, value, text, changed);
    };
}

// Fills in what the caller's arguments give; the hook, the formula services and the unit come from
// the field, and each caller has to add them before checking.
NumberSettings number_settings(bool integerOnly, double minVal, double maxVal, double factor, int bitctrl, int kind,
                               const QString& defaultText) {
    NumberSettings settings;
    settings.integerOnly = integerOnly;
    settings.minVal = minVal;
    settings.maxVal = maxVal;
    settings.factor = factor;
    settings.bitctrl = static_cast<std::uint32_t>(bitctrl);
    settings.kind = kind;
    settings.defaultText = defaultText;
    return settings;
}

}  // namespace

// The qualification is needed in these forwarders: inside the class the bare name finds the member
// itself, which would call itself without end.
double QVX_H_LineEdit::getFac(int kind, double fac) { return qvx::h::getFac(kind, fac); }

int QVX_H_LineEdit::testKind(int kind, double value, double* factor, int decimals) {
    return qvx::h::testKind(kind, value, factor, decimals);
}

QString QVX_H_LineEdit::textKind(int flags, int kind, double value, double factor, const QString& text,
                                 const QString& defaultText) {
    return qvx::h::textKind(flags, kind, value, factor, text, defaultText);
}

// Uses no flags and leaves the default text to the default argument of the free function.
QString QVX_H_LineEdit::textKind(int kind, double value, double factor, const QString& text) {
    return qvx::h::textKind(0, kind, value, factor, text);
}

// A bool picks this overload and becomes flag 1 or 0, while an int picks the one that passes its
// flags on unaltered: true gives 1, but an int 4 stays 4.
QString QVX_H_LineEdit::textKind(bool flag, int kind, double value, double factor, const QString& text,
                                 const QString& defaultText) {
    return qvx::h::textKind(flag ? 1 : 0, kind, value, factor, text, defaultText);
}

QString QVX_H_LineEdit::textKind(bool flag, int kind, double value, double factor, const QString& text) {
    return qvx::h::textKind(flag ? 1 : 0, kind, value, factor, text);
}

bool QVX_H_LineEdit::checkForLimits(double* val, double minVal, double maxVal, int bitctrl, int* code,
                                    StructLineEditErrorValues* err) {
    return qvx::h::checkForLimits(val, minVal, maxVal, static_cast<std::uint32_t>(bitctrl), code, err);
}

bool QVX_H_LineEdit::checkForLimits(std::vector<double>* list, double minVal, double maxVal, int bitctrl, int* code,
                                    StructLineEditErrorValues* err) {
    return qvx::h::checkForLimits(list, minVal, maxVal, static_cast<std::uint32_t>(bitctrl), code, err);
}

// Hands out a copy; a field built without a description has no state and gives empty services.
qvx::h::FormulaServices QVX_H_LineEdit::formulaServices() const {
    return state_ ? state_->formulas : FormulaServices();
}

int QVX_H_LineEdit::checkForVal(const QString& text, bool integerOnly, double minVal, double maxVal, double factor,
                                int bitctrl, int kind, const QString& defaultText, StructLineEditErrorValues* err,
                                double* val, std::vector<double>* list, QString* outText, bool* changed) {
    NumberSettings settings = number_settings(integerOnly, minVal, maxVal, factor, bitctrl, kind, defaultText);
    settings.checkVal = value_hook(this);
    settings.formulas = formulaServices();
    // The unit is that of the field's own description, not the kind passed in, so the two may
    // differ when a caller checks with another kind.
    settings.unit = state_ ? state_->desc.kind : 0;
    const CheckResult result = qvx::h::checkForVal(text, settings);
    // Appends instead of replacing, so that calls in a row collect their values: a list of 1 and 2
    // becomes 1, 2, 3 after reading 3. That is why hand_out gets no list here; it would overwrite
    // the collected ones.
    if (result.valueSet && list) list->push_back(result.value);
    return hand_out(result, val, nullptr, err, outText, changed);
}

int QVX_H_LineEdit::checkForVal(const QString& text, bool integerOnly, double minVal, double maxVal, double factor,
                                int bitctrl, int kind, const QString& defaultText, double* val,
                                std::vector<double>* list, QString* outText, bool* changed) {
    return checkForVal(text, integerOnly, minVal, maxVal, factor, bitctrl, kind, defaultText, nullptr, val, list,
                       outText, changed);
}

int QVX_H_LineEdit::checkForVal(const QString& text, bool integerOnly, double minVal, double maxVal, double factor,
                                int bitctrl, int kind, double* val, std::vector<double>* list, QString* outText,
                                bool* changed) {
    // Takes the default text from the field, which is a null string when the field has no state.
    return checkForVal(text, integerOnly, minVal, maxVal, factor, bitctrl, kind, getDefaultText(), nullptr, val,
                       list, outText, changed);
}

int QVX_H_LineEdit::checkForList(const QString& text, int from, int to, bool integerOnly, double minVal,
                                 double maxVal, double factor, int bitctrl, int kind, const QString& defaultText,
                                 int type, const StructLineEditMultiInput& multi,
                                 const StructLineEditDRALIXInput& formulaInput, double* val,
                                 std::vector<double>* list, StructLineEditErrorValues* err, QString* outText,
                                 bool* changed, int* outFrom, int* outTo) {
    NumberSettings settings = number_settings(integerOnly, minVal, maxVal, factor, bitctrl, kind, defaultText);
    settings.checkVal = value_hook(this);
    settings.formulas = formulaServices();
    settings.unit = state_ ? state_->desc.kind : 0;
    const CheckResult result = qvx::h::checkForList(text, from, to, settings, type, multi, formulaInput);
    // A negative start means that the check names no faulty group; the caller then gets back the
    // range it asked for.
    const bool inGroup = result.faultFrom >= 0;
    if (outFrom) *outFrom = inGroup ? result.faultFrom : from;
    // A negative end stands for the last character: for "1,2,3" with an end of -1 this answers 4,
    // and for an empty text -1.
    if (outTo) *outTo = inGroup ? result.faultTo : to < 0 ? static_cast<int>(text.size()) - 1 : to;
    // Unlike the single number, the list does not keep its old content when the check yields no
    // value: it is emptied first and then filled by hand_out only if there is one.
    if (list) list->clear();
    return hand_out(result, val, list, err, outText, changed);
}

FieldCheck QVX_H_LineEdit::fieldCheck(bool* doErrorOnScreen) {
    FieldCheck check;
    // Without state, the kind, factor and default text keep the initial values of FieldCheck.
    if (state_) {
        check.kind = state_->usedKind;
        check.factor = state_->usedFak;
        check.defaultText = state_->defaultText;
    }
    check.doErrorOnScreen = doErrorOnScreen;
    check.checkVal = value_hook(this);
    // Both callbacks capture this field, so the returned check may be used only while the field
    // exists.
    check.checkText = [this](int kind, double* value, QString* text) { return checkVal(kind, value, text); };
    check.formulas = formulaServices();
    // Tests the kind of the description, not the one testKind chose for display; for a field
    // without a unit the callback stays unset.
    if (state_ && state_->desc.kind > 0)
        check.readQuantity = [this](const QString& text) { return unitQuantity(text); };
    return check;
}

int QVX_H_LineEdit::testVal(const QString& text, int kind, double factor, const StrLineEdit& rec,
                            const QString& defaultText, bool* doErrorOnScreen, double* val, QString* outText,
                            bool lostFocusProblem, std::vector<double>* list, StructLineEditErrorValues* err) {
    // Starts from the field's own check and replaces just the kind, factor and default text by the
    // caller's; the hooks and the reading of quantities remain those of the field.
    FieldCheck check = fieldCheck(doErrorOnScreen);
    check.kind = kind;
    check.factor = factor;
    check.defaultText = defaultText;
    const FieldResult result = qvx::h::testVal(text, rec, check);
    if (result.showMessage) showMessage(result.code, result.message, lostFocusProblem);
    // A positive code is a refusal, and then the caller's text is replaced only if the check
    // changed it: code 2 without a change leaves it alone. hand_out would write it in every case,
    // so it gets null for the text.
    if (outText && (result.code <= 0 || result.changed)) *outText = result.text;
    return hand_out(result, val, list, err, nullptr, nullptr);
}

int QVX_H_LineEdit::testVal(const QString& text, int kind, double factor, StructLineEdit rec, bool* doErrorOnScreen,
                            double* val, QString* outText, bool lostFocusProblem) {
    // Receives the values of a multiple input and is dropped on return; a caller that needs them
    // or the error values has to use the long form.
    std::vector<double> list;
    return testVal(text, kind, factor, StrLineEdit(rec), getDefaultText(), doErrorOnScreen, val, outText,
                   lostFocusProblem, &list, nullptr);
}
