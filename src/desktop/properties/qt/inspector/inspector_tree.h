#pragma once
// The two-column tree of the inspector widget: names under category header rows, values beside them.

#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <boost/signals2/signal.hpp>
#include <functional>

namespace qvx::properties::detail {

/// A tree that reports its resizes and runs an action on each press of the space key (not on the repeats of a
/// held one), which it still handles itself.
class PITreeWidget : public QTreeWidget {
  public:
    explicit PITreeWidget(QWidget* parent) : QTreeWidget(parent) {}

    boost::signals2::signal<void()> resized;
    std::function<void()> space_action;

    QTreeWidgetItem* item_from_index(const QModelIndex& index) const { return itemFromIndex(index); }
    /// Closes the editor of the current cell, if one is open, without writing what it holds.
    void discard_open_editor();
    /// The same, when the current cell is no longer editable or its row is hidden.
    void discard_editor_of_locked_cell();

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

/// A delegate whose cells are never edited.
class NoopDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

/// The name column's delegate: category header rows are shaded bars with bold text, taller than others.
class StyledPINoopDelegate : public NoopDelegate {
  public:
    explicit StyledPINoopDelegate(QObject* parent) : NoopDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// The band in which a category header row of `cell` is drawn: the lower 1/1.2 of its height.
QRect category_band(const QRect& cell);

}  // namespace qvx::properties::detail
