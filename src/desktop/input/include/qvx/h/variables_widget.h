#pragma once
// The variables of one scope or one section of a QDB in a panel that programs embed, and the modal dialogs
// around it: the editor a typed field's "Edit variables" opens, and the one that adds a section's variable.

#include <QString>
#include <QWidget>
#include <memory>

struct VariablesWidgetPrivate;

class QVX_H_VariablesWidget : public QWidget {
    Q_OBJECT

  public:
    /// The scope `scope` of the attached database.
    QVX_H_VariablesWidget(int scope, QWidget* parent);
    QVX_H_VariablesWidget(QWidget* parent, int database, int scope);
    /// The variables of the section (kwh, kwl) of the database.
    QVX_H_VariablesWidget(QWidget* parent, int database, int kwh, int kwl);
    ~QVX_H_VariablesWidget() override;

    /// Adds a plain variable in the panel's default unit and, with `select`, selects its row. False for an
    /// invalid name, a name in use or a widget without scope.
    bool addNewVariable(const QString& name, bool select);
    int getScopeNumber() const;
    /// Whether the scope exists in the database (a section: whether the store has a scope).
    bool isScopeAvailable() const;
    /// Whether the variables could not be read (another program holds the file locked, or it is damaged): the
    /// widget says so in place of its panel, and saves nothing.
    bool readFailed() const;
    bool isValid() const;
    /// Writes the scope back; false when the database could not be written (see `VariableScopeStore::save`).
    bool saveScopeToQDB();
    void setDefaultUnit(int unit);
    int defaultUnit() const;
    void setKwl(int kwl);
    /// Adds an "Import" button to the panel that imports the axis variables of `database`; nothing without a
    /// panel.
    void importVariablesOnAxisEnabled(int database);

  private:
    std::unique_ptr<VariablesWidgetPrivate> d;
};

/// Edits the variables of `scope` of the attached database in a modal dialog and saves them on OK when the
/// scope exists; the dialog's result (1 accepted, 0 rejected). Variables that could not be read leave OK off, so
/// that the answer is then 0.
int qvx_h_editVariablesOnTheFly(int scope, QWidget* parent);

/// Edits the variables of the section (kwh, 9) of the database in a modal dialog, first adding the first free
/// name after `baseName` (none for an empty one) in the default length unit; true when accepted and saved.
bool qvx_h_createVarOnSection(int database, int kwh, const QString& baseName, QWidget* parent);
