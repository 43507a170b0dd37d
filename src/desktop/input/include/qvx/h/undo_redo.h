#pragma once
// Undo and redo: the command base, the stack that groups pushed commands into undo steps, the stack that drives
// its own pair of tool buttons, and the one pair of tool buttons that serves whichever stack is attached to it.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QListWidgetItem;
class QToolBar;
class QVX_QT_ToolBar;
class QVX_QT_ToolButton;

/// What a command keeps; commands add their own fields in derived records.
struct QVX_H_UndoRedoCommandData {
    virtual ~QVX_H_UndoRedoCommandData() = default;
    QString undo_text = QStringLiteral("unknown");
    QString redo_text = QStringLiteral("unknown");
    bool first = false;  ///< the command opens a group of the stack
};

/// A change that can be undone and redone. Copies share one record.
class QVX_H_UndoRedoCommand {
  public:
    QVX_H_UndoRedoCommand();
    QVX_H_UndoRedoCommand(const QVX_H_UndoRedoCommand&) = default;
    QVX_H_UndoRedoCommand& operator=(const QVX_H_UndoRedoCommand&) = default;
    virtual ~QVX_H_UndoRedoCommand();

    virtual void undo() = 0;
    virtual void redo() = 0;
    /// Whether this command, pushed right after `previous` into the same group, is covered by it, so that the
    /// stack drops it. This class never joins.
    virtual bool join(QVX_H_UndoRedoCommand* previous);
    /// Whether undoing and redoing can never change anything again, as for a change of a database that has been
    /// closed since: the stack then deletes the command. The answer may change only when a database closes, after
    /// which the stack asks every command again. False in this class.
    virtual bool outlived() const;

    /// The texts offered for undoing and redoing; a null redo text takes the undo text.
    void setText(const QString& undo_text, const QString& redo_text = QString());
    QString textUndo() const;
    QString textRedo() const;

  protected:
    explicit QVX_H_UndoRedoCommand(std::shared_ptr<QVX_H_UndoRedoCommandData> data);
    bool isFirst() const;
    void setFirst();
    /// The record, as the record type of the command that made it.
    template <typename Data>
    Data& data() const {
        return static_cast<Data&>(*data_);
    }

  private:
    friend class QVX_H_UndoRedoStack;
    std::shared_ptr<QVX_H_UndoRedoCommandData> data_;
};

/// Executed and undone commands. Pushed commands form one group, one undo step, until `endCmd`.
class QVX_H_UndoRedoStack : public QObject {
    Q_OBJECT

  public:
    QVX_H_UndoRedoStack();
    ~QVX_H_UndoRedoStack() override;

    /// Takes `command` into the open group, or opens a group with it; a command that joins the group's last one
    /// is deleted. The undone commands stay until `endCmd`.
    void push(QVX_H_UndoRedoCommand* command);
    /// Closes the open group and deletes the undone commands.
    void endCmd();
    /// Deletes the commands of the open group and closes it.
    void removeLastCmd();
    /// Deletes every command.
    void clear();
    /// Deletes the commands that have outlived what they change; a group that loses all its commands is gone,
    /// and one that loses its first is opened by its next. Then `commandsDropped` when any were deleted. The
    /// stack does this itself at every step and soon after each database closes; it looks through its commands
    /// only where a database closed, or a command pushed had outlived what it changes, since it last looked.
    void dropOutlived();
    /// Whether a step would act: a command that has outlived what it changes is not counted.
    bool canUndo() const;
    bool canRedo() const;
    /// The texts of the newest groups, newest first, at most `count`: their first commands' undo texts, or
    /// their redo texts for the undone groups. A command that has outlived what it changes is passed over.
    QStringList undoTexts(int count) const;
    QStringList redoTexts(int count) const;

  public slots:
    /// One step, when there is one; no signal.
    void undo();
    void redo();
    /// One step, then `undoFinished` (`redoFinished`).
    void oneUndo();
    void oneRedo();
    /// `count` steps while there are any, then one signal.
    void slotUndo(int count);
    void slotRedo(int count);

