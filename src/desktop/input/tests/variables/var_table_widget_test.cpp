#include "variables/var_table_widget.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <picked_over_a_going_window.h>
#include <qvx/qt/message_box_answers.h>

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "../library/qstring_printing.h"
#include "qvx/h/variable_scope_store.h"

namespace {

using qvx::h::VariableScopeStore;

class VarTable : public ::testing::Test {
  protected:
    VarTable() : store_(VariableScopeStore::multiScope(0)) {
        store_.variables().push_back({"", "", "A", 2.0, 0});
        store_.lists().push_back({"", "", "L", {{0, 1.5}, {2, 3.0}}, 0});
        store_.functions().push_back({"", "", "F", "L", "L", ""});
    }

    /// The table shown and active, with rows of the given names: "auto" rows hidden, "DEFAULT" rows read only.
    std::unique_ptr<TUSKO_VarTableWidget> table(const QStringList& names, const QStringList& comments) {
        auto shown = std::make_unique<TUSKO_VarTableWidget>(nullptr, &store_, false, true);
        shown->setRowCount(names.size());
        for (int row = 0; row < names.size(); ++row) {
            shown->addPlainRow(row, names[row], comments[row], "1", 0, comments[row] != "DEFAULT");
            shown->setRowHidden(row, comments[row] == "automatic");
        }
        shown->resize(600, 300);
        shown->show();
        QApplication::setActiveWindow(shown.get());
        EXPECT_TRUE(qvx::testing::active(shown.get()));
        return shown;
    }

    /// What the panel does: delete the row asked for, so the table is rebuilt before the next request.
    static QStringList deletedBy(TUSKO_VarTableWidget& table, const std::function<void()>& action) {
        QStringList deleted;
        QObject::connect(&table, &TUSKO_VarTableWidget::signalDeleteVar, [&](int row) {
            deleted << table.item(row, 0)->text();
            table.removeRow(row);
        });
        action();
        return deleted;
    }

    static void click(TUSKO_VarTableWidget& table, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(table.viewport(), Qt::LeftButton, modifiers,
                          table.visualItemRect(table.item(row, 3)).center());
    }

