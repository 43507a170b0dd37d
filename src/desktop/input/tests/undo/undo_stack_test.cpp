/*
 * Runs undo stacks on commands that only write to a log, so the order of steps is read from the
 * log and ownership from a count of living commands. Pushed commands gather in an open group until
 * endCmd closes it, and undo and redo then move over whole groups. One fixture holds a bare stack;
 * the one derived from it adds a window whose tool bar buttons are clicked or opened. The
 * multiplexer tests attach one shared pair of buttons to a stack and take it away again. The
 * command counters are static, so absolute counts hold only if no earlier test left a command
 * alive.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/tool_bar.h>
#include <qvx/qt/tool_button.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "qvx/h/undo_redo.h"
#include "qvx/q/databases.h"

namespace {

// A command that writes what it does into a shared log, and joins when told to.
class Logged : public QVX_H_UndoRedoCommand {
  public:
    Logged(std::shared_ptr<QStringList> log, QString name, bool joins = false)
        : log_(std::move(log)), name_(std::move(name)), joins_(joins) {
        // The stack hands these texts out again through undoTexts and redoTexts; they equal the
        // log entries, so lists and log are compared with the same strings.
        setText("undo " + name_, "redo " + name_);
        ++alive;
    }
    ~Logged() override { --alive; }
    void undo() override { *log_ << "undo " + name_; }
    void redo() override { *log_ << "redo " + name_; }
    // The argument is ignored: the flag given at construction alone decides, so a test chooses
    // which push is absorbed.
    bool join(QVX_H_UndoRedoCommand*) override { return joins_; }
    // The answer is fixed at false, so these commands never report that they outlived anything;
    // only the number of questions matters.
    bool outlived() const override {
        ++looks;
        return false;
    }

    // Constructions minus destructions over the whole process. A command the stack deletes shows
    // here even though it leaves nothing in the log.
    static inline int alive = 0;
    /// How often a stack asked a command whether it outlived what it changes.
    static inline int looks = 0;

  private:
    // Shared with the fixture, so the list stays valid for as long as some command can still write
    // to it.
    std::shared_ptr<QStringList> log_;
    QString name_;
    bool joins_;
};

class UndoStack : public ::testing::Test {
  protected:
    // The stack takes over the new command and deletes it when it is dropped. Pushing does not run
    // redo: the log stays empty until the first step.
    void push(const QString& name, bool joins = false) { stack.push(new Logged(log, name, joins)); }
    // Empties the shared list in place, so commands go on writing to the same one and each
    // expectation sees only the steps since the last take.
    QStringList takeLog() { return std::exchange(*log, {}); }

    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    QVX_H_UndoRedoStack stack;
};

TEST_F(UndoStack, UndoesAndRedoesWholeGroups) {
    push("A");
    push("B");
    stack.endCmd();
    push("C");
    stack.endCmd();
    stack.undo();
    EXPECT_EQ(takeLog(), QStringList({"undo C"}));
    stack.undo();
    // A group is undone from its last command to its first, and redone below from first to last.
    EXPECT_EQ(takeLog(), QStringList({"undo B", "undo A"}));
    EXPECT_FALSE(stack.canUndo());
    stack.redo();
    EXPECT_EQ(takeLog(), QStringList({"redo A", "redo B"}));
    stack.redo();
    // Nothing is left to redo here, so this second call must add no entry.
    stack.redo();
    EXPECT_EQ(takeLog(), QStringList({"redo C"}));
    // Nine is only an upper limit. The newest group comes first, and the group of A and B goes by
    // the text of its first command.
    EXPECT_EQ(stack.undoTexts(9), QStringList({"undo C", "undo A"}));
}

TEST_F(UndoStack, DropsAJoiningCommandOnlyInsideTheOpenGroup) {
    push("A");
    // A's group is still open, so B is absorbed and deleted, and the count stays at 1.
    push("B", true);
    EXPECT_EQ(Logged::alive, 1);
    stack.endCmd();
    push("C", true);
    EXPECT_EQ(Logged::alive, 2) << "a closed group is joined by nothing";
    stack.clear();
    EXPECT_EQ(Logged::alive, 0);
}

TEST_F(UndoStack, KeepsTheUndoneGroupsUntilTheGroupEnds) {
    push("A");
    stack.endCmd();
    stack.undo();
    // B only opens a new group. The undone A stays redoable until endCmd, which deletes it and
    // leaves B as the one living command.
    push("B");
    EXPECT_TRUE(stack.canRedo());
    EXPECT_EQ(stack.redoTexts(9), QStringList({"redo A"}));
    stack.endCmd();
    EXPECT_FALSE(stack.canRedo());
    EXPECT_EQ(Logged::alive, 1);
}

TEST_F(UndoStack, RemovesOnlyTheOpenGroup) {
    push("A");
    stack.endCmd();
    stack.removeLastCmd();
    EXPECT_EQ(Logged::alive, 1) << "nothing open";
    push("B");
    push("C");
    // Both open commands are deleted without being undone: the log below holds A's undo alone.
    stack.removeLastCmd();
    EXPECT_EQ(Logged::alive, 1);
    stack.undo();
    EXPECT_EQ(takeLog(), QStringList({"undo A"}));
    stack.clear();
}

TEST_F(UndoStack, SignalsOnceAfterSeveralSteps) {
    for (const char* name : {"A", "B", "C"}) {
        push(name);
        stack.endCmd();
    }
    QSignalSpy undone(&stack, &QVX_H_UndoRedoStack::undoFinished);
    QSignalSpy redone(&stack, &QVX_H_UndoRedoStack::redoFinished);
    // Five steps are asked for and three groups exist: the three are undone, with one signal for
    // the whole call. The undo after it finds nothing and adds no signal.
    stack.slotUndo(5);
    EXPECT_EQ(takeLog(), QStringList({"undo C", "undo B", "undo A"}));
    stack.undo();
    stack.oneRedo();
    EXPECT_EQ(undone.count(), 1);
    EXPECT_EQ(redone.count(), 1);
    stack.clear();
}

// Each command is asked once at its push whether it outlived what it changes, and all of them again only once a
// database has closed: asking all at every push took time in the square of the commands (32,000 pushes of database
// changes 2.9 s where 8,000 took 0.19 s).
TEST_F(UndoStack, AsksItsCommandsWhetherTheyOutlivedOnlyAfterADatabaseCloses) {
    constexpr int commands = 4000;
    Logged::looks = 0;
    for (int number = 0; number < commands; ++number) {
        push(QString::number(number));
        // Closes a group after numbers 3, 7, 11 and so on, which makes 1000 groups of four; the
        // last push closes the last group.
        if (number % 4 == 3)
            stack.endCmd();
    }
    stack.undo();
    stack.redo();
    // One question for each push takes 4000 of the 8000 allowed. Asking all commands at every push
    // would take 1 + 2 + ... + 4000 = 8,002,000.
    EXPECT_LE(Logged::looks, 2 * commands) << "pushes and steps";

    QTemporaryDir folder;
    auto& table = qvx::q::databases();
    const auto opened = table.open(folder.filePath("closed.qdb").toStdString(), qvx::q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    // The database is opened only to be closed. No command refers to it, yet the close alone must
    // make the next step ask them all again.
    ASSERT_TRUE(table.close(std::get<int>(opened)));
    Logged::looks = 0;
    stack.undo();
    EXPECT_GE(Logged::looks, commands) << "every command asked again after the close";
    // Each step moves one group of four, so 12 entries also show that no group was lost when the
    // commands were asked again.
    EXPECT_EQ(takeLog().size(), 4 + 4 + 4) << "the steps undone, redone and undone";
    stack.clear();
}

// A window with a tool bar holding the buttons of a stack.
class UndoButtons : public UndoStack {
  protected:
    // The first flag of addButton selects the undo button when true and the redo button when
    // false. Tests then find the buttons by object name.
    void SetUp() override {
        bar = new QVX_QT_ToolBar(&window, "undo_bar");
        window.addToolBar(bar);
        buttons.addButton(bar, true, true);
        buttons.addButton(bar, false, true);
        window.resize(420, 260);
    }
    QVX_QT_ToolButton* button(const char* name) { return window.findChild<QVX_QT_ToolButton*>(name); }
    void pushGroups(int count) {
        for (int number = 1; number <= count; ++number) {
            buttons.push(new Logged(log, QStringLiteral("step %1").arg(number)));
            buttons.endCmd();
        }
        buttons.undoRedoFinished();
    }
    /// Opens the button's drop-down, hands its list to `act`, and closes it.
    void withDropDown(QVX_QT_ToolButton* drop_down_button, const std::function<void(QListWidget&)>& act,
                      qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
        // Must stand before showMenu, which in Qt returns only once the menu has closed: the
        // handler runs while that call waits, and closes the menu itself.
        const auto answer = qvx::testing::ModalAnswer::popup(
            [&](QWidget* menu) {
                auto* list = menu->findChild<QListWidget*>("undo_list");
                ASSERT_NE(list, nullptr);
                act(*list);
                menu->close();
            },
            where);
        drop_down_button->showMenu();
    }

    QMainWindow window;
    QVX_QT_ToolBar* bar = nullptr;
    QVX_H_UndoRedo buttons;
};

TEST_F(UndoButtons, AreEnabledWhileTheirSideHoldsCommands) {
    ASSERT_NE(button("zpd_undo"), nullptr);
    EXPECT_FALSE(button("zpd_undo")->isEnabled());
    EXPECT_EQ(button("zpd_redo")->toolTip(), "Redo (Ctrl+W)");
    pushGroups(2);
    EXPECT_TRUE(button("zpd_undo")->isEnabled());
    EXPECT_FALSE(button("zpd_redo")->isEnabled());
    QTest::mouseClick(button("zpd_undo"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(takeLog(), QStringList({"undo step 2"}));
    EXPECT_TRUE(button("zpd_redo")->isEnabled());
    // Step 1 can still be undone, so the button goes grey through this call and not for want of
    // commands.
    buttons.setEnabled(false);
    EXPECT_FALSE(button("zpd_undo")->isEnabled());
    buttons.setText("&Undo", true);
    EXPECT_EQ(button("zpd_undo")->text(), "&Undo");
    EXPECT_EQ(button("zpd_undo")->toolTip(), "Undo");
    buttons.clear();
}

TEST_F(UndoButtons, ListTheNewestNineGroupsAndUndoAsManyAsChosen) {
    pushGroups(12);
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QStringList shown;
    withDropDown(button("zpd_undo"), [&](QListWidget& list) {
        for (int row = 0; row < list.count(); ++row)
            shown << list.item(row)->text();
        QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
        QApplication::primaryScreen()
            ->grabWindow(0, window.x(), window.y(), 420, 320)
            .save(QStringLiteral(QVX_SCREENSHOT_DIR "/undo-drop-down.png"));
        // Row 2 is the third newest group, step 10. Choosing it undoes rows 0 to 2, that is steps
        // 12, 11 and 10.
        list.setCurrentRow(2);
        button("zpd_undo")->slotClicked(list.item(2));
    });
    // Of twelve groups the list shows nine, from step 12 down to step 4.
    ASSERT_EQ(shown.size(), 9);
    EXPECT_EQ(shown.first(), "undo step 12");
    EXPECT_EQ(shown.last(), "undo step 4");
    EXPECT_EQ(takeLog(), QStringList({"undo step 12", "undo step 11", "undo step 10"}));
    EXPECT_TRUE(button("zpd_redo")->isEnabled());
    buttons.clear();
}

TEST_F(UndoButtons, OfAMultiplexerServeTheAttachedStack) {
    QVX_QT_ToolBar shared_bar(&window, "shared");
    QVX_H_UndoRedoMultiplexer multiplexer(&shared_bar);
    const auto shared = shared_bar.findChildren<QVX_QT_ToolButton*>();
    ASSERT_EQ(shared.size(), 2);
    {
        // Lives on the test's own stack frame, so a multiplexer that kept or deleted it would
        // break the test.
        Logged kept(log, "kept");
        multiplexer.push(&kept);  // without a stack the command stays the caller's
    }
    multiplexer.detach(nullptr);
    EXPECT_FALSE(shared[0]->isEnabled());

    multiplexer.attach(&stack);
    multiplexer.push(new Logged(log, "A"));
    multiplexer.endCmd();
    EXPECT_TRUE(shared[0]->isEnabled());
    EXPECT_FALSE(shared[1]->isEnabled());
    QSignalSpy undone(&stack, &QVX_H_UndoRedoStack::undoFinished);
    QTest::mouseClick(shared[0], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(takeLog(), QStringList({"undo A"}));
    EXPECT_EQ(undone.count(), 1);
    EXPECT_TRUE(shared[1]->isEnabled());
    multiplexer.detach(&buttons);
    EXPECT_TRUE(shared[1]->isEnabled()) << "another stack's detach changes nothing";
    multiplexer.detach(&stack);
    EXPECT_FALSE(shared[1]->isEnabled());
    stack.clear();
}

// The stack of a document window goes with the window; the shared buttons must not reach it afterwards.
TEST_F(UndoButtons, OfAMultiplexerLetGoOfAStackThatEnds) {
    QVX_QT_ToolBar shared_bar(&window, "shared");
    QVX_H_UndoRedoMultiplexer multiplexer(&shared_bar);
    const auto shared = shared_bar.findChildren<QVX_QT_ToolButton*>();
    ASSERT_EQ(shared.size(), 2);
    // Held by pointer so that the stack can be destroyed while it is still attached.
    auto document_stack = std::make_unique<QVX_H_UndoRedoStack>();
    multiplexer.attach(document_stack.get());
    multiplexer.push(new Logged(log, "A"));
    multiplexer.endCmd();
    ASSERT_TRUE(shared[0]->isEnabled());
    document_stack.reset();
    EXPECT_FALSE(shared[0]->isEnabled());
    EXPECT_FALSE(shared[1]->isEnabled());
    // A disabled button ignores mouse clicks, so without this the click would never get as far as
    // the multiplexer.
    shared[0]->setEnabled(true);  // clicked all the same, as a shortcut would
    QTest::mouseClick(shared[0], Qt::LeftButton, {}, QPoint(5, 5));
    Logged kept(log, "B");
    multiplexer.push(&kept);  // with the stack gone, the command stays the caller's
    multiplexer.clear();
    EXPECT_EQ(takeLog(), QStringList());
}

// A document's stack may outlive the tool bar that holds its buttons, and a multiplexer its own bar.
TEST_F(UndoStack, OutliveTheToolBarOfTheirButtons) {
    QMainWindow window;
    auto* own_bar = new QVX_QT_ToolBar(&window, "own");
    auto* shared_bar = new QVX_QT_ToolBar(&window, "shared");
    QVX_H_UndoRedo buttons;
    buttons.addButton(own_bar, true, true);
    buttons.addButton(own_bar, false, false);
    QVX_H_UndoRedoMultiplexer multiplexer(shared_bar);
    // Both bars go before the first push, so each call below has to manage without buttons.
    delete own_bar;
    delete shared_bar;
    buttons.push(new Logged(log, "A"));
    buttons.endCmd();
    buttons.oneUndo();
    buttons.redo();
    buttons.setText("&Undo", true);
    buttons.setEnabled(true);
    multiplexer.attach(&buttons);
    multiplexer.push(new Logged(log, "B"));
    multiplexer.endCmd();
    multiplexer.setEnabled(false);
    EXPECT_EQ(takeLog(), QStringList({"undo A", "redo A"}));
    EXPECT_TRUE(buttons.canUndo());
    buttons.clear();
}

}  // namespace
