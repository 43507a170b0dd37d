// The undo and redo tool buttons: those a stack drives itself, and the pair that serves an attached stack.

#include <qvx/qt/pictures.h>
#include <qvx/qt/tool_bar.h>
#include <qvx/qt/tool_button.h>

#include <QListWidget>

#include "qvx/h/undo_redo.h"

namespace {

constexpr int undo_picture = 1105;
constexpr int redo_picture = 1106;
constexpr int picture_size = 16;
// A stack with 12 undo groups shows the nine most recent, newest first, since undoTexts cuts its
// list to this length.
constexpr int drop_down_groups = 9;

// Both classes look up their strings under this one context, so translations for the multiplexer's
// buttons belong there too.
QString translated(const char* text) {
    return QCoreApplication::translate("QVX_H_UndoRedo", text);
}

QIcon sideIcon(bool undo) {
    return QIcon(qvx_qt_pixmap(undo ? undo_picture : redo_picture, picture_size));
}

// A stack has a button for a side only after addButton was called for it, so a null button is a
// normal case.
void enable(QVX_QT_ToolButton* button, bool on) {
    if (button != nullptr)
        button->setEnabled(on);
}

}  // namespace

// The stack's own buttons.

QVX_H_UndoRedo::QVX_H_UndoRedo() {
    // The base class's slotUndo and slotRedo, reached from the drop-down lists, bypass the
    // overrides below and report only by signal. Without these connections the buttons would keep
    // their old state after them, and after commands were dropped.
    connect(this, &QVX_H_UndoRedoStack::undoFinished, this, &QVX_H_UndoRedo::undoRedoFinished);
    connect(this, &QVX_H_UndoRedoStack::redoFinished, this, &QVX_H_UndoRedo::undoRedoFinished);
    connect(this, &QVX_H_UndoRedoStack::commandsDropped, this, &QVX_H_UndoRedo::undoRedoFinished);
}

QVX_H_UndoRedo::~QVX_H_UndoRedo() = default;

// One button is remembered per side. A second call for the same side makes the new button the one
// that is updated; the earlier one stays connected but is no longer enabled or disabled here.
void QVX_H_UndoRedo::addButton(QVX_QT_ToolBar* bar, bool undo, bool drop_down) {
    auto* button =
        new QVX_QT_ToolButton(sideIcon(undo), undo ? translated("Undo (Ctrl+Z)") : translated("Redo (Ctrl+W)"), bar,
                              undo ? "zpd_undo" : "zpd_redo");
    bar->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, undo ? &QVX_H_UndoRedo::oneUndo : &QVX_H_UndoRedo::oneRedo);
    if (drop_down) {
        button->setWidthDropDownList();
        connect(button, &QVX_QT_ToolButton::signalDropDown, this,
                undo ? &QVX_H_UndoRedo::slotDropDownUndo : &QVX_H_UndoRedo::slotDropDownRedo);
        connect(button, &QVX_QT_ToolButton::signalClicked, this,
                undo ? &QVX_H_UndoRedoStack::slotUndo : &QVX_H_UndoRedoStack::slotRedo);
    }
    (undo ? undo_button_ : redo_button_) = button;
    // Gives the new button its state at once: on an empty stack it starts disabled.
    undoRedoFinished();
}

// Holds only until the next undoRedoFinished, which sets both buttons from the stack again.
void QVX_H_UndoRedo::setEnabled(bool on) {
    enable(undo_button_, on);
    enable(redo_button_, on);
}

void QVX_H_UndoRedo::setPixmap(const QPixmap& pixmap, bool undo) {
    if (QVX_QT_ToolButton* button = undo ? undo_button_ : redo_button_)
        button->setIcon(QIcon(pixmap));
}

