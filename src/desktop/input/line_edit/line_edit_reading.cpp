#include <qvx/assert/smart_assert.h>
#include <qvx/editors/composite_validators.h>
#include <qvx/editors/unit_validator.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/error_messages.h>
#include <qvx/qt/message_box.h>
#include <qvx/units/c_face.h>
#include <qvx/units/input_context.h>
#include <qvx/units/unit_provider.h>

#include <QCoreApplication>
#include <boost/make_shared.hpp>
#include <cmath>
#include <functional>

#include "line_edit_state.h"
#include "qvx/h/messages.h"
#include "qvx/h/value_kinds.h"
#include "qvx/units/factor_scaling.h"

using namespace qvx::h;

namespace {

// Shared by every typed line edit of the program: a read is under way (one that shows a message box lets
// others start), and a message was shown because a field lost the focus.
bool read_busy = false;
bool message_shown_on_focus_loss = false;

constexpr const char* line_edit_source = "h/lineedit";

bool shows_messages(const bool* doErrorOnScreen, std::uint32_t bitctrl) {
    return doErrorOnScreen ? *doErrorOnScreen : !(bitctrl & bits::quiet);
}

QVX_QT4_ComboBox* combo_parent(const QWidget* edit) {
    return qobject_cast<QVX_QT4_ComboBox*>(edit->parentWidget());
}

// `text` without the plus sign of a number it begins with ("+5 mm", " +.5"), else as it stands.
QString without_plus_sign(const QString& text) {
    int first = 0;
    while (first < text.size() && text[first].isSpace())
        ++first;
    if (first + 1 >= text.size() || text[first] != '+')
        return text;
    const QChar next = text[first + 1];
    return next.isDigit() || next == '.' || next == ',' ? QString(text).remove(first, 1) : text;
}

// A field reads a comma as its decimal point, as a plain number field reads "0,5", unless it refuses a decimal comma,
// a comma parts its list's values or it takes formulas, whose own check reads their commas.
bool takes_decimal_comma(const StrLineEdit& desc) {
    if (desc.bitctrl & (bits::no_decimal_comma | bits::formula_input | bits::variable_input))
        return false;
    return !(desc.bitctrl & bits::multiple_input) || !desc.multiInput.separator.contains(',');
}

// `text` with its first comma a decimal point where `decimalComma`, else as it stands.
QString with_decimal_point(const QString& text, bool decimalComma) {
    QString read = text;
    const int comma = read.indexOf(',');
    if (comma >= 0 && decimalComma)
        read[comma] = '.';
    return read;
}

// The units library reads numbers with a point in every locale, and neither a plus sign nor a decimal comma: a unit
// field reads "+5 mm" as "5 mm", as a plain number field reads "+5", and "0,5 m" as "0.5 m" where it takes a decimal
// comma. A table's spreadsheet copy writes the user's decimal comma, and its paste reads it back so.
class SignedUnitValidator : public qvx::qt::ConversionValidator {
  public:
    SignedUnitValidator(IValidator::pointer quantities, std::function<bool()> takesDecimalComma)
        : ConversionValidator(std::move(quantities)), takesDecimalComma_(std::move(takesDecimalComma)) {}

    bool validate(const QString& text, boost::any& value, const qvx::qt::ValidationFlags& flags) override {
        return ConversionValidator::validate(readable(text), value, flags);
    }
    bool validateWhenFinished(const QString& text, boost::any& value, const qvx::qt::ValidationFlags& flags) override {
        return ConversionValidator::validateWhenFinished(readable(text), value, flags);
    }

  private:
    QString readable(const QString& text) const {
        return with_decimal_point(without_plus_sign(text), takesDecimalComma_());
    }

    std::function<bool()> takesDecimalComma_;
};

}  // namespace

bool QVX_H_LineEdit::checkVal(int kind, double* val, QString* text) {
    return checkVal(kind, val, text, nullptr);
}

bool QVX_H_LineEdit::checkVal(int, double*, QString*, bool* changed) {
    if (changed)
        *changed = false;
    return true;
}

