// The value functions of dialog widgets: one table of widget kinds says how each is written, read and
// checked.

#include "qvx/h/dialog_values.h"

#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSplitter>
#include <QToolButton>

#include <cmath>

#include "qvx/h/boxed_line_edit.h"
#include "qvx/h/combo_default.h"
#include "qvx/h/combo_stiff.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/radio_button_group.h"
#include "qvx/h/value_kinds.h"
#include "qvx/qt/button_row.h"
#include "qvx/qt/check_box.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/formatting.h"
#include "qvx/qt/group_box.h"
#include "qvx/qt/labeled_widget_group.h"
#include "qvx/qt/radio_button.h"
#include "qvx/qt/radio_button_group.h"
#include "qvx/qt/xml_string.h"
#include "qvx/units/c_face.h"
#include "qvx/units/decimal_text.h"
#include "qvx/units/factor_scaling.h"

namespace {

constexpr double undefined_value = -99999;
constexpr int compared_group_widgets = 31;  // the bits of a positive int

/// How a kind of widget keeps its value. A null `write` writes ""; a null `read` does not read, and the widget
/// is accepted or refused as `accepted_unread` says; a null `check` is always valid.
struct WidgetKind {
    bool (*matches)(QWidget*);
    QString (*write)(QWidget*);
    void (*read)(QWidget*, const QString&);
    bool accepted_unread;
    bool (*check)(QWidget*);
};

template <typename Widget>
bool is(QWidget* widget) {
    return dynamic_cast<Widget*>(widget) != nullptr;
}

template <typename... Widgets>
bool isAny(QWidget* widget) {
    return (is<Widgets>(widget) || ...);
}

template <typename Widget>
QString writeOf(QWidget* widget) {
    return static_cast<Widget*>(widget)->writeXMLstring();
}

template <typename Widget>
void readOf(QWidget* widget, const QString& text) {
    static_cast<Widget*>(widget)->readXMLstring(text);
}

bool lineEditValid(QWidget* widget) {
    return static_cast<QVX_H_LineEdit*>(widget)->readValAndSetFocus(nullptr, false) <= 0;
}

// A boxed field is valid as its line edit is; a box without one holds nothing to check.
bool boxedLineEditValid(QWidget* widget) {
    QVX_H_LineEdit* line_edit = static_cast<QVX_H_BoxedLineEdit*>(widget)->lineEdit();
    return !line_edit || lineEditValid(line_edit);
}

// A choice with a value field is valid as the field of the chosen button is; the fields of the other buttons are
// disabled and not in use.
bool valueChoiceValid(QWidget* widget) {
    const auto* group = static_cast<QVX_H_RadioButtonGroup*>(widget);
    QVX_H_BoxedLineEdit* field = group->getLineEditId(group->selectedButtonId());
    return !field || boxedLineEditValid(field);
}

bool comboDefaultValid(QWidget* widget) {
    int error = 0;
    static_cast<QVX_H_ComboDefault*>(widget)->getVal(&error);
    return error <= 0;
}

bool comboStiffValid(QWidget* widget) {
    return static_cast<QVX_H_ComboStiff*>(widget)->validateInput();
}

bool anyWidget(QWidget*) {
    return true;
}

// In the order of matching: the first row that matches decides, so a derived class takes an earlier row.
const WidgetKind widget_kinds[] = {
    {is<QVX_H_LineEdit>, writeOf<QVX_H_LineEdit>, readOf<QVX_H_LineEdit>, true, lineEditValid},
    {is<QVX_H_BoxedLineEdit>, writeOf<QVX_H_BoxedLineEdit>, readOf<QVX_H_BoxedLineEdit>, true, boxedLineEditValid},
    {is<QVX_H_ComboDefault>, writeOf<QVX_H_ComboDefault>, readOf<QVX_H_ComboDefault>, true, comboDefaultValid},
    {is<QVX_H_ComboStiff>, writeOf<QVX_H_ComboStiff>, readOf<QVX_H_ComboStiff>, true, comboStiffValid},
    {is<QVX_QT4_ComboBox>, writeOf<QVX_QT4_ComboBox>, readOf<QVX_QT4_ComboBox>, true, nullptr},
    {is<QVX_H_RadioButtonGroup>, writeOf<QVX_H_RadioButtonGroup>, readOf<QVX_H_RadioButtonGroup>, true,
     valueChoiceValid},
    {is<QVX_QT_RadioButtonGroup>, writeOf<QVX_QT_RadioButtonGroup>, readOf<QVX_QT_RadioButtonGroup>, true, nullptr},
    {is<QVX_QT_CheckBox>, writeOf<QVX_QT_CheckBox>, readOf<QVX_QT_CheckBox>, true, nullptr},
    {is<QVX_QT_RadioButton>, writeOf<QVX_QT_RadioButton>, readOf<QVX_QT_RadioButton>, true, nullptr},
    // A group box writes its children's values but is never read back.
    {is<QVX_QT_GroupBox>, writeOf<QVX_QT_GroupBox>, nullptr, true, nullptr},
    {isAny<QLabel, QPushButton, QToolButton, QVX_QT_Ok, QListView, QScrollBar, QSizeGrip, QSplitter,
           QSplitterHandle, QFrame>,
     nullptr, nullptr, true, nullptr},
    {anyWidget, nullptr, nullptr, false, nullptr},
};

const WidgetKind& kindOf(QWidget* widget) {
    for (const WidgetKind& kind : widget_kinds) {
        if (kind.matches(widget))
            return kind;
    }
    return widget_kinds[std::size(widget_kinds) - 1];
}

QVX_QT_LabeledWidgetGroup* asGroup(QWidget* widget) {
    return dynamic_cast<QVX_QT_LabeledWidgetGroup*>(widget);
}

QString storedValue(QVX_H_ProjectDialogPage* page, const QString& name) {
    return page->getEntry(name, QString());
}

}  // namespace

