#pragma once

// The single-value text editor: an optional caption, a validating line edit and an optional unit text.

#include <qvx/editors/layouters.h>
#include <qvx/editors/validator.h>

#include <QWidget>
#include <boost/function.hpp>

class QBoxLayout;
class QLineEdit;
class QToolButton;
class QVX_QT_Label;
struct StructLineEdit;
struct StructLineEditDRALIXInput;

namespace qvx {
class ValueHistory;
}

namespace qvx::qt {

namespace detail {
class LineEditImpl;
}

/// Edits one value as text through its validator. While the user types, the text is black when acceptable
/// and red (#e61414) when not, and the validator's hint shows under the field; when editing ends the text
/// is read with the finishing rule, rewritten in its canonical form, and `valueChanged()` follows, valid or
/// not. A value history offers earlier texts in a popup. Texts are read with flags 0 (the C locale). A field
/// without validator edits plain text: its value is the text as a std::wstring.
class SimpleLineEdit : public QWidget {
    Q_OBJECT

  public:
    /// The control takes ownership of the validator.
    static SimpleLineEdit* create(QWidget* parent, const QString& label, IValidator* validator, unsigned int flags,
                                  ExpandDirection direction);
    static SimpleLineEdit* create(QWidget* parent, const QString& label, IValidator::pointer validator,
                                  unsigned int flags, ExpandDirection direction);
    /// `fn` is the click function that subclasses' buttons call.
    static SimpleLineEdit* create(QWidget* parent, const QString& label, IValidator::pointer validator,
                                  boost::function<void()> fn, unsigned int flags, ExpandDirection direction);
    ~SimpleLineEdit() override;

    /// The value of the current text under the finishing rule; what the validator left there (after an
    /// assertion) when the text fails it. While the field shows the text that it wrote for a value (rounded to
    /// its decimals, by `setValue` or when editing finished), that value itself.
    boost::any getValue() const;
    /// Shows the value; no signal, and the colour stays.
    void setValue(const boost::any& value);
    /// Whether the last validation accepted the text; false until the first.
    bool isValueValid() const { return m_valueValid; }

    void setValueHistory(boost::shared_ptr<ValueHistory> history);
    boost::shared_ptr<ValueHistory> valueHistory() const { return m_valueHistory; }
    /// Adds the text as shown to the history, unless it is empty or the varies text.
    void addCurrentValueToValueHistory();

    /// Shows "[unit]" after the field; an empty unit hides it, and the size hints no longer count it.
    void setUnitString(const QString& unit);
    QToolButton* addButton(const boost::function<QString(const QString&)>& fn, const QPixmap& pixmap);

    void selectAll();
    void setAlignment(Qt::Alignment alignment);
    void setEditMaximumWidth(int width);
    /// The most UTF-16 units the field shows; a value whose text is cut to it is still held whole. Until it is
    /// given, the field takes any text whole, also one longer than Qt's default maximum.
    void setMaxLength(int length);
    void setReadOnly(bool readOnly);
    /// The scale of the field's width in the size hints, kept between 0.01 and 100; NaN leaves it as it was.
    void setMinimumWidthFactor(double factor);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void valueChanged();

  protected:
    SimpleLineEdit(QWidget* parent, const QString& label, IValidator::pointer validator, boost::function<void()> fn,
                   StructLineEdit* desc, StructLineEditDRALIXInput* input, unsigned int flags,
                   ExpandDirection direction);

    QLineEdit& edit();
    const QLineEdit& edit() const;
    IValidator& validator();
    bool hasValidator() const { return m_validator != nullptr; }
    /// The text that `setValue` would show for the value.
    QString textOf(const boost::any& value) const;
    /// The whole text the field stands for: that of the value held behind a text cut to the maximum length, else
    /// the text shown.
    QString heldText() const;
    /// The whole varies text, or the text the field shows for it (`showVaries`), as its maximum length cuts it.
    bool isVariesText(const QString& text) const;
    /// Shows the varies text, cut to the maximum length, and holds no value behind it.
    void showVaries();
    /// Shows `text`, cut between whole characters to a maximum length given by `setMaxLength`; without one, whole.
    void showWhole(const QString& text);
    detail::LineEditImpl* lineEdit() const { return m_edit; }
    /// Shows the other field's text and holds the value behind it, where the other holds one that this field
    /// writes alike and takes within its own range; otherwise the text stands as if typed.
    void takeTextFrom(const SimpleLineEdit& other);

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  protected slots:
    /// Calls the click function, when there is one.
    void onClickedButton();

  private slots:
    void onEditingFinished();
    void onTextEdited(const QString& text);

  private:
    /// This field reads values of `value`'s type, writes `value` as `other` does and finishes that text to the same
    /// value's text.
    bool takesWhole(const SimpleLineEdit& other, const boost::any& value) const;

    /// True stops the validation of the text (no colour, hint, validation or signal).
    virtual bool vetoValidation(const QString& text);
    /// Called with each accepted text and its value.
    virtual void onValidated(const QString& text, const boost::any& value);
    /// Writes the validator's text of `value` into the field and keeps the value behind it.
    void showValue(const boost::any& value);

    QSize combinedHint(QSize editHint, QSize unitHint, QSize labelHint) const;

    detail::LineEditImpl* m_edit = nullptr;
    bool m_valueValid = false;
    IValidator::pointer m_validator;
    QBoxLayout* m_layout = nullptr;
    QVX_QT_Label* m_unitString = nullptr;
    QVX_QT_Label* m_label = nullptr;
    boost::function<void()> m_clickFn;
    boost::shared_ptr<ValueHistory> m_valueHistory;
    double m_minimumWidthFactor = 1.0;
    /// The text the field wrote for a value, and that value: read back, the rounded text would give another.
    QString m_shownText;
    boost::any m_shownValue;
    /// `m_shownText` stands for the varies text.
    bool m_variesShown = false;
    /// A maximum length was given; until then the field's maximum grows to any text it is given.
    bool m_maxLengthGiven = false;
};

}  // namespace qvx::qt
