#pragma once
// Keeping the values of a dialog's widgets as entries of a project dialog page: entry names from widgets,
// values as text whatever the widget's class, change detection, input checks, and numbers shown in a unit.

#include <QString>

class QWidget;
class QVX_H_ProjectDialogPage;
class QVX_QT_LabeledWidgetGroup;

/// The entry name of `widget`: its object name when it has one without "unnamed" and `use_name` is set,
/// else `key` (an unnamed widget of a group: `key`, "_" and its `index`).
QString qvx_h_entry(QWidget* widget, const QString& key, bool use_name, int index);

/// The widget's value as text; "" for a null widget and for widgets that hold no value.
QString qvx_h_writeXMLstring(QWidget* widget);
QString qvx_h_writeXMLstring(QVX_QT_LabeledWidgetGroup* group, int id);
/// Stores the widget's value (every widget's of a group) in `page`.
void qvx_h_writeXMLstring(QVX_H_ProjectDialogPage* page, const QString& key, QWidget* widget);
void qvx_h_writeXMLstring(QVX_H_ProjectDialogPage* page, const QString& key, QVX_QT_LabeledWidgetGroup* group);

/// Gives the widget the value `text`; false for a null widget or text, and, after a warning, for a widget
/// whose value cannot be read.
bool qvx_h_readXMLstring(const QString& text, QWidget* widget);
bool qvx_h_readXMLstring(const QString& text, QVX_QT_LabeledWidgetGroup* group, int id);
/// Gives the widget (every widget of a group) its stored value from `page`, where one is stored.
void qvx_h_readXMLstring(QVX_H_ProjectDialogPage* page, const QString& key, QWidget* widget);
void qvx_h_readXMLstring(QVX_H_ProjectDialogPage* page, const QString& key, QVX_QT_LabeledWidgetGroup* group);

/// 1 when a value is stored and the widget's differs from it, else 0.
int qvx_h_IsChanged(const QString& stored, QWidget* widget);
int qvx_h_IsChanged(const QString& stored, QVX_QT_LabeledWidgetGroup* group, int id);
int qvx_h_IsChanged(QVX_H_ProjectDialogPage* page, const QString& key, QWidget* widget);
/// Bit i for the group's widget i (the first 31 widgets) whose value differs from its stored one.
int qvx_h_IsChanged(QVX_H_ProjectDialogPage* page, const QString& key, QVX_QT_LabeledWidgetGroup* group);

/// Whether the widget's input is valid; an invalid typed field takes the focus. A radio group with value fields
/// is valid as the field of its chosen button is.
bool qvx_h_checkVals(QWidget* widget);
/// Checks the group's widgets in order up to the first invalid one.
bool qvx_h_checkVals(QVX_QT_LabeledWidgetGroup* group);
bool qvx_h_checkVals(QVX_QT_LabeledWidgetGroup* group, int id);

/// `value` as text in `dimension`: -3 fixed (2 decimals by default), -10 exponent (3), -9 general, other
/// negative ones in full precision, 0 a rounded integer, above 0 in the dimension's unit with its decimals (in
/// exponent form where the unit set shows the unit so).
/// A precision of 101 and above writes precision - 100 decimals in exponent form; -1 is the default. The
/// undefined value -99999 gives "".
QString qvx_h_getDimStringFromVal(double value, int dimension, int precision);
/// The stored value of `text` in `dimension` (a number, in a unit dimension optionally followed by a blank
/// and more); -99999 for an empty text, 0 for one that is no number.
double qvx_h_getDimValFromString(const QString& text, int dimension);