QString qvx_h_entry(QWidget* widget, const QString& key, bool use_name, int index) {
    const bool named = widget && !widget->objectName().isEmpty() && !widget->objectName().contains("unnamed");
    if (named && use_name)
        return widget->objectName();
    if (key.isEmpty())
        return named ? widget->objectName() : QString("");
    if (named)
        return QString("%1_%2").arg(key, widget->objectName());
    if (index < 0)
        return key;
    return QString("%1_%2").arg(key, QString::number(index));
}

// Values.

QString qvx_h_writeXMLstring(QWidget* widget) {
    if (!widget)
        return QString("");
    const WidgetKind& kind = kindOf(widget);
    return kind.write ? kind.write(widget) : QString("");
}

QString qvx_h_writeXMLstring(QVX_QT_LabeledWidgetGroup* group, int id) {
    return group ? qvx_h_writeXMLstring(group->getWidgetId(id)) : QString("");
}

void qvx_h_writeXMLstring(QVX_H_ProjectDialogPage* page, const QString& key, QWidget* widget) {
    if (auto* group = asGroup(widget))
        return qvx_h_writeXMLstring(page, key, group);
    if (page)
        page->setEntry(qvx_h_entry(widget, key, true, -1), qvx_h_writeXMLstring(widget));
}

void qvx_h_writeXMLstring(QVX_H_ProjectDialogPage* page, const QString& key, QVX_QT_LabeledWidgetGroup* group) {
    if (!page || !group)
        return;
    for (int i = 0; i < group->count(); ++i) {
        QWidget* widget = group->getWidget(i);
        page->setEntry(qvx_h_entry(widget, key, true, i + 1), qvx_h_writeXMLstring(widget));
    }
}

