#include "qvx/h/line_edit.h"

#include <qvx/qt/combo_box.h>
#include <qvx/units/input_context.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "line_edit_state.h"
#include "qvx/h/core_formulas.h"
#include "qvx/h/unit_label.h"
#include "qvx/h/value_kinds.h"

using namespace qvx::h;

namespace {

constexpr int first_unit_id = 1001;
constexpr int hidden_kind = -13;
constexpr int automatic_kind = -11;

bool is_special(double value) {
    return value == no_value || value == blank || value == varies;
}

// The value whose size chooses the decimals of a field with limits: the largest magnitude of the value and
// the limits, with the sign of the lower limit.
double sizing_value(const StrLineEdit& desc) {
    if (desc.kind < automatic_kind || !(desc.minVal < desc.maxVal))
        return desc.val;
    double size = std::max(std::fabs(desc.minVal), std::fabs(desc.maxVal));
    if (!is_special(desc.val))
        size = std::max(size, std::fabs(desc.val));
    return std::copysign(size, desc.minVal);
}

}  // namespace

QVX_H_LineEdit::QVX_H_LineEdit(QWidget* parent, const QString& contents, const QString& inputMask,
                               const StructLineEdit* rec, const char* name, const QString& tooltip,
                               const QString& label, bool readOnFinish)
    : QVX_QT_LineEdit(contents, inputMask, parent, name) {
    set(rec, tooltip, label, readOnFinish);
}

QVX_H_LineEdit::QVX_H_LineEdit(QWidget* parent, const QString& contents, const StructLineEdit* rec, const char* name,
                               const QString& tooltip, const QString& label, bool readOnFinish)
    : QVX_QT_LineEdit(contents, parent, name) {
    set(rec, tooltip, label, readOnFinish);
}

QVX_H_LineEdit::QVX_H_LineEdit(QWidget* parent, const StructLineEdit* rec, const char* name, const QString& tooltip,
                               const QString& label, bool readOnFinish)
    : QVX_QT_LineEdit(parent, name) {
    set(rec, tooltip, label, readOnFinish);
}

QVX_H_LineEdit::~QVX_H_LineEdit() {
    if (state_)
        setForeGround();
}

QVX_H_LineEdit* QVX_H_LineEdit::createLineEdit(QWidget* parent, const char* name, const QString& contents,
                                               const QString& inputMask, const StructLineEdit* rec,
                                               const QString& tooltip, const QString& label, bool readOnFinish) {
    std::unique_ptr<StrLineEdit> extended;
    if (rec && !dynamic_cast<const StrLineEdit*>(rec)) {
        extended = std::make_unique<StrLineEdit>(*rec);
        rec = extended.get();
    }
    if (!inputMask.isEmpty())
        return new QVX_H_LineEdit(parent, contents, inputMask, rec, name, tooltip, label, readOnFinish);
    if (contents.isEmpty())
        return new QVX_H_LineEdit(parent, rec, name, tooltip, label, readOnFinish);
    return new QVX_H_LineEdit(parent, contents, rec, name, tooltip, label, readOnFinish);
}

