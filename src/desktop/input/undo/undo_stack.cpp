// The undo command base and the stack that groups commands into undo steps.

#include <qvx/q/databases.h>

#include <algorithm>
#include <utility>

#include "qvx/h/undo_redo.h"

namespace {

bool commandOutlived(const std::unique_ptr<QVX_H_UndoRedoCommand>& command) {
    return command->outlived();
}

}  // namespace

QVX_H_UndoRedoCommand::QVX_H_UndoRedoCommand() : data_(std::make_shared<QVX_H_UndoRedoCommandData>()) {}

QVX_H_UndoRedoCommand::QVX_H_UndoRedoCommand(std::shared_ptr<QVX_H_UndoRedoCommandData> data)
    : data_(std::move(data)) {}

QVX_H_UndoRedoCommand::~QVX_H_UndoRedoCommand() = default;

bool QVX_H_UndoRedoCommand::join(QVX_H_UndoRedoCommand*) {
    return false;
}

bool QVX_H_UndoRedoCommand::outlived() const {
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

// Commands are deleted only after the close has returned, not while the core library is closing a database.
QVX_H_UndoRedoStack::QVX_H_UndoRedoStack()
    : close_listener_(qvx::q::databases().tell_closes([this](int) {
          outlived_possible_ = true;
          QMetaObject::invokeMethod(
              this, [this] { dropOutlived(); }, Qt::QueuedConnection);
      })) {}

QVX_H_UndoRedoStack::~QVX_H_UndoRedoStack() {
    qvx::q::databases().stop_telling_closes(close_listener_);
}

void QVX_H_UndoRedoStack::push(QVX_H_UndoRedoCommand* command) {
    std::unique_ptr<QVX_H_UndoRedoCommand> owned(command);
    dropOutlived();
    if (!group_closed_ && !undo_list_.empty() && owned->join(undo_list_.back().get()))
        return;
    if (group_closed_)
        owned->setFirst();
    outlived_possible_ = outlived_possible_ || owned->outlived();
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

// Within each group of the commands from `oldest` to `end`, the first command left takes the mark of a group's first.
template <typename OldestFirst>
void QVX_H_UndoRedoStack::passFirstMarks(OldestFirst oldest, OldestFirst end) {
    bool pass = false;
    for (; oldest != end; ++oldest) {
        const auto& command = *oldest;
        if (command->outlived()) {
            pass = pass || command->isFirst();
            continue;
        }
        if (pass)
            command->setFirst();
        pass = false;
    }
}

bool QVX_H_UndoRedoStack::openGroupOutlived() const {
    const auto first =
        std::find_if(undo_list_.rbegin(), undo_list_.rend(), [](const auto& command) { return command->isFirst(); });
    return std::all_of(undo_list_.rbegin(), first == undo_list_.rend() ? first : std::next(first), commandOutlived);
}

void QVX_H_UndoRedoStack::dropOutlived() {
    if (!std::exchange(outlived_possible_, false))
        return;
    if (std::ranges::none_of(undo_list_, commandOutlived) && std::ranges::none_of(redo_list_, commandOutlived))
        return;
    // An open group that loses every command is closed, as `endCmd` would close it: the next push opens a group
    // of its own, and `removeLastCmd` does not reach the group before.
    if (!group_closed_ && openGroupOutlived()) {
        group_closed_ = true;
        redo_list_.clear();
    }
    // The undone commands lie newest first within each group.
    passFirstMarks(undo_list_.begin(), undo_list_.end());
    passFirstMarks(redo_list_.rbegin(), redo_list_.rend());
    std::erase_if(undo_list_, commandOutlived);
    std::erase_if(redo_list_, commandOutlived);
    emit commandsDropped();
}

bool QVX_H_UndoRedoStack::canUndo() const {
    return !std::ranges::all_of(undo_list_, commandOutlived);
}

bool QVX_H_UndoRedoStack::canRedo() const {
    return !std::ranges::all_of(redo_list_, commandOutlived);
}

// A group is named by the oldest of its commands that can still act, as it is once the others are dropped; a group
// of none has no name.
template <typename OldestFirst>
QStringList QVX_H_UndoRedoStack::groupTexts(OldestFirst oldest, OldestFirst end, bool undo_side) {
    QStringList texts;
    bool named = true;
    for (; oldest != end; ++oldest) {
        const auto& command = *oldest;
        named = named && !command->isFirst();
        if (!named && !command->outlived()) {
            texts << (undo_side ? command->textUndo() : command->textRedo());
            named = true;
        }
    }
    return texts;
}

QStringList QVX_H_UndoRedoStack::undoTexts(int count) const {
    QStringList oldest_first = groupTexts(undo_list_.begin(), undo_list_.end(), true);
    std::reverse(oldest_first.begin(), oldest_first.end());
    return oldest_first.mid(0, std::max(count, 0));
}

QStringList QVX_H_UndoRedoStack::redoTexts(int count) const {
    // The undone commands lie newest first within each group, the group undone last at the end. Not
    // std::views::reverse: clang 14 cannot instantiate its view over GCC 12's library.
    return groupTexts(redo_list_.rbegin(), redo_list_.rend(), false).mid(0, std::max(count, 0));
}

// A group is undone from its newest command to its first, and redone in the order it was first executed.
void QVX_H_UndoRedoStack::undoStep() {
    dropOutlived();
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
    dropOutlived();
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
