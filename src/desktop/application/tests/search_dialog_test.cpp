/*
 * Drives the search dialog as a user and as its owning window would, through key presses, mouse
 * clicks and direct calls, then checks the signals, actions, options and window position that
 * result. Child widgets are looked up by object name or button text, so renaming one in the dialog
 * breaks these tests. Tests that click, type or check a position first show the dialog and wait
 * until it is exposed. The place of a closed dialog outlives the object in the application's
 * settings, so the position tests share that state with one another.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/action.h>
#include <qvx/qt/application.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/push_button.h>
#include <qvx/qt/search_dialog.h>
#include <qvx/qt/settings.h>

#include <QCompleter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// The lookup is by object name and the result is dereferenced unchecked, so a dialog without such
// a child crashes the test instead of failing it. The dialog owns the line edit; the reference
// must not outlive it.
QVX_QT_LineEdit& search_line(QVX_QT_SearchDialog& dialog) {
    return *dialog.findChild<QVX_QT_LineEdit*>("search_lineedit");
}

TEST(SearchDialog, AnnouncesTheTypedTextAndTriggersTheOwnersActions) {
    QVX_QT_SearchDialog dialog("beam", nullptr, "find");
    EXPECT_EQ(dialog.windowTitle(), "Quorvex: Search");
    EXPECT_EQ(search_line(dialog).text(), "beam");
    // The initial text has to be selected: the typing further down then replaces it and gives
    // "column". Unselected, "beam" would stay as part of the text.
    EXPECT_EQ(search_line(dialog).selectedText(), "beam");
    QSignalSpy next(&dialog, &QVX_QT_SearchDialog::signalNext);
    QSignalSpy previous(&dialog, &QVX_QT_SearchDialog::signalPrevious);

    auto* next_button = dialog.findChild<QVX_QT_PushButton*>("next_button");
    ASSERT_NE(next_button, nullptr);
    EXPECT_TRUE(next_button->isDefault());
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    QTest::keyClicks(&search_line(dialog), "column");
    QTest::mouseClick(next_button, Qt::LeftButton);
    ASSERT_EQ(next.count(), 1);
    EXPECT_EQ(next.at(0).at(0).toString(), "column");

    // These spies start after the first click on the next button, so they miss it. That is why one
    // later slotNext() gives a count of 1 here but brings the signal's count to 2.
    QSignalSpy next_triggered(dialog.getAction(QVX_QT_SearchDialog::actionNext), &QAction::triggered);
    QSignalSpy previous_triggered(dialog.getAction(QVX_QT_SearchDialog::actionPrevious), &QAction::triggered);
    dialog.setSearchText("slab");
    EXPECT_EQ(search_line(dialog).selectedText(), "slab");
    // The button is found by its visible text. If none matched, nothing would be clicked and the
    // count of the previous signal below would be 0.
    for (auto* button : dialog.findChildren<QVX_QT_PushButton*>()) {
        if (button->text() == "Previous")
            QTest::mouseClick(button, Qt::LeftButton);
    }
    dialog.slotNext();
    EXPECT_EQ(previous.count(), 1);
    EXPECT_EQ(previous.at(0).at(0).toString(), "slab");
    EXPECT_EQ(next.count(), 2);
    EXPECT_EQ(next_triggered.count(), 1);
    EXPECT_EQ(previous_triggered.count(), 1);
    EXPECT_EQ(dialog.getSearchText(), "slab");
}

TEST(SearchDialog, HandsOutEachActionOnceWithItsShortcut) {
    QVX_QT_SearchDialog dialog(QString(), nullptr, "find");
    const struct {
        int kind;
        QKeySequence shortcut;
    } cases[] = {
        {QVX_QT_SearchDialog::actionSearch, QKeySequence("Ctrl+F")},
        {QVX_QT_SearchDialog::actionNext, QKeySequence("F3")},
        {QVX_QT_SearchDialog::actionPrevious, QKeySequence("Shift+F3")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        QVX_QT_Action* action = dialog.getAction(row.kind);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), row.shortcut);
        // With this context a shortcut fires only while a widget the action was added to has the
        // focus, so the owner has to add the action to its own widget.
        EXPECT_EQ(action->shortcutContext(), Qt::WidgetShortcut);
        EXPECT_EQ(action->parent(), &dialog);
        // A second request must give the same object, or an owner's connections to the first one
        // would miss later triggers.
        EXPECT_EQ(dialog.getAction(row.kind), action);
    }
    // Counted once the three actions exist, so that the requests for unknown kinds can be shown to
    // add no child to the dialog.
    const int actions = dialog.findChildren<QAction*>().size();
    EXPECT_EQ(dialog.getAction(3), nullptr);
    EXPECT_EQ(dialog.getAction(-1), nullptr);
    EXPECT_EQ(dialog.findChildren<QAction*>().size(), actions);
}

TEST(SearchDialog, OffersTheChosenOptionsAndReportsTheirBoxes) {
    QVX_QT_SearchDialog dialog(QString(), nullptr, "find");
    const QVX_QT_SearchOptions none = dialog.getSearchOptions();
    // The structure is marked as filled even when no option was ever offered.
    EXPECT_EQ(none.filled, 1);
    for (int i = 0; i < QVX_QT_SearchOptions::count; ++i)
        EXPECT_EQ(none.value[i] + none.offered[i], 0);
    dialog.showOptions(nullptr);
    EXPECT_EQ(dialog.findChild<QVX_QT_GroupBox*>("grpSearchOptions"), nullptr);

    QVX_QT_SearchOptions wanted;
    wanted.offered[QVX_QT_SearchOptions::matchCase] = 1;
    wanted.value[QVX_QT_SearchOptions::matchCase] = 1;
    // Offered without a value, so its box appears unchecked.
    wanted.offered[QVX_QT_SearchOptions::matchWholeText] = 1;
    wanted.value[QVX_QT_SearchOptions::useWildCards] = 1;  // not offered, so no box
    dialog.showOptions(&wanted);
    auto* group = dialog.findChild<QVX_QT_GroupBox*>("grpSearchOptions");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Search options");
    auto* match_case = dialog.findChild<QVX_QT_CheckBox*>("chkMatchCase");
    auto* whole_text = dialog.findChild<QVX_QT_CheckBox*>("chkMatchWholeText");
    ASSERT_TRUE(match_case != nullptr && whole_text != nullptr);
    EXPECT_EQ(match_case->text(), "Match case");
    EXPECT_EQ(whole_text->text(), "Match whole text");
    EXPECT_TRUE(match_case->isChecked());
    EXPECT_FALSE(whole_text->isChecked());
    EXPECT_EQ(dialog.findChild<QVX_QT_CheckBox*>("chkUseWildCards"), nullptr);

    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    // Each click flips a box: match case goes from 1 to 0, whole text from 0 to 1.
    QTest::mouseClick(match_case, Qt::LeftButton);
    QTest::mouseClick(whole_text, Qt::LeftButton);
    const QVX_QT_SearchOptions read = dialog.getSearchOptions();
    EXPECT_EQ(read.filled, 1);
    // Only the second entry is 1 after the clicks. The wildcard value set in the request reads
    // back as 0, since that option was not offered and has no box.
    const int expected_value[QVX_QT_SearchOptions::count] = {0, 1, 0, 0, 0, 0, 0};
    const int expected_offered[QVX_QT_SearchOptions::count] = {1, 1, 0, 0, 0, 0, 0};
    for (int i = 0; i < QVX_QT_SearchOptions::count; ++i) {
        EXPECT_EQ(read.value[i], expected_value[i]) << i;
        EXPECT_EQ(read.offered[i], expected_offered[i]) << i;
    }
}

TEST(SearchDialog, CompletesFromTheLatestNonEmptyList) {
    QVX_QT_SearchDialog dialog(QString(), nullptr, "find");
    EXPECT_EQ(search_line(dialog).completer(), nullptr);
    dialog.setCompleterText({"Beam", "Column"});
    QCompleter* completer = search_line(dialog).completer();
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(completer->caseSensitivity(), Qt::CaseInsensitive);
    // An empty list keeps the completer already installed; the pointer comparison shows that it
    // was neither removed nor replaced.
    dialog.setCompleterText({});
    EXPECT_EQ(search_line(dialog).completer(), completer);
}

TEST(SearchDialog, ReopensWhereItWasClosed) {
    {
        QVX_QT_SearchDialog dialog(QString(), nullptr, "find");
        dialog.show();
        ASSERT_TRUE(qvx::testing::exposed(&dialog));
        // A window manager that frames the dialog before it knows the frame's size keeps the given corner
        // for the inside of the frame.
        EXPECT_TRUE(qvx::testing::wait_for("the dialog at its first place", [&] {
            // pos() is the corner of the window's frame and geometry() that of its inside, so
            // either may be at 300, 300. A place already kept in the settings would make this
            // fail.
            return dialog.pos() == QPoint(300, 300) || dialog.geometry().topLeft() == QPoint(300, 300);
        })) << "at " << dialog.pos().x() << ", " << dialog.pos().y();
        EXPECT_TRUE(qvx::testing::moved_to(dialog, QPoint(420, 260)));
        dialog.close();
    }
    // The first dialog is destroyed by now, so its position can only come from what was kept
    // outside the object.
    QVX_QT_SearchDialog dialog(QString(), nullptr, "find");
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    EXPECT_EQ(dialog.pos(), QPoint(420, 260));
    // Only the position comes back: the size is the smallest the layout allows, raised to any
    // larger minimum set on the dialog.
    EXPECT_EQ(dialog.size(), dialog.minimumSizeHint().expandedTo(dialog.minimumSize()));
}

TEST(SearchDialog, ReopensWhereItWasLeftWithEscape) {
    const QPoint left_at(380, 240);
    QVX_QT_SearchDialog dialog(QString(), nullptr, "find");
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    ASSERT_TRUE(qvx::testing::moved_to(dialog, left_at));
    QTest::keyClick(&search_line(dialog), Qt::Key_Escape);
    ASSERT_TRUE(qvx::testing::wait_for("the dialog to go", [&] { return !dialog.isVisible(); }));

    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    EXPECT_EQ(dialog.pos(), left_at) << "shown again by its owner";
    dialog.hide();
    // The first dialog is hidden but still exists, so the place must have been kept by the time it
    // was hidden; storing it only in the destructor would fail here.
    QVX_QT_SearchDialog next(QString(), nullptr, "find");
    next.show();
    ASSERT_TRUE(qvx::testing::exposed(&next));
    EXPECT_EQ(next.pos(), left_at) << "made again";
}

// A place kept in settings that another program or a broken write damaged is no place: the dialog shows at its
// first place, not wherever the window system would put it.
TEST(SearchDialog, ShowsAtItsFirstPlaceWhereTheKeptPlaceIsDamaged) {
    // The reference cast throws std::bad_cast unless the test program runs a QVX_QT_Application.
    QVX_QT_Settings& settings = *dynamic_cast<QVX_QT_Application&>(*QCoreApplication::instance()).getAppSettings();
    // This must be the key the dialog reads. With another one the damaged bytes would go unread
    // and the test would prove nothing.
    const QString key = QStringLiteral("Geometry/QVX_QT_SearchDialog");
    for (const QByteArray& damaged : {QByteArray("garbage, not a window's place"), QByteArray(66, '\xff')}) {
        SCOPED_TRACE(damaged.constData());
        settings.setValue(key, damaged);
        QWidget owner;
        // The owner's centre lies near 1000, 700, so a dialog centred on it by the window system
        // cannot be mistaken for one at 300, 300.
        owner.setGeometry(700, 500, 600, 400);
        owner.show();
        ASSERT_TRUE(qvx::testing::exposed(&owner));
        {
            QVX_QT_SearchDialog dialog(QString(), &owner, "find");
            dialog.show();
            ASSERT_TRUE(qvx::testing::exposed(&dialog));
            EXPECT_TRUE(qvx::testing::wait_for("the dialog at its first place", [&] {
                return dialog.pos() == QPoint(300, 300) || dialog.geometry().topLeft() == QPoint(300, 300);
            })) << "at " << dialog.pos().x() << ", " << dialog.pos().y();
        }
        // Removed only after the dialog has ended, so that nothing stored under the key up to then
        // reaches the next round or a later test.
        settings.remove(key);
    }
}

}  // namespace