// A unit field reads numbers with units through a validator of the units library: a quantity of the field's
// unit in, a stored value (a double) out. Null for a unit the active input context or the unit tables do not know
// (a number in a gap of the tables has a format but no factor to convert with). The
// validator is given no limits: it would set a value beyond them to the limit, and the field refuses such a
// value instead, as it does a typed number.
std::unique_ptr<qvx::qt::IValidator> QVX_H_LineEdit::create_unit_validator() const {
    using namespace qvx::units::v1;
    const StrLineEdit& desc = state_->desc;
    if (desc.kind <= 0)
        return nullptr;
    const auto unit = static_cast<UnitId>(desc.kind);
    if (!QuorvexUnitProvider().is_valid(unit))
        return nullptr;
    auto context = std::make_shared<Context>(get_active_input_context());
    try {
        context->display_unit(unit);
    } catch (const std::exception&) {
        return nullptr;
    }
    auto quantities = boost::make_shared<qvx::qt::UnitValidator>(*context, unit);
    const auto takesDecimalComma = [this] { return takes_decimal_comma(state_->desc); };
    auto validator = std::make_unique<SignedUnitValidator>(quantities, takesDecimalComma);
    const auto to_quantity = [context, unit](boost::any& value) {
        if (const auto* stored = boost::any_cast<double>(&value))
            value = IConverter::quantity{unit, context->from_base(unit, *stored, false)};
    };
    const auto to_stored = [context, unit](boost::any& value) {
        const auto* q = boost::any_cast<IConverter::quantity>(&value);
        if (!q)
            return;
        if (q->unit_id != unit)
            qvx::smartassert::makeSmartAssert("q->unit_id == unit_id").setFileContext(line_edit_source, __LINE__);
        value = context->to_base(unit, q->value, false);
    };
    validator->setConversionFn(to_quantity, to_stored);
    return validator;
}

qvx::qt::IValidator* QVX_H_LineEdit::unitValidator() const {
    State& s = *state_;
    const std::pair<int, int> sets{qvx_get_unitset(), qvx_get_typed_unitset()};
    if (!s.unitValidatorMade || s.unitValidatorSets != sets) {
        // The kind and factor a value is shown with follow the sets as well.
        if (s.unitValidatorMade)
            s.usedKind = testKind(s.desc.kind, s.desc.val, &s.usedFak, s.desc.decimals);
        s.unitValidator = create_unit_validator();
        s.unitValidatorMade = true;
        s.unitValidatorSets = sets;
    }
    return s.unitValidator.get();
}

// The stored value of one number of a unit field, with or without its unit; empty where the field's unit
// validator reads none.
std::optional<double> QVX_H_LineEdit::unitQuantity(const QString& text) const {
    auto* unit = unitValidator();
    boost::any value;
    if (!unit || !readsUnit(text) || !unit->validate(text, value, {}) || value.type() != typeid(double))
        return std::nullopt;
    return boost::any_cast<double>(value);
}

void QVX_H_LineEdit::storeAccepted(double value, const QString& text, const std::vector<double>& list, int code,
                                   const StructLineEditErrorValues& err) {
    State& s = *state_;
    s.desc.val = value;
    s.desc.text = text;
    s.desc.valList = list;
    s.errorState = code;
    s.errValues = err;
    if (!s.userEditing)
        keepTaken();
    setForeGround();
    emitNewInput(text);
}

void QVX_H_LineEdit::storeRefused(int code, const StructLineEditErrorValues& err) {
    state_->errorState = code;
    state_->errValues = err;
    setRed();
}

void QVX_H_LineEdit::keepTaken() {
    State& s = *state_;
    s.taken = {s.desc.val, s.desc.text, s.desc.valList};
}

// A refused input is shown, to be mended, over the value the field last took, which it holds again.
void QVX_H_LineEdit::holdTakenWhereRefused() {
    State& s = *state_;
    if (s.errorState <= 0)
        return;
    s.desc.val = s.taken.val;
    s.desc.text = s.taken.text;
    s.desc.valList = s.taken.list;
}

void QVX_H_LineEdit::showMessage(int code, const QString& message, bool lostFocusProblem) {
    if (message.isEmpty())
        return;
    if (code > 0)
        qvx_qt_errorMessage(message, true);
    else
        QVX_QT_MessageBox::information(nullptr, tr("possible input failure"), message, QMessageBox::Ok);
    if (lostFocusProblem)
        message_shown_on_focus_loss = true;
}

// Whether the unit validator reads this input: a unit field's text, but not a formula or variable, nor a
// word that stands for a special value.
bool QVX_H_LineEdit::readsUnit(const QString& input) const {
    const State& s = *state_;
    if (s.desc.kind <= 0 || input.isEmpty())
        return false;
    if ((s.desc.bitctrl & (bits::formula_input | bits::variable_input)) && input.startsWith('#'))
        return false;
    const QString t = input.trimmed();
    const QString defaultShown = s.defaultText.isNull() ? defaultWord() : s.defaultText.trimmed();
    return t != "*VARIES*" && t != variesWord() && t != defaultShown && t != defaultWord();
}

