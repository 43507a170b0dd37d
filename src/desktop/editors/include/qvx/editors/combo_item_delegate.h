#pragma once
// Edits a table or tree cell whose value is one choice out of a list.

#include <QItemDelegate>
#include <boost/function.hpp>

#include "qvx/editors/text_validators.h"
#include "qvx/editors/validator.h"

namespace qvx::qt {

class MultiEditEnumBox;

/// Edits a cell in a multi-edit enum box that the fill function gives its choices. The cell keeps the chosen
/// value under `EditRole` and the choice's name as display and tool-tip text. A click on an entry of the
/// open list commits and closes at once; the keyboard commits through the usual delegate keys and focus
/// loss. An editor that shows differing values writes nothing.
class ComboItemDelegate : public QItemDelegate {
    Q_OBJECT
  public:
    /// Fills a new editor with the choices of the cell.
    using InitEditorFunction = boost::function<void(MultiEditEnumBox&, const QModelIndex&)>;

    /// `equal` compares values for the editors; with `validator` they also take typed texts it accepts.
    /// The fill function and the validator may be empty.
    ComboItemDelegate(QObject* parent, InitEditorFunction initEditor, AnyEqualFn equal, IValidator::pointer validator);

    /// Routes the events of an editor's widgets as `routeEditorEvent` says: the focus widget's keys and the focus
    /// leaving the editor reach the standard filter as the editor's own; Escape in the open list closes the list.
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// Reads the cell's value into the editor; an empty value is reported as an assertion.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    /// Writes the chosen value and its name; nothing while the editor shows differing values or no choice.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    /// Never reacts to events on cells that are not being edited.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  private slots:
    /// Commits and closes the sending editor when it holds a choice; callers connect an editor's signal.
    void emitCommitData();

  private:
    InitEditorFunction m_initEditorFn;
    AnyEqualFn m_anyEq;
    IValidator::pointer m_validator;
};

}  // namespace qvx::qt