    /// Types `text` into the cell's editor and finishes it with Return; the message boxes it shows.
    static QStringList edit(TUSKO_VarTableWidget& table, int row, int column, const QString& text) {
        QStringList boxes;
        qvx::qt::ScopedMessageBoxAnswerer answer([&](const qvx::qt::ShownMessageBox& box) {
            boxes << box.text;
            return int(QMessageBox::Ok);
        });
        table.setCurrentCell(row, column);
        table.editItem(table.item(row, column));
        auto* editor = table.viewport()->findChild<QLineEdit*>("lineedit");
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return boxes;
        editor->selectAll();
        for (const QChar character : text) {
            // The test's key table knows only ASCII; other letters come as a key with its text, as a keyboard sends.
            if (character.unicode() < 0x80)
                QTest::keyClick(editor, character.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits and closes the editor queued
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return boxes;
    }

    VariableScopeStore store_;
};

const QStringList four_rows = {"#A", "#B", "#C", "#D"};

TEST_F(VarTable, DeletesOnlyTheSelectedRows) {
    auto shown = table({"#A", "#B", "#AUTO", "#C", "#D"}, {"", "", "automatic", "", ""});
    const QStringList deleted = deletedBy(*shown, [&] {
        click(*shown, 0);
        click(*shown, 3, Qt::ControlModifier);
        QTest::keyClick(shown.get(), Qt::Key_Delete);
    });
    EXPECT_EQ(deleted, QStringList({"#A", "#C"}));
    EXPECT_EQ(shown->item(1, 0)->text(), "#AUTO") << "the hidden row between stays";
}

TEST_F(VarTable, ARangeSkipsHiddenAndReadOnlyRows) {
    auto shown = table({"#A", "#AUTO", "#FIXED", "#C"}, {"", "automatic", "DEFAULT", ""});
    const QStringList deleted = deletedBy(*shown, [&] {
        shown->selectAll();
        QTest::keyClick(shown.get(), Qt::Key_Delete);
    });
    EXPECT_EQ(deleted, QStringList({"#A", "#C"}));
}

TEST_F(VarTable, ANewNameIsCheckedAgainstTheStore) {
    auto shown = table({"#A", "#L"}, {"", ""});
    const QString refused = "Variable name is not valid or already in use!";
    EXPECT_EQ(edit(*shown, 0, 0, "9X"), QStringList({refused}));
    EXPECT_EQ(shown->item(0, 0)->text(), "#A");
    EXPECT_EQ(edit(*shown, 0, 0, "#L"), QStringList({refused})) << "in use";
    EXPECT_EQ(edit(*shown, 1, 0, "M"), QStringList({refused})) << "the function reads the list";
    EXPECT_EQ(shown->item(1, 0)->text(), "#L");

    EXPECT_EQ(edit(*shown, 0, 0, "#a"), QStringList());
    EXPECT_EQ(shown->item(0, 0)->text(), "#a") << "the same name in another case is taken as typed";
    EXPECT_EQ(edit(*shown, 0, 0, "b1"), QStringList());
    EXPECT_EQ(shown->item(0, 0)->text(), "#B1");
    EXPECT_EQ(edit(*shown, 0, 0, QString(17, 'q')), QStringList({refused})) << "longer than the core library keeps";
    EXPECT_EQ(shown->item(0, 0)->text(), "#B1");
    EXPECT_EQ(edit(*shown, 0, 0, "##zz"), QStringList({refused})) << "a second \"#\" is no letter";
    EXPECT_EQ(shown->item(0, 0)->text(), "#B1");
}

// The field counts characters, the file keeps 32 bytes: a comment it would cut is refused and the old one stays.
TEST_F(VarTable, ACommentTheFileCannotKeepWholeIsRefused) {
    auto shown = table({"#A"}, {"old"});
    const QString refused = "Comment is too long: the file keeps at most 32 bytes!";
    const QString umlauts = QString(16, QChar(0xe4));  // 32 bytes
    for (const QString& longer : {umlauts + "b", QString(12, QChar(0xdf)) + QString(9, QChar(0x78))}) {
        EXPECT_EQ(edit(*shown, 0, 3, longer), QStringList({refused})) << longer.toStdString();
        EXPECT_EQ(shown->item(0, 3)->text(), "old");
    }
    for (const QString& kept : {umlauts, QString(32, 'c')}) {
        EXPECT_EQ(edit(*shown, 0, 3, kept), QStringList()) << kept.toStdString();
        EXPECT_EQ(shown->item(0, 3)->text(), kept);
    }
}

// Under a decimal comma a spreadsheet copy writes a value's comma and a comment as it stands, also where it reads as a
// number ("12.5", "3. Stock"). Comments went out with a comma ("12,5").
TEST_F(VarTable, CommentsCopiedUnderADecimalCommaStandAsWritten) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto shown = table({"#A", "#B"}, {"12.5", "3. Stock"});
    shown->addPlainRow(0, "#A", "12.5", "2.5", 0, true);
    shown->selectAll();
    shown->slotCopyExcelSelection();
    EXPECT_EQ(QApplication::clipboard()->text(), "#A\t2,5\t\t12.5\n#B\t1\t\t3. Stock");
    QLocale::setDefault(previous);
}

TEST_F(VarTable, AUnitCellTakesOnlyUnits) {
    auto shown = table({"#A"}, {""});
    EXPECT_EQ(edit(*shown, 0, 2, "km"), QStringList());
    EXPECT_EQ(shown->item(0, 2)->text(), "km");
    edit(*shown, 0, 2, "xyz");
    EXPECT_EQ(shown->item(0, 2)->text(), "km");
    EXPECT_EQ(TUSKO_VarTableWidget::unitOfText("xyz"), 0);
    EXPECT_GT(TUSKO_VarTableWidget::unitOfText("km"), 0);
    EXPECT_EQ(TUSKO_VarTableWidget::unitText(TUSKO_VarTableWidget::unitOfText("km")), "km");
}

TEST_F(VarTable, MoveToAsksThePanelToMoveTheRowsVariable) {
    auto shown = table({"#A", "#FIXED"}, {"", "DEFAULT"});
    QSignalSpy moves(shown.get(), &TUSKO_VarTableWidget::signalMoveVar);
    const auto menuAt = [&](int row, bool choose) {
        QStringList entries;
        const auto answer = qvx::testing::ModalAnswer::popup(qvx::testing::answer_as<QMenu>([&](QMenu& menu) {
            for (QAction* action : menu.actions())
                entries << action->text();
            if (choose)
                menu.setActiveAction(menu.actions().last());
            QTest::keyClick(&menu, choose ? Qt::Key_Return : Qt::Key_Escape);
        }));
        const QPoint at = shown->visualItemRect(shown->item(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, shown->viewport()->mapToGlobal(at));
        QApplication::sendEvent(shown->viewport(), &event);
        return entries;
    };
    EXPECT_EQ(menuAt(0, true).last(), "Move to");
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0][0].toString(), "#A");
    EXPECT_FALSE(menuAt(1, false).contains("Move to")) << "a read-only row";
}

// The search picked from the context menu of a row that can move shows while the menu's entry runs: another
// handler may delete the table meanwhile. The menu outlives its entry, as Qt still writes to it then, and goes with
// its "Move to" entry afterwards.
TEST_F(VarTable, TheMenuOutlivesATableDeletedWhileItsSearchShows) {
    TUSKO_VarTableWidget* shown = table({"#A"}, {""}).release();
    const QPointer<QWidget> left(shown);
    const QPoint at = shown->visualItemRect(shown->item(0, 0)).center();
    const auto menu =
        qvx::testing::pick_while_window_goes(*shown->viewport(), at, "Search", [shown] { delete shown; });
    EXPECT_TRUE(left.isNull());
    EXPECT_TRUE(menu.outlived_window);
    EXPECT_TRUE(menu.gone_after);
}

TEST_F(VarTable, AReadOnlyRowHasNoEditor) {
    auto shown = table({"#FIXED"}, {"DEFAULT"});
    shown->editItem(shown->item(0, 0));
    EXPECT_EQ(shown->viewport()->findChild<QLineEdit*>("lineedit"), nullptr);
}

TEST_F(VarTable, TheValueOfAListOffersItsEditorWhileCurrent) {
    auto shown = table({"#A"}, {""});
    shown->setRowCount(2);
    shown->addListRow(1, "#L", "", 0);
    EXPECT_EQ(shown->item(1, 1)->text(), "...");
    QSignalSpy edits(shown.get(), &TUSKO_VarTableWidget::signalEditParameterInFrame);
    shown->setCurrentCell(1, 1);
    QWidget* button = shown->cellWidget(1, 1);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0][0].toInt(), 1);
    shown->setCurrentCell(0, 1);
    EXPECT_EQ(shown->cellWidget(1, 1), nullptr);
}

