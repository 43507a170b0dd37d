#pragma once
// The clean-up of a QDB: its materials, cross sections, bore profiles, spring work laws, prestressing systems,
// superposition commands, combination rules, actions, axes, load cases and envelopes in a tree with check
// boxes; the checked entries are deleted with their records after a confirmation.

#include <qvx/qt/dialog.h>

class QContextMenuEvent;
class QTreeWidget;
class QTreeWidgetItem;
class QVX_QT_Label;
class QVX_QT_Ok;

/// Cleans the QDB file `file` in a modal dialog; the dialog's result (1 accepted, 0 rejected).
int qvx_h_qdb_clean_dialog(QWidget* parent, const QString& file);
/// The same for a QDB the caller opened and keeps.
int qvx_h_qdb_clean_dialog(QWidget* parent, int database);

class Qdb_Dialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    Qdb_Dialog(QWidget* parent, const QString& file);
    Qdb_Dialog(QWidget* parent, int database);
    ~Qdb_Dialog() override;

    QTreeWidget* tree() const { return tree_; }

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private slots:
    void slotCheckChanged(QTreeWidgetItem* item);
    void slotUpdateButtonStatus(QTreeWidgetItem* item);
    void slotAccept();
    void slotActivateAll();
    void slotActivateSelected();
    void slotDeactivateAll();
    void slotDeactivateSelected();
    void slotChooseQdb();

  private:
    void buildWidgets(const QString& name);
    /// Opens the file; a file that does not open leaves the tree empty after a warning naming it.
    void openFile(const QString& file);
    void fillTree();
    void addEntries();
    /// Deletes the checked entries; the names of those that stay.
    QStringList deleteChecked();

    /// The index when no database could be opened; 0 is the work database.
    static constexpr int no_database = -1;

    int database_ = no_database;
    bool ownsDatabase_ = false;
    QVX_QT_Label* databaseLabel_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QVX_QT_Ok* buttons_ = nullptr;
};
