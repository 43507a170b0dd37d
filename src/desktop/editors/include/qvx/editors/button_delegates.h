#pragma once
// Item delegates that show a cell as a push button, and check-box cells without a focus rectangle.

#include <QItemDelegate>
#include <QModelIndex>
#include <boost/function.hpp>
#include <set>

namespace qvx::qt {

/// Shows a cell as a push button with the cell's text. Editing the cell runs the edit function while the
/// button is drawn pressed; no editor widget is ever opened.
class ButtonItemDelegate : public QItemDelegate {
    Q_OBJECT
  public:
    using EditFunction = boost::function<void(QAbstractItemModel*, const QModelIndex&)>;

    /// An empty `edit` is reported as an assertion; editing then only flashes the pressed look.
    ButtonItemDelegate(EditFunction edit, QObject* parent);

    /// A push button: flat, unless the cell is selected in an enabled view; sunken while its edit runs.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// Runs the edit function (it may open a modal dialog and change the model) and returns null.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

  private:
    mutable std::set<QModelIndex> m_pressed;
    EditFunction m_editFn;
};

/// The standard item delegate, check boxes from the check-state role included, without the focus rectangle.
class CheckboxItemDelegate : public QItemDelegate {
    Q_OBJECT
  public:
    explicit CheckboxItemDelegate(QObject* parent);

    /// As the standard delegate's, but a held Space or Select switches the box once, not on each repeat.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
};

}  // namespace qvx::qt