void QVX_H_UndoRedo::setText(const QString& text, bool undo) {
    if (QVX_QT_ToolButton* button = undo ? undo_button_ : redo_button_) {
        button->setText(text);
        // The '&' that marks a shortcut letter is not wanted in a tool tip: "&Undo" becomes
        // "Undo". The copy is needed because remove() changes the string in place.
        button->setToolTip(QString(text).remove('&'));
    }
}

void QVX_H_UndoRedo::undo() {
    QVX_H_UndoRedoStack::undo();
    // The base undo() emits no undoFinished, so the buttons have to be updated by hand.
    undoRedoFinished();
}

void QVX_H_UndoRedo::redo() {
    QVX_H_UndoRedoStack::redo();
    undoRedoFinished();
}

void QVX_H_UndoRedo::oneUndo() {
    QVX_H_UndoRedoStack::oneUndo();
    undoRedoFinished();
}

void QVX_H_UndoRedo::oneRedo() {
    QVX_H_UndoRedoStack::oneRedo();
    undoRedoFinished();
}

// canUndo and canRedo ignore outlived commands, so a button is disabled when nothing on its side
// can still act, even if such commands are still listed.
void QVX_H_UndoRedo::undoRedoFinished() {
    enable(undo_button_, canUndo());
    enable(redo_button_, canRedo());
}

void QVX_H_UndoRedo::setEnabled() {
    undoRedoFinished();
}

void QVX_H_UndoRedo::slotDropDownUndo() {
    // Dropping first keeps the stack in step with the texts shown: each row then stands for one
    // group that an undo step will take.
    dropOutlived();
    if (undo_button_ != nullptr)
        undo_button_->showDropDownList(undoTexts(drop_down_groups));
}

void QVX_H_UndoRedo::slotDropDownRedo() {
    dropOutlived();
    if (redo_button_ != nullptr)
        redo_button_->showDropDownList(redoTexts(drop_down_groups));
}

// The buttons of an attached stack.

QVX_H_UndoRedoMultiplexer::QVX_H_UndoRedoMultiplexer(QToolBar* bar)
    : undo_button_(makeButton(bar, true)), redo_button_(makeButton(bar, false)) {}

QVX_H_UndoRedoMultiplexer::~QVX_H_UndoRedoMultiplexer() = default;

// Runs in the member initialisers, so it returns the button instead of storing it and uses this
// object only as the receiver of connections.
QVX_QT_ToolButton* QVX_H_UndoRedoMultiplexer::makeButton(QToolBar* bar, bool undo) {
    auto* button = new QVX_QT_ToolButton(sideIcon(undo), undo ? translated("Undo") : translated("Redo"), bar, nullptr);
    // The parameter hides the method of the same name, hence the explicit this.
    connect(button, &QAbstractButton::clicked, this, [this, undo] { undo ? this->undo() : redo(); });
    button->setWidthDropDownList();
    connect(button, &QVX_QT_ToolButton::signalDropDown, this,
            undo ? &QVX_H_UndoRedoMultiplexer::slotDropDownUndo : &QVX_H_UndoRedoMultiplexer::slotDropDownRedo);
    connect(button, &QVX_QT_ToolButton::signalClicked, this,
            [this, undo](int count) { undo ? this->undo(count) : redo(count); });
    bar->addWidget(button);
    return button;
}

// Old connections go first, so a stack that was replaced no longer drives the buttons, and
// attaching the same stack twice does not connect it twice. Null is allowed and leaves both
// buttons disabled.
void QVX_H_UndoRedoMultiplexer::attach(QVX_H_UndoRedoStack* stack) {
    disconnectStack();
    stack_ = stack;
    if (stack != nullptr) {
        const auto follow = [this] { setEnabled(); };
        // The handles are kept because a connection to a lambda cannot be named again by receiver
        // and slot when it is to be cut.
        stack_connections_ = {connect(stack, &QObject::destroyed, this, follow),
                              connect(stack, &QVX_H_UndoRedoStack::undoFinished, this, follow),
                              connect(stack, &QVX_H_UndoRedoStack::redoFinished, this, follow),
                              connect(stack, &QVX_H_UndoRedoStack::commandsDropped, this, follow)};
    }
    setEnabled();
}

