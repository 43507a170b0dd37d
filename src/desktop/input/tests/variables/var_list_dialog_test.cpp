#include "variables/var_list_dialog.h"

#include <gtest/gtest.h>
#include <qvx/qt/message_box_answers.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../library/qstring_printing.h"

namespace {

using qvx::h::ListVariableRecord;
using qvx::h::VariableScopeStore;
using Pairs = std::vector<std::pair<int, double>>;

class ListEditor : public ::testing::Test {
  protected:
    ListEditor()
        : store_(VariableScopeStore::multiScope(0)), answer_([this](const qvx::qt::ShownMessageBox& box) {
              boxes_ << box.text;
              return int(QMessageBox::Ok);
          }) {
        store_.lists().push_back({"", "", "H", {{2, 3.0}, {0, 1.5}}, 0});
    }

    std::unique_ptr<VarListDialog> open() {
        auto dialog = std::make_unique<VarListDialog>(nullptr, store_.lists().front(), store_);
        dialog->show();
        return dialog;
    }
    static QPushButton* button(QWidget& dialog, const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text().remove('&') == text)
                return button;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    static Pairs rows(ListTableWidget& table) {
        Pairs pairs;
        for (int row = 0; row < table.rowCount(); ++row)
            pairs.emplace_back(static_cast<int>(table.getLineEditItemValue(row, 0)),
                               table.getLineEditItemValue(row, 1));
        return pairs;
    }

    /// Types into the index cell of `row` as the user does and ends the edit with `end`.
    static void typeIndex(ListTableWidget& table, int row, const char* typed, Qt::Key end) {
        table.setCurrentCell(row, 0);
        table.editItem(table.item(row, 0));
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : table.viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                editor = open;  // an editor of an earlier edit may wait for its deletion
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, end);
    }

    VariableScopeStore store_;
    QStringList boxes_;
    qvx::qt::ScopedMessageBoxAnswerer answer_;
};

