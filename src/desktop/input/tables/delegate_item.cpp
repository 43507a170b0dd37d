#include "qvx/h/delegate_item.h"

#include <qvx/qt/combo_box.h>
#include <qvx/qt/line_edit.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include "qvx/h/line_edit.h"
#include "qvx/h/table_items.h"
#include "qvx/h/table_widget.h"
#include "qvx/h/unit_label.h"

#include <qvx/units/c_face.h>

namespace {

constexpr int text_kinds_below = -10;

template <class Header>
Header* header_as(QVX_H_TableWidget* table, int column) {
    return dynamic_cast<Header*>(table->horizontalHeaderItem(column));
}

template <class Cell>
Cell* cell_as(QVX_H_TableWidget* table, const QModelIndex& index) {
    return dynamic_cast<Cell*>(table->item(index.row(), index.column()));
}

/// The cell's item of type `Cell`, made from `header` and placed when the cell holds none.
template <class Cell, class Header>
Cell* ensure_cell(QVX_H_TableWidget* table, Header* header, const QModelIndex& index) {
    if (auto* present = cell_as<Cell>(table, index)) return present;
    auto* made = new Cell(header);
    table->setItem(index.row(), index.column(), made);
    if (table->item(index.row(), index.column()) == made) return made;
    delete made;
    return nullptr;
}

QString edited_text(const QVX_QT4_ComboBox& box) {
    return box.lineEdit() ? box.lineEdit()->text() : box.currentText();
}

/// Whether a typed field holds input that its check refused; its value is then the one it held before.
bool holds_refused_input(const QLineEdit* edit) {
    const auto* typed = qobject_cast<const QVX_H_LineEdit*>(edit);
    return typed && typed->getErrorState() > 0;
}

// Set on an editor's field once the user changes its text (keys, paste, cut), cleared when it shows the cell.
constexpr char typed_by_user[] = "qvxTypedByUser";

void watch_typing(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { QVX_H_DelegateItem::markAsTyped(edit); });
}

/// Whether the user typed into the field something its check took and that differs from what it opened with.
/// Only typing counts: a field shows the unit behind a number it has read ("3.28" becomes "3.28 ft"), and taking
/// that rounded number back would change a cell nobody edited (1 m shown as 3.28 ft would become 0.999744 m).
bool holds_typed_input(const QLineEdit* edit, const QString& opening) {
    return edit && edit->property(typed_by_user).toBool() && !holds_refused_input(edit) && edit->text() != opening;
}

