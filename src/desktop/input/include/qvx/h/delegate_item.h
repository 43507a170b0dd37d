#pragma once
// The cell editors of the input table: a typed line edit for number and text columns, the suite's combo box
// for combo columns and both together for editable combo columns. An editor commits as soon as it reports a
// change; input the editor refused, or left untyped, changes nothing. Read-only tables and disabled
// columns get no editor and are painted greyed.

#include <QItemDelegate>

class QTableWidgetItem;
class QVX_H_TableWidget;

class QVX_H_DelegateItem : public QItemDelegate {
    Q_OBJECT

  public:
    /// The delegate of `table`, which is also its parent.
    explicit QVX_H_DelegateItem(QVX_H_TableWidget* table);
    ~QVX_H_DelegateItem() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    /// Marks the text that a program put into an editor's field as the user's own input, as a paste is; only
    /// such input, or typed keys, reach the cell.
    static void markAsTyped(class QLineEdit* field);

  protected:
    /// Return and Tab over input that a typed editor refuses name it, once, and leave the editor open on it, as in a
    /// field of a form; Escape drops it without a word.
    bool eventFilter(QObject* object, QEvent* event) override;
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;

  private slots:
    void emitCommitData();

  private:
    QWidget* makeLineEdit(QWidget* parent, const class StructLineEdit* description, const char* name) const;
    class QVX_QT4_ComboBox* makeComboBox(QWidget* parent, QTableWidgetItem* header, int row) const;
    bool isColumnDisabled(int column) const;
    bool isOwnLineEditCell(const QModelIndex& index) const;
    QString openingText(const QModelIndex& index) const;
    void showCell(QWidget* editor, const QModelIndex& index) const;
    bool showValueItReads(class QLineEdit* field, const QModelIndex& index) const;
    bool holdsNewInput(QWidget* editor, const QModelIndex& index) const;
    bool holdsRefusedInput(QWidget* editor) const;
    bool setEditableComboData(QWidget* editor, const QModelIndex& index) const;
    bool setLineEditData(QWidget* editor, const QModelIndex& index) const;
    bool setComboData(QWidget* editor, const QModelIndex& index) const;
    bool setCellLineEditData(QWidget* editor, const QModelIndex& index) const;

    QVX_H_TableWidget* table_;
};