bool qvx_h_readXMLstring(const QString& text, QWidget* widget) {
    if (!widget || text.isNull())
        return false;
    const WidgetKind& kind = kindOf(widget);
    if (kind.read) {
        kind.read(widget, text);
        return true;
    }
    if (!kind.accepted_unread)
        qvx_qt_warningReadWriteXML("ObjectName = " + widget->objectName(), nullptr);
    return kind.accepted_unread;
}

bool qvx_h_readXMLstring(const QString& text, QVX_QT_LabeledWidgetGroup* group, int id) {
    return group && qvx_h_readXMLstring(text, group->getWidgetId(id));
}

void qvx_h_readXMLstring(QVX_H_ProjectDialogPage* page, const QString& key, QWidget* widget) {
    if (auto* group = asGroup(widget))
        return qvx_h_readXMLstring(page, key, group);
    if (page)
        qvx_h_readXMLstring(storedValue(page, qvx_h_entry(widget, key, true, -1)), widget);
}

void qvx_h_readXMLstring(QVX_H_ProjectDialogPage* page, const QString& key, QVX_QT_LabeledWidgetGroup* group) {
    if (!page || !group)
        return;
    for (int i = 0; i < group->count(); ++i) {
        QWidget* widget = group->getWidget(i);
        const QString stored = storedValue(page, qvx_h_entry(widget, key, true, i + 1));
        if (!stored.isNull() && widget)
            qvx_h_readXMLstring(stored, widget);
    }
}

// Changes.

int qvx_h_IsChanged(const QString& stored, QWidget* widget) {
    if (stored.isNull())
        return 0;
    const QString current = qvx_h_writeXMLstring(widget);
    return !current.isNull() && current != stored ? 1 : 0;
}

int qvx_h_IsChanged(const QString& stored, QVX_QT_LabeledWidgetGroup* group, int id) {
    return group ? qvx_h_IsChanged(stored, group->getWidgetId(id)) : 0;
}

int qvx_h_IsChanged(QVX_H_ProjectDialogPage* page, const QString& key, QWidget* widget) {
    if (auto* group = asGroup(widget))
        return qvx_h_IsChanged(page, key, group);
    return page ? qvx_h_IsChanged(storedValue(page, qvx_h_entry(widget, key, true, -1)), widget) : 0;
}

int qvx_h_IsChanged(QVX_H_ProjectDialogPage* page, const QString& key, QVX_QT_LabeledWidgetGroup* group) {
    if (!page || !group)
        return 0;
    int changed = 0;
    const int compared = std::min(group->count(), compared_group_widgets);
    for (int i = 0; i < compared; ++i) {
        QWidget* widget = group->getWidget(i);
        if (qvx_h_IsChanged(storedValue(page, qvx_h_entry(widget, key, true, i + 1)), widget))
            changed |= 1 << i;
    }
    return changed;
}

// Checks.

bool qvx_h_checkVals(QWidget* widget) {
    if (!widget)
        return true;
    const WidgetKind& kind = kindOf(widget);
    return !kind.check || kind.check(widget);
}

bool qvx_h_checkVals(QVX_QT_LabeledWidgetGroup* group) {
    if (!group)
        return true;
    for (int i = 0; i < group->count(); ++i) {
        QWidget* widget = group->getWidget(i);
        if (widget && !qvx_h_checkVals(widget))
            return false;
    }
    return true;
}

bool qvx_h_checkVals(QVX_QT_LabeledWidgetGroup* group, int id) {
    return !group || qvx_h_checkVals(group->getWidgetId(id));
}

// Numbers in dimensions.

