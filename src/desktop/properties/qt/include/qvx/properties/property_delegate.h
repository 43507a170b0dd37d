#pragma once
// The item delegate of the property inspector and the table views: it puts into a cell the editor that
// the property's meta tree asks for, moves values between editor and model through the property roles,
// keeps editors of several widgets open while focus moves inside them, and draws and toggles boolean
// cells in place.

#include <qvx/editors/editor_factory.h>

#include <QStyledItemDelegate>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace qvx::properties::detail {

class PropertyDelegate : public QStyledItemDelegate {
  public:
    PropertyDelegate(const std::shared_ptr<qt::EditorFactory>& factory, QObject* parent);
    ~PropertyDelegate() override;

    /// Routes the events of an editor's widgets as `qt::routeEditorEvent` says.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// A cell whose value cannot be read (its property throws) is left empty, and the tool bar's warning tells why
    /// once for each message, after the painting.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// An empty cell's size where the value cannot be read, warned of as in `paint`.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// The editor of the cell's "editor.kind", or null: for boolean cells, cells without a kind and after
    /// any error (reported as a "Caught exception" assertion).
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// Shows the cell's value, or the varying state. Throws std::out_of_range for an editor made elsewhere.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    /// Writes the editor's value, unless it still shows the varying state, and calls the cell's callback.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  private:
    const qt::Editor& editor_of(QWidget* widget) const;
    void paint_cell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void warn_of_unreadable(const QWidget* view, const std::exception& error) const;

    mutable std::set<std::string> unreadable_warned_;

    mutable std::unordered_map<QWidget*, std::shared_ptr<qt::Editor>> editors_;
    std::shared_ptr<qt::EditorFactory> factory_;
};

/// Flips a boolean cell (a varying one becomes true) and calls its callback; false for an invalid index or
/// a cell without a value.
bool toggle_bool_value(const QModelIndex& index);

}  // namespace qvx::properties::detail
