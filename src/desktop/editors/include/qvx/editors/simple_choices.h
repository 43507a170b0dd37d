#pragma once

// The plain choice controls: a check box for a boolean, and a group of radio buttons over named values.

#include <qvx/editors/any_predicates.h>
#include <qvx/editors/layouters.h>
#include <qvx/editors/text_validators.h>

#include <QWidget>

#include <map>
#include <memory>

class QCheckBox;
class QRadioButton;

namespace qvx::qt {

/// One checkable box for a boolean value.
class SimpleCheckBox : public QWidget {
    Q_OBJECT

  public:
    /// A box also without a parent, after an assertion.
    static SimpleCheckBox* create(const QString& label, QWidget* parent);

    bool isChecked() const;
    virtual void setChecked(bool checked);

  protected:
    SimpleCheckBox(const QString& label, QWidget* parent);
    QCheckBox* checkBox() const { return m_check; }

  private:
    QCheckBox* m_check;
};

/// One radio button per (name, value) pair, optionally in a titled group box and an exclusive button group,
/// placed by a layouter (a vertical box of its own when none is given). With a group box the layouter is
/// created on it and finished after the last button; without one, the group's own layouter is created on the
/// group's widget, while a caller's layouter places the buttons in the layout it already has and is left
/// for its caller to finish. The buttons of a group exclude only each other, also among other controls' buttons
/// in a caller's layout. Values are looked up
/// by the creator's ordering; a later value equivalent to an earlier one takes over its lookup.
class SimpleRadioButtonGroup : public QWidget {
    Q_OBJECT

  public:
    /// Reports each missing argument (no parent, no pairs, no equality, no ordering) and builds all the same.
    static SimpleRadioButtonGroup* create(const QString& label, const NamedValueList& values, AnyEqualFn const& equalFn,
                                          const AnyLessFn& lessFn, QWidget* parent, ILayouter* layouter,
                                          bool withGroupBox, bool exclusive);
    ~SimpleRadioButtonGroup() override;

    /// The checked button's value; with none checked, after an assertion, the first pair's value.
    boost::any getSelectedValue();
    /// Checks the value's button; a value not in the group changes nothing, after an assertion.
    void setSelected(const boost::any& value);
    void setValueEnabled(const boost::any& value, bool enabled);
    void setValuesEnabled(bool enabled);

  protected:
    SimpleRadioButtonGroup(const QString& label, const NamedValueList& values, AnyEqualFn const& equalFn,
                           const AnyLessFn& lessFn, QWidget* parent, ILayouter* layouter, bool withGroupBox,
                           bool exclusive);

    const NamedValueList& values() const { return m_values; }
    AnyEqualFn equalFn() const { return m_equalFn; }
    /// The button of the value; null, after the assertion reported at `line` (or `nullLine` for a null button).
    QRadioButton* buttonOf(const boost::any& value, int line, int nullLine) const;
    /// Whether the value has a button, by the creator's ordering; nothing is reported.
    bool hasButtonFor(const boost::any& value) const { return m_value2button.count(value) > 0; }
    const std::map<QRadioButton*, boost::any>& buttonValues() const { return m_button2value; }

  private:
    void forgetButton(QRadioButton* button);

    AnyEqualFn m_equalFn;
    AnyLessFn m_lessFn;
    NamedValueList m_values;
    std::map<boost::any, QRadioButton*, AnyLess> m_value2button;
    std::map<QRadioButton*, boost::any> m_button2value;
    std::unique_ptr<ILayouter> m_ownedLayouter;
};

}  // namespace qvx::qt