TEST_F(ListEditor, OpensSortedAndWritesThePairsBackOnOk) {
    auto dialog = open();
    EXPECT_EQ(rows(*dialog->table()), Pairs({{0, 1.5}, {2, 3.0}}));
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    dialog->grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/list-value-editor.png"));
    QTest::mouseClick(button(*dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(store_.lists().front().values, Pairs({{0, 1.5}, {2, 3.0}}));
    EXPECT_TRUE(boxes_.isEmpty());
}

// The rows of a list are added at once: added one by one, each made the header work through every row before it,
// so that the longest list (100,000 elements) took 10 s to open.
TEST_F(ListEditor, OpensALongListWithTheRowsAddedAtOnce) {
    Pairs pairs;
    for (int index = 0; index < 3000; ++index)
        pairs.emplace_back(index, index + 0.5);
    ListTableWidget table(nullptr);
    int recounts = 0;
    QObject::connect(table.verticalHeader(), &QHeaderView::sectionCountChanged, [&recounts] { ++recounts; });
    table.fillTable(pairs);
    EXPECT_EQ(recounts, 1);
    EXPECT_EQ(rows(table), pairs);
}

TEST_F(ListEditor, ANewRowFollowsTheLastIndexAndMustGetAValue) {
    store_.lists().front().values = {{0, 1.0}, {4, 2.0}};
    auto dialog = open();
    QTest::mouseClick(button(*dialog, "New"), Qt::LeftButton);
    ListTableWidget& table = *dialog->table();
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.getLineEditItemValue(2, 0), 5);
    EXPECT_EQ(table.getLineEditItemValue(2, 1), -99999);
    QTest::mouseClick(button(*dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(boxes_, QStringList({"Some Values in list are corrupt!"}));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_EQ(store_.lists().front().values, Pairs({{0, 1.0}, {4, 2.0}})) << "the store keeps its list";
}

TEST_F(ListEditor, ARepeatedIndexIsNamed) {
    auto dialog = open();
    ListTableWidget& table = *dialog->table();
    table.setCurrentCell(0, 0);
    table.editItem(table.item(0, 0));
    auto* editor = table.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "2");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes_, QStringList({"Indices are ambiguous:2"}));
    EXPECT_EQ(dialog->table()->currentRow(), 1);
}

// A new row numbered by the user but still without a value stays while the user is in it, so that Tab leads on to
// its value cell; it goes once another row is made current. Dropped at once, it took the open editor and the focus
// with it, and the next Return pressed OK. The row whose index cell is being written may be the one dropped, so its
// cell must outlive the edit.
TEST_F(ListEditor, ANewRowWithoutValueIsDroppedWhenTheUserLeavesIt) {
    for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Enter}) {
        SCOPED_TRACE(end);
        store_.lists().front().values = {{0, 1.5}, {2, 3.0}};
        auto dialog = open();
        ListTableWidget& table = *dialog->table();
        for (const char* typed : {"7", "1"}) {
            QTest::mouseClick(button(*dialog, "New"), Qt::LeftButton);
            ASSERT_EQ(table.rowCount(), 3);
            typeIndex(table, 2, typed, end);
            QCoreApplication::processEvents();
            EXPECT_EQ(table.rowCount(), 3) << typed << ": the row stays while it is current";
            EXPECT_EQ(table.currentRow(), 2);
            EXPECT_EQ(table.currentColumn(), end == Qt::Key_Tab ? 1 : 0);
            table.setCurrentCell(0, 0);
            QCoreApplication::processEvents();
            EXPECT_EQ(rows(table), Pairs({{0, 1.5}, {2, 3.0}})) << typed;
        }
        QTest::mouseClick(button(*dialog, "OK"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(boxes_.isEmpty());
    }
}

// Typed as the user does, with the keys going wherever the focus is: the index, Tab, the value, Return and OK give
// the list the new pair in its place.
TEST_F(ListEditor, ANewRowTypedWithTabGetsItsValue) {
    auto dialog = open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    ListTableWidget& table = *dialog->table();
    QTest::mouseClick(button(*dialog, "New"), Qt::LeftButton);
    ASSERT_EQ(table.rowCount(), 3);
    const QRect cell = table.visualItemRect(table.item(2, 0));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
    // A key goes to the focus widget, or to the window where no widget has the focus.
    const auto receiver = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    };
    const auto type = [&receiver](const char* keys, Qt::Key end) {
        QTest::keyClicks(receiver(), keys);
        QTest::keyClick(receiver(), end);
        receiver();
    };
    type("1", Qt::Key_Tab);
    EXPECT_TRUE(table.isAncestorOf(QApplication::focusWidget()) || table.hasFocus());
    type("7", Qt::Key_Return);
    EXPECT_NE(dialog->result(), QDialog::Accepted) << "Return stays in the table";
    QTest::mouseClick(button(*dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(store_.lists().front().values, Pairs({{0, 1.5}, {1, 7.0}, {2, 3.0}}));
    EXPECT_TRUE(boxes_.isEmpty());
}

TEST_F(ListEditor, OkRightAfterTypingAnIndexSeesTheTidiedRows) {
    auto dialog = open();
    ListTableWidget& table = *dialog->table();
    QTest::mouseClick(button(*dialog, "New"), Qt::LeftButton);
    typeIndex(table, 2, "9", Qt::Key_Return);
    QTest::mouseClick(button(*dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(store_.lists().front().values, Pairs({{0, 1.5}, {2, 3.0}}));
}

TEST_F(ListEditor, RefusesIndicesBeyondTheStoresRangeAndShortLists) {
    struct Case {
        Pairs pairs;
        const char* why;
    } const cases[] = {{{{0, 1.0}, {100000, 2.0}}, "index above 99999"},
                       {{{-99998, 1.0}, {0, 2.0}}, "index below 0"},
                       {{{0, 1.0}}, "one row"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        boxes_.clear();
        store_.lists().front().values = c.pairs;
        auto dialog = open();
        QTest::mouseClick(button(*dialog, "OK"), Qt::LeftButton);
        EXPECT_EQ(boxes_, QStringList({"Some Values in list are corrupt!"}));
        EXPECT_NE(dialog->result(), QDialog::Accepted);
    }
}

TEST_F(ListEditor, AListTheStoreNoLongerHoldsIsNotTaken) {
    auto dialog = open();
    store_.lists().clear();
    QTest::mouseClick(button(*dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(boxes_, QStringList({"Var List is no more data element!"}));
}

}  // namespace