void QVX_H_LineEdit::set(const StructLineEdit* rec, const QString& tooltip, const QString& label, bool readOnFinish) {
    if (!rec)
        return;
    state_ = std::make_unique<State>();
    state_->formulas = core_formulas();
    StrLineEdit local;
    if (const auto* extended = dynamic_cast<const StrLineEdit*>(rec))
        local = *extended;
    else
        local = *rec;
    State& s = *state_;
    s.desc = local;
    setAlignment((s.desc.kind < automatic_kind ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);

    const bool fitWidth = s.desc.bitctrl & bits::width_from_limits;
    if (rec->version < 3 || rec->defaultText.isNull()) {
        s.defaultText = s.desc.defaultVal == no_value ? QString("") : defaultWord();
        setMinMax(s.desc.minVal, s.desc.maxVal, &fitWidth);
    } else {
        setDefaultText(rec->defaultText, false);
    }

    QString tip = tooltip;
    if (!tooltip.isNull() && tooltip.trimmed().isEmpty() && !label.trimmed().isEmpty()) {
        const QString unit = " " + (s.desc.kind > 0 ? QVX_H_UnitLabel::dimString(s.desc.kind) : QString());
        tip = label + unit;
    }
    s.toolTipText = tip;
    if (!tooltip.isNull())
        setTooltip(tip);
    if (s.desc.kind >= first_unit_id)
        setTooltip(unitTooltip(s.toolTipText));

    updateVal(local);

    connect(this, &QLineEdit::editingFinished, this, &QVX_H_LineEdit::slotFocusOut, Qt::UniqueConnection);
    connect(this, &QLineEdit::textChanged, this, &QVX_H_LineEdit::slotUpdateCompleater, Qt::UniqueConnection);
    connect(this, &QLineEdit::textEdited, this, &QVX_H_LineEdit::slotTypedOverList, Qt::UniqueConnection);
    s.readOnFinish = readOnFinish;
    if (readOnFinish)
        connect(this, &QLineEdit::editingFinished, this, &QVX_H_LineEdit::readValCall, Qt::UniqueConnection);
    if (auto* combo = qobject_cast<QVX_QT4_ComboBox*>(parentWidget()))
        connect(combo, qOverload<int>(&QComboBox::activated), this, &QVX_H_LineEdit::slotFocusIn, Qt::UniqueConnection);
}

// The tool tip of a field in a unit of the units library: its unit number and the units it may be typed in.
QString QVX_H_LineEdit::unitTooltip(const QString& tooltip) const {
    QString tip = tooltip;
    if (!tip.isEmpty())
        tip += "<br>";
    tip += tr("Unit %1").arg(state_->desc.kind);
    QStringList names;
    try {
        const auto context = qvx::units::v1::get_active_input_context();
        for (const auto member : context.members(static_cast<qvx::units::v1::UnitId>(state_->desc.kind))) {
            const QString name = QVX_H_UnitLabel::dimString(static_cast<int>(member));
            if (!name.trimmed().isEmpty())
                names << name;
        }
    } catch (const std::exception&) {
        // a unit the context does not know offers no others
    }
    if (!names.isEmpty())
        tip += "<br>" + tr("unit is compatible with") + " " + names.join(", ");
    return tip;
}

void QVX_H_LineEdit::updateVal(const StrLineEdit& rec) {
    if (!state_)
        return;
    State& s = *state_;
    s.desc = rec;
    if (!validator())
        setValidator(new QVX_H_ValidatorLineEdit(this));
    s.usedKind = testKind(s.desc.kind, sizing_value(s.desc), &s.usedFak, s.desc.decimals);
    const bool fitWidth = s.desc.bitctrl & bits::width_from_limits;
    setMinMax(s.desc.minVal, s.desc.maxVal, &fitWidth);

    int flags = input_type(s.desc.bitctrl);
    if (s.desc.bitctrl & bits::cut_off)
        flags |= text_flags::cut;
    showValue(s.desc.val, flags);

    if (s.desc.bitctrl & bits::read_only) {
        if (isEnabled())
            QLineEdit::setEnabled(false);
        if (s.desc.bitctrl & bits::clear_read_only)
            showText(QString());  // shown empty; the value stays
    } else if (!isEnabled()) {
        QLineEdit::setEnabled(true);
    }
    if (s.usedKind == hidden_kind)
        hide();
    else if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide))
        show();
}

// The text of a stored value: a unit field's number as its unit validator writes it, anything else (and the
// special values of a unit field) by its kind. A value that is no finite number has no digits to write: it shows as
// "nan", "inf" or "-inf", in a unit field with the unit shown, where the unit validator would write infinity as
// the largest double.
QString QVX_H_LineEdit::valueText(double value, int flags) {
    const State& s = *state_;
    if (s.desc.kind > 0 && !std::isfinite(value))
        return QString::number(value) + " " + QVX_H_UnitLabel::dimString(s.desc.kind).trimmed();
    if (s.desc.kind > 0 && !is_special(value) && unitValidator()) {
        if (const QString text = unitValueText(value); !text.isEmpty())
            return text;
        // A value the unit validator's text cannot stand for is shown in the stored unit, in which it reads back.
        if (const QString stored = storedUnitText(value); !stored.isEmpty())
            return stored;
        // One that no unit of the kind holds as a double is said to be so; the field holds it behind that text.
        return beyondUnitsText(value);
    }
    return textKind(flags, s.usedKind, value, s.usedFak, s.desc.text, s.defaultText);
}

void QVX_H_LineEdit::setVal(const QString& text) {
    if (!state_) {
        QLineEdit::setText(text);
        return;
    }
    State& s = *state_;
    const QString shown = (s.desc.bitctrl & bits::upper_case) ? text.toUpper() : text;
    if (shown != s.roundedText)
        s.roundedText.clear();
    s.listShown = false;
    s.desc.text = shown;
    // A text the program sets stays the field's text, also where it is refused.
    s.taken.text = shown;
    showText(shown);
    s.errorState = State::not_checked;
    s.errValues.reset();
    bool quiet = false;
    readVal(&quiet, false);
}

void QVX_H_LineEdit::setVal(double value) {
    if (!state_)
        return;
    State& s = *state_;
    if (s.desc.bitctrl & (bits::multiple_input | bits::formula_input))
        s.desc.valList = {value};
    s.desc.val = value;
    s.usedKind = testKind(s.desc.kind, value, &s.usedFak, s.desc.decimals);
    // A list or formula field shows the value as the one number of its list, with every digit, as it shows its
    // values once an input ends: the text it kept would stand for another list.
    const bool listField = s.desc.bitctrl & (bits::multiple_input | bits::formula_input);
    int flags = listField ? text_flags::general : 0;
    if (s.desc.bitctrl & bits::cut_off)
        flags |= text_flags::cut;
    showValue(value, flags);
}

// Shows `value` as text. The text is rounded to the field's decimals: the field holds the value behind it, as it
// holds a typed one, so that reading the text back does not round the value.
void QVX_H_LineEdit::showValue(double value, int flags) {
    State& s = *state_;
    const QString shown = valueText(value, flags);
    s.roundedText = (s.desc.bitctrl & bits::upper_case) ? shown.toUpper() : shown;
    s.roundedValue = value;
    // The value the program sets is the field's, also one its text does not read back as.
    s.taken.val = value;
    s.taken.list = s.desc.valList;
    setVal(shown);
}