namespace {

constexpr int fixed_dimension = -3;
constexpr int exponent_dimension = -10;
constexpr int general_dimension = -9;
constexpr int exponent_precision = 100;  // a precision above it asks for exponent form

constexpr int fractional_precision = 200;  // the core library's decimals of fractional inches start here

struct NumberFormat {
    char letter;
    int decimals;
};

// How the unit set shows a dimension. Its decimals are 100 more for exponent form: kept, since a small value such
// as a thermal expansion factor would otherwise read as 0.000, and be stored so when its text is read back.
NumberFormat unitFormat(int dimension) {
    const int decimals = qvx_get_unit_decimals(dimension, 1);
    if (decimals < 0)
        return {'f', 2};
    if (decimals > exponent_precision && decimals < fractional_precision)
        return {'e', decimals - exponent_precision};
    return {'f', decimals > exponent_precision ? decimals - exponent_precision : decimals};
}

/// `value` in the notation of `letter` with `decimals` digits; fixed-point and exponent forms are rounded as the
/// decimal the value was written as, since a value converted into the shown unit lies a little below the half it
/// was. A value converted by a rounded factor holds `digits_held` significant digits.
QString numberText(double value, char letter, int decimals, int digits_held = 15) {
    if (!std::isfinite(value) || (letter != 'f' && letter != 'e'))
        return QString::number(value, letter, decimals);
    if (letter == 'e')
        return QString::fromStdString(qvx::units::exponent_decimal_text(value, decimals, digits_held));
    return QString::fromStdString(qvx::units::fixed_decimal_text(value, decimals, digits_held));
}

}  // namespace

QString qvx_h_getDimStringFromVal(double value, int dimension, int precision) {
    if (value == undefined_value)
        return QString("");
    char format = 'f';
    if (precision > exponent_precision) {
        precision -= exponent_precision;
        format = 'e';
    }
    const auto chosen = [&](int default_precision) { return precision < 0 ? default_precision : precision; };
    if (dimension == fixed_dimension)
        return numberText(value, format, chosen(2));
    if (dimension == exponent_dimension)
        return numberText(value, 'e', chosen(3));
    if (dimension == general_dimension)
        return QString::number(value, 'g');
    if (dimension < 0)
        return qvx::xml::write(value);
    if (dimension == 0) {
        const QString whole = numberText(value, 'f', 0);
        return whole == QLatin1String("-0") ? QStringLiteral("0") : whole;
    }
    const double factor = qvx_get_unitd(dimension, 1);
    // In the unit shown, the double there that gives the stored value back, so a value written out in full and
    // read by `qvx_h_getDimValFromString` keeps its bits.
    const double shown = factor > 0 ? qvx::units::shown_in_unit(value, factor) : value * factor;
    if (!std::isfinite(shown) && std::isfinite(value))
        return qvx::h::wideNumberText(factor > 0 ? static_cast<long double>(value) / factor
                                                 : static_cast<long double>(value) * factor);
    const int digits = qvx::units::digits_held_in_conversion(1.0, factor);
    if (precision >= 0)
        return numberText(shown, format, precision, digits);
    const NumberFormat unit = unitFormat(dimension);
    return numberText(shown, unit.letter, unit.decimals, digits);
}

double qvx_h_getDimValFromString(const QString& text, int dimension) {
    if (text.isEmpty())
        return undefined_value;
    // Qt reads "nan" and "inf" as numbers, and a number beyond the range of a double as inf.
    const auto finite_or_zero = [](double value) { return std::isfinite(value) ? value : 0.0; };
    bool number = false;
    const double value = text.toDouble(&number);
    const QString shown = number || dimension <= 0 ? text : text.split(' ').front();
    const double factor = dimension <= 0 ? 1.0 : qvx_get_unitd(dimension, 1);
    // A number beyond the doubles in the unit shown, as such a value is written, or in the stored unit only
    // ("1.8e+305" km), or the largest doubles written in few digits ("1.798e+308"), which round them beyond.
    if (const auto wide = qvx::h::wideNumberValue(shown, factor, qvx::h::writtenRounding(shown)))
        return *wide;
    if (dimension <= 0)
        return number ? finite_or_zero(value) : 0;
    return finite_or_zero(qvx::units::times_factor(finite_or_zero(shown.toDouble()), factor));
}