// A unit field reads a number of any exponent typed ("1e+98"), and fractions where its unit is shown without decimals
// ("2.5" in whole millimetres), where the plain numbers' check takes exponents from -31 to 31 and, without decimals,
// whole numbers only: an entry that check refuses for its exponent or its fraction alone is that number in the unit
// shown. Empty for any other entry, and for one beyond the doubles in the stored unit.
std::optional<double> QVX_H_LineEdit::unitEntryValue(const QString& entry, int code) const {
    const State& s = *state_;
    const bool plainNumberRefused =
        code == codes::exponent_too_big || code == codes::exponent_too_small || code == codes::not_integer;
    if (s.desc.kind <= 0 || !plainNumberRefused)
        return std::nullopt;
    bool isNumber = false;
    const double shown = entry.trimmed().toDouble(&isNumber);
    const double value = s.usedFak > 0 ? qvx::units::over_factor(shown, s.usedFak) : shown;
    return isNumber && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

bool QVX_H_LineEdit::setWideNumber(const QString& text) {
    if (!state_ || state_->usedFak <= 0)
        return false;
    const QString read = with_decimal_point(text, takes_decimal_comma(state_->desc));
    const auto value = qvx::h::wideNumberValue(read, 1.0L / state_->usedFak);
    if (!value)
        return false;
    setVal(*value);
    return getErrorState() <= 0;
}

// A value the unit validator read, held to the field's limits as a typed number is. Beyond a limit a single
// value is refused with the limit's code and message, so that the field keeps its value (a unit may still
// be typed behind the number, so the text stays); a list or formula field sets it to the limit, with the
// warning that says so, as it does with the values of a typed list.
QValidator::State QVX_H_LineEdit::storeUnitValue(const QString& input, double value, bool showMessages,
                                                 bool lostFocusProblem) {
    State& s = *state_;
    const bool listField = s.desc.bitctrl & (bits::multiple_input | bits::formula_input);
    value = qvx::h::convertedToLimit(value, s.desc.minVal, s.desc.maxVal);
    std::vector<double> list{value};
    int code = codes::ok;
    StructLineEditErrorValues err;
    checkForLimits(&list, s.desc.minVal, s.desc.maxVal, s.desc.bitctrl, &code, &err);
    // In the unit the field shows, as the limits its message names. A value no double holds in that unit is named by
    // the input the message quotes, as the field shows it.
    if (err.hasValue && s.usedFak > 0) {
        err.value *= s.usedFak;
        err.hasValue = std::isfinite(err.value);
    }
    if (code == codes::ok) {
        storeAccepted(value, input, listField ? list : std::vector<double>(), code, err);
        return QValidator::Acceptable;
    }
    if (code > 0) {
        storeRefused(code, err);
        if (showMessages)
            showMessage(code, lineErrorMessage(code, err, input), lostFocusProblem);
        return QValidator::Intermediate;
    }
    // A warning, which like those of a typed list shows no message of its own.
    s.desc.val = list.front();
    s.desc.valList = list;
    s.desc.text = input;
    storeRefused(code, err);
    return validatorState(code, s.desc.bitctrl);
}

// The unit validator's verdict; Invalid stands for "not decided here" (no validator, or a list or formula
// that the field's own check reads).
QValidator::State QVX_H_LineEdit::validateUnit(const QString& input, bool showMessages, bool lostFocusProblem) {
    auto* unit = unitValidator();
    if (!unit)
        return QValidator::Invalid;
    boost::any value;
    if (unit->validate(input, value, {})) {
        State& s = *state_;
        // The value held behind a rounded text goes with it once another text is typed.
        if (input != s.roundedText)
            s.roundedText.clear();
        const bool rounded = !s.roundedText.isEmpty();
        return storeUnitValue(input, rounded ? s.roundedValue : boost::any_cast<double>(value), showMessages,
                              lostFocusProblem);
    }
    if (state_->desc.bitctrl & bits::list_or_formula)
        return QValidator::Invalid;
    storeRefused(codes::not_number, StructLineEditErrorValues());
    if (showMessages)
        showMessage(codes::not_number, lineErrorMessage(codes::not_number), lostFocusProblem);
    return QValidator::Intermediate;
}

QValidator::State QVX_H_LineEdit::validateVal(QString& input, int& pos, bool* doErrorOnScreen, bool lostFocusProblem) {
    if (!state_ || state_->settingText)
        return QValidator::Acceptable;
    State& s = *state_;
    // The values a list or formula field shows after editing stand for the input read before; the line edit checks
    // them again on leaving the field, and they are not read as input.
    if (s.listShown && input == text())
        return QValidator::Acceptable;
    if (!s.listShown)
        s.rawText = input;
    QVX_QT4_ComboBox* combo = combo_parent(this);
    if (combo && !input.isEmpty() && combo->getId(input) != QVX_QT4_ComboBox::undefinedValue)
        return validateEntry(input, doErrorOnScreen, lostFocusProblem);
    if (holdsUnshownValue(input))
        return storeUnitValue(input, s.roundedValue, shows_messages(doErrorOnScreen, s.desc.bitctrl), lostFocusProblem);
    if (readsUnit(input)) {
        const auto verdict = validateUnit(input, shows_messages(doErrorOnScreen, s.desc.bitctrl), lostFocusProblem);
        if (verdict != QValidator::Invalid)
            return verdict;
    }
    if (s.desc.bitctrl & bits::upper_case)
        input = input.toUpper();
    FieldResult result = qvx::h::testVal(input, s.desc, fieldCheck(doErrorOnScreen));
    // A plain number's text rounded to its decimals stands, while untouched, for the value the program set behind
    // it, as a unit field's text does: leaving the field does not round the value. Any edit lets it go.
    if (qvx::h::plainNumberKind(s.desc.kind) && !(s.desc.bitctrl & bits::list_or_formula)) {
        if (input != s.roundedText)
            s.roundedText.clear();
        else if (!s.roundedText.isEmpty() && result.code <= 0 && result.valueSet &&
                 qvx_h_takesValue(s.desc, s.roundedValue))
            result.value = s.roundedValue;
    }
    if (result.showMessage)
        showMessage(result.code, result.message, lostFocusProblem);
    QValidator::State verdict = validatorState(result.code, s.desc.bitctrl);
    // A unit list, as a single unit field, takes letters while a unit is typed behind a number: a number it
    // cannot read is refused when the input ends.
    if (verdict == QValidator::Invalid && result.code == codes::not_number && s.desc.kind > 0 &&
        (s.desc.bitctrl & bits::multiple_input))
        verdict = QValidator::Intermediate;
    if (verdict == QValidator::Invalid && combo && !input.isEmpty()) {
        bool found = false;
        combo->getId(input, &found);
        if (found)
            return retryAsEmpty(input, pos, doErrorOnScreen, lostFocusProblem);
    }
    return storeResult(result, verdict);
}

// A combo entry is read in the unit the field shows. Where entries are values, a number is checked as that number
// typed would be, also one the plain numbers' check refuses only for its exponent or fraction (`unitEntryValue`), and
// a length with its unit ("250 mm") or a fraction ("3 1/4") as the unit field reads it typed. A word ("C20/25") is what
// the field refuses and is no plain number: it stands for itself and leaves the value as it was, as does every entry
// of a combo whose entries are not values.
QValidator::State QVX_H_LineEdit::validateEntry(const QString& input, bool* doErrorOnScreen, bool lostFocusProblem) {
    State& s = *state_;
    bool quiet = false;
    const FieldResult entry = qvx::h::testVal(input, s.desc, fieldCheck(entriesAreValues_ ? doErrorOnScreen : &quiet));
    if (!entriesAreValues_)
        return takeWordEntry(entry);
    const bool messages = shows_messages(doErrorOnScreen, s.desc.bitctrl);
    if (const std::optional<double> value = unitEntryValue(input, entry.code))
        return storeUnitValue(input, *value, messages, lostFocusProblem);
    bool plainNumber = false;
    input.toDouble(&plainNumber);
    if (entry.code <= 0 || plainNumber) {
        if (entry.showMessage)
            showMessage(entry.code, entry.message, lostFocusProblem);
        return storeResult(entry, validatorState(entry.code, s.desc.bitctrl));
    }
    if (readsAsNumber(input))
        return validateUnit(input, messages, lostFocusProblem);
    return takeWordEntry(entry);
}

QValidator::State QVX_H_LineEdit::takeWordEntry(const FieldResult& entry) {
    const State& s = *state_;
    storeAccepted(entry.valueSet ? entry.value : s.desc.val, entry.text, entry.valueSet ? entry.list : s.desc.valList,
                  codes::ok, entry.err);
    return QValidator::Acceptable;
}

QValidator::State QVX_H_LineEdit::storeResult(const FieldResult& result, QValidator::State verdict) {
    State& s = *state_;
    if (verdict == QValidator::Acceptable) {
        storeAccepted(result.valueSet ? result.value : s.desc.val, result.text,
                      result.valueSet ? result.list : s.desc.valList, result.code, result.err);
        return verdict;
    }
    // A warning still gives a usable value (clamped, cut or repaired): keep it, as its message says, with the
    // text it was read from, which the saved state holds.
    if (result.code < 0 && result.valueSet) {
        s.desc.val = result.value;
        s.desc.valList = result.list;
        s.desc.text = result.text;
    }
    storeRefused(result.code, result.err);
    return verdict;
}

// An entry of the combo box whose id is "none" stands for an empty input.
QValidator::State QVX_H_LineEdit::retryAsEmpty(QString& input, int& pos, bool* doErrorOnScreen, bool lostFocusProblem) {
    State& s = *state_;
    input.clear();
    pos = 0;
    const FieldResult result = qvx::h::testVal(input, s.desc, fieldCheck(doErrorOnScreen));
    if (result.showMessage)
        showMessage(result.code, result.message, lostFocusProblem);
    const QValidator::State verdict = validatorState(result.code, s.desc.bitctrl);
    if (verdict == QValidator::Acceptable)
        storeAccepted(result.valueSet ? result.value : s.desc.val, result.text,
                      result.valueSet ? result.list : s.desc.valList, result.code, result.err);
    else
        storeRefused(result.code, result.err);
    return verdict;
}

QValidator::State QVX_H_LineEdit::validateVal(QString& input, int& pos) {
    bool quiet = false;
    const QValidator::State verdict = validateVal(input, pos, &quiet, false);
    // A key refused outright leaves the text before it, and what that text gave.
    if (verdict != QValidator::Invalid)
        holdTakenWhereRefused();
    return verdict;
}

int QVX_H_LineEdit::readVal(bool* doErrorOnScreen, bool lostFocusProblem) {
    if (read_busy)
        return codes::nothing_read;
    if (message_shown_on_focus_loss) {
        message_shown_on_focus_loss = false;
        return codes::nothing_read;
    }
    if (!state_)
        return codes::nothing_read;
    read_busy = true;
    State& s = *state_;
    // While the list text is shown, the input it stands for is what is read.
    QString input = s.listShown ? s.rawText : text();
    if (isModified() || input != s.desc.text || s.errorState != 0 || s.limitsChanged) {
        int pos = static_cast<int>(input.size());
        validateVal(input, pos, doErrorOnScreen, lostFocusProblem);
        setModified(false);
        s.limitsChanged = false;
    }
    if (s.errorState <= 0)
        keepTaken();
    holdTakenWhereRefused();
    read_busy = false;
    return s.errorState;
}

int QVX_H_LineEdit::finishedState() {
    if (!state_ || state_->errorState != codes::empty)
        return getErrorState();
    const QString input = state_->listShown ? state_->rawText : text();
    return qvx::h::testVal(input, state_->desc, fieldCheck(nullptr)).code;
}

int QVX_H_LineEdit::readValAndSetFocus(bool* doErrorOnScreen, bool lostFocusProblem) {
    const int code = readVal(doErrorOnScreen, lostFocusProblem);
    if (code == -1)
        return -1;
    if (code <= 0)
        return 0;
    setFocus();
    return 1;
}

int QVX_H_LineEdit::readValCall() {
    const int code = readVal(nullptr, true);
    if (code == codes::nothing_read)
        return 0;
    if (code > 0)
        setFocus();  // the text stays red until it is mended
    else
        emitEdited();
    return code;
}

QVX_H_ValidatorLineEdit::QVX_H_ValidatorLineEdit(QVX_H_LineEdit* parent) : QValidator(parent), edit_(parent) {}

QVX_H_ValidatorLineEdit::~QVX_H_ValidatorLineEdit() = default;

QValidator::State QVX_H_ValidatorLineEdit::validate(QString& input, int& pos) const {
    return edit_->validateVal(input, pos);
}

void QVX_H_ValidatorLineEdit::fixup(QString&) const {}

std::optional<double> qvx_h_typedValue(const StructLineEdit& description, const QString& text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QVX_H_LineEdit reader(nullptr, &description, "reader", QString(), QString(), true);
    reader.setVal(text);
    const int code = reader.getErrorState();
    if (code > 0 || code == qvx::h::codes::empty)
        return std::nullopt;
    return reader.getVal();
}

bool qvx_h_takesText(QVX_H_LineEdit& field, const QString& text) {
    return text == field.getDefaultText() || qvx_h_typedValue(field.getStrLineEdit(), text).has_value();
}

bool qvx_h_takesValue(const StructLineEdit& description, double value) {
    constexpr int integer_kind = 0;
    QVX_H_LineEdit reader(nullptr, &description, "reader", QString(), QString(), true);
    reader.setVal(value);
    // An integer field shows a fraction rounded to a whole number, but refuses it typed.
    const bool whole = description.kind != integer_kind || value == std::trunc(value);
    return whole && reader.getErrorState() <= 0;
}
