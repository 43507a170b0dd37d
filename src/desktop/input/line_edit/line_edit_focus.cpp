#include <qvx/editors/validator.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/xml_string.h>
#include <qvx/units/c_face.h>
#include <qvx/units/factor_scaling.h>
#include <qvx/units/input_context.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "line_edit_state.h"
#include "qvx/h/value_kinds.h"
#include "variables/variables_texts.h"

using namespace qvx::h;

namespace {

QVX_H_LineEdit::VariableServices& variable_services() {
    static QVX_H_LineEdit::VariableServices services;
    return services;
}

constexpr auto dralix_bits = bits::formula_input | bits::variable_input;

// The last digits a double written with 15 significant digits keeps, relative to its size.
constexpr double last_digits = 1e-13;

// The symbol a bare number of the unit kind is read in: that of the typed unit set, which may differ from the
// one shown. Empty for a kind the typed set does not know.
QString typed_unit_symbol(int kind) {
    try {
        const auto context = qvx::units::v1::get_active_input_context();
        return QString::fromStdString(context.unit_symbol(static_cast<qvx::units::v1::UnitId>(kind))).trimmed();
    } catch (const std::exception&) {
        return QString();
    }
}

// A member of a unit kind, by its symbol and the stored values one of it stands for.
struct MemberUnit {
    QString symbol;
    double factor = 0;
};

// The unit a unit kind's values are written in where the unit shown cannot hold them: the one they are stored in
// (the metre for lengths), its member of factor 1; for a kind without one, its member of the largest factor, in
// which the numbers are smallest. Empty where the kind has no member with a name.
MemberUnit stored_unit(int kind) {
    constexpr int most_members = 100;
    std::vector<int> members(most_members);
    members.resize(static_cast<std::size_t>(std::max(qvx_unit_compatible(kind, 0, members.data(), most_members), 0)));
    MemberUnit best;
    for (const int member : members) {
        char name[64] = {};
        const double factor = qvx_get_unitd(member, 1);
        if (!std::isfinite(factor) || factor <= 0 || !qvx_get_unit_name(member, 1, name, sizeof name))
            continue;
        if (factor == 1.0)
            return {QString::fromUtf8(name), factor};
        if (factor > best.factor)
            best = {QString::fromUtf8(name), factor};
    }
    return best;
}

// The events through which the user changes the text: keys, input methods, drops, the context menu's paste and
// undo, and the paste of the selection by the middle button.
bool edits_text(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}

}  // namespace

void QVX_H_LineEdit::setVariableServices(VariableServices services) {
    variable_services() = std::move(services);
}