  signals:
    void undoFinished();
    void redoFinished();
    /// Commands that had outlived what they change were deleted.
    void commandsDropped();

  private:
    using Commands = std::vector<std::unique_ptr<QVX_H_UndoRedoCommand>>;
    void undoStep();
    void redoStep();
    template <typename OldestFirst>
    static QStringList groupTexts(OldestFirst oldest, OldestFirst end, bool undo_side);
    template <typename OldestFirst>
    static void passFirstMarks(OldestFirst oldest, OldestFirst end);
    bool openGroupOutlived() const;

    Commands undo_list_;
    Commands redo_list_;
    bool group_closed_ = true;
    int close_listener_ = 0;
    /// Whether a command may have outlived what it changes since the commands were last looked through: a look
    /// at every push would take time in the square of the commands.
    bool outlived_possible_ = false;
};

/// A stack with its own undo and redo tool buttons, enabled while there is something to undo (redo).
class QVX_H_UndoRedo : public QVX_H_UndoRedoStack {
    Q_OBJECT

  public:
    QVX_H_UndoRedo();
    ~QVX_H_UndoRedo() override;

    /// Makes the undo button (`undo`) or the redo button on `bar`; with `drop_down` it lists the newest nine
    /// groups, and a click on entry k undoes (redoes) k of them.
    void addButton(QVX_QT_ToolBar* bar, bool undo, bool drop_down);
    /// Enables or disables both buttons, whatever there is to undo.
    void setEnabled(bool on);
    void setPixmap(const QPixmap& pixmap, bool undo);
    /// The button's text; its tool tip is the text without "&".
    void setText(const QString& text, bool undo);

  public slots:
    /// As the stack's, then the buttons are updated.
    void undo();
    void redo();
    void oneUndo();
    void oneRedo();
    /// Enables each button while its side holds commands.
    void undoRedoFinished();
    void setEnabled();

  protected slots:
    void slotDropDownUndo();
    void slotDropDownRedo();

  private:
    // The buttons belong to their tool bar, which may end first.
    QPointer<QVX_QT_ToolButton> undo_button_;
    QPointer<QVX_QT_ToolButton> redo_button_;
};

/// One pair of undo and redo tool buttons for whichever stack is attached (the stack of the active document,
/// say). It owns neither the stacks nor their commands.
class QVX_H_UndoRedoMultiplexer : public QObject {
    Q_OBJECT

  public:
    explicit QVX_H_UndoRedoMultiplexer(QToolBar* bar);
    ~QVX_H_UndoRedoMultiplexer() override;

    void attach(QVX_H_UndoRedoStack* stack);
    /// Attaches none when `stack` is the one attached.
    void detach(QVX_H_UndoRedoStack* stack);
    /// Forwarded to the attached stack; without one nothing happens (a pushed command is not taken).
    void push(QVX_H_UndoRedoCommand* command);
    void clear();
    void removeLastCmd();
    void endCmd();
    /// Each button enabled while the attached stack can undo (redo); both disabled without a stack. The
    /// buttons follow the stack's steps and the commands it drops by themselves.
    void setEnabled();
    void setEnabled(bool on);

  protected slots:
    void undo();
    void redo();
    void undo(int count);
    void redo(int count);
    void slotDropDownUndo();
    void slotDropDownRedo();
    void clicked(QListWidgetItem* item);

  private:
    QVX_QT_ToolButton* makeButton(QToolBar* bar, bool undo);
    void disconnectStack();

    /// Null once the attached stack ends, as a document's stack does with its window.
    QPointer<QVX_H_UndoRedoStack> stack_;
    /// The attached stack's end, its steps and its dropped commands move the buttons.
    std::vector<QMetaObject::Connection> stack_connections_;
    bool drop_down_undo_ = true;
    // The buttons belong to their tool bar, which may end first.
    QPointer<QVX_QT_ToolButton> undo_button_;
    QPointer<QVX_QT_ToolButton> redo_button_;
};