bool is_return(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Whether the focus leaves an editor for another widget of its window: not for a popup (its own list, a menu) or
// another window, which leave the edit going.
bool leaves_editor(const QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

bool switches_window(const QEvent* event) {
    return event->type() == QEvent::FocusOut &&
           static_cast<const QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
}

std::list<ComboList> entries_of(QTableWidgetItem* header, int row) {
    if (auto* editable = dynamic_cast<QVX_H_TwHeaderEditableComboBoxItem*>(header))
        return editable->getComboEntries(row);
    if (auto* combo = dynamic_cast<QVX_H_TwHeaderComboBoxItem*>(header)) return combo->getComboEntries(row);
    return {};
}

// Room in an editor for the cell's `text`: a plain field has no maximum of its own, a typed one holds a number, list
// or formula whole.
void make_room(QLineEdit& field, const QString& text) {
    if (auto* typed = qobject_cast<QVX_H_LineEdit*>(&field))
        typed->makeRoomFor(text);
    else
        qvx::qt::lift_maximum_for(field, text);
}

// The text an editable combo opens with, whole where its field takes it so.
void set_opening_text(QLineEdit& field, const QString& text) {
    make_room(field, text);
    field.setText(text);
}

}  // namespace

QVX_H_DelegateItem::QVX_H_DelegateItem(QVX_H_TableWidget* table) : QItemDelegate(table), table_(table) {}

QVX_H_DelegateItem::~QVX_H_DelegateItem() = default;

void QVX_H_DelegateItem::markAsTyped(QLineEdit* field) {
    if (field) field->setProperty(typed_by_user, true);
}

void QVX_H_DelegateItem::emitCommitData() { emit commitData(qobject_cast<QWidget*>(sender())); }

bool QVX_H_DelegateItem::isColumnDisabled(int column) const {
    auto* header = header_as<QVX_H_TwHeaderItem>(table_, column);
    return header && !header->isColumnEnabled();
}

QWidget* QVX_H_DelegateItem::makeLineEdit(QWidget* parent, const StructLineEdit* description,
                                          const char* name) const {
    auto* edit = new QVX_H_LineEdit(parent, description, name, QString(), QString(), true);
    connect(edit, qOverload<const QString&>(&QVX_H_LineEdit::edited), this, &QVX_H_DelegateItem::emitCommitData);
    watch_typing(edit);
    return edit;
}

QVX_QT4_ComboBox* QVX_H_DelegateItem::makeComboBox(QWidget* parent, QTableWidgetItem* header, int row) const {
    auto* box = new QVX_QT4_ComboBox(parent, "combodelegate");
    box->setWidthTextEnabled(true);
    const std::list<ComboList> entries = entries_of(header, row);
    box->addItems(QList<ComboList>(entries.begin(), entries.end()));
    connect(box, qOverload<int>(&QComboBox::activated), this, &QVX_H_DelegateItem::emitCommitData);
    return box;
}

QWidget* QVX_H_DelegateItem::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    if (!index.isValid()) return QItemDelegate::createEditor(parent, option, index);
    if (table_->isReadOnly() || isColumnDisabled(index.column())) return nullptr;
    QTableWidgetItem* header = table_->horizontalHeaderItem(index.column());
    if (auto* editable = dynamic_cast<QVX_H_TwHeaderEditableComboBoxItem*>(header)) {
        QVX_QT4_ComboBox* box = makeComboBox(parent, header, index.row());
        box->setLineEdit(new QVX_H_LineEdit(box, editable->getStrcLe(), "combolineedid", QString(), QString(), true));
        watch_typing(box->lineEdit());
        return box;
    }
    if (auto* lineEdit = dynamic_cast<QVX_H_TwHeaderLineEditItem*>(header)) {
        ensure_cell<QVX_H_TwSimpleLineEditItem>(table_, lineEdit, index);
        return makeLineEdit(parent, lineEdit->getStrcLe(), "linedit");
    }
    if (dynamic_cast<QVX_H_TwHeaderComboBoxItem*>(header)) return makeComboBox(parent, header, index.row());
    if (auto* cell = cell_as<QVX_H_TwSimpleLineEditItem>(table_, index))
        return makeLineEdit(parent, cell->getStructLineEdit(), "linedit2");
    return QItemDelegate::createEditor(parent, option, index);
}

bool QVX_H_DelegateItem::isOwnLineEditCell(const QModelIndex& index) const {
    const auto* cell = cell_as<QVX_H_TwSimpleLineEditItem>(table_, index);
    return cell && !cell->getHeaderItem();
}

// A cell without header shows its unit label behind the number; its editor shows the number alone.
QString QVX_H_DelegateItem::openingText(const QModelIndex& index) const {
    QString shown = index.data(Qt::DisplayRole).toString();
    if (isOwnLineEditCell(index))
        shown.remove(QVX_H_UnitLabel::dimString(cell_as<QVX_H_TwSimpleLineEditItem>(table_, index)->getKind(), 1));
    return shown;
}

// A fixed combo whose cell shows no entry of its list opens with none chosen, so that leaving it chooses none.
void QVX_H_DelegateItem::setEditorData(QWidget* editor, const QModelIndex& index) const {
    showCell(editor, index);
    auto* box = qobject_cast<QComboBox*>(editor);
    if (QLineEdit* edit = box ? box->lineEdit() : qobject_cast<QLineEdit*>(editor))
        edit->setProperty(typed_by_user, false);
}

