#pragma once
// The editing of the element number ranges of a result database's groups: a table of groups with number, base
// number, highest number and name, or, where the caller keeps a group divisor, one base factor of which all
// base numbers are multiples. Nothing is written before OK; a write that fails keeps the old groups and the
// dialog open.

#include <qvx/qt/dialog.h>

#include <vector>

#include "qvx/h/group_records.h"

class QButtonGroup;
class QTableWidget;
class QVX_H_LineEdit;
class QVX_QT_LineEdit;
class QAbstractButton;
class GroupDelegate;

class QVX_C_GroupDlg : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// `divisor` may be null: then there is no automatic mode. It is made positive at once, also when the
    /// user cancels; OK sets it to 0 (manual mode) or to the base factor (automatic mode).
    QVX_C_GroupDlg(int qdb, QWidget* parent, int* divisor);
    ~QVX_C_GroupDlg() override;

  protected slots:
    void slotOk();
    void slotNew();
    void slotDelete();
    void onModeChanged(int mode);

  private:
    void addAutomaticMode(class QVBoxLayout* layout);
    void addTable(class QVBoxLayout* layout);
    /// False when a read failed, so that the records are not all the database holds.
    bool readGroupRecords();
    void fillFromRecords();
    void insertGroupRow(int row);
    void setGroupRow(int row, int number);
    void updateHighestNumbers();
    /// The number the user gives in a number dialog that starts at `proposal`; false when cancelled.
    bool askGroupNumber(int proposal, int& number);
    bool isGroupNumberFree(int number) const;
    /// The row before which a group of `number` keeps the numbers ascending.
    int rowForNumber(int number) const;
    /// Whether `base` lies above the base number of the row before `row` and below that of the row now at `row`, so
    /// that a group inserted there owns a range of its own.
    bool baseFitsBefore(int row, int base) const;
    bool writeGroups();
    std::vector<qvx::h::groups::GroupRecord> tableRecords() const;

    QWidget* tableBox_ = nullptr;
    QWidget* automaticBox_ = nullptr;
    QTableWidget* table_ = nullptr;
    QAbstractButton* incrementBox_ = nullptr;
    int qdb_;
    int* divisor_;
    std::vector<qvx::h::groups::GroupRecord> records_;
    bool groupsRead_ = true;  ///< every group of the database was read; else OK writes nothing
    QVX_QT_LineEdit* divisorInput_ = nullptr;
    GroupDelegate* delegate_ = nullptr;
    QButtonGroup* modeButtons_ = nullptr;
    QWidget* deleteButton_ = nullptr;
};

/// Asks for the number of a new group, a whole number from 1 to 9999.
class QVX_C_GroupNbDlg : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    explicit QVX_C_GroupNbDlg(QWidget* parent);
    ~QVX_C_GroupNbDlg() override;

    QVX_H_LineEdit* input() const { return input_; }

  protected slots:
    void slotOk();

  private:
    QVX_H_LineEdit* input_;
};

/// Runs the group dialog for the database open under `qdb`; 1 when the user closed it with OK, else 0.
int qvx_h_group(int qdb, QWidget* parent);
/// The same with the caller's group divisor (see QVX_C_GroupDlg).
int qvx_h_group(int qdb, QWidget* parent, int* divisor);