// A stack that is not the attached one is ignored, so a late detach of an earlier stack does not
// cut off its successor.
void QVX_H_UndoRedoMultiplexer::detach(QVX_H_UndoRedoStack* stack) {
    if (stack != stack_)
        return;
    disconnectStack();
    stack_ = nullptr;
    setEnabled();
}

void QVX_H_UndoRedoMultiplexer::disconnectStack() {
    for (const QMetaObject::Connection& connection : stack_connections_)
        disconnect(connection);
    stack_connections_.clear();
}

// The stack takes ownership and may delete the command at once, when the last one of the open
// group covers it; the pointer must not be used afterwards. With no stack attached the command is
// not taken.
void QVX_H_UndoRedoMultiplexer::push(QVX_H_UndoRedoCommand* command) {
    if (stack_ == nullptr)
        return;
    stack_->push(command);
    setEnabled();
}

void QVX_H_UndoRedoMultiplexer::clear() {
    if (stack_ == nullptr)
        return;
    stack_->clear();
    setEnabled();
}

// Discards the commands of the open group without undoing them; after endCmd there is no open
// group and nothing is removed.
void QVX_H_UndoRedoMultiplexer::removeLastCmd() {
    if (stack_ == nullptr)
        return;
    stack_->removeLastCmd();
    setEnabled();
}

void QVX_H_UndoRedoMultiplexer::endCmd() {
    if (stack_ != nullptr)
        stack_->endCmd();
}

void QVX_H_UndoRedoMultiplexer::setEnabled() {
    enable(undo_button_, stack_ != nullptr && stack_->canUndo());
    enable(redo_button_, stack_ != nullptr && stack_->canRedo());
}

// Overrides the stack's state only until the next parameterless setEnabled.
void QVX_H_UndoRedoMultiplexer::setEnabled(bool on) {
    enable(undo_button_, on);
    enable(redo_button_, on);
}

void QVX_H_UndoRedoMultiplexer::undo() {
    undo(1);
}

void QVX_H_UndoRedoMultiplexer::redo() {
    redo(1);
}

// The stack stops early when it has nothing left to undo, so a count above the number of groups
// does no harm.
void QVX_H_UndoRedoMultiplexer::undo(int count) {
    if (stack_ != nullptr)
        stack_->slotUndo(count);
    setEnabled();
}

void QVX_H_UndoRedoMultiplexer::redo(int count) {
    if (stack_ != nullptr)
        stack_->slotRedo(count);
    setEnabled();
}

void QVX_H_UndoRedoMultiplexer::slotDropDownUndo() {
    if (stack_ == nullptr)
        return;
    // Remembered for clicked(), which gets a list item and cannot tell from it which side the list
    // belongs to.
    drop_down_undo_ = true;
    stack_->dropOutlived();
    undo_button_->showDropDownList(stack_->undoTexts(drop_down_groups));
}

void QVX_H_UndoRedoMultiplexer::slotDropDownRedo() {
    if (stack_ == nullptr)
        return;
    drop_down_undo_ = false;
    stack_->dropOutlived();
    redo_button_->showDropDownList(stack_->redoTexts(drop_down_groups));
}

// Rows count from zero with the nearest step on top, so choosing row 2 undoes or redoes 3 groups.
// An item outside a list, or a list without a current row, does nothing.
void QVX_H_UndoRedoMultiplexer::clicked(QListWidgetItem* item) {
    const QListWidget* list = item != nullptr ? item->listWidget() : nullptr;
    if (stack_ == nullptr || list == nullptr || list->currentRow() < 0)
        return;
    if (drop_down_undo_)
        stack_->slotUndo(list->currentRow() + 1);
    else
        stack_->slotRedo(list->currentRow() + 1);
}