// Return and a lost focus finish the input; Qt reports that (editingFinished) only for acceptable text. A popup
// that takes the focus (the offered variable names, a context menu) leaves the input unfinished.
bool QVX_H_LineEdit::finishesEditing(const QEvent* event) const {
    if (event->type() == QEvent::FocusOut)
        return static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool QVX_H_LineEdit::event(QEvent* event) {
    if (state_ && event->type() == QEvent::ToolTip && state_->customToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = getTooltip();
        if (!tip.isEmpty() && rect().isValid())
            QToolTip::showText(mapToGlobal(help->pos()), tip, this, rect());
        return true;
    }
    if (state_ && refusesLongInsertion(event))
        return true;
    const bool unfinished = state_ && finishesEditing(event) && !hasAcceptableInput();
    const bool editing = state_ && edits_text(event);
    const bool wasEditing = editing ? std::exchange(state_->userEditing, true) : false;
    const bool handled = QVX_QT_LineEdit::event(event);
    if (editing && state_)
        state_->userEditing = wasEditing;
    if (unfinished && state_) {
        slotFocusOut();
        if (state_->readOnFinish)
            readUnacceptedInput();
    }
    return handled;
}

void QVX_H_LineEdit::setReadOnFinish(bool read) {
    if (state_)
        state_->readOnFinish = read;
}

// As `readValCall`, but a field whose window is being hidden (a dialog cancelled or closed) reads without naming what
// is wrong: the input goes with the window, and a message would come after the user left it.
void QVX_H_LineEdit::readUnacceptedInput() {
    if (!window()->isHidden()) {
        readValCall();
        return;
    }
    bool quiet = false;
    if (readVal(&quiet, false) <= 0)
        emitEdited();
}

void QVX_H_LineEdit::focusInEvent(QFocusEvent* event) {
    if (state_ && (state_->desc.bitctrl & bits::list_or_formula) && state_->listShown) {
        state_->listShown = false;
        if (!state_->rawText.isNull())
            showText(state_->rawText);
    }
    QVX_QT_LineEdit::focusInEvent(event);
}

void QVX_H_LineEdit::makeRoomFor(const QString& text) {
    if (state_ && state_->readsNumbers())
        qvx::qt::lift_maximum_for(*this, text);
}

// Puts a text into the field without checking it as input. A number, list or formula is held whole, however long:
// cut, a list would lose its last values and a formula change. A plain text is cut to the maximum length between
// whole characters.
void QVX_H_LineEdit::showText(const QString& text) {
    makeRoomFor(text);
    state_->settingText = true;
    qvx::qt::set_whole_text(*this, text);
    state_->settingText = false;
}

void QVX_H_LineEdit::slotFocusOut() {
    if (!state_)
        return;
    State& s = *state_;
    const auto bitctrl = s.desc.bitctrl;
    if (bitctrl & bits::keep_text_on_leave)
        return;
    const bool variable = (bitctrl & bits::variable_input) && !text().startsWith('=');
    const bool list = (bitctrl & (bits::multiple_input | bits::formula_input)) && s.usedKind >= -10;
    if (variable || list) {
        const QString listText = getValListText();
        if (listText.isNull())
            return;
        s.listShown = true;
        showText(listText);
        return;
    }
    // A refused input stays as typed, to be mended.
    if (s.desc.kind <= 0 || (text().isEmpty() && s.desc.val == no_value) || s.errorState > 0)
        return;
    // An entry of a combo box whose entries stand for themselves ("60" chosen beyond the limits) is no typed length:
    // read as one, it would be refused and the choice lost.
    auto* combo = qobject_cast<QVX_QT4_ComboBox*>(parentWidget());
    if (combo && !entriesAreValues_ && combo->getId(text()) != QVX_QT4_ComboBox::undefinedValue)
        return;
    auto* unit = unitValidator();
    if (!unit || !readsUnit(text()))
        return;
    boost::any value;
    if (!unit->validateWhenFinished(text(), value, {}))
        return;
    // A chosen number entry of a combo whose entries are values is a number of the unit shown, which the field holds:
    // read again as typed, it is one of the typed set's unit.
    if (combo && entriesAreValues_ && combo->getId(text()) != QVX_QT4_ComboBox::undefinedValue)
        value = s.desc.val;
    // The input is shown again in the field's unit and decimals. A value the unit validator's text cannot stand for
    // (see `unitValueText`) stays as typed, which reads back.
    const auto* stored = boost::any_cast<double>(&value);
    const QString formatted = stored ? unitValueText(*stored) : unit->reformat(value, {});
    if (formatted.isEmpty() || formatted == text())
        return;
    // The text shown is rounded to the field's decimals: an input already read keeps the value it gave (2 m
    // shown as "6.56 ft" stays 2 m), also when the shown text is read again.
    if (s.errorState == 0 && s.desc.text == text()) {
        s.roundedText = formatted;
        s.roundedValue = s.desc.val;
    }
    setVal(formatted);
}

void QVX_H_LineEdit::mousePressEvent(QMouseEvent* event) {
    QVX_QT_LineEdit::mousePressEvent(event);
}

void QVX_H_LineEdit::mouseReleaseEvent(QMouseEvent* event) {
    QVX_QT_LineEdit::mouseReleaseEvent(event);
    if (state_ && state_->selectAllOnRelease) {
        state_->selectAllOnRelease = false;
        selectAll();
    }
}

void QVX_H_LineEdit::slotFocusIn(int currentId) {
    auto* combo = qobject_cast<QVX_QT4_ComboBox*>(parentWidget());
    if (!state_ || !combo)
        return;
    if (combo->getId(currentId) != QVX_QT4_ComboBox::undefinedValue)
        state_->selectAllOnRelease = true;
}

void QVX_H_LineEdit::contextMenuEvent(QContextMenuEvent* event) {
    const bool offersEditor = state_ && (state_->desc.bitctrl & bits::edit_variables_menu) &&
                              (state_->desc.bitctrl & dralix_bits) && variable_services().edit;
    if (!offersEditor) {
        // As Qt's own menu: it goes when closed, and the field is not held in a loop of its own meanwhile.
        QMenu* menu = createStandardContextMenu();
        guardPaste(*menu);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        return;
    }
    {
        const QSignalBlocker quiet(this);
        std::unique_ptr<QMenu> menu(createStandardContextMenu());
        guardPaste(*menu);
        menu->addSeparator();
        menu->addAction(tr("Edit variables"), this, &QVX_H_LineEdit::slotEditVariables);
        menu->exec(event->globalPos());
    }
    setVal(text());
}

void QVX_H_LineEdit::slotEditVariables() {
    if (state_ && variable_services().edit)
        variable_services().edit(state_->desc.dralixInput.scope, this);
}

// The field's own text, not the one typed: the field may have dropped half of a character from a paste.
void QVX_H_LineEdit::slotTypedOverList(const QString&) {
    // The values shown stood for the input read last; what the user types over them is the input now.
    if (state_ && state_->listShown) {
        state_->listShown = false;
        state_->rawText = text();
    }
}

void QVX_H_LineEdit::slotUpdateCompleater(const QString& typed) {
    if (!state_ || !(state_->desc.bitctrl & dralix_bits) || !variable_services().names)
        return;
    // Also while the last offer is shown: keys that delete back to a "#" leave it open over the entries of the text
    // it was made for, which would replace what is typed now.
    if (!typed.endsWith('#') || typed.endsWith("##"))
        return;
    const int scope = state_->desc.dralixInput.scope;
    std::optional<QStringList> names = variable_services().names(scope);
    if (names && scope != 0) {
        const auto general = variable_services().names(0);
        names = general ? *names + *general : general;
    }
    if (!names) {
        // No offer would look like a scope without variables.
        QToolTip::showText(mapToGlobal(QPoint(0, height())), unreadVariablesText(), this);
        return;
    }
    if (names->isEmpty())
        return;
    QStringList entries;
    const QString before = typed.left(typed.size() - 1);
    for (const QString& name : *names)
        entries << before + (name.startsWith('#') ? name : "#" + name);
    // One offer for the field's life, its names renewed: the line edit deletes a completer it owns as soon as
    // another replaces it.
    if (!state_->completer) {
        state_->completer = new QCompleter(new QStringListModel(this), this);
        state_->completer->setCaseSensitivity(Qt::CaseInsensitive);
        setCompleter(state_->completer);
        // The line edit itself follows the entry chosen with the arrow keys only from its next focus on, once a key
        // has hidden the offer and shown it renewed (a "#" typed over a selection or pasted): the text would stay
        // unchosen. The offer is the context, as the line edit drops every link of the offer to it on losing focus.
        connect(state_->completer, qOverload<const QString&>(&QCompleter::highlighted), state_->completer,
                [this](const QString& entry) { setText(entry); });
    }
    QCompleter* offer = state_->completer;
    static_cast<QStringListModel*>(offer->model())->setStringList(entries);
    offer->setCompletionPrefix(typed);
    offer->complete();
}

QString QVX_H_LineEdit::writeXMLstring() const {
    if (!state_)
        return qvx_qt_writeXMLpart(qvx_qt_encodeXMLvalue(text()), objectName() + "_lineeditString");
    const State& s = *state_;
    // A field the user emptied is saved empty, not as the default value an empty input stands for, so that it
    // reads back empty.
    if (s.errorState == codes::empty && validatorState(codes::empty, s.desc.bitctrl) == QValidator::Acceptable &&
        typedInput().trimmed().isEmpty())
        return qvx_qt_writeXMLpart(QString(""), objectName() + "_lineeditString");
    const QString shown = savedInput();
    const bool listField = s.desc.bitctrl & bits::list_or_formula;
    // A value no unit shows has no text to be saved as, in any field: its number is saved.
    if (s.errorState <= 0 && holdsUnshownValue(typedInput()))
        return qvx_qt_writeXMLpart(qvx::xml::writeExact(s.desc.val), objectName() + "_lineeditVal");
    // A value computed by the program keeps every digit that gives it back; a typed one has 15 or fewer.
    if (!listField && s.desc.kind > 0 && s.errorState <= 0 && readsAsNumber(shown))
        return qvx_qt_writeXMLpart(qvx::xml::writeExact(s.desc.val), objectName() + "_lineeditVal");
    // So does a plain number whose text, rounded to its decimals or in exponent form, gives back another value.
    if (!listField && qvx::h::plainNumberKind(s.desc.kind) && s.errorState <= 0 && readsAsNumber(shown) &&
        shown.toDouble() != s.desc.val)
        return qvx_qt_writeXMLpart(qvx::xml::writeExact(s.desc.val), objectName() + "_lineeditVal");
    return qvx_qt_writeXMLpart(qvx_qt_encodeXMLvalue(shown), objectName() + "_lineeditString");
}

QString QVX_H_LineEdit::savedInput() const {
    if (!state_)
        return text();
    const State& s = *state_;
    const bool listField = s.desc.bitctrl & bits::list_or_formula;
    // Input the field refused is saved as typed, so that it reads back refused: its value and text are those of
    // the last key taken, or of a text in another unit.
    const bool refused = s.errorState > 0;
    const QString input = refused || (listField && s.listShown) ? typedInput() : s.desc.text;
    return listField ? listWithTypedUnits(input) : refused ? withTypedUnit(input) : input;
}

// What the user typed: the text shown, or behind the values a list or formula field shows, the input they came from.
QString QVX_H_LineEdit::typedInput() const {
    const State& s = *state_;
    return (s.desc.bitctrl & bits::list_or_formula) && s.listShown ? s.rawText : text();
}

// A unit list with the typed set's unit behind each of its bare numbers, so that it reads back as the same values
// in any unit set, where that text fits into the field. A formula field's input is given back as
// `formulaWithTypedUnit` gives it, and a list the field refuses as `withTypedUnit` does.
QString QVX_H_LineEdit::listWithTypedUnits(const QString& text) const {
    const State& s = *state_;
    const QString unit = typed_unit_symbol(s.desc.kind);
    if (s.desc.kind <= 0 || unit.isEmpty())
        return text;
    if (const QString whole = wholeValueText(text); !whole.isEmpty())
        return whole;
    if (s.desc.bitctrl & (bits::formula_input | bits::variable_input))
        return formulaWithTypedUnit(text, unit);
    bool quiet = false;
    // Reading the list again leaves the field as it is: only the value hooks need a field that may change.
    FieldCheck check = const_cast<QVX_H_LineEdit*>(this)->fieldCheck(&quiet);
    check.bareNumberUnit = unit;
    const FieldResult list = qvx::h::testVal(text, s.desc, check);
    if (list.code > 0)
        return withTypedUnit(text);
    // A list whose units would make it longer than the field takes stays bare: read back, it would be cut.
    return list.changed && list.text.size() <= maxLength() ? list.text : text;
}

// A formula's numbers, and those of variables without a unit, are of the typed set's unit: with that unit behind it
// ("2*125 mm") the formula reads back as the same values in any unit set. Input that reads otherwise with the unit,
// because it names a unit of its own or is refused, stays as typed, and a bare number gains the unit as
// `withTypedUnit` gives it.
QString QVX_H_LineEdit::formulaWithTypedUnit(const QString& text, const QString& unit) const {
    if (const QString bare = withTypedUnit(text); bare != text)
        return bare;
    bool quiet = false;
    // Reading the formula leaves the field as it is: only the value hooks need a field that may change.
    const FieldCheck check = const_cast<QVX_H_LineEdit*>(this)->fieldCheck(&quiet);
    const QString withUnit = text.trimmed() + " " + unit;
    const FieldResult typed = qvx::h::testVal(text, state_->desc, check);
    const FieldResult saved = qvx::h::testVal(withUnit, state_->desc, check);
    const auto same = [](double a, double b) { return std::abs(a - b) <= last_digits * std::abs(b); };
    const bool readsAlike = typed.code <= 0 && saved.code <= 0 && typed.list.size() == saved.list.size() &&
                            std::equal(typed.list.begin(), typed.list.end(), saved.list.begin(), same);
    return readsAlike && withUnit.size() <= maxLength() ? withUnit : text;
}

QString QVX_H_LineEdit::withTypedUnit(const QString& text) const {
    if (!state_ || state_->desc.kind <= 0)
        return text;
    const QString unit = typed_unit_symbol(state_->desc.kind);
    const QString withUnit = text.trimmed() + " " + unit;
    return !unit.isEmpty() && isBareNumber(text, withUnit) ? withUnit : text;
}

QString QVX_H_LineEdit::savedText(const QString& text) const {
    // A list field's text is its input or, after editing, the values it shows for that input: both are saved as the
    // field's own state keeps its input.
    if (state_ && (state_->desc.bitctrl & bits::multiple_input))
        return text == this->text() ? savedInput() : listWithTypedUnits(text);
    const QString whole = wholeValueText(text);
    return whole.isEmpty() ? withTypedUnit(text) : whole;
}

QString QVX_H_LineEdit::savedEntryText(const QString& entry) const {
    if (!state_ || state_->desc.kind <= 0)
        return savedText(entry);
    // Read as the field reads a chosen entry; reading leaves the field as it is.
    bool quiet = false;
    const FieldCheck check = const_cast<QVX_H_LineEdit*>(this)->fieldCheck(&quiet);
    const FieldResult read = qvx::h::testVal(entry, state_->desc, check);
    const std::optional<double> value =
        read.code <= 0 && read.valueSet ? std::optional(read.value) : unitEntryValue(entry, read.code);
    QString whole = value ? exactUnitText(*value) : QString();
    // A length beyond the doubles in the typed set's unit is written in the stored unit.
    if (whole.isEmpty() && value)
        whole = storedUnitText(*value);
    return whole.isEmpty() ? savedText(entry) : whole;
}

// The value held behind `text`, whole in the typed set's unit, where `text` is its rounded text and reads back as
// another value; else empty.
QString QVX_H_LineEdit::wholeValueText(const QString& text) const {
    // Only a text that gives back the very value stands for it: within the last digits, a value computed near a
    // short decimal would be saved as that decimal.
    if (!state_ || state_->roundedText.isEmpty() || text != state_->roundedText ||
        readsBackAs(withTypedUnit(text), state_->roundedValue, 0))
        return QString();
    const double value = state_->roundedValue;
    // A plain number has no unit to write it in: its digits that give it back, where its text gives another value.
    if (qvx::h::plainNumberKind(state_->desc.kind)) {
        bool isNumber = false;
        const double shown = text.toDouble(&isNumber);
        return isNumber && shown == value ? QString() : qvx::xml::writeExact(value);
    }
    const QString typed = exactUnitText(value);
    if (readsBackAs(typed, value, 0))
        return typed;
    // Where no double of the typed unit gives the value back, the stored unit's does, in every digit.
    constexpr int round_trip_digits = 17;
    const MemberUnit unit = stored_unit(state_->desc.kind);
    if (unit.symbol.isEmpty())
        return typed;
    const QString stored =
        QString::number(qvx::units::shown_in_unit(value, unit.factor), 'g', round_trip_digits) + " " + unit.symbol;
    return readsBackAs(stored, value, 0) ? stored : typed;
}

// `value` as a number of the typed set's unit with that unit behind it, when the field reads that text back as
// `value`; else empty. The number has 15 significant digits, or up to 17 where the field refuses those typed: a
// value at a limit can read back from 15 digits a little beyond it.
QString QVX_H_LineEdit::exactUnitText(double value) const {
    constexpr int fewest_digits = 15;
    constexpr int round_trip_digits = 17;
    auto* unit = unitValidator();
    const QString symbol = typed_unit_symbol(state_->desc.kind);
    boost::any one;
    if (!unit || symbol.isEmpty() || !unit->validate("1 " + symbol, one, {}) || one.type() != typeid(double))
        return QString();
    const double factor = boost::any_cast<double>(one);
    if (!std::isfinite(factor) || factor == 0)
        return QString();
    // The double of the unit that gives the value back, where the unit has one: a quotient can miss it by a bit.
    const double shown = qvx::units::shown_in_unit(value, factor);
    const auto written = [&](int digits) { return QString::number(shown, 'g', digits) + " " + symbol; };
    // A text that gives back the very value is taken before one within its last digits.
    for (const double tolerance : {0.0, last_digits}) {
        for (int digits = fewest_digits; digits <= round_trip_digits; ++digits) {
            const QString text = written(digits);
            if (readsBackAs(text, value, tolerance) && qvx_h_typedValue(state_->desc, text))
                return text;
        }
    }
    // A value beyond the limits is refused whatever its digits, as the field refuses it typed.
    const QString text = written(fewest_digits);
    return readsBackAs(text, value, last_digits) ? text : QString();
}

// `value` in the unit `stored_unit` gives, with its symbol behind it, in the fewest digits from 15 that read back as
// `value`; empty where no such text reads back.
QString QVX_H_LineEdit::storedUnitText(double value) const {
    constexpr int fewest_digits = 15;
    constexpr int round_trip_digits = 17;
    const MemberUnit unit = stored_unit(state_->desc.kind);
    for (int digits = fewest_digits; !unit.symbol.isEmpty() && digits <= round_trip_digits; ++digits) {
        const QString text = QString::number(value / unit.factor, 'g', digits) + " " + unit.symbol;
        if (readsBackAs(text, value, last_digits))
            return text;
    }
    return QString();
}

// The text of a value that no unit of the field's kind holds as a double (1e308 as a strain is 1e311 o/oo): its number
// in the unit `stored_unit` gives, worked out in a long double, and words that say it is too large to show. Typed, it
// reads as no number; the field holds the value behind it while it is shown untouched (`holdsUnshownValue`).
QString QVX_H_LineEdit::beyondUnitsText(double value) const {
    const MemberUnit unit = stored_unit(state_->desc.kind);
    if (unit.symbol.isEmpty())
        return tr("too large to show in any unit");
    const QString number = qvx::h::wideNumberText(static_cast<long double>(value) / unit.factor) + " " + unit.symbol;
    return tr("%1 (too large to show in any unit)").arg(number);
}

// Whether `text` is the field's own text of a value that no unit of its kind shows, which stands for that value.
bool QVX_H_LineEdit::holdsUnshownValue(const QString& text) const {
    if (!state_)
        return false;
    const State& s = *state_;
    return !s.roundedText.isEmpty() && text == s.roundedText && std::isfinite(s.roundedValue) &&
           text.compare(beyondUnitsText(s.roundedValue), Qt::CaseInsensitive) == 0;
}

// The unit validator's text of `value`, where it stands for `value`; empty where the field shows `value` in the
// stored unit instead. Near the top of the doubles that text can read as no number: beyond them in the unit shown
// (1e308 m in millimetres), rounded beyond them ("1.798e308 m5" for 1.7976931348623157e308), or beyond them in the
// unit it is written in, that of the typed unit set ("inf mm" for 2.5e305 m where millimetres are typed). Every other
// text the unit validator writes reads back.
QString QVX_H_LineEdit::unitValueText(double value) const {
    auto* unit = unitValidator();
    if (!unit || !std::isfinite(value * state_->usedFak))
        return QString();
    const QString text = unit->reformat(boost::any(value), {});
    return text.isEmpty() || !unitQuantity(text) ? QString() : text;
}

// Whether the unit validator reads `text` as `value`, to within `tolerance` of it relative to its size.
bool QVX_H_LineEdit::readsBackAs(const QString& text, double value, double tolerance) const {
    auto* unit = unitValidator();
    boost::any read;
    if (!unit || !std::isfinite(value) || !unit->validate(text, read, {}) || read.type() != typeid(double))
        return false;
    return std::abs(boost::any_cast<double>(read) - value) <= tolerance * std::abs(value);
}

// A bare number is one the field reads without a unit, a decimal or a fraction ("5 1/2"), which still reads as a
// number with the unit written behind it: a text that names a unit of its own does not.
bool QVX_H_LineEdit::isBareNumber(const QString& text, const QString& withUnit) const {
    return readsAsNumber(text) && readsAsNumber(withUnit);
}

// A unit field's text is a number when its unit validator reads it (a number with its unit), or when it is a
// bare number.
bool QVX_H_LineEdit::readsAsNumber(const QString& text) const {
    bool isNumber = false;
    text.toDouble(&isNumber);
    if (isNumber)
        return true;
    boost::any value;
    auto* unit = unitValidator();
    return unit && readsUnit(text) && unit->validate(text, value, {});
}

void QVX_H_LineEdit::readXMLstring(const QString& xml) {
    const QString number = qvx_qt_readXMLpart(xml, 0, objectName() + "_lineeditVal");
    if (!number.isEmpty()) {
        // A saved value that is no finite number, or one the field refuses, is damaged and leaves the field as it
        // was.
        bool isNumber = false;
        double value = number.toDouble(&isNumber);
        if (!isNumber || !std::isfinite(value))
            return;
        if (state_)
            value = qvx_h_savedValue(state_->desc, value);
        if (!state_ || qvx_h_takesValue(state_->desc, value))
            setVal(value);
        return;
    }
    QString stored = qvx_qt_readXMLpart(xml, 0, objectName() + "_lineeditString");
    if (stored.isNull())
        stored = qvx_qt_readXMLpart(xml, 0, objectName() + "_lineedit");
    if (stored.isNull())
        return;
    const QString text = qvx_qt_decodeXMLvalue(stored);
    if (text.trimmed().isEmpty()) {
        readEmptyState();
        return;
    }
    // A saved text that a single-value field refuses typed is damaged as well.
    if (state_ && !(state_->desc.bitctrl & bits::list_or_formula) && !qvx_h_takesText(*this, text))
        return;
    setVal(text);
    if (state_ && (state_->desc.bitctrl & bits::list_or_formula))
        slotFocusOut();
}

// A saved empty text empties the field where it takes empty input; one that refuses it keeps what it holds.
void QVX_H_LineEdit::readEmptyState() {
    if (!state_)
        return;
    bool quiet = false;
    const int code = qvx::h::testVal(QString(), state_->desc, fieldCheck(&quiet)).code;
    if (code != codes::empty || validatorState(code, state_->desc.bitctrl) != QValidator::Acceptable)
        return;
    setVal(QString());
    if (state_->desc.bitctrl & bits::list_or_formula)
        slotFocusOut();
}

double qvx_h_savedValue(const StructLineEdit& description, double value) {
    if (description.maxVal < description.minVal || (value >= description.minVal && value <= description.maxVal))
        return value;
    // A limit written with 15 significant digits can read back a little beyond itself; any other value beyond
    // it is one the field refuses.
    for (const double limit : {description.minVal, description.maxVal})
        if (value == qvx::xml::write(limit).toDouble())
            return limit;
    return value;
}
