#pragma once
// The properties of one task of a project: its name to edit, its state, its report file with the file's date,
// the actions its plug-in allows (read only) and its plug-in identifier with its numbers.

#include <qvx/qt/dialog.h>

class QGridLayout;
class QVX_H_Plugin;
class QVX_H_PluginParameter;
class QVX_QT_LineEdit;

/// A ticked or unticked check box that cannot be changed, with its label, placed in `grid` three to a row.
class CheckBox : public QWidget {
    Q_OBJECT

  public:
    CheckBox(bool state, const QString& label, QWidget* parent, QGridLayout* grid, int position);
};

class PluginPropDlg : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// The dialog for the task of `parameter`, whose allowed actions `plugin` answers.
    PluginPropDlg(QVX_H_Plugin* plugin, QVX_H_PluginParameter* parameter);
    ~PluginPropDlg() override;

    /// The task name as edited.
    QVX_QT_LineEdit* nameEdit() const { return name_; }
    /// Closes the dialog as accepted, unless the name holds a character a project file cannot hold: that is said,
    /// and the dialog stays open with the name as typed.
    void accept() override;

  private:
    void addStateRow(int row);
    void addReportRows(int row);
    void addActions(int row, QVX_H_Plugin* plugin);
    void addFunctionRow(int row);

    QVX_H_PluginParameter* parameter_;
    QVX_QT_LineEdit* name_;
};
