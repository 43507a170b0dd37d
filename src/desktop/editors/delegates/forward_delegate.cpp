/*
 * Lets the cells, rows and columns of an item view be served by different delegates behind the
 * single one the view talks to. A lookup by row and column picks who paints, sizes, handles events
 * and creates an editor; later calls for an open editor go to the delegate that made it, whatever
 * the lookup would answer by then. The key maps, the default and the open editors share one use
 * count per delegate, which decides when its signals are wired to this object, so a change to any
 * of them must pair hold with release.
 */
#include "qvx/editors/forward_delegate.h"

#include <QAbstractItemView>
#include <limits>
#include <optional>

namespace qvx::qt {
namespace {

// Null stands for "no entry", which lets a caller test the result and fall through to the next
// map.
template <typename Map, typename Key>
QAbstractItemDelegate* find_in(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

}  // namespace

ForwardDelegate::ForwardDelegate(QAbstractItemView& view) : QStyledItemDelegate(&view) {
    // The model is read once, here: keys follow insertions only in the model the view already has
    // at construction.
    if (QAbstractItemModel* model = view.model()) {
        // The delegate is the connection's context, so a later insertion never reaches a destroyed one. Keys are
        // top-level rows, which children inserted in a tree leave where they were.
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
            if (!parent.isValid()) {
                move_rows(first, last);
            }
        });
    }
}

ForwardDelegate::~ForwardDelegate() = default;

// The most specific key wins: cell, then row, then column, then the default. With delegates set
// for row 2 and column 3, cell (2, 3) gets the row's one unless it has its own. A null result
// means that QStyledItemDelegate itself serves the cell.
QAbstractItemDelegate* ForwardDelegate::get_cell_delegate(int row, int column) const {
    if (auto* delegate = find_in(m_cellDelegates, Cell(row, column))) {
        return delegate;
    }
    if (auto* delegate = find_in(m_rowDelegates, row)) {
        return delegate;
    }
    if (auto* delegate = find_in(m_columnDelegates, column)) {
        return delegate;
    }
    return m_defaultDelegate;
}

QAbstractItemDelegate* ForwardDelegate::chosen(const QModelIndex& index) const {
    return get_cell_delegate(index.row(), index.column());
}

void ForwardDelegate::setItemDelegate(QAbstractItemDelegate* delegate) {
    release(m_defaultDelegate);
    m_defaultDelegate = delegate;
    hold(delegate);
}

void ForwardDelegate::setItemDelegateForRow(int row, QAbstractItemDelegate* delegate) {
    assign(m_rowDelegates, row, delegate);
}

void ForwardDelegate::setItemDelegateForColumn(int column, QAbstractItemDelegate* delegate) {
    assign(m_columnDelegates, column, delegate);
}

void ForwardDelegate::setItemDelegateForCell(int row, int column, QAbstractItemDelegate* delegate) {
    assign(m_cellDelegates, Cell(row, column), delegate);
}

template <typename Key>
void ForwardDelegate::assign(DelegateMap<Key>& map, const Key& key, QAbstractItemDelegate* delegate) {
    // The old delegate must be released before its entry is overwritten or erased, since the map
    // is where it is found. Assigning the same delegate again lowers its count and raises it back,
    // so the total stays right.
    release(find_in(map, key));
    if (delegate) {
        map[key] = delegate;
    } else {
        // Erasing the key, rather than storing null, makes the next lookup fall through to a less
        // specific delegate.
        map.erase(key);
    }
    hold(delegate);
}

void ForwardDelegate::hold(QAbstractItemDelegate* delegate) {
    // Signals are connected on the first use alone. A delegate set for row 1 and column 2 has a
    // count of 2 but one set of connections; a second set would make the view receive each
    // closeEditor or commitData twice.
    if (delegate && m_holds[delegate]++ == 0) {
        connect_delegate(delegate);
    }
}

void ForwardDelegate::release(QAbstractItemDelegate* delegate) {
    if (!delegate) {
        return;
    }
    const auto held = m_holds.find(delegate);
    // The last use to go disconnects the delegate. One that has no count, such as one already
    // forgotten, is left alone.
    if (held != m_holds.end() && --held->second == 0) {
        m_holds.erase(held);
        disconnect_delegate(delegate);
    }
}

void ForwardDelegate::connect_delegate(QAbstractItemDelegate* delegate) {
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, &QAbstractItemDelegate::closeEditor);
    connect(delegate, &QAbstractItemDelegate::commitData, this, &QAbstractItemDelegate::commitData);
    connect(delegate, &QAbstractItemDelegate::sizeHintChanged, this, &QAbstractItemDelegate::sizeHintChanged);
    // By the time destroyed is emitted the delegate's own class is already torn down, so forget
    // may compare the address but must not call anything through it.
    connect(delegate, &QObject::destroyed, this, [this, delegate] { forget(delegate); });
}

void ForwardDelegate::forget(const QAbstractItemDelegate* gone) {
    const auto served_by_it = [gone](const auto& entry) { return entry.second == gone; };
    std::erase_if(m_cellDelegates, served_by_it);
    std::erase_if(m_rowDelegates, served_by_it);
    std::erase_if(m_columnDelegates, served_by_it);
    if (m_defaultDelegate == gone) {
        m_defaultDelegate = nullptr;
    }
    // The count is dropped whatever its value, without disconnecting: Qt removes a destroyed
    // sender's connections itself.
    m_holds.erase(const_cast<QAbstractItemDelegate*>(gone));
}

