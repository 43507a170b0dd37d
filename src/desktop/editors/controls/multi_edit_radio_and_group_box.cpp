/*
 * Lets a group of radio buttons, or a checkable group box, stand for a value that several objects
 * share. In a read pass reset() restores a default, the first readValue() replaces it, and a later
 * differing one calls forceVaries(). The radio group then shows no button checked and the group
 * box is disabled, and getCurrentValue() answers empty for both. A click on a radio button, or
 * setValue() on either control, ends the varying state.
 */
#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

#include "qvx/editors/multi_edit_choices.h"
#include "support/assertion.h"

namespace qvx::qt {
namespace {

using detail::kControlsSource;

/// Unchecks a radio button that its own or its button group's exclusivity would keep checked.
void uncheck_exclusive(QRadioButton* button) {
    const QSignalBlocker silence(button);
    const bool autoExclusive = button->autoExclusive();
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so both kinds of
    // exclusivity are lifted for the one call and put back as they were found.
    button->setAutoExclusive(false);
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    if (group) {
        group->setExclusive(false);
    }
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (group) {
        group->setExclusive(exclusive);
    }
}

}  // namespace

MultiEditRadioButtonGroup* MultiEditRadioButtonGroup::create(const QString& label, const NamedValueList& values,
                                                             AnyEqualFn const& equalFn, const AnyLessFn& lessFn,
                                                             QWidget* parent, ILayouter* layouter, bool withGroupBox,
                                                             bool exclusive) {
    if (values.empty()) {
        QVX_EDITORS_ASSERT("!values.empty()", kControlsSource, __LINE__);
    }
    if (!lessFn) {
        QVX_EDITORS_ASSERT("lessFn", kControlsSource, __LINE__);
    }
    if (!equalFn) {
        QVX_EDITORS_ASSERT("equalFn", kControlsSource, __LINE__);
    }
    if (!parent) {
        QVX_EDITORS_ASSERT("parent", kControlsSource, __LINE__);
    }
    auto* group =
        new MultiEditRadioButtonGroup(label, values, equalFn, lessFn, parent, layouter, withGroupBox, exclusive);
    for (const auto& [button, value] : group->buttonValues()) {
        group->onButtonCreated(button);
    }
    return group;
}

MultiEditRadioButtonGroup::MultiEditRadioButtonGroup(const QString& label, const NamedValueList& values,
                                                     AnyEqualFn const& equalFn, const AnyLessFn& lessFn,
                                                     QWidget* parent, ILayouter* layouter, bool withGroupBox,
                                                     bool exclusive)
    : SimpleRadioButtonGroup(label, values, equalFn, lessFn, parent, layouter, withGroupBox, exclusive) {
    reset();
}

void MultiEditRadioButtonGroup::onButtonCreated(QRadioButton* button) {
    // Qt emits clicked for the user's clicks but not for setChecked(), so a selection made by code
    // does not pass through onClicked(); setValue() therefore announces itself.
    connect(button, &QRadioButton::clicked, this, &MultiEditRadioButtonGroup::onClicked);
}

boost::any MultiEditRadioButtonGroup::getValue() {
    return getSelectedValue();
}

void MultiEditRadioButtonGroup::onClicked(bool) {
    m_dataVaries = false;
    emit valueChanged();
}

void MultiEditRadioButtonGroup::reset() {
    m_dataVaries = false;
    m_firstRead = true;
    // The first value is a default that the first read replaces, since m_firstRead is set. An
    // empty list has no front() to take, and the choice is then left alone.
    if (!values().empty()) {
        setValue(values().front().second);
    }
    setEnabled(true);
    for (const auto& [button, value] : buttonValues()) {
        button->setAutoExclusive(true);
    }
}

// With buttons for 1 and 2, reads of 1, 1, 2 check the first button, keep it, then uncheck both. A
// first read of 7 finds no button and makes the group vary at once.
void MultiEditRadioButtonGroup::readValue(const boost::any& value) {
    if (m_firstRead) {
        setValue(value);
        m_firstRead = false;
        // A value without a button leaves another one checked, which the objects do not hold.
        if (!hasButtonFor(value)) {
            forceVaries();
            emit valueChanged();
        }
        return;
    }
    // Without an equality function nothing counts as equal, so the second read makes the group
    // vary.
    if (!m_dataVaries && !(equalFn() && equalFn()(value, getValue()))) {
        forceVaries();
        emit valueChanged();
    }
}

boost::any MultiEditRadioButtonGroup::getCurrentValue() const {
    return m_dataVaries ? boost::any() : const_cast<MultiEditRadioButtonGroup*>(this)->getValue();
}

void MultiEditRadioButtonGroup::setValue(const boost::any& value) {
    m_dataVaries = false;
    for (const auto& [button, held] : buttonValues()) {
        button->setAutoExclusive(true);
    }
    setSelected(value);
    emit valueChanged();
}

void MultiEditRadioButtonGroup::forceVaries() {
    m_dataVaries = true;
    m_firstRead = false;
    // The buttons stay enabled, so the user can still pick one value for all objects.
    for (const auto& [button, value] : buttonValues()) {
        uncheck_exclusive(button);
    }
}

MultiEditGroupBox* MultiEditGroupBox::create(const QString& title, QWidget* parent) {
    if (!parent) {
        QVX_EDITORS_ASSERT("parent", kControlsSource, __LINE__);
    }
    return new MultiEditGroupBox(title, parent);
}

MultiEditGroupBox::MultiEditGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    setCheckable(true);
    connect(this, &QGroupBox::clicked, this, &MultiEditGroupBox::onClicked);
    // A QGroupBox is checked by default once it is checkable, so the unchecked start has to be
    // set.
    setChecked(false);
    setEnabled(true);
}

void MultiEditGroupBox::onClicked(bool) {
    m_dataVaries = false;
    if (m_valueChangedEnabled) {
        emit valueChanged();
    }
}

void MultiEditGroupBox::reset() {
    setChecked(false);
    setEnabled(true);
    m_dataVaries = false;
    m_firstRead = true;
}

void MultiEditGroupBox::readValue(const boost::any& value) {
    // The pointer form of any_cast gives null instead of throwing. A value that is not a bool is
    // skipped and does not use up the first read.
    const auto* flag = boost::any_cast<bool>(&value);
    if (!flag) {
        return;
    }
    if (m_firstRead) {
        setChecked(*flag);
        m_firstRead = false;
    } else if (!m_dataVaries && *flag != isChecked()) {
        forceVaries();
    }
}

boost::any MultiEditGroupBox::getCurrentValue() const {
    return m_dataVaries ? boost::any() : boost::any(isChecked());
}

void MultiEditGroupBox::setValue(const boost::any& value) {
    const auto* flag = boost::any_cast<bool>(&value);
    if (!flag) {
        QVX_EDITORS_ASSERT("checked", kControlsSource, __LINE__);
        return;
    }
    setChecked(*flag);
    m_dataVaries = false;
    setEnabled(true);  // a varying box was disabled and could not be clicked again
    if (m_valueChangedEnabled) {
        emit valueChanged();
    }
}

void MultiEditGroupBox::forceVaries() {
    m_dataVaries = true;
    m_firstRead = false;
    // A group box has no third check state, so varying shows as disabled, which disables the
    // widgets inside it too. Both reset() and setValue() enable it again.
    setEnabled(false);
}

}  // namespace qvx::qt
