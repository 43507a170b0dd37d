#include "qvx/editors/simple_line_edit.h"

#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/line_edit.h>

#include <QColor>
#include <QFocusEvent>
#include <algorithm>
#include <cmath>

#include "qvx/editors/editor_focus.h"
#include "qvx/editors/line_edit_impl.h"
#include "qvx/editors/value_changes.h"
#include "qvx/editors/value_history.h"
#include "support/assertion.h"

namespace qvx::qt {
namespace {

using detail::kControlsSource;

constexpr unsigned int kFramelessFlag = 1;
constexpr int kLayoutMargin = 2;
constexpr double kEditWidthShare = 0.6;
constexpr int kHintPadding = 12;
constexpr double kLeastWidthFactor = 0.01;
constexpr double kMostWidthFactor = 100.0;
const ValidationFlags kCLocale;

const QColor kInvalidTextColour(230, 20, 20, 255);

QString text_colour_sheet(const QString& colour) {
    return QStringLiteral("QLineEdit { color: %1; }").arg(colour);
}

/// The text of a field without validator: a std::wstring, or a std::string read as UTF-8; else nothing.
QString plain_text(const boost::any& value) {
    if (const auto* wide = boost::any_cast<std::wstring>(&value)) {
        return QString::fromStdWString(*wide);
    }
    if (const auto* narrow = boost::any_cast<std::string>(&value)) {
        return QString::fromStdString(*narrow);
    }
    return {};
}

}  // namespace

SimpleLineEdit::SimpleLineEdit(QWidget* parent, const QString& label, IValidator::pointer validator,
                               boost::function<void()> fn, StructLineEdit* desc, StructLineEditDRALIXInput* input,
                               unsigned int flags, ExpandDirection direction)
    : QWidget(parent), m_validator(std::move(validator)), m_clickFn(std::move(fn)) {
    if (direction == Horizontal) {
        m_layout = new QVX_QT_HBoxLayout(this, kLayoutMargin, -1, nullptr);
    } else {
        m_layout = new QVX_QT_VBoxLayout(this, kLayoutMargin, -1, nullptr);
    }
    if (!label.isEmpty()) {
        m_label = new QVX_QT_Label(label, this, nullptr, Qt::PlainText);
        m_layout->addWidget(m_label);
    }
    m_edit = new detail::LineEditImpl(this, flags, desc, input);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    if (flags & kFramelessFlag) {
        m_edit->setStylePart(detail::LineEditImpl::StylePart::Frame,
                             QStringLiteral("QLineEdit { border:0; background-color:white; }"));
        setStyleSheet(QStringLiteral("* { background-color:white; }"));
    }
    m_layout->addWidget(m_edit);
    connect(m_edit, &QLineEdit::editingFinished, this, &SimpleLineEdit::onEditingFinished);
    connect(m_edit, &QLineEdit::textEdited, this, &SimpleLineEdit::onTextEdited);
    m_unitString = new QVX_QT_Label(QString(), this, nullptr, Qt::PlainText);
    m_layout->addWidget(m_unitString);
    m_unitString->hide();
}

// The field loses the focus while the widgets below this one are destroyed, and announces the end of its
// editing to a control that is no longer whole.
SimpleLineEdit::~SimpleLineEdit() {
    disconnect(m_edit, nullptr, this, nullptr);
}

SimpleLineEdit* SimpleLineEdit::create(QWidget* parent, const QString& label, IValidator* validator,
                                       unsigned int flags, ExpandDirection direction) {
    return create(parent, label, IValidator::pointer(validator), flags, direction);
}

SimpleLineEdit* SimpleLineEdit::create(QWidget* parent, const QString& label, IValidator::pointer validator,
                                       unsigned int flags, ExpandDirection direction) {
    return create(parent, label, std::move(validator), boost::function<void()>(), flags, direction);
}

SimpleLineEdit* SimpleLineEdit::create(QWidget* parent, const QString& label, IValidator::pointer validator,
                                       boost::function<void()> fn, unsigned int flags, ExpandDirection direction) {
    return new SimpleLineEdit(parent, label, std::move(validator), std::move(fn), nullptr, nullptr, flags, direction);
}

QLineEdit& SimpleLineEdit::edit() {
    if (!m_edit) {
        QVX_EDITORS_ASSERT("m_edit", kControlsSource, 1119);
    }
    return *m_edit;
}

const QLineEdit& SimpleLineEdit::edit() const {
    if (!m_edit) {
        QVX_EDITORS_ASSERT("m_edit", kControlsSource, 1124);
    }
    return *m_edit;
}

IValidator& SimpleLineEdit::validator() {
    if (!m_validator) {
        QVX_EDITORS_ASSERT("m_validator", kControlsSource, 1129);
    }
    return *m_validator;
}

bool SimpleLineEdit::vetoValidation(const QString&) {
    return false;
}

void SimpleLineEdit::onValidated(const QString&, const boost::any&) {}

// Always the field's own text: a paste or drop cut to the maximum length may leave half of a character, which
// the line edit has dropped by now.
void SimpleLineEdit::onTextEdited(const QString&) {
    const QString text = m_edit->text();
    // The value held behind a rounded text goes with it once another text is typed. The varies text shown stays
    // known as such, so that an undo or a retyped text back to it is the varies state again.
    if (text != m_shownText) {
        m_shownValue = boost::any();
    }
    if (!m_validator) {
        m_valueValid = true;
        return;
    }
    if (vetoValidation(text)) {
        return;
    }
    boost::any value;
    m_valueValid = m_validator->validate(text, value, kCLocale);
    if (m_valueValid) {
        onValidated(text, value);
        m_edit->setStylePart(detail::LineEditImpl::StylePart::TextColour, text_colour_sheet(QStringLiteral("#000")));
    } else {
        m_edit->setStylePart(detail::LineEditImpl::StylePart::TextColour, text_colour_sheet(kInvalidTextColour.name()));
    }
    m_edit->setEditHint(m_validator->getEditHint(text));
}

void SimpleLineEdit::onEditingFinished() {
    onTextEdited(m_edit->text());
    const QString text = m_edit->text();
    if (vetoValidation(text)) {
        return;
    }
    if (m_validator) {
        // The text written for a value, finished again untouched, keeps that value.
        boost::any value;
        const bool shown = !m_shownValue.empty() && text == m_shownText;
        m_valueValid = shown || m_validator->validateWhenFinished(text, value, kCLocale);
        if (shown) {
            value = m_shownValue;
        }
        if (m_valueValid) {
            onValidated(text, value);
            showValue(value);
        }
    }
    emit valueChanged();
}

// The field may cut the text to its maximum length: the text it shows stands for the whole value.
void SimpleLineEdit::showValue(const boost::any& value) {
    showWhole(m_validator->reformat(value, kCLocale));
    m_shownText = m_edit->text();
    m_shownValue = value;
    m_variesShown = false;
}

// Qt's default maximum of 32,767 units is no limit the field was given: a longer text lifts it, is shown whole and
// can be edited at its end. A maximum given by `setMaxLength` cuts the text.
void SimpleLineEdit::showWhole(const QString& text) {
    if (!m_maxLengthGiven) {
        lift_maximum_for(*m_edit, text);
    }
    set_whole_text(*m_edit, text);
}

// Cut to a maximum of 0 or 1, the varies text reads like a value's text; the field keeps which of them it shows.
void SimpleLineEdit::showVaries() {
    set_whole_text(*m_edit, getVariesString());
    m_shownText = m_edit->text();
    m_shownValue = boost::any();
    m_variesShown = true;
}

// The copy starts from what the other field stands for, the whole text behind a cut one, and cuts it to its own
// maximum. The other's value is held only where this field would take it as it stands: within its own range and
// written alike; otherwise the text is taken as if typed.
void SimpleLineEdit::takeTextFrom(const SimpleLineEdit& other) {
    if (other.isVariesText(other.m_edit->text())) {
        showVaries();
    } else {
        const bool held = !other.m_shownValue.empty() && other.m_edit->text() == other.m_shownText &&
                          takesWhole(other, other.m_shownValue);
        showWhole(other.heldText());
        m_shownText = held ? m_edit->text() : QString();
        m_shownValue = held ? other.m_shownValue : boost::any();
        m_variesShown = false;
    }
    boost::any scratch;
    m_valueValid = !m_validator || !m_shownValue.empty() || m_validator->validate(m_edit->text(), scratch, kCLocale);
}

boost::any SimpleLineEdit::getValue() const {
    if (!m_validator) {
        return m_edit->text().toStdWString();  // a field without validator edits plain text
    }
    if (!m_shownValue.empty() && m_edit->text() == m_shownText) {
        return m_shownValue;
    }
    boost::any value;
    if (!validateFinishedText(*m_validator, m_edit->text(), value, kCLocale)) {
        QVX_EDITORS_ASSERT("ok", kControlsSource, 985).debug("getValue() failed to validate");
    }
    return value;
}

void SimpleLineEdit::setValue(const boost::any& value) {
    if (!m_validator) {
        showWhole(textOf(value));
        m_shownText = m_edit->text();
        m_shownValue = boost::any();
        m_variesShown = false;
        m_valueValid = true;
        return;
    }
    showValue(value);
    boost::any scratch;
    m_valueValid = m_validator->validate(heldText(), scratch, kCLocale);  // the whole text, not the cut one
}

QString SimpleLineEdit::textOf(const boost::any& value) const {
    return m_validator ? m_validator->reformat(value, kCLocale) : plain_text(value);
}

bool SimpleLineEdit::takesWhole(const SimpleLineEdit& other, const boost::any& value) const {
    if (!m_validator) {
        return false;
    }
    const QString whole = other.textOf(value);
    boost::any own;
    // A value of another type than the one this field reads is never held, nor given to its validator to write.
    if (!m_validator->validateWhenFinished(whole, own, kCLocale) || own.type() != value.type()) {
        return false;
    }
    return textOf(value) == whole && textOf(own) == whole;
}

QString SimpleLineEdit::heldText() const {
    const bool held = !m_shownValue.empty() && m_edit->text() == m_shownText;
    return held ? textOf(m_shownValue) : m_edit->text();
}

bool SimpleLineEdit::isVariesText(const QString& text) const {
    return text == getVariesString() || (m_variesShown && text == m_shownText);
}

void SimpleLineEdit::setValueHistory(boost::shared_ptr<ValueHistory> history) {
    m_valueHistory = history;
    m_edit->setValueHistory(std::move(history));
}

void SimpleLineEdit::addCurrentValueToValueHistory() {
    if (!m_validator) {
        QVX_EDITORS_ASSERT("m_validator", kControlsSource, 965);
    }
    const QString text = m_edit->text();
    if (m_valueHistory && !text.isEmpty() && !isVariesText(text)) {
        m_valueHistory->add(text.toStdWString());
    }
}

void SimpleLineEdit::setUnitString(const QString& unit) {
    if (!m_unitString) {
        QVX_EDITORS_ASSERT("m_unitString", kControlsSource, 971);
        return;
    }
    if (unit.isEmpty()) {
        m_unitString->clear();  // the size hints count a unit text, hidden or not
        m_unitString->hide();
        return;
    }
    m_unitString->setText(QStringLiteral("[") + unit + QStringLiteral("]"));
    m_unitString->show();
}

QToolButton* SimpleLineEdit::addButton(const boost::function<QString(const QString&)>& fn, const QPixmap& pixmap) {
    return m_edit->addButton(fn, pixmap);
}

void SimpleLineEdit::selectAll() {
    m_edit->selectAll();
}

void SimpleLineEdit::setAlignment(Qt::Alignment alignment) {
    m_edit->setAlignment(alignment);
}

void SimpleLineEdit::setEditMaximumWidth(int width) {
    m_edit->setMaximumWidth(width);
}

// A new maximum cuts the text shown, or leaves room for more of it: the field shows as much of the value it holds,
// or of the varies text, as now fits, and that text still stands for the whole value.
void SimpleLineEdit::setMaxLength(int length) {
    m_maxLengthGiven = true;
    const bool shown = m_edit->text() == m_shownText;
    const bool held = shown && !m_shownValue.empty();
    const bool varies = shown && m_variesShown;
    m_edit->setMaxLength(length);
    if (held) {
        m_edit->setText(textOf(m_shownValue));
    } else if (varies) {
        m_edit->setText(getVariesString());
    }
    drop_half_characters(*m_edit);
    if (shown) {
        m_shownText = m_edit->text();
    }
}

void SimpleLineEdit::setReadOnly(bool readOnly) {
    m_edit->setReadOnly(readOnly);
}

void SimpleLineEdit::setMinimumWidthFactor(double factor) {
    if (std::isnan(factor)) {
        return;  // no factor at all: the size hints keep the last one
    }
    m_minimumWidthFactor = std::clamp(factor, kLeastWidthFactor, kMostWidthFactor);
}

QSize SimpleLineEdit::combinedHint(QSize editHint, QSize unitHint, QSize labelHint) const {
    int width = static_cast<int>(m_minimumWidthFactor * (editHint.width() * kEditWidthShare));
    if (!m_unitString->text().isEmpty()) {
        width += unitHint.width();
    }
    if (m_label) {
        width += labelHint.width();
    }
    return {width + kHintPadding, editHint.height()};
}

QSize SimpleLineEdit::sizeHint() const {
    return combinedHint(m_edit->sizeHint(), m_unitString->sizeHint(), m_label ? m_label->sizeHint() : QSize());
}

QSize SimpleLineEdit::minimumSizeHint() const {
    return combinedHint(m_edit->minimumSizeHint(), m_unitString->minimumSizeHint(),
                        m_label ? m_label->minimumSizeHint() : QSize());
}

void SimpleLineEdit::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void SimpleLineEdit::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
}

void SimpleLineEdit::onClickedButton() {
    if (m_clickFn) {
        const boost::function<void()> click = m_clickFn;  // the click may take the field away
        runEditorCommand(*this, click);
    }
}

}  // namespace qvx::qt
