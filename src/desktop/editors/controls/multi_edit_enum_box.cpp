/*
 * Shows in a combo box the one value that several objects share, or a various entry when they
 * differ. A read pass starts with reset() and hands each value to readValue(), which compares it
 * with the current selection. While m_dataVaries is set, getCurrentValue() answers empty; a choice
 * by the user clears the flag and announces the new value.
 */
#include "qvx/editors/multi_edit_enum_box.h"

#include <qvx/qt/combo_box.h>
#include <qvx/qt/formatting.h>

#include <QSignalBlocker>

#include "support/assertion.h"

namespace qvx::qt {

MultiEditEnumBox* MultiEditEnumBox::create(QWidget* parent, const QString& label, AnyEqualFn const& eqFn) {
    if (!eqFn) {
        QVX_EDITORS_ASSERT("eqFn", detail::kControlsSource, __LINE__);
        return nullptr;
    }
    return new MultiEditEnumBox(parent, label, eqFn);
}

MultiEditEnumBox::MultiEditEnumBox(QWidget* parent, const QString& label, AnyEqualFn const& eqFn)
    : SimpleEnumBox(parent, label, eqFn) {
    if (!anyEqAvailable()) {
        QVX_EDITORS_ASSERT("anyEqAvailable()", detail::kControlsSource, __LINE__);
    }
    // An editable box can leave or regain the various entry by typing alone, so the flag follows
    // the text as well as the chosen item.
    qvx_connect(&combo(), SIGNAL(editTextChanged(QString)), this, SLOT(onLineEditTextChanged()));
    qvx_connect(&combo(), SIGNAL(activated(int)), this, SIGNAL(activated(int)));
}

void MultiEditEnumBox::reset() {
    // No entry is selected here: the next read decides what the box shows.
    m_dataVaries = false;
    m_firstRead = true;
    combo().removeVarious();
}

void MultiEditEnumBox::readValue(const boost::any& value) {
    // A fixed box keeps its earlier choice for a value it has no entry for, which the objects do not hold;
    // without entries it answers no value anyway.
    if (m_firstRead && !combo().isEditable() && !values().empty() && indexOfValue(value) < 0) {
        forceVaries();
        return;
    }
    read_into(*this, m_firstRead, m_dataVaries, value,
              [&](const boost::any& v) { return anyEq(v, const_cast<MultiEditEnumBox*>(this)->getSelectedValue()); });
}

boost::any MultiEditEnumBox::getCurrentValue() const {
    return dataVaries() ? boost::any() : const_cast<MultiEditEnumBox*>(this)->getSelectedValue();
}

// While the box varies, its text is not judged, whatever typedTextRefused() would answer.
bool MultiEditEnumBox::inputRefused() const {
    return !dataVaries() && typedTextRefused();
}

void MultiEditEnumBox::setValue(const boost::any& value) {
    selectByValue(value);
}

void MultiEditEnumBox::forceVaries() {
    m_dataVaries = true;
    m_firstRead = false;
    // Showing the various entry is no edit: blocked, the combo's text and activation signals reach
    // neither the slots here nor other receivers.
    const QSignalBlocker silence(&combo());
    combo().addVarious(true);
}

void MultiEditEnumBox::onSelected() {
    m_dataVaries = false;
    emit valueChanged();
}

void MultiEditEnumBox::onItemActivated(const QString&) {
    // The various entry chosen again is no value: the objects keep their different ones.
    if (combo().getCurrentId() == QVX_QT4_ComboBox::getVariousId()) {
        m_dataVaries = true;
        return;
    }
    m_dataVaries = false;
    emit valueChanged();
}

void MultiEditEnumBox::onLineEditTextChanged() {
    m_dataVaries = combo().getCurrentId() == QVX_QT4_ComboBox::getVariousId();
}

}  // namespace qvx::qt
