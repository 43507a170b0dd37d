#pragma once
// The library's tree widget. It can keep the check boxes of a tree consistent: checking or unchecking an item
// does the same to everything below it, and every item above shows checked, unchecked or partly checked by
// its children. Like the tree view it offers tips for cut-off texts and the "Expand All" and "Collapse All"
// menu entries.

#include <QTreeWidget>
#include <memory>

class QVX_QT_Action;
class QVX_QT_Menu;

class QVX_QT_TreeWidget : public QTreeWidget {
    Q_OBJECT

  public:
    explicit QVX_QT_TreeWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~QVX_QT_TreeWidget() override;

    /// Keeps check states consistent on every change of one (off after construction). The changes it makes
    /// emit no itemChanged: receivers hear only of the change that started them.
    void setAutomaticCheckStateUpdate(bool enabled);

    /// Gives everything below `item` its check state in `column`; below a partly checked item the states
    /// stay. Emits no itemChanged.
    void setCheckStateOnChildren(QTreeWidgetItem* item, int column);

    /// The tip shows the text of column 0 where the column cuts it off.
    void setTreeTipEnabled(bool enabled);
    bool treeTipEnabled() const;

    /// Add the entry to `menu` (made on the first call, reused after) and enable it when it would change
    /// something; the entries' object name is "action_expand".
    QVX_QT_Action* addExpandAll(QVX_QT_Menu* menu);
    QVX_QT_Action* addCollapseAll(QVX_QT_Menu* menu);

  protected:
    bool viewportEvent(QEvent* event) override;

  protected slots:
    /// Connected to itemChanged: the automatic update after `item` changed in `col`.
    void updateCheckState(QTreeWidgetItem* item, int col);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

  public:
    using QTreeWidget::edit;

  protected:
    /// A held Space or Select switches a check box once: the repeats of the key are taken and do nothing.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};
