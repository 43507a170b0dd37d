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
    /// Opens the file; a file that does not open leaves the tree empty and OK disabled after a warning naming it.
    void openFile(const QString& file);
    /// Fills the tree; a listing that failed part way is told in a warning, and an empty one then disables OK.
    void fillTree();
    /// False when a step through the keys failed, so that the tree may lack entries of the database.
    bool addEntries();
    /// Deletes the checked entries and commits the deletion; the names of those that stay or could not be seen gone.
    QStringList deleteChecked();

    /// The index when no database could be opened; 0 is the work database.
    static constexpr int no_database = -1;

    int database_ = no_database;
    bool ownsDatabase_ = false;
    bool listedWhole_ = false;  ///< every key of the database was looked at; else an empty tree accepts nothing
    QVX_QT_Label* databaseLabel_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QVX_QT_Ok* buttons_ = nullptr;
};
