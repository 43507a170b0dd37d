/*
 * Edits in one text field a value shared by several objects, and shows a varies text when they
 * differ. A read pass runs reset() and then readValue() for each object; getCurrentValue() answers
 * empty while the field varies or its text is invalid. Validation ties typing to that state: the
 * varies text sets the flag and a validated text clears it. Two further fields add a button whose
 * handler supplies a value, and the one for resetting can return a value other than the one it
 * displays.
 */
#include "qvx/editors/multi_edit_line_edit.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <optional>

#include "qvx/editors/editor_focus.h"
#include "qvx/editors/pictures.h"
#include "qvx/editors/value_changes.h"
#include "support/assertion.h"

namespace qvx::qt {
namespace {

using detail::kControlsSource;

constexpr unsigned int kFramelessFlag = 1;

}  // namespace

MultiEditLineEdit::MultiEditLineEdit(QWidget* parent, const QString& label, IValidator::pointer validator,
                                     boost::function<void()> fn, StructLineEdit* desc,
                                     StructLineEditDRALIXInput* input, unsigned int flags, ExpandDirection direction)
    : SimpleLineEdit(parent, label, std::move(validator), std::move(fn), desc, input, flags, direction) {
    // The flag is tested as a bit: flags of 1 or 3 give the white background, 2 does not.
    if (flags & kFramelessFlag) {
        setStyleSheet(QStringLiteral("* { background-color:white; }"));
    }
}

MultiEditLineEdit* MultiEditLineEdit::create(QWidget* parent, const QString& label, IValidator* validator,
                                             unsigned int flags, ExpandDirection direction) {
    return create(parent, label, validator, nullptr, nullptr, flags, direction);
}

MultiEditLineEdit* MultiEditLineEdit::create(QWidget* parent, const QString& label, IValidator* validator,
                                             StructLineEdit* desc, StructLineEditDRALIXInput* input,
                                             unsigned int flags, ExpandDirection direction) {
    return new MultiEditLineEdit(parent, label, IValidator::pointer(validator), {}, desc, input, flags, direction);
}

MultiEditLineEdit* MultiEditLineEdit::create(QWidget* parent, const QString& label, IValidator::pointer validator,
                                             unsigned int flags, ExpandDirection direction) {
    // The empty function is spelled out with its type so that the call picks the overload taking a
    // function, which does the construction.
    return create(parent, label, std::move(validator), boost::function<void()>(), flags, direction);
}

MultiEditLineEdit* MultiEditLineEdit::create(QWidget* parent, const QString& label, IValidator::pointer validator,
                                             boost::function<void()> fn, unsigned int flags,
                                             ExpandDirection direction) {
    return new MultiEditLineEdit(parent, label, std::move(validator), std::move(fn), nullptr, nullptr, flags, direction);
}

// The text stays in the field; only the flags of the read pass start anew.
void MultiEditLineEdit::reset() {
    m_dataVaries = false;
    m_firstRead = true;
}

void MultiEditLineEdit::readValue(const boost::any& value) {
    // Values are compared as text, so two that textOf() writes alike count as equal even if their
    // types differ.
    read_into(*this, m_firstRead, m_dataVaries, value, [&](const boost::any& v) { return textOf(v) == heldText(); });
}

boost::any MultiEditLineEdit::getCurrentValue() const {
    if (dataVaries() || !isValueValid()) {
        return {};
    }
    return const_cast<MultiEditLineEdit*>(this)->getValue();
}

void MultiEditLineEdit::setValue(const boost::any& value) {
    // The blocker must last through the base call below; declared inside the if, it would end at
    // the closing brace and the load would be announced.
    std::optional<QSignalBlocker> silence;
    if (isLoading()) {
        silence.emplace(this);
    }
    // Cleared before the text goes in, so that a varying state set during the base call is not
    // overwritten.
    m_dataVaries = false;
    SimpleLineEdit::setValue(value);
}

void MultiEditLineEdit::forceVaries() {
    m_dataVaries = true;
    m_firstRead = false;
    showVaries();
}

// The flags are copied after the text, so whatever taking the text does to them is replaced by the
// other field's state. With m_firstRead copied too, this field goes on with a read pass where the
// other one stands.
void MultiEditLineEdit::copyStateFrom(const MultiEditLineEdit& other) {
    takeTextFrom(other);
    m_firstRead = other.m_firstRead;
    m_dataVaries = other.m_dataVaries;
}

// The varies text is never a value: edited back to it, by an undo or by typing it, the field varies again.
bool MultiEditLineEdit::vetoValidation(const QString& text) {
    if (!isVariesText(text)) {
        return false;
    }
    m_dataVaries = true;
    return true;
}

// A text that passed validation is one value meant for all objects, so the field no longer varies.
void MultiEditLineEdit::onValidated(const QString&, const boost::any&) {
    m_dataVaries = false;
}

void MultiEditLineEdit::addToRow(QToolButton* button) {
    // The cast gives null without a layout or with one that is not a box; the button then stays a
    // child of the field but gets no place in the row.
    auto* row = qobject_cast<QBoxLayout*>(layout());
    if (!row) {
        QVX_EDITORS_ASSERT("lay", kControlsSource, __LINE__);
        return;
    }
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(button);
}

MultiEditLineEditWithButton::MultiEditLineEditWithButton(IValidator* validator, int id)
    : MultiEditLineEdit(nullptr, QString(), IValidator::pointer(validator), {}, nullptr, nullptr, 0, Horizontal),
      m_id(id),
      m_btn(new QToolButton(this)) {
    m_btn->setObjectName(QStringLiteral("m_btn"));
    addToRow(m_btn);
}

MultiEditLineEditWithButton::MultiEditLineEditWithButton(IValidator* validator, int id, std::function<void(int)> fn)
    : MultiEditLineEditWithButton(validator, id) {
    // The field is the context of the connection, so the handler is dropped along with it. This
    // handler gets only the id and returns nothing, so the field's text is not touched here and a
    // read-only field may run it too.
    connect(m_btn, &QToolButton::clicked, this, [this, fn = std::move(fn)] {
        if (fn) {
            runEditorCommand(*this, [&] { fn(m_id); });
        }
    });
}

MultiEditLineEditWithButton::MultiEditLineEditWithButton(IValidator* validator, int id,
                                                         std::function<void(QWidget*, int, boost::any&)> fn)
    : MultiEditLineEditWithButton(validator, id) {
    connect(m_btn, &QToolButton::clicked, this, [this, fn = std::move(fn)] {
        if (!fn || edit().isReadOnly()) {
            return;  // a read-only field shows its button, but takes no value from it; nor without a handler
        }
        boost::any value;
        // The value is taken over only when the command reports success. A handler that leaves it
        // untouched passes an empty any to setValue().
        if (runEditorCommand(*this, [&] { fn(this, m_id, value); })) {
            setValue(value);
        }
    });
}

MultiEditLineEditWithResetButton::MultiEditLineEditWithResetButton(IValidator* validator, int id,
                                                                   std::function<void(int, boost::any&, boost::any&)> fn)
    : MultiEditLineEdit(nullptr, QString(), IValidator::pointer(validator), {}, nullptr, nullptr, 0, Horizontal),
      m_id(id),
      m_fn(std::move(fn)) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btn"));
    button->setIcon(QIcon(Pixmap::createOrDefault(L"control_repeat_blue.png")));
    button->setToolTip(QObject::tr("Reset to default.", "makeLineEditWithOptionalValue"));
    addToRow(button);
    // Qt emits textEdited for the user's edits but not for text set by code, so typing ends the
    // reset state while the text that onReset() puts in does not.
    connect(&edit(), &QLineEdit::textEdited, this, [this] { m_resetActive = false; });
    connect(button, &QToolButton::clicked, this, &MultiEditLineEditWithResetButton::onReset);
}

