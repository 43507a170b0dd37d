#pragma once
// The choice of a task kind to insert into a project: the task table as a tree of sections, without what the
// project may hold only once and holds, what is withdrawn and, until Ctrl+Shift+T, what only developers see.

#include <qvx/qt/dialog.h>

#include <vector>

#include "qvx/h/project_task.h"
#include "qvx/h/tasks.h"

class QPushButton;
class QTreeWidgetItem;
class QVX_H_PluginParameter;
class QVX_QT_TreeWidget;

namespace qvx::h::tasks {
struct TaskRow;
}

/// The kind the user chose for the project of `parameter`; 0 when the dialog was cancelled.
QVX_H_Task qvx_h_selectNewTask(QVX_H_PluginParameter* parameter);

/// As `qvx_h_selectNewTask`, offering only the kinds a text editor may serve.
QVX_H_Task qvx_h_selectNotaroTask(QVX_H_PluginParameter* parameter);

class InsertTaskDlg : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// `text_editor` offers only the kinds a text editor may serve.
    InsertTaskDlg(QVX_H_PluginParameter* parameter, bool text_editor);
    ~InsertTaskDlg() override;

    /// The kind last chosen, refused or not; 0 before any choice.
    QVX_H_Task chosenTask() const { return chosen_; }

  public slots:
    /// Chooses the item's kind and accepts the dialog unless a task it needs is missing, which a warning names.
    void slotDoubleClicked(QTreeWidgetItem* item);
    void slotCurrentChanged(QTreeWidgetItem* item);
    /// Chooses the current item, as a double click does.
    void accept() override;
    /// Shows the developers' rows too, until the dialog closes.
    void setAlpha();

  private:
    void fillTree(bool developer_rows);
    bool isOffered(const qvx::h::tasks::TaskRow& row, bool developer_rows) const;
    bool holdsKind(QVX_H_Task kind) const;
    bool servesPlugin(const QString& function) const;
    bool preprocessingAllowsColumnFire() const;
    /// The kind that must be in the project before `kind`, or 0.
    QVX_H_Task missingPrerequisite(QVX_H_Task kind) const;

    std::vector<QVX_H_ProjectTask> tasks_;  ///< the project's tasks when the dialog opened
    QVX_QT_TreeWidget* tree_;
    QPushButton* ok_;
    bool text_editor_;
    QVX_H_Task chosen_ = 0;
};