// The row of a list's value is as tall as the others again once its editor button has gone with the current cell.
TEST_F(VarTable, TheRowOfAListTakesItsHeightBackOnceItsEditorGoes) {
    auto shown = table({"#A", "#B"}, {"", ""});
    shown->setRowCount(3);
    shown->addListRow(2, "#L", "", 0);
    const auto click_value = [&shown](int row) {
        QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, shown->visualItemRect(shown->item(row, 1)).center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };
    QApplication::processEvents();
    const int plain = shown->rowHeight(0);
    ASSERT_EQ(shown->rowHeight(2), plain);
    click_value(2);
    ASSERT_NE(shown->cellWidget(2, 1), nullptr);
    EXPECT_GT(shown->rowHeight(2), plain);  // the button is taller than a line of text
    click_value(0);
    EXPECT_EQ(shown->cellWidget(2, 1), nullptr);
    EXPECT_EQ(shown->rowHeight(2), plain);
}

}  // namespace

// A variable's own name typed again without its "#", in either case, is no new name: it is not refused as in use.
TEST_F(VarTable, ItsOwnNameTypedWithoutTheHashIsKept) {
    auto shown = table({"#A", "#L"}, {"", ""});
    for (const char* typed : {"A", "a"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(edit(*shown, 0, 0, typed), QStringList());
        EXPECT_EQ(shown->item(0, 0)->text(), "#A");
    }
    EXPECT_EQ(edit(*shown, 0, 0, "l"), QStringList({"Variable name is not valid or already in use!"}))
        << "another variable's name is still refused";
    EXPECT_EQ(shown->item(0, 0)->text(), "#A");
}
