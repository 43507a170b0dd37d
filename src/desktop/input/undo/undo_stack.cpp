// The undo command base and the stack that groups commands into undo steps.

#include "qvx/h/undo_redo.h"

QVX_H_UndoRedoCommand::QVX_H_UndoRedoCommand() : data_(std::make_shared<QVX_H_UndoRedoCommandData>()) {}

QVX_H_UndoRedoCommand::QVX_H_UndoRedoCommand(std::shared_ptr<QVX_H_UndoRedoCommandData> data)
    : data_(std::move(data)) {}

QVX_H_UndoRedoCommand::~QVX_H_UndoRedoCommand() = default;

bool QVX_H_UndoRedoCommand::join(QVX_H_UndoRedoCommand*) {
    return false;
}

void QVX_H_UndoRedoCommand::setText(const QString& undo_text, const QString& redo_text) {
    data_->undo_text = undo_text;
    data_->redo_text = redo_text.isNull() ? undo_text : redo_text;
}

QString QVX_H_UndoRedoCommand::textUndo() const {
    return data_->undo_text;
}

QString QVX_H_UndoRedoCommand::textRedo() const {
    return data_->redo_text;
}

bool QVX_H_UndoRedoCommand::isFirst() const {
    return data_->first;
}

void QVX_H_UndoRedoCommand::setFirst() {
    data_->first = true;
}

QVX_H_UndoRedoStack::QVX_H_UndoRedoStack() = default;

QVX_H_UndoRedoStack::~QVX_H_UndoRedoStack() = default;

void QVX_H_UndoRedoStack::push(QVX_H_UndoRedoCommand* command) {
    std::unique_ptr<QVX_H_UndoRedoCommand> owned(command);
    if (!group_closed_ && !undo_list_.empty() && owned->join(undo_list_.back().get()))
        return;
    if (group_closed_)
        owned->setFirst();
    undo_list_.push_back(std::move(owned));
    group_closed_ = false;
}

void QVX_H_UndoRedoStack::endCmd() {
    if (group_closed_)
        return;
    group_closed_ = true;
    redo_list_.clear();
}

void QVX_H_UndoRedoStack::removeLastCmd() {
    if (group_closed_)
        return;
    while (!undo_list_.empty()) {
        const bool first = undo_list_.back()->isFirst();
        undo_list_.pop_back();
        if (first)
            break;
    }
    group_closed_ = true;
}

void QVX_H_UndoRedoStack::clear() {
    undo_list_.clear();
    redo_list_.clear();
}

bool QVX_H_UndoRedoStack::canUndo() const {
    return !undo_list_.empty();
}

bool QVX_H_UndoRedoStack::canRedo() const {
    return !redo_list_.empty();
}

QStringList QVX_H_UndoRedoStack::groupTexts(const Commands& commands, bool undo_side, int count) {
    QStringList texts;
    for (auto command = commands.rbegin(); command != commands.rend() && texts.size() < count; ++command) {
        if ((*command)->isFirst())
            texts << (undo_side ? (*command)->textUndo() : (*command)->textRedo());
    }
    return texts;
}

QStringList QVX_H_UndoRedoStack::undoTexts(int count) const {
    return groupTexts(undo_list_, true, count);
}

QStringList QVX_H_UndoRedoStack::redoTexts(int count) const {
    return groupTexts(redo_list_, false, count);
}

// A group is undone from its newest command to its first, and redone in the order it was first executed.
void QVX_H_UndoRedoStack::undoStep() {
    while (!undo_list_.empty()) {
        std::unique_ptr<QVX_H_UndoRedoCommand> command = std::move(undo_list_.back());
        undo_list_.pop_back();
        command->undo();
        const bool first = command->isFirst();
        redo_list_.push_back(std::move(command));
        if (first)
            break;
    }
}

void QVX_H_UndoRedoStack::redoStep() {
    do {
        if (redo_list_.empty())
            return;
        std::unique_ptr<QVX_H_UndoRedoCommand> command = std::move(redo_list_.back());
        redo_list_.pop_back();
        command->redo();
        undo_list_.push_back(std::move(command));
    } while (!redo_list_.empty() && !redo_list_.back()->isFirst());
}

void QVX_H_UndoRedoStack::undo() {
    undoStep();
}

void QVX_H_UndoRedoStack::redo() {
    redoStep();
}

void QVX_H_UndoRedoStack::oneUndo() {
    undoStep();
    emit undoFinished();
}

void QVX_H_UndoRedoStack::oneRedo() {
    redoStep();
    emit redoFinished();
}

void QVX_H_UndoRedoStack::slotUndo(int count) {
    for (int step = 0; step < count && canUndo(); ++step)
        undoStep();
    emit undoFinished();
}

void QVX_H_UndoRedoStack::slotRedo(int count) {
    for (int step = 0; step < count && canRedo(); ++step)
        redoStep();
    emit redoFinished();
}
