#pragma once
// The import of axis variables into a variables panel: the names stored on a chosen axis, added to the panel's
// scope in the panel's default unit.

#include <qvx/qt/dialog.h>

#include <QPushButton>
#include <map>

class QListWidget;
class QVX_H_ComboAxis;

/// The panel's "Import" button, which knows the QDB to import from.
class ImportAxisButton : public QPushButton {
  public:
    ImportAxisButton(const QString& text, int database, QWidget* parent)
        : QPushButton(text, parent), database_(database) {}
    int database() const { return database_; }

  private:
    int database_;
};

class ImportAxisVariablesDlg : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    ImportAxisVariablesDlg(int database, QWidget* parent);

  signals:
    void signal_addVariables(const std::map<QString, int>& variables, const QString& axisName);

  public slots:
    /// Lists the variables of the axis chosen.
    void slot_axisChanged();
    /// Hands the selected variables on; the dialog stays open.
    void slot_addVars();

  private:
    int database_;
    QVX_H_ComboAxis* axes_;
    QListWidget* names_;
    std::map<QString, int> shown_;
};