double QVX_H_LineEdit::getVal() const {
    return state_ ? state_->desc.val : no_value;
}

bool QVX_H_LineEdit::getValList(std::vector<double>* out) const {
    if (!state_ || !out)
        return false;
    if (state_->desc.bitctrl & (bits::multiple_input | bits::formula_input))
        *out = state_->desc.valList;
    else
        *out = {state_->desc.val};
    return true;
}

QString QVX_H_LineEdit::getValListText() const {
    if (!state_)
        return QString();
    const State& s = *state_;
    QString text;
    if ((s.desc.bitctrl & bits::multiple_input) && s.desc.valList.size() > 1)
        text = "=";
    if (s.errorState > 0)
        return text + "?";
    QStringList values;
    for (const double value : s.desc.valList)
        values << textKind(text_flags::general, s.usedKind, value, s.usedFak, QString(), s.defaultText);
    return text + values.join(",");
}

QString QVX_H_LineEdit::getText() const {
    return state_ ? state_->desc.text : QString();
}

void QVX_H_LineEdit::setEntriesAreValues(bool entriesAreValues) {
    entriesAreValues_ = entriesAreValues;
}

void QVX_H_LineEdit::setDefaultText(const QString& text, bool apply) {
    if (!state_)
        return;
    State& s = *state_;
    if (text.isNull())
        s.defaultText = s.desc.defaultVal == no_value ? QString("") : defaultWord();
    else
        s.defaultText = text;
    if (apply && s.desc.val == no_value) {
        s.desc.text = s.defaultText;
        QLineEdit::setText(s.defaultText);
    }
    const bool fitWidth = s.desc.bitctrl & bits::width_from_limits;
    setMinMax(s.desc.minVal, s.desc.maxVal, &fitWidth);
}

QString QVX_H_LineEdit::getDefaultText() const {
    return state_ ? state_->defaultText : QString();
}

void QVX_H_LineEdit::setMultiInput(const StructLineEditMultiInput& multi) {
    if (state_)
        state_->desc.multiInput = multi;
}

void QVX_H_LineEdit::setDRALIXInput(const StructLineEditDRALIXInput& dralix) {
    if (!state_)
        return;
    auto& own = state_->desc.dralixInput;
    own.minCount = dralix.minCount;
    own.maxCount = dralix.maxCount;
    own.scope = dralix.scope;
    own.version = dralix.version;
}

StructLineEditDRALIXInput QVX_H_LineEdit::getDRALIXInput() const {
    return state_ ? state_->desc.dralixInput : StructLineEditDRALIXInput();
}

StrLineEdit& QVX_H_LineEdit::getStrLineEdit() {
    static StrLineEdit none;
    if (!state_) {
        none = StrLineEdit();
        return none;
    }
    return state_->desc;
}

int QVX_H_LineEdit::usedKind() const {
    return state_ ? state_->usedKind : 0;
}
std::uint32_t QVX_H_LineEdit::usedBitctrl() const {
    return state_ ? state_->desc.bitctrl : 0;
}
double QVX_H_LineEdit::usedFak() const {
    return state_ ? state_->usedFak : 1.0;
}

int QVX_H_LineEdit::getErrorState() const {
    return state_ ? state_->errorState : 0;
}

int QVX_H_LineEdit::getErrorState(StructLineEditErrorValues* err) const {
    if (state_ && err)
        *err = state_->errValues;
    return getErrorState();
}

void QVX_H_LineEdit::setErrorState(int state, const StructLineEditErrorValues& err) {
    if (!state_)
        return;
    state_->errorState = state;
    state_->errValues = err;
}

void QVX_H_LineEdit::setEnabled(bool enabled) {
    if (enabled && isEnabled())
        return;
    QLineEdit::setEnabled(enabled);
}

void QVX_H_LineEdit::setRed() {
    if (state_ && (state_->desc.bitctrl & bits::never_red))
        return;
    QPalette colours = palette();
    const QColor error(230, 20, 20, 255);
    colours.setColor(QPalette::Text, error);
    colours.setColor(QPalette::WindowText, error);
    setPalette(colours);
}

void QVX_H_LineEdit::setForeGround() {
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
}

void QVX_H_LineEdit::setTooltip(const QString& tooltip, bool addToolTip) {
    if (!state_)
        return;
    state_->toolTipText = tooltip;
    if (!addToolTip)
        return;
    setToolTip(tooltip);
    state_->customToolTip = true;
}

void QVX_H_LineEdit::setTooltip(const QString& tooltip) {
    setTooltip(tooltip, true);
}

void QVX_H_LineEdit::emitEdited() {
    const int id = state_ ? state_->desc.id : 0;
    emit edited(id);
    emit edited(objectName());
}

void QVX_H_LineEdit::emitNewInput(const QString& text) {
    const int id = state_ ? state_->desc.id : 0;
    emit newInput(text, id);
    emit newInput(text, objectName());
}