// The view takes Return and Tab from an editor whose input is not acceptable and keeps it open, so the field never
// reads it: it is read here, which names what is wrong. Escape closes the editor and takes its focus, which would make
// the field name input that is being dropped, also a cell's own value beyond its column's limits: the field reads
// nothing more. An editable combo holds the focus for its field and gets the keys; a click elsewhere commits it, which
// shows the cell again before its field reads, so its input is read here first, without taking the focus back, as a
// field of its own does.
bool QVX_H_DelegateItem::eventFilter(QObject* object, QEvent* event) {
    auto* box = qobject_cast<QComboBox*>(object);
    auto* edit = qobject_cast<QVX_H_LineEdit*>(box ? box->lineEdit() : object);
    // Return completes a combo's selected text to the completer's entry, which sees typing only: a text the user
    // did not type would become the first entry, or one that begins with it ("0" would become "0.5").
    if (box && edit && is_return(event) && !edit->property(typed_by_user).toBool())
        edit->deselect();
    if (!edit || edit->hasAcceptableInput())
        return QItemDelegate::eventFilter(object, event);
    // The view closes an editor whose window loses the focus, which would drop input not yet finished: it stays open
    // for the user's return. A combo's field is not told, so that it says nothing, while a number cell's field names
    // its input as a field of its own does.
    if (switches_window(event))
        return box != nullptr;
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<const QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                edit->readValAndSetFocus(nullptr, false);
                return true;
            case Qt::Key_Escape:
                edit->setReadOnFinish(false);
                break;
            default:
                break;
        }
    } else if (box && leaves_editor(event)) {
        edit->readVal(nullptr, true);
    }
    return QItemDelegate::eventFilter(object, event);
}

// A cell shows a value beyond the doubles in the unit shown as its number there ("1.7e+311" for 1.7e308 m in
// millimetres), which no field reads back: its editor's field shows the value as a field does, which it reads.
// So does the editor of every unit cell where values are typed in another unit set than they are shown in: the
// field reads what the user types in the typed set.
bool QVX_H_DelegateItem::showValueItReads(QLineEdit* field, const QModelIndex& index) const {
    auto* edit = qobject_cast<QVX_H_LineEdit*>(field);
    const auto* cell = cell_as<QVX_H_TwSimpleLineEditItem>(table_, index);
    const bool typedAsShown = qvx_get_unitset() == qvx_get_typed_unitset();
    if (!edit || !cell || cell->getKind() <= 0 || (typedAsShown && qvx_h_takesText(*edit, openingText(index))) ||
        !qvx_h_takesValue(*cell->getStructLineEdit(), cell->getVal()))
        return false;
    edit->setVal(cell->getVal());
    return true;
}

void QVX_H_DelegateItem::showCell(QWidget* editor, const QModelIndex& index) const {
    if (index.isValid()) {
        if (auto* box = qobject_cast<QVX_QT4_ComboBox*>(editor)) {
            const QString shown = openingText(index);
            bool found = false;
            const int id = box->getId(shown, &found);
            const bool editable = header_as<QVX_H_TwHeaderEditableComboBoxItem>(table_, index.column()) != nullptr;
            if (found)
                box->setCurrentId(id);
            else if (editable && box->lineEdit() && !showValueItReads(box->lineEdit(), index))
                set_opening_text(*box->lineEdit(), shown);
            else if (!box->lineEdit())
                box->setCurrentIndex(-1);
            if (box->lineEdit()) box->lineEdit()->selectAll();
            return;
        }
        auto* edit = qobject_cast<QVX_H_LineEdit*>(editor);
        if (edit && showValueItReads(edit, index))
            return;
        if (edit && isOwnLineEditCell(index)) {
            edit->setText(openingText(index));
            return;
        }
    }
    // A plain field has no maximum of its own, and a typed one holds a number, list or formula whole (a plain text
    // keeps the length of its description): a longer cell opens whole, so that leaving it keeps the rest.
    if (auto* field = qobject_cast<QLineEdit*>(editor); field && index.isValid())
        make_room(*field, index.data(Qt::EditRole).toString());
    QItemDelegate::setEditorData(editor, index);
}

bool QVX_H_DelegateItem::holdsRefusedInput(QWidget* editor) const {
    if (auto* box = qobject_cast<QVX_QT4_ComboBox*>(editor)) return holds_refused_input(box->lineEdit());
    return holds_refused_input(qobject_cast<QLineEdit*>(editor));
}

// Whether the editor holds something for the cell to take: a chosen entry, or an input the user typed that its
// check took and that differs from what the editor opened with. Refused input leaves the cell as it was, and so
// does an editor left as it opened, whichever key or click ends it.
bool QVX_H_DelegateItem::holdsNewInput(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QVX_QT4_ComboBox*>(editor)) {
        if (!box->lineEdit()) return box->currentIndex() >= 0;
        const QString text = edited_text(*box);
        bool isEntry = false;
        box->getId(text, &isEntry);
        return isEntry || holds_typed_input(box->lineEdit(), openingText(index));
    }
    if (auto* edit = qobject_cast<QVX_H_LineEdit*>(editor)) return holds_typed_input(edit, openingText(index));
    return true;
}