void MultiEditLineEditWithResetButton::onReset() {
    if (!m_fn || edit().isReadOnly()) {
        return;  // no handler tells what to reset to
    }
    // The handler fills two values: one to display and one to answer with. If it gives 10 as shown
    // and leaves resetValue empty, the field displays 10 while getCurrentValue() answers empty.
    boost::any shown;
    boost::any resetValue;
    if (!runEditorCommand(*this, [&] { m_fn(m_id, shown, resetValue); })) {
        return;  // the field went meanwhile, or the handler failed and the field keeps its value
    }
    MultiEditLineEdit::setValue(shown);
    m_resetActive = true;
    m_resetValue = resetValue;
}

void MultiEditLineEditWithResetButton::reset() {
    m_resetActive = false;  // a new read pass forgets an earlier reset
    MultiEditLineEdit::reset();
}

void MultiEditLineEditWithResetButton::setValue(const boost::any& value) {
    m_resetActive = false;  // a value the caller sets replaces the reset one
    MultiEditLineEdit::setValue(value);
}

boost::any MultiEditLineEditWithResetButton::getCurrentValue() const {
    // Varying is asked first, so a field forced to vary after a reset answers empty rather than
    // the reset value.
    if (dataVaries()) {
        return {};
    }
    return m_resetActive ? m_resetValue : MultiEditLineEdit::getCurrentValue();
}

void MultiEditLineEditWithResetButton::copyStateFrom(const MultiEditLineEdit& other) {
    MultiEditLineEdit::copyStateFrom(other);
    const auto* resettable = dynamic_cast<const MultiEditLineEditWithResetButton*>(&other);
    // A source without a reset button ends the reset state here; the old m_resetValue may then
    // remain, as it is read only while the flag is set.
    m_resetActive = resettable != nullptr && resettable->m_resetActive;
    if (m_resetActive) {
        m_resetValue = resettable->m_resetValue;
    }
}

MultiEdittWithButton::~MultiEdittWithButton() = default;

}  // namespace qvx::qt
