#pragma once

// The choice editor of several selected objects.

#include <qvx/editors/multi_edit.h>
#include <qvx/editors/simple_enum_box.h>

namespace qvx::qt {

/// An enum box as a multi-edit control. Differing values show the combo box's various entry (id 1234)
/// until `reset()`; every selection, by the user or by `setValue`, announces `valueChanged()`, except the user
/// choosing the various entry again, which keeps the varies state. The combo box's `activated(int)` is forwarded.
class MultiEditEnumBox : public SimpleEnumBox, public MultiEditControlBase {
    Q_OBJECT
    Q_INTERFACES(qvx::qt::MultiEditControlBase)

  public:
    /// Null, after an assertion, without an equality.
    static MultiEditEnumBox* create(QWidget* parent, const QString& label, AnyEqualFn const& eqFn);

    /// Removes the various entry; the next value read selects its item.
    void reset() override;
    void readValue(const boost::any& value) override;
    bool dataVaries() const override { return m_dataVaries; }
    boost::any getCurrentValue() const override;
    /// A typed text that is no entry's name and that the validator refuses, not the varies entry.
    bool inputRefused() const override;
    void setValue(const boost::any& value) override;
    void forceVaries() override;

  private slots:
    void onItemActivated(const QString& text) override;
    void onLineEditTextChanged();

  private:
    MultiEditEnumBox(QWidget* parent, const QString& label, AnyEqualFn const& eqFn);
    void onSelected() override;

    bool m_dataVaries = false;
    bool m_firstRead = true;
};

}  // namespace qvx::qt