void ForwardDelegate::disconnect_delegate(QAbstractItemDelegate* delegate) {
    // The wildcard also removes the destroyed connection, so a delegate that is no longer used is
    // not reported to forget.
    disconnect(delegate, nullptr, this, nullptr);
}

// Shifts the keys at or below the insertion so that delegates stay with their data. Inserting rows
// 2 to 4 gives a count of 3: row 1 stays, row 2 becomes 5. Column keys are unaffected.
void ForwardDelegate::move_rows(int first, int last) {
    const int count = last - first + 1;
    // No row lies past the largest number: a delegate that would move there is dropped.
    const auto moved = [first, count](int row) -> std::optional<int> {
        if (row < first) {
            return row;
        }
        // The test subtracts because row + count could overflow, which is undefined for int.
        if (row > std::numeric_limits<int>::max() - count) {
            return std::nullopt;
        }
        return row + count;
    };
    // The shifted keys go into fresh maps: in place, row 2 moving to 5 could overwrite a row 5
    // that has not moved yet. Counts stay as they are for entries that are carried over.
    DelegateMap<int> rows;
    for (const auto& [row, delegate] : m_rowDelegates) {
        if (const std::optional<int> to = moved(row)) {
            rows.emplace(*to, delegate);
        } else {
            release(delegate);
        }
    }
    DelegateMap<Cell> cells;
    for (const auto& [cell, delegate] : m_cellDelegates) {
        if (const std::optional<int> to = moved(cell.first)) {
            cells.emplace(Cell(*to, cell.second), delegate);
        } else {
            release(delegate);
        }
    }
    m_rowDelegates = std::move(rows);
    m_cellDelegates = std::move(cells);
}

void ForwardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (auto* delegate = chosen(index)) {
        delegate->paint(painter, option, index);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
}

QSize ForwardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (auto* delegate = chosen(index)) {
        return delegate->sizeHint(option, index);
    }
    return QStyledItemDelegate::sizeHint(option, index);
}

QWidget* ForwardDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    QAbstractItemDelegate* delegate = chosen(index);
    QWidget* editor = delegate ? delegate->createEditor(parent, option, index)
                               : QStyledItemDelegate::createEditor(parent, option, index);
    if (editor) {
        // Qt's interface makes this const; the editors it answers are this delegate's to track.
        const_cast<ForwardDelegate*>(this)->track_editor(editor, delegate);
    }
    return editor;
}

void ForwardDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    bool gone = false;
    // The maker is asked, not the current choice for the index, because a key may have been
    // reassigned or shifted while the editor was open.
    QAbstractItemDelegate* maker = finishing(editor, index, gone);
    if (maker) {
        maker->setEditorData(editor, index);
    } else if (!gone) {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void ForwardDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    bool gone = false;
    QAbstractItemDelegate* maker = finishing(editor, index, gone);
    // An editor whose delegate is gone holds what no other delegate can read.
    if (maker) {
        maker->setModelData(editor, model, index);
    } else if (!gone) {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

void ForwardDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    bool gone = false;
    QAbstractItemDelegate* maker = finishing(editor, index, gone);
    if (maker) {
        // Placing an editor needs no knowledge of its contents, so one whose delegate is gone is
        // still kept over its cell by the base class.
        maker->updateEditorGeometry(editor, option, index);
    } else {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    }
}

void ForwardDelegate::track_editor(QWidget* editor, QAbstractItemDelegate* maker) {
    // The flag records that the base class made the editor. Without it, a null maker could not be
    // told from a delegate destroyed since.
    m_editorMakers[editor] = EditorMaker{maker, maker == nullptr};
    // The maker's signals reach the view while its editor is open, also once no key holds it.
    hold(maker);
    // The entry must go with the widget, or a later editor at the same address would inherit its
    // maker.
    connect(editor, &QObject::destroyed, this, [this, editor] { drop_editor(editor); });
}

void ForwardDelegate::drop_editor(const QWidget* editor) {
    const auto made = m_editorMakers.find(editor);
    if (made != m_editorMakers.end()) {
        QAbstractItemDelegate* maker = made->second.delegate;
        // The maker is copied out first because erasing invalidates the iterator.
        m_editorMakers.erase(made);
        release(maker);
    }
}

QAbstractItemDelegate* ForwardDelegate::finishing(const QWidget* editor, const QModelIndex& index, bool& gone) const {
    const auto made = m_editorMakers.find(editor);
    if (made == m_editorMakers.end()) {
        gone = false;
        return chosen(index);
    }
    // A null maker without the styled flag means that a delegate made this editor and has since
    // been destroyed. An untracked editor is never reported as gone; it falls back to the choice
    // for its index.
    gone = made->second.delegate == nullptr && !made->second.styled;
    return made->second.delegate;
}

bool ForwardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    if (auto* delegate = chosen(index)) {
        return delegate->editorEvent(event, model, option, index);
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace qvx::qt
