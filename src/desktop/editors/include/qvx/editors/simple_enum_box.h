#pragma once

// The choice editor: an optional caption and a combo box of named values.

#include <qvx/editors/text_validators.h>
#include <qvx/editors/validator.h>

#include <QColor>
#include <QComboBox>
#include <QPixmap>
#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <deque>

class QVX_QT4_ComboBox;
class QVX_QT_HBoxLayout;
class QVX_QT_Label;

namespace qvx::qt {

/// The pictures of a choice's entries, by entry index; null ones show none.
using PixmapPtrList = std::deque<boost::shared_ptr<QPixmap>>;

/// A combo box over (name, value) entries; values are found with the creator's equality function. Made
/// editable with a validator, it also takes a typed value that is not in the list. `valueChanged()` follows
/// every choice the user makes; `activated(int)` is for subclasses to forward.
class SimpleEnumBox : public QWidget {
    Q_OBJECT

  public:
    /// Null, after an assertion, without a parent.
    static SimpleEnumBox* create(QWidget* parent, const QString& label, AnyEqualFn const& equalFn);
    ~SimpleEnumBox() override;

    /// Replaces the entries; picture i and colour i (when given) go to entry i. The first entry becomes
    /// current. No signal.
    Q_INVOKABLE void setValues(const NamedValueList& values, const PixmapPtrList& pixmaps = PixmapPtrList(),
                               const std::deque<QColor>& backgroundColors = std::deque<QColor>());
    /// Makes the first entry of that name current; another name changes nothing.
    Q_INVOKABLE void selectByName(const QString& Name);
    /// Makes the first entry equal to the value current; an editable box shows the validator's text of a
    /// value not in the list, a fixed one keeps its choice after an assertion.
    Q_INVOKABLE void selectByValue(const boost::any& Value);
    /// The current entry's value; for an editable box the value of the typed name or text, read as a
    /// finished edit (clamped to the validator's limits). Empty without entries.
    Q_INVOKABLE boost::any getSelectedValue();
    /// Whether an editable box shows a typed text that names no entry and that its validator refuses (any
    /// such text when it has none), so that it holds no value.
    bool typedTextRefused() const;
    Q_INVOKABLE QString getNameForValue(const boost::any& value);
    Q_INVOKABLE boost::any getValueForName(const QString& name);
    /// Moves to the next or previous entry and emits `valueChanged()`; at the ends nothing happens.
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    /// Every call with true connects the finishing of the typed text once more.
    Q_INVOKABLE void setEditable(bool editable, qvx::qt::IValidator::pointer validator = IValidator::pointer());
    /// Appends a widget to the row after the combo box.
    Q_INVOKABLE void addWidget(QWidget* w);
    Q_INVOKABLE int getComboWidth() const;
    void setSizeAdjustPolicy(QComboBox::SizeAdjustPolicy policy);

    virtual void resize(int w, int h);

  signals:
    void valueChanged();
    void activated(int index);

  protected:
    SimpleEnumBox(QWidget* parent, const QString& label, AnyEqualFn const& equalFn);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QVX_QT4_ComboBox& combo();
    /// False when exactly one value is empty; else the equality function's answer (false without one).
    bool anyEq(const boost::any& a, const boost::any& b) const;
    bool anyEqAvailable() const { return m_eq != nullptr; }
    const NamedValueList& values() const { return m_values; }
    /// The first entry equal to the value; -1 for none.
    int indexOfValue(const boost::any& value) const;

  protected slots:
    virtual void onItemActivated(const QString& text);

  private slots:
    void onEditingFinished();

  private:
    /// Called after `selectByValue` and `selectByName` chose an entry.
    virtual void onSelected();

    int indexOfName(const QString& name) const;
    /// The entry that a typed text names: the one of that name, else the first whose name differs only in letter
    /// case where the box completes regardless of case, as it then takes such a text on Return.
    int indexOfTypedName(const QString& text) const;
    /// Writes the validator's text of `value` into the box's line edit and keeps the value behind it.
    void showValue(const boost::any& value);
    /// Puts `text` whole into the box's line edit.
    void showText(const QString& text);

    NamedValueList m_values;
    QVX_QT4_ComboBox* m_combo = nullptr;
    QVX_QT_Label* m_label = nullptr;
    QVX_QT_HBoxLayout* m_layout = nullptr;
    AnyEqualFn m_eq;
    IValidator::pointer m_validator;
    /// The text written for a value outside the list, and that value: read back, the rounded text would give
    /// another.
    QString m_shownText;
    boost::any m_shownValue;
    /// Whether the event the combo box is handling is a key or a wheel turn that steps to another entry.
    bool m_stepping = false;
};

}  // namespace qvx::qt
