#pragma once

// The text editor of several selected objects, and its variants with an action button and a reset button.

#include <qvx/editors/button_configuration.h>
#include <qvx/editors/multi_edit.h>
#include <qvx/editors/simple_line_edit.h>

#include <functional>
#include <vector>

class QToolButton;

namespace qvx::qt {

/// A validating line edit as a multi-edit control. Differing values show the varies text, which is never
/// validated, and no current value until the user enters a valid text. Values are compared by their texts,
/// so values that format alike are equal. The change signal is `valueChanged()`.
class MultiEditLineEdit : public SimpleLineEdit, public MultiEditControlBase {
    Q_OBJECT
    Q_INTERFACES(qvx::qt::MultiEditControlBase)

  public:
    /// The control takes ownership of the validator.
    static MultiEditLineEdit* create(QWidget* parent, const QString& label, IValidator* validator, unsigned int flags,
                                     ExpandDirection direction);
    static MultiEditLineEdit* create(QWidget* parent, const QString& label, IValidator* validator,
                                     StructLineEdit* desc, StructLineEditDRALIXInput* input, unsigned int flags,
                                     ExpandDirection direction);
    static MultiEditLineEdit* create(QWidget* parent, const QString& label, IValidator::pointer validator,
                                     unsigned int flags, ExpandDirection direction);
    static MultiEditLineEdit* create(QWidget* parent, const QString& label, IValidator::pointer validator,
                                     boost::function<void()> fn, unsigned int flags, ExpandDirection direction);

    /// Keeps the text until the next `readValue`.
    void reset() override;
    void readValue(const boost::any& value) override;
    bool dataVaries() const override { return m_dataVaries; }
    /// Empty while varying or while the text is not valid; else the text's value.
    boost::any getCurrentValue() const override;
    /// A text that the validator refuses, not the varies text.
    bool inputRefused() const override { return !dataVaries() && !isValueValid(); }
    /// Shows the value; while loading, without any signal.
    void setValue(const boost::any& value) override;
    void forceVaries() override;

    /// Takes over the other control's text, the value it holds behind it, and its read-pass state.
    virtual void copyStateFrom(const MultiEditLineEdit& other);

  protected:
    MultiEditLineEdit(QWidget* parent, const QString& label, IValidator::pointer validator, boost::function<void()> fn,
                      StructLineEdit* desc, StructLineEditDRALIXInput* input, unsigned int flags,
                      ExpandDirection direction);

    /// Appends the button to the control's row; reports "lay" when the control has no layout.
    void addToRow(QToolButton* button);

  private:
    bool vetoValidation(const QString& text) override;
    void onValidated(const QString& text, const boost::any& value) override;

    bool m_dataVaries = false;
    bool m_firstRead = true;
};

/// A multi-edit line edit with a tool button ("m_btn") that calls a handler with the control's id. Without a
/// handler (an empty function) the click does nothing.
class MultiEditLineEditWithButton : public MultiEditLineEdit {
    Q_OBJECT

  public:
    /// The click calls `fn(id)`.
    MultiEditLineEditWithButton(IValidator* validator, int id, std::function<void(int)> fn);
    /// The click calls `fn(this, id, v)` with an empty `v`, then shows `v`, whatever it holds then; a read-only
    /// field ignores the click.
    MultiEditLineEditWithButton(IValidator* validator, int id, std::function<void(QWidget*, int, boost::any&)> fn);

    QToolButton* getButton() const { return m_btn; }

  private:
    MultiEditLineEditWithButton(IValidator* validator, int id);

    std::vector<ButtonConfiguration> m_buttons;
    int m_id;
    QToolButton* m_btn;
};

/// A multi-edit line edit with a reset button ("btn"). A click asks `fn(id, shown, reset)` for the value
/// to show and the value to report; the reset value is reported until the user edits the text, a new read
/// pass begins or the caller sets a value. A read-only field, or one given an empty `fn`, ignores the click.
class MultiEditLineEditWithResetButton : public MultiEditLineEdit {
    Q_OBJECT

  public:
    MultiEditLineEditWithResetButton(IValidator* validator, int id, std::function<void(int, boost::any&, boost::any&)> fn);

    void reset() override;
    void setValue(const boost::any& value) override;
    boost::any getCurrentValue() const override;
    /// Also takes over the reset value that a control with a reset button reports, and forgets an earlier reset
    /// of this one otherwise.
    void copyStateFrom(const MultiEditLineEdit& other) override;
    /// Never while the reset value is reported.
    bool inputRefused() const override { return !m_resetActive && MultiEditLineEdit::inputRefused(); }

  private:
    void onReset();

    int m_id;
    std::function<void(int, boost::any&, boost::any&)> m_fn;
    bool m_resetActive = false;
    boost::any m_resetValue = 0.0;
};

/// A multi-edit part without a widget that carries a list of editor buttons.
class MultiEdittWithButton : public MultiEditControlBase {
  public:
    virtual ~MultiEdittWithButton();

  protected:
    MultiEdittWithButton() = default;
    std::vector<ButtonConfiguration> m_buttons;
};

}  // namespace qvx::qt
