#pragma once
// The library's tree view for item models. Its internal drag and drop moves nothing itself: it reports which
// item was dropped on which, and whether in the upper half of the target (signalDroped), for the owner to
// change its model; an insertion line shows where, and an item under the dragging mouse opens after 750 ms.
// Derived views decide which items may be dragged and where they may go. Tree tips show the whole text of
// an item cut off at the right edge, in place of the model's tool tips. Menus get "Expand All" and
// "Collapse All", enabled only when they would change something.

#include <QTreeView>
#include <memory>

class QVX_QT_Action;
class QVX_QT_Menu;

/// The private state of a tree view. Derived views that need more derive from it and hand their record to
/// the protected constructor; the view owns it.
class QVX_QT_TreeViewData {
  public:
    QVX_QT_TreeViewData();
    virtual ~QVX_QT_TreeViewData();

  private:
    friend class QVX_QT_TreeView;
    struct Fields;
    std::unique_ptr<Fields> fields_;
};

class QVX_QT_TreeView : public QTreeView {
    Q_OBJECT

  public:
    explicit QVX_QT_TreeView(QWidget* parent = nullptr, const char* name = nullptr);
    ~QVX_QT_TreeView() override;

    /// Makes the view a drag source and target for its own items, with the insertion line when
    /// `showDropIndicator`; off after construction.
    void setInternalDragDropEnabled(bool enabled, bool showDropIndicator);

    void setTreeTipEnabled(bool enabled);
    bool treeTipEnabled() const;

    /// The button of the last mouse press (a Qt::MouseButton value), 0 before any.
    int buttonState() const;

    /// Add the entry to `menu` (made on the first call, reused after) and enable it when it would change
    /// something; the entries' object name is "action_expand".
    QVX_QT_Action* addExpandAll(QVX_QT_Menu* menu);
    QVX_QT_Action* addCollapseAll(QVX_QT_Menu* menu);

  signals:
    /// The item at `dragIndex` was dropped on the one at `dropIndex`, in its upper half (or exactly at its
    /// middle) when `before`. The receiver moves or copies it in the model. An item that left the model while it
    /// was dragged is dropped nowhere and asked no isItemDropable.
    void signalDroped(const QModelIndex& dragIndex, const QModelIndex& dropIndex, bool before);

  protected:
    /// Takes over a record that a derived view made.
    QVX_QT_TreeView(QVX_QT_TreeViewData* data, QWidget* parent, const char* name);

    /// The view's record, as handed to the constructor.
    QVX_QT_TreeViewData* data() const;

    /// Whether a left press at `pos` (viewport coordinates) may drag the item at `index`; by default any
    /// item whose visual rectangle holds `pos`.
    virtual bool isItemDragable(const QModelIndex& index, const QPoint& pos) const;
    /// Whether the dragged item may be dropped on the one at `dropIndex`; by default anywhere but on itself.
    virtual bool isItemDropable(const QModelIndex& dragIndex, const QModelIndex& dropIndex, const QPoint& pos) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  protected slots:
    /// Opens the item under the mouse cursor.
    void slotAutoOpenItem();

  private:
    QVX_QT_TreeViewData::Fields& fields() const;
    QModelIndex indexUnderCursor() const;
    QSize decorationSize() const;
    void runDrag();
    void updateRow(const QModelIndex& index, int extraBelow);
    int itemExtent(const QModelIndex& index) const;
    void drawInsertionLine();

    std::unique_ptr<QVX_QT_TreeViewData> data_;

  public:
    using QTreeView::edit;

  protected:
    /// A held Space or Select switches a check box once: the repeats of the key are taken and do nothing.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};
