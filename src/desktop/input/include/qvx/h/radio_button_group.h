#pragma once
// A group of radio buttons in which a button may carry a value field beside it, a boxed typed line edit, so
// that a choice such as "constant value" takes its number right there. The state text holds the selected
// id and the texts of the value fields that are filled.

#include <qvx/qt/radio_button_group.h>

#include <vector>

#include "qvx/h/boxed_line_edit.h"

/// One button of the group.
struct StructHRadioButtonGrup {
    int reserved = 0;  ///< not read by the group
    int id = -1;       ///< the button's id, as the base group reads ids
    QString text;      ///< the button's text
    QString toolTip;   ///< the button's tool tip; blank gives its text
    /// The value field to place beside the button; null for none. Read only while the group is built.
    StructBoxedEdit* valueField = nullptr;
    /// The caller gives this button a widget of its own and then finishes the group with `init`.
    bool ownWidget = false;
};

class QVX_H_RadioButtonGroup : public QVX_QT_RadioButtonGroup {
    Q_OBJECT

  public:
    using Elements = std::vector<StructHRadioButtonGrup>;

    QVX_H_RadioButtonGroup(const Elements& elements, QWidget* parent, const char* name,
                           Qt::Orientation orientation = Qt::Vertical, int columns = -1);
    QVX_H_RadioButtonGroup(const QString& title, const Elements& elements, QWidget* parent, const char* name,
                           Qt::Orientation orientation = Qt::Vertical, int columns = -1);
    ~QVX_H_RadioButtonGroup() override;

    /// Builds the buttons and their value fields; without an element of its own widget the group is finished.
    void doinit(const QString& title, Qt::Orientation orientation, int columns, const Elements& elements);

    /// The value field of the button at `index` (with `id`); null without one.
    QVX_H_BoxedLineEdit* getLineEdit(int index) const;
    QVX_H_BoxedLineEdit* getLineEditId(int id) const;
    /// The value field's checked text; empty without a value field.
    QString getText(int index) const;
    QString getTextId(int id) const;
    /// The value field's value; -99999 without a value field.
    double getVal(int index) const;
    double getValId(int id) const;
    /// Sets the value field's text (in shown units) or value (in stored units); nothing without a field.
    void setVal(int index, const QString& text);
    void setVal(int index, double value);
    void setValId(int id, const QString& text);
    void setValId(int id, double value);

    using QVX_QT_RadioButtonGroup::selectedButton;
    using QVX_QT_RadioButtonGroup::selectedButtonId;
    /// The selected index (id); `value` and `text`, where given, receive its value field's value and text.
    int selectedButton(double* value, QString* text) const;
    int selectedButtonId(double* value, QString* text) const;

    /// " <name>_buttongroup( buttons( <selected id> <ids of filled fields>) values( <their texts>))", the
    /// values part only when a field is filled.
    QString writeXMLstring() const override;
    /// Selects the stored id and gives the fields of the stored ids their texts; other ids are skipped.
    void readXMLstring(const QString& text) override;
};
