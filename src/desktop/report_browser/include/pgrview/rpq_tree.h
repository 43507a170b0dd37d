#pragma once
// The chapter trees beside a report window and the area that holds them: the full tree ("Results") and the
// picture tree ("Graphic"), in which the user shows, switches on and off, removes, rearranges and inspects
// the report's entries.

#include <QItemDelegate>
#include <QModelIndexList>

#include "qvx/qt/tree_view.h"

class PgrDoc;
class QVX_QT_Action;
class QVX_QT_TabWidget;
class RpqNode;

class RpqTree : public QVX_QT_TreeView {
    Q_OBJECT

  public:
    RpqTree(PgrDoc* document, QAbstractItemModel* model, QWidget* parent, const char* name);
    ~RpqTree() override;

    PgrDoc* document() const { return document_; }
    /// The node of the index in this tree's model; null for an invalid index.
    RpqNode* nodeOf(const QModelIndex& index) const;
    /// The index of the node in this tree's model.
    QModelIndex indexOf(RpqNode* node) const;
    /// Whether the tree is the full tree (over the chapter model).
    bool isFullTree() const;
    /// Where a dialog of the tree's entry at `index` opens on the screen: below the entry, or above it when
    /// the screen ends first, and moved left where it would reach past the screen's right edge.
    static QPoint dialogPosition(const RpqTree& tree, const QModelIndex& index, const QWidget& dialog);

    QVX_QT_Action* removeAction() const { return remove_; }
    QVX_QT_Action* updateAction() const { return update_; }
    QVX_QT_Action* propertiesAction() const { return properties_; }

  signals:
    /// Show this entry.
    void signalTreeClicked(RpqNode* node);
    /// The activation of the entries from `node` to `last` changed; both null: any entry.
    void signalTreeChanged(RpqNode* node, RpqNode* last);
    void signalPrepareActions();

  public slots:
    /// Makes the node current without telling anyone.
    void slotLineClicked(RpqNode* node);
    void slotActivated(QModelIndex index);
    void slotCurrentChanged(QModelIndex current, QModelIndex previous);
    void slotItemClicked(QModelIndex index);
    void slotContextMenuRequested(QPoint point);
    void slotRemove();
    void slotUpdate();
    void slotProperties();
    /// Pastes a graphic of the suite or an image from the clipboard.
    void slotPaste();
    void slotSetCurrent(QModelIndex index);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool markOf(const QModelIndex& index) const;
    /// Switches the entry at `index` and its sub-entries, and tells the views.
    void switchAndAnnounce(const QModelIndex& index);
    void toggleIconSelection(const QModelIndex& clicked);
    bool releasedOnIcon(const QPoint& position) const;
    void addEditEntries(QMenu& menu);

    PgrDoc* document_;
    QVX_QT_Action* remove_;
    QVX_QT_Action* update_;
    QVX_QT_Action* properties_;
    QModelIndexList iconSelection_;
};

/// Paints modules and chapter groups bold, chapter groups dark blue.
class RpqTreeDelegate : public QItemDelegate {
  public:
    using QItemDelegate::QItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// The side area "Contents": a tab widget with the two trees, and a button that hides the area.
class TreeArea : public QWidget {
    Q_OBJECT

  public:
    TreeArea(PgrDoc* document, QWidget* parent, const char* name = nullptr);
    ~TreeArea() override;

    QVX_QT_TabWidget* tabWidget() const { return tabs_; }
    /// Also turns the window's "Hide Contents" command into "Show Contents" and back.
    void setVisible(bool visible) override;
    /// Names in the "Hide Contents" command, which every report window shares, what it does to this area: for the
    /// window that has just become the current one.
    void updateContentsCommand() const;

  private:
    PgrDoc* document_;
    QVX_QT_TabWidget* tabs_;
};
