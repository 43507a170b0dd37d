#pragma once
// An item delegate that hands every request on to the delegate chosen for the cell, its row, its column or
// the whole view, so that single cells can have delegates of their own.

#include <QPointer>
#include <QStyledItemDelegate>
#include <boost/functional/hash.hpp>
#include <unordered_map>
#include <utility>

class QAbstractItemView;

namespace qvx::qt {

/// The one delegate of a view. A request for a cell goes to the first delegate found for the cell, then its
/// row, then its column, then the default delegate; with none it is served as `QStyledItemDelegate` does.
/// Keys are top-level rows and columns. Row delegates move with their rows when the model inserts top-level rows
/// in front of them, and go where they would move past the largest row number; children inserted in a tree, removed
/// rows and columns move nothing. An open editor goes back to the delegate that made it,
/// whatever serves its cell since; one whose delegate was destroyed writes nothing. The delegates assigned are not
/// owned; one destroyed while assigned is forgotten under all its keys. Their `closeEditor`, `commitData` and
/// `sizeHintChanged` reach the view once, however many keys they are assigned under, and while an editor they made
/// is open.
class ForwardDelegate : public QStyledItemDelegate {
  public:
    /// A delegate under `view`, following row insertions of the model that the view holds now (set the
    /// model first). The caller still installs it with `QAbstractItemView::setItemDelegate`.
    explicit ForwardDelegate(QAbstractItemView& view);
    ~ForwardDelegate() override;

    /// The delegate of every cell that no other assignment serves; null for none.
    void setItemDelegate(QAbstractItemDelegate* delegate);
    /// The delegate of a row; null removes it.
    void setItemDelegateForRow(int row, QAbstractItemDelegate* delegate);
    /// The delegate of a column; null removes it.
    void setItemDelegateForColumn(int column, QAbstractItemDelegate* delegate);
    /// The delegate of one cell; null removes it.
    void setItemDelegateForCell(int row, int column, QAbstractItemDelegate* delegate);

    /// The delegate that serves the cell: of the cell, else its row, else its column, else the default; null for
    /// none.
    QAbstractItemDelegate* get_cell_delegate(int row, int column) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  private:
    using Cell = std::pair<int, int>;
    template <typename Key>
    using DelegateMap = std::unordered_map<Key, QAbstractItemDelegate*, boost::hash<Key>>;

    QAbstractItemDelegate* chosen(const QModelIndex& index) const;
    template <typename Key>
    void assign(DelegateMap<Key>& map, const Key& key, QAbstractItemDelegate* delegate);
    void hold(QAbstractItemDelegate* delegate);
    void release(QAbstractItemDelegate* delegate);
    void connect_delegate(QAbstractItemDelegate* delegate);
    void disconnect_delegate(QAbstractItemDelegate* delegate);
    /// Drops every key that a destroyed delegate served.
    void forget(const QAbstractItemDelegate* gone);
    void move_rows(int first, int last);
    /// Keeps the delegate that made `editor` (null: made as the styled delegate does) until the editor goes.
    void track_editor(QWidget* editor, QAbstractItemDelegate* maker);
    void drop_editor(const QWidget* editor);
    /// The delegate that finishes `editor`: the one that made it, else the one serving its cell. Null where the
    /// styled delegate serves it, and with `gone` set where the delegate that made it was destroyed.
    QAbstractItemDelegate* finishing(const QWidget* editor, const QModelIndex& index, bool& gone) const;

    DelegateMap<Cell> m_cellDelegates;
    DelegateMap<int> m_columnDelegates;
    DelegateMap<int> m_rowDelegates;
    QAbstractItemDelegate* m_defaultDelegate = nullptr;
    // How many keys (the default included) and open editors hold each delegate; connected while above zero.
    std::unordered_map<QAbstractItemDelegate*, int> m_holds;
    struct EditorMaker {
        QPointer<QAbstractItemDelegate> delegate;
        bool styled = false;
    };
    std::unordered_map<const QWidget*, EditorMaker> m_editorMakers;
};

}  // namespace qvx::qt