void QVX_H_DelegateItem::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (!index.isValid()) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    // An editor that keeps refused input keeps asking for the focus while the view closes it: it shows the
    // cell again instead.
    if (!holdsNewInput(editor, index)) {
        if (holdsRefusedInput(editor)) setEditorData(editor, index);
        return;
    }
    if (setEditableComboData(editor, index) || setLineEditData(editor, index) || setComboData(editor, index) ||
        setCellLineEditData(editor, index))
        return;
    QItemDelegate::setModelData(editor, model, index);
}

bool QVX_H_DelegateItem::setEditableComboData(QWidget* editor, const QModelIndex& index) const {
    auto* header = header_as<QVX_H_TwHeaderEditableComboBoxItem>(table_, index.column());
    auto* box = qobject_cast<QVX_QT4_ComboBox*>(editor);
    if (!header || !box) return false;
    auto* cell = ensure_cell<QVX_H_TwEditableComboBoxItem>(table_, header, index);
    if (!cell) return true;
    const QString text = edited_text(*box);
    if (header->hasEntry(text, index.row())) {
        cell->setCurrentId(box->getCurrentId());
    } else if (header->getKind() < text_kinds_below) {
        cell->setText(text);
    } else {
        const auto* edit = qobject_cast<const QVX_H_LineEdit*>(box->lineEdit());
        if (edit) cell->setVal(edit->getVal());
    }
    return true;
}

bool QVX_H_DelegateItem::setLineEditData(QWidget* editor, const QModelIndex& index) const {
    auto* header = header_as<QVX_H_TwHeaderLineEditItem>(table_, index.column());
    auto* edit = qobject_cast<QVX_H_LineEdit*>(editor);
    if (!header || !edit || dynamic_cast<QVX_H_TwHeaderEditableComboBoxItem*>(header)) return false;
    auto* cell = ensure_cell<QVX_H_TwSimpleLineEditItem>(table_, header, index);
    if (!cell) return true;
    if (header->getKind() < text_kinds_below)
        cell->setText(edit->getText());
    else
        cell->setVal(edit->getVal());
    return true;
}

bool QVX_H_DelegateItem::setComboData(QWidget* editor, const QModelIndex& index) const {
    auto* header = header_as<QVX_H_TwHeaderComboBoxItem>(table_, index.column());
    auto* box = qobject_cast<QVX_QT4_ComboBox*>(editor);
    if (!header || !box) return false;
    const int id = box->getCurrentId();
    if (auto* cell = cell_as<QVX_H_TwSimpleComboBoxItem>(table_, index))
        cell->setCurrentId(id);
    else
        table_->setItem(index.row(), index.column(), new QVX_H_TwSimpleComboBoxItem(header, id));
    return true;
}

bool QVX_H_DelegateItem::setCellLineEditData(QWidget* editor, const QModelIndex& index) const {
    auto* cell = cell_as<QVX_H_TwSimpleLineEditItem>(table_, index);
    auto* edit = qobject_cast<QVX_H_LineEdit*>(editor);
    if (!cell || !edit) return false;
    // The number the editor read, not its text: after Return that shows the number rounded to its decimals.
    if (cell->getKind() < text_kinds_below)
        cell->setText(edit->getText());
    else
        cell->setVal(edit->getVal());
    return true;
}

void QVX_H_DelegateItem::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    if (index.isValid()) {
        const auto* cell = cell_as<QVX_H_TwSimpleLineEditItem>(table_, index);
        const bool greyed = isColumnDisabled(index.column()) || (cell && !(cell->flags() & Qt::ItemIsEditable)) ||
                            table_->isReadOnly();
        if (greyed) painter->fillRect(option.rect, QBrush(option.palette.color(QPalette::Disabled, QPalette::Window)));
    }
    QItemDelegate::paint(painter, option, index);
}

void QVX_H_DelegateItem::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const {
    QRect frame = rect;
    if (auto* check = dynamic_cast<QVX_H_TwSimpleCheckBoxItem*>(table_->currentItem()))
        frame.setLeft(frame.right() - table_->columnWidth(check->column()) + 2);
    QItemDelegate::drawFocus(painter, option, frame);
}
