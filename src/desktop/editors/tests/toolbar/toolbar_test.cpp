// The tool bar's layout, buttons, enable groups and the warning for a failed action.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/editors/toolbar.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QProcess>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <stdexcept>

namespace qvx::qt {
namespace {

// Builds real tool bars and checks where their items land, which buttons a mask turns off, and
// what a click does when the action runs, is empty, throws or destroys its own surroundings.
// Buttons take an object name first and a group mask last, and this helper supplies the icon where
// one is needed. Clicks are simulated, so an action and its message box are handled inside the
// click call, and the answer to the box has to be set up beforehand. Quitting is tested in a
// separate process, because its results are an exit code and the standard error text.
QPixmap picture() {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::darkGreen);
    return pixmap;
}

TEST(Toolbar, GathersItsItemsAtTheStartAndAStretchPushesTheRestToTheEnd) {
    Toolbar toolbar(nullptr, Horizontal);
    QPushButton* first = toolbar.addButtonWithIcon("first", picture(), "First", {}, 1);
    QPushButton* second = toolbar.addButton("second", picture(), "Second", {}, 1);
    toolbar.addStretch(1);
    toolbar.addLabel("status", "the status");
    toolbar.resize(400, 40);
    toolbar.show();
    // Positions and sizes are final only after the shown widget's layout has run, so events are
    // handled before any geometry is read.
    QApplication::processEvents();
    auto* label = toolbar.findChild<QLabel*>();
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(second->x(), first->width());
    // QRect::right() is left + width - 1, so in a tool bar 400 wide a label flush with the end has
    // its right edge at 399.
    EXPECT_EQ(label->geometry().right(), toolbar.width() - 1);
    EXPECT_EQ(label->toolTip(), QStringLiteral("the status"));
    EXPECT_EQ(first->objectName(), QStringLiteral("first"));
    EXPECT_EQ(first->width(), first->height());
    // Saving a pixmap does not create missing directories, so the path is made first.
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    toolbar.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/toolbar.png"));

    Toolbar column(nullptr, Vertical);
    QPushButton* top = column.addButtonWithText("plus", "+", "Add", {}, 0);
    QPushButton* below = column.addButtonWithText("new", "New", "New", {}, 0);
    column.show();
    QApplication::processEvents();
    EXPECT_EQ(top->y(), 0);
    EXPECT_EQ(below->y(), top->height());
    EXPECT_EQ(column.layout()->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

TEST(Toolbar, OneCharacterTextButtonsAreSquare) {
    Toolbar toolbar(nullptr, Horizontal);
    QPushButton* glyph = toolbar.addButtonWithText("plus", "+", "Add", {}, 0);
    QPushButton* word = toolbar.addButtonWithText("new", "New", "New", {}, 0);
    // Equal minimum and maximum widths mean a fixed width; the next check ties the height to it.
    // The word button keeps a range of widths, and only its height is capped, at its size hint.
    EXPECT_EQ(glyph->minimumWidth(), glyph->maximumWidth());
    EXPECT_EQ(glyph->maximumWidth(), glyph->maximumHeight());
    EXPECT_NE(word->minimumWidth(), word->maximumWidth());
    EXPECT_EQ(word->maximumHeight(), word->sizeHint().height());
    EXPECT_FALSE(glyph->autoDefault());
    // The empty text must count as no text at all, so this button becomes square like one with
    // only an icon.
    QPushButton* iconOnly = toolbar.addButtonWithIconAndText("icon", picture(), QString(), "Icon", {}, 0);
    EXPECT_EQ(iconOnly->width(), iconOnly->height());
    EXPECT_TRUE(iconOnly->text().isEmpty());
}

TEST(Toolbar, EnableGroupsFollowTheMaskBits) {
    Toolbar toolbar(nullptr, Horizontal);
    QPushButton* one = toolbar.addButtonWithText("one", "1", "", {}, 1);
    QPushButton* two = toolbar.addButtonWithText("two", "2", "", {}, 2);
    QPushButton* three = toolbar.addButtonWithText("three", "3", "", {}, 3);
    QPushButton* none = toolbar.addButtonWithText("none", "0", "", {}, 0);
    // A button is affected when its mask shares a bit with the argument: 1 & 2 is 0, so "one"
    // stays enabled, while 2 & 2 and 3 & 2 are both 2, so the other two go off.
    toolbar.setButtonsEnabled(false, 2);
    EXPECT_TRUE(one->isEnabled());
    EXPECT_FALSE(two->isEnabled());
    EXPECT_FALSE(three->isEnabled());
    // Even with all bits set, a mask of 0 shares none of them, so a button in no group stays
    // enabled.
    toolbar.setButtonsEnabled(false, ~0u);
    EXPECT_FALSE(one->isEnabled());
    EXPECT_TRUE(none->isEnabled());
}

TEST(Toolbar, RunsActionsAndShowsWhatTheyThrow) {
    Toolbar toolbar(nullptr, Horizontal);
    int runs = 0;
    QPushButton* counting = toolbar.addButtonWithText("count", "c", "", [&] { ++runs; }, 0);
    // A button may have no action. Its click must do nothing, and no answer to a message box is
    // prepared for it.
    QPushButton* empty = toolbar.addButtonWithText("empty", "e", "", {}, 0);
    QPushButton* failing =
        toolbar.addButtonWithText("fail", "f", "", [] { throw std::runtime_error("disk full"); }, 0);
    toolbar.show();
    QTest::mouseClick(counting, Qt::LeftButton);
    QTest::mouseClick(empty, Qt::LeftButton);
    EXPECT_EQ(runs, 1);

    QString title, text;
    {
        // The answer must exist before the click, as the box opens while the click is being
        // handled. Title and text are copied out here because the box is gone by the time they are
        // checked.
        const qvx::testing::ModalAnswer answer(qvx::testing::answer_as<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            box.accept();
        }));
        QTest::mouseClick(failing, Qt::LeftButton);
    }
    EXPECT_EQ(title, QStringLiteral("Quorvex: Exception"));
    EXPECT_EQ(text, QStringLiteral("An exception occurred:\ndisk full"));
    // A failed action must leave the tool bar working: the count goes from 1 to 2.
    QTest::mouseClick(counting, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
}

// An action that deletes the window of its tool bar, takes the tool bar out of it or closes a window that goes on
// closing, and then fails: the failure shows over what is left of the window, over no window once the window went,
// and a window closed goes once the box is answered.
TEST(Toolbar, AnActionThatDeletesItsWindowAndThrowsIsShownOverWhatIsLeft) {
    enum class Ending { window_deleted, toolbar_deleted, window_closed };
    for (const Ending ending : {Ending::window_deleted, Ending::toolbar_deleted, Ending::window_closed}) {
        SCOPED_TRACE(static_cast<int>(ending));
        auto* window = new QWidget;
        // Only the closing case deletes on close. That deletion is deferred to the event loop, so
        // the window and tool bar still exist when the action throws.
        window->setAttribute(Qt::WA_DeleteOnClose, ending == Ending::window_closed);
        // Turns null when the window is destroyed, whoever deletes it, so it can be asked after
        // the raw pointer has become invalid.
        QPointer<QWidget> left(window);
        auto* toolbar = new Toolbar(window, Horizontal);
        QPushButton* closing = toolbar->addButtonWithText(
            "close", "c", "",
            [&] {
                if (ending == Ending::window_closed) {
                    window->close();
                } else {
                    // Either deletion also destroys the button whose click is still being handled,
                    // so the code that catches the exception cannot rely on the button or the tool
                    // bar.
                    delete (ending == Ending::window_deleted ? window : toolbar);
                }
                throw std::runtime_error("not saved");
            },
            0);
        window->show();
        QString text;
        bool over_what_is_left = false;
        {
            const qvx::testing::ModalAnswer answer(qvx::testing::answer_as<QMessageBox>([&](QMessageBox& box) {
                text = box.text();
                // The expected parent is the tool bar for a closed window, the window once the
                // tool bar is deleted, and null once the window is deleted, as the QPointer is
                // then null.
                over_what_is_left = box.parentWidget() == (ending == Ending::window_closed ? toolbar : left.data());
                box.accept();
            }));
            QTest::mouseClick(closing, Qt::LeftButton);
        }
        EXPECT_EQ(text, QStringLiteral("An exception occurred:\nnot saved"));
        EXPECT_TRUE(over_what_is_left);
        // Checked before any further events run: a closed window is still there at this point.
        EXPECT_EQ(left.isNull(), ending == Ending::window_deleted);
        if (ending == Ending::window_closed) {
            EXPECT_TRUE(qvx::testing::wait_for("the closed window to go", [&] { return left.isNull(); }));
        }
        // Frees the window that outlived its tool bar; in the other cases the pointer is null by
        // now and deleting null does nothing.
        delete left.data();
    }
}

// A command that tells the application to quit and then fails cannot show its box, as every event loop ends: the
// program writes the failure to standard error and ends with exit code 1. One that quits and does not fail ends with 0.
TEST(Toolbar, ACommandThatQuitsAndThenFailsEndsTheProgramFailedAndSaysWhy) {
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        QProcess host;
        host.start(QStringLiteral(QVX_TOOLBAR_QUITTING_HOST), {fails ? "fails" : "ends"});
        // The exit status and code mean something only after the process has ended, so a timeout
        // stops the test here.
        ASSERT_TRUE(host.waitForFinished(int(qvx::testing::patience.count())));
        // Tells an orderly exit with a failure code from a crash, such as an exception that
        // escapes the program.
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(host.exitCode(), fails ? EXIT_FAILURE : EXIT_SUCCESS);
        EXPECT_EQ(QString::fromLocal8Bit(host.readAllStandardError()).contains("An exception occurred:\nnot saved"),
                  fails);
    }
}

TEST(Toolbar, ClearDeletesOnlyTheButtons) {
    Toolbar toolbar(nullptr, Horizontal);
    QPushButton* gone = toolbar.addButtonWithText("gone", "g", "", {}, 1);
    QPushButton* deleted = toolbar.addButtonWithText("deleted", "d", "", {}, 1);
    toolbar.addLabel("kept", "");
    // The later clear() must not delete this button a second time, nor may setButtonsEnabled()
    // reach it.
    delete deleted;  // forgotten by the tool bar
    QPointer<QPushButton> watch(gone);
    toolbar.clear();
    EXPECT_TRUE(watch.isNull());
    EXPECT_NE(toolbar.findChild<QLabel*>(), nullptr);
    // After clear() the tool bar must still take new buttons and keep track of their groups.
    QPushButton* again = toolbar.addButtonWithText("again", "a", "", {}, 1);
    toolbar.setButtonsEnabled(false, 1);
    EXPECT_FALSE(again->isEnabled());
}

}  // namespace
}  // namespace qvx::qt
