/*
 * Wraps a check box and a set of radio buttons as controls that are read and set by value. The
 * radio group makes one button per named value and keeps two maps, value to button for setting and
 * button to value for reading. Both maps are filled in the constructor and shrink together when a
 * button is destroyed, while the list of values stays as given. Placement goes through a layouter,
 * either the caller's or one the group owns.
 */
#include "qvx/editors/simple_choices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "support/assertion.h"

namespace qvx::qt {
namespace {

using detail::kControlsSource;

}  // namespace

SimpleCheckBox* SimpleCheckBox::create(const QString& label, QWidget* parent) {
    if (!parent) {
        QVX_EDITORS_ASSERT("parent", kControlsSource, 1238);
    }
    return new SimpleCheckBox(label, parent);
}

SimpleCheckBox::SimpleCheckBox(const QString& label, QWidget* parent)
    : QWidget(parent), m_check(new QCheckBox(label, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_check->setCheckable(true);
    layout->addWidget(m_check);
}

bool SimpleCheckBox::isChecked() const {
    return m_check->isChecked();
}

void SimpleCheckBox::setChecked(bool checked) {
    m_check->setChecked(checked);
}

SimpleRadioButtonGroup* SimpleRadioButtonGroup::create(const QString& label, const NamedValueList& values,
                                                       AnyEqualFn const& equalFn, const AnyLessFn& lessFn,
                                                       QWidget* parent, ILayouter* layouter, bool withGroupBox,
                                                       bool exclusive) {
    if (!parent) {
        QVX_EDITORS_ASSERT("parent", kControlsSource, 1445);
    }
    if (values.empty()) {
        QVX_EDITORS_ASSERT("!values.empty()", kControlsSource, 1446);
    }
    if (!equalFn) {
        QVX_EDITORS_ASSERT("equalFn", kControlsSource, 1447);
    }
    if (!lessFn) {
        QVX_EDITORS_ASSERT("lessFn", kControlsSource, 1448);
    }
    return new SimpleRadioButtonGroup(label, values, equalFn, lessFn, parent, layouter, withGroupBox, exclusive);
}

// The less function orders the value map, so it must be a strict weak ordering that can compare
// the listed values with each other.
SimpleRadioButtonGroup::SimpleRadioButtonGroup(const QString& label, const NamedValueList& values,
                                               AnyEqualFn const& equalFn, const AnyLessFn& lessFn, QWidget* parent,
                                               ILayouter* layouter, bool withGroupBox, bool exclusive)
    : QWidget(parent), m_equalFn(equalFn), m_lessFn(lessFn), m_values(values), m_value2button(AnyLess(lessFn)) {
    if (m_values.empty()) {
        QVX_EDITORS_ASSERT("!m_values.empty()", kControlsSource, 1594);
    }
    if (!layouter) {
        // Kept in a member so that the raw pointer used below stays valid; its presence also tells
        // later that the group lays out its own buttons.
        m_ownedLayouter = std::make_unique<VBoxLayouter>();
        layouter = m_ownedLayouter.get();
    }
    QWidget* buttonParent = this;
    QGroupBox* box = nullptr;
    if (withGroupBox) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        box = new QGroupBox(label, this);
        buttonParent = box;
    }
    // A caller's layouter without a group box places the buttons in the layout it already has; the group
    // lays out its own buttons otherwise.
    const bool ownLayout = withGroupBox || m_ownedLayouter;
    // The layouter is driven in a fixed order: creation on the buttons' parent, one add per
    // button, then the finish. A layout the caller already has gets only the adds.
    if (ownLayout) {
        layouter->onCreate(buttonParent);
    }
    // Radio buttons exclude the others of the widget they sit in; in a caller's layout that widget holds other
    // controls' buttons too, so a button group keeps the exclusion to this group's own.
    auto* group = exclusive || !ownLayout ? new QButtonGroup(this) : nullptr;
    for (const auto& [name, value] : m_values) {
        auto* button = new QRadioButton(name, buttonParent);
        layouter->onAdd(button);
        if (group) {
            // With -1 the button group assigns the id itself; buttons are found by pointer here,
            // not by id.
            group->addButton(button, -1);
        }
        // Of two values that compare equivalent, the later button takes the entry: with A and B
        // both standing for 1, selecting 1 checks B, yet a checked A still reads as 1.
        m_value2button[value] = button;
        m_button2value[button] = value;
        // When this signal arrives the radio button part is already gone, so the pointer serves
        // only as a key and must not be dereferenced.
        connect(button, &QObject::destroyed, this, [this, button] { forgetButton(button); });
    }
    if (ownLayout) {
        layouter->onFinish();
    }
    if (box) {
        layout()->addWidget(box);
    }
}

// Buttons in the group's own widget are deleted after it and need not be forgotten.
SimpleRadioButtonGroup::~SimpleRadioButtonGroup() {
    // The maps die before the base class deletes the child buttons; a connection still in place
    // would then call back into destroyed maps.
    for (const auto& [button, value] : m_button2value) {
        disconnect(button, &QObject::destroyed, this, nullptr);
    }
}

// A caller's layouter puts the buttons into its own widget, which may go before the group.
void SimpleRadioButtonGroup::forgetButton(QRadioButton* button) {
    m_button2value.erase(button);
    // This map is keyed by value, so the button has to be searched for; erasing returns the next
    // entry, which keeps the loop's iterator valid.
    for (auto entry = m_value2button.begin(); entry != m_value2button.end();) {
        entry = entry->second == button ? m_value2button.erase(entry) : std::next(entry);
    }
}

boost::any SimpleRadioButtonGroup::getSelectedValue() {
    // Stops at the first checked button in the map's order, not the list's, and so relies on the
    // buttons excluding each other.
    for (const auto& [button, value] : m_button2value) {
        if (!button) {
            QVX_EDITORS_ASSERT("it->first", kControlsSource, 1671);
        } else if (button->isChecked()) {
            return value;
        }
    }
    QVX_EDITORS_ASSERT("false", kControlsSource, 1675).debug("no button checked - returning default value");
    // Reached before any button is checked, or once the checked one was destroyed. The list is not
    // shortened with the buttons, so this value may no longer have one.
    return m_values.empty() ? boost::any() : m_values.front().second;
}

QRadioButton* SimpleRadioButtonGroup::buttonOf(const boost::any& value, int line, int nullLine) const {
    // Matches by the less function alone: two values are the same key when neither is less than
    // the other.
    const auto found = m_value2button.find(value);
    if (found == m_value2button.end()) {
        QVX_EDITORS_ASSERT("it != m_value2button.end()", kControlsSource, line).debug("value key not found");
        return nullptr;
    }
    if (!found->second) {
        QVX_EDITORS_ASSERT("it->second", kControlsSource, nullLine);
    }
    return found->second;
}

void SimpleRadioButtonGroup::setSelected(const boost::any& value) {
    // An unknown value, or one whose button was destroyed, leaves the present choice as it is.
    if (QRadioButton* button = buttonOf(value, 1660, 1664)) {
        button->setChecked(true);
    }
}

void SimpleRadioButtonGroup::setValueEnabled(const boost::any& value, bool enabled) {
    if (QRadioButton* button = buttonOf(value, 1641, 1645)) {
        // Disabling does not uncheck: a disabled button that is checked still supplies the
        // selected value.
        button->setEnabled(enabled);
    }
}

void SimpleRadioButtonGroup::setValuesEnabled(bool enabled) {
    for (const auto& [value, button] : m_value2button) {
        if (!button) {
            QVX_EDITORS_ASSERT("it->second", kControlsSource, 1652);
            continue;
        }
        button->setEnabled(enabled);
    }
}

}  // namespace qvx::qt
