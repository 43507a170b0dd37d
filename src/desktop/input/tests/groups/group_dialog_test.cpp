/*
 * Drives the group dialog through its own widgets and compares what it shows with what the
 * database then holds. A test puts group records under a database index, builds the dialog on it,
 * presses buttons or types into cells, and reads the table, the divisor or the records back.
 * Records go in before the dialog is built, because it reads them as it opens. Modal windows
 * raised by a click are answered by functions queued before that click. Tests on index 0 make a
 * FreshProcess first and count on finding no groups there; the others use the fixture's file.
 */
#include "qvx/h/group_dialog.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>

#include "../tests/library/qstring_printing.h"
#include "../tests/library/shown_boxes.h"
#include "group_fixture.h"
#include "qvx/h/line_edit.h"
#include "qvx/q/qt_text.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/databases.h"

using namespace qvx::h::groups;

namespace {

// Writes one head record, with kind left at 0 by the zero initialisation. The first record of a
// list is put at position 0 and the ones after it at position 1, so four puts at 0, 1, 1, 1 leave
// four records. A failed assertion here returns from this helper alone; the calling test runs on.
void put_head(int index, int number, int base, int highest, const QString& title, int position) {
    GroupRecord record{};
    record.number = number;
    record.base_number = base;
    record.highest_number = highest;
    qvx_lib_qs2ps(title, record.title, 8);
    ASSERT_EQ(qvx_qdb_put(index, group_key_high, 0, &record, sizeof(record), position), 0);
}

/// Groups 0, 1 and 5 with their ranges, and a kind record of group 1 that the dialog does not show.
void put_groups_0_1_5(int index) {
    put_head(index, 0, 0, 9999, "Zero", 0);
    put_head(index, 1, 10000, 49999, "One", 1);
    // Same group number as the row "One" but with kind 100. It must not appear as a row, and it
    // lets the tests tell a list that was rewritten (three heads) from one left alone (four
    // records).
    GroupRecord kind{};
    kind.number = 1;
    kind.kind = 100;
    ASSERT_EQ(qvx_qdb_put(index, group_key_high, 0, &kind, sizeof(kind), 1), 0);
    put_head(index, 5, 50000, 0, "Five", 1);
}

QTableWidget* table_of(QWidget& dialog) { return dialog.findChild<QTableWidget*>("group table"); }

// Compares the whole caption and gives null when no button bears it. Most callers use the result
// at once, so a caption changed in the dialog has to be changed here too.
QPushButton* button(QWidget& dialog, const QString& text) {
    for (QPushButton* candidate : dialog.findChildren<QPushButton*>())
        if (candidate->text() == text) return candidate;
    return nullptr;
}

// One string per row in column order: number, base number, highest number, title. Each of the four
// cells needs an item, since QTableWidget::item() gives null for a cell that was never set.
QStringList rows(QTableWidget* table) {
    QStringList lines;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 4; ++column) cells << table->item(row, column)->text();
        lines << cells.join('|');
    }
    return lines;
}

/// Runs `run`, answering the modal windows that open meanwhile by `answers`, in turn; fails at the caller's
/// line when one does not open.
void with_modals(std::vector<qvx::testing::Answer> answers, const std::function<void()>& run,
                 qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    // Made before `run` and kept until it has returned, because the windows open while `run` is
    // still executing.
    const qvx::testing::ModalAnswer answer(std::move(answers), where);
    run();
}

// The text is captured by value: the function runs later, when the temporary string passed in by
// the caller is already gone.
std::function<void(QWidget*)> type_number(const QString& text) {
    return [text](QWidget* modal) {
        auto* input = modal->findChild<QVX_H_LineEdit*>("LE");
        ASSERT_NE(input, nullptr);
        input->setText(text);
        button(*modal, "OK")->click();
    };
}

// The text of a message box is copied out before the click, which may close the box. `message` has
// to outlive the run of the modal windows, so callers pass a local declared before with_modals.
// Returning straight after the click also ends the loop over buttons whose window may just have
// closed.
std::function<void(QWidget*)> press(const QString& text, QString* message = nullptr) {
    return [text, message](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && message) *message = box->text();
        // Searches for QAbstractButton, so that the buttons of a message box and those of a dialog
        // are found alike.
        for (QAbstractButton* candidate : modal->findChildren<QAbstractButton*>())
            if (candidate->text() == text) return candidate->click();
        ADD_FAILURE() << "no button " << text.toStdString();
    };
}

}  // namespace

TEST(GroupDialog, NewGroupsTakeTheFirstFreeNumberOrATypedOneInAscendingPlace) {
    GroupFixture fixture;
    // The fixture's file comes with groups of its own; they are removed so that the rows below
    // come from put_groups_0_1_5 alone. The fixture is still used here because storedGroups()
    // reads the saved file independently of the dialog.
    qvx_qdb_del(fixture.index, group_key_high, 0);
    put_groups_0_1_5(fixture.index);
    QVX_C_GroupDlg dialog(fixture.index, nullptr, nullptr);
    EXPECT_TRUE(dialog.windowTitle().endsWith("Groups"));
    QTableWidget* table = table_of(dialog);
    EXPECT_EQ(rows(table), (QStringList{"0|0|9999|Zero", "1|10000|49999|One", "5|50000|0|Five"}));
    EXPECT_FALSE(button(dialog, "Delete")->isEnabled()) << "groups read from the database are not deleted";

    // With 0, 1 and 5 taken, the first free number is 2 and its base is 2 × 10000 = 20000. It
    // splits the range of group 1: that one now ends at 19999, and the new group inherits the old
    // end 49999.
    button(dialog, "New group")->click();
    EXPECT_EQ(rows(table), (QStringList{"0|0|9999|Zero", "1|10000|19999|One", "2|20000|49999|Group 2",
                                        "5|50000|0|Five"}));

    // With the box unchecked the dialog asks for the number instead of choosing the first free
    // one.
    dialog.findChild<QCheckBox*>()->setChecked(false);
    QString refusal;
    // A single click meets three windows in this order: the number 5 is typed, the refusal is
    // confirmed, and the number is asked for again and answered with 7.
    with_modals({type_number("5"), press("OK", &refusal), type_number("7")}, [&] { button(dialog, "New group")->click(); });
    EXPECT_EQ(refusal, "Groupnumber 5 already in use");
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_EQ(rows(table).last(), "7|70000|-|Group 7") << "a typed number after the higher ones";
    // Group 5 had the open end 0. Once 7 starts at 70000, the end of 5 is closed at 70000 - 1.
    EXPECT_EQ(table->item(3, 2)->text(), "69999");

    with_modals({press("Cancel")}, [&] { button(dialog, "New group")->click(); });
    EXPECT_EQ(table->rowCount(), 5) << "a cancelled number leaves no row";
    EXPECT_FALSE(button(dialog, "Delete")->isEnabled());

    // The title is cut when stored: "A name that is longer than thirt" is its first 32 characters.
    table->item(2, 3)->setText("A name that is longer than thirty-two characters");
    button(dialog, "OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The fields are number, kind, base, highest and title. The kind record of group 1 is gone
    // after OK, and the end shown as "-" for group 7 is stored as 0.
    EXPECT_EQ(fixture.storedGroups(),
              (QStringList{"0 0 0 9999 Zero", "1 0 10000 19999 One", "2 0 20000 49999 A name that is longer than thirt",
                           "5 0 50000 69999 Five", "7 0 70000 0 Group 7"}))
        << "head records only, in table order";
}

// The free number may lie before, between or after the rows. Here 1, 2, 3 leaves 0, which goes in
// front, and 0, 1, 2 has no gap, so 3 goes to the end.
TEST(GroupDialog, ANewGroupTakesTheFirstNumberThatNoRowHoldsInItsPlace) {
    struct Case {
        std::vector<int> numbers;
        QStringList after;
    } const cases[] = {
        {{1, 2, 3}, {"0", "1", "2", "3"}},
        {{0, 1, 2}, {"0", "1", "2", "3"}},
    };
    for (const Case& row : cases) {
        // Made anew in the loop, so that the groups of the first case are not still under index 0
        // when the second one puts its own.
        qvx::q::testkit::FreshProcess process;
        for (std::size_t at = 0; at < row.numbers.size(); ++at)
            put_head(0, row.numbers[at], row.numbers[at] * 10000, 0, "G", at == 0 ? 0 : 1);
        QVX_C_GroupDlg dialog(0, nullptr, nullptr);
        button(dialog, "New group")->click();
        QStringList numbers;
        for (const QString& line : rows(table_of(dialog))) numbers << line.section('|', 0, 0);
        EXPECT_EQ(numbers, row.after);
    }
}

// Under a decimal comma Ctrl+C copies a group's name as it stands, also one that reads as a number ("3. OG", "12.5"):
// it went out with a comma and pasted back changed.
TEST(GroupDialog, NamesCopiedUnderADecimalCommaStandAsWritten) {
    // A default-constructed QLocale holds the current default. It is kept because setDefault acts
    // on the whole process and would carry over into later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    GroupFixture fixture;
    qvx_qdb_del(fixture.index, group_key_high, 0);
    put_head(fixture.index, 0, 0, 9999, "3. OG", 0);
    put_head(fixture.index, 1, 10000, 0, "12.5", 1);
    QVX_C_GroupDlg dialog(fixture.index, nullptr, nullptr);
    dialog.show();
    // Key events are meant for the focus widget of the active window, so the dialog is activated
    // before the table takes the focus.
    QApplication::setActiveWindow(&dialog);
    QTableWidget* table = table_of(dialog);
    table->setFocus();
    for (const auto& [row, name] : {std::pair{0, "3. OG"}, std::pair{1, "12.5"}}) {
        SCOPED_TRACE(name);
        table->setCurrentCell(row, 3);
        // Cleared for each row, so that a copy that does nothing cannot pass on text left from
        // before.
        QApplication::clipboard()->clear();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), name);
    }
    QLocale::setDefault(previous);
}

TEST(GroupDialog, AnEmptyTableGetsGroupZeroAndCanDeleteIt) {
    qvx::q::testkit::FreshProcess process;
    QVX_C_GroupDlg dialog(0, nullptr, nullptr);
    QTableWidget* table = table_of(dialog);
    // No number is taken, so the first free one is 0 with base 0 × 10000 = 0. Without a later
    // group its end is open and shown as "-".
    button(dialog, "New group")->click();
    EXPECT_EQ(rows(table), QStringList{"0|0|-|Group 0"});
    // The row was added in this dialog, not read from the database, so it may be deleted.
    EXPECT_TRUE(button(dialog, "Delete")->isEnabled());
    table->setCurrentCell(0, 3);
    button(dialog, "Delete")->click();
    EXPECT_EQ(table->rowCount(), 0);
    button(dialog, "OK")->click();
    EXPECT_EQ(qvx_qdb_kexist_ex(0, group_key_high, 0), 0) << "no rows, no records";
}

TEST(GroupDialog, AFailedWriteKeepsTheOldGroupsAndTheDialogOpen) {
    qvx::q::testkit::FreshProcess process;
    put_groups_0_1_5(0);
    QVX_C_GroupDlg dialog(0, nullptr, nullptr);
    dialog.show();
    button(dialog, "New group")->click();
    QString message;
    {
        // The pair gives the reads and the writes let through before a failure, with -1 for no
        // failure: reading works and the first write fails. The faults end with this block, so the
        // count below reads the database undisturbed.
        qvx::q::testkit::InjectedFaults faults(*qvx::q::databases().find(0), {-1, 0});
        with_modals({press("OK", &message)}, [&] { button(dialog, "OK")->click(); });
        EXPECT_GT(faults.failures(), 0);
    }
    EXPECT_EQ(message, "The groups could not be written to the database. Its groups are unchanged.");
    EXPECT_TRUE(dialog.isVisible());
    // The result 0 is also that of a rejected dialog; the visibility checked above is what shows
    // that the dialog is still open.
    EXPECT_EQ(dialog.result(), 0);
    GroupRecord record{};
    int length = sizeof(record), count = 0;
    // Reads the first record at position 0 and each next one at position 1 until the call answers
    // 2 or more. Any lower answer counts as a record.
    for (int position = 0; qvx_qdb_get(0, group_key_high, 0, &record, &length, position) < 2; position = 1) ++count;
    EXPECT_EQ(count, 4) << "three heads and a kind record, as before";
}

// A read that fails part way, or a record that another program left too short for its number and kind, shows
// the groups read so far; the dialog says so as it opens, before any row is edited, and OK must not write them
// over the whole list.
TEST(GroupDialog, GroupsThatCouldNotBeReadAreToldAtOnceAndNotWrittenOver) {
    // The reads before an injected failure, or the bytes of a record added after the groups (-1 for none).
    // A head record of 12 bytes lacks its range: OK would write it back as a range from element 0.
    const std::pair<int, int> damages[] = {{0, -1}, {1, -1}, {3, -1}, {-1, 0}, {-1, 4}, {-1, 12}};
    // {3, -1}, for instance, lets three reads pass and fails the next, while {-1, 4} leaves the
    // reads alone but adds a record of 4 bytes.
    for (const auto& [readsBefore, shortBytes] : damages) {
        SCOPED_TRACE(testing::Message() << readsBefore << " " << shortBytes);
        qvx::q::testkit::FreshProcess process;
        put_groups_0_1_5(0);
        const GroupRecord cut{};
        if (shortBytes >= 0) {
            // Put after the existing groups with its first `shortBytes` bytes, so the good records
            // come first and can still be shown.
            ASSERT_EQ(qvx_qdb_put(0, group_key_high, 0, &cut, shortBytes, 1), 0);
        }
        // Declared outside the block because the dialog must outlive the faults. When OK is
        // pressed reading works again, so the refusal comes from what the dialog remembers of its
        // opening, not from a new failure.
        std::unique_ptr<QVX_C_GroupDlg> dialog;
        {
            const ShownBoxes boxes;
            qvx::q::testkit::InjectedFaults faults(*qvx::q::databases().find(0), {readsBefore, -1});
            dialog = std::make_unique<QVX_C_GroupDlg>(0, nullptr, nullptr);
            // Makes sure that the two kinds of damage stay apart: for a short record no fault was
            // injected, so the warning is due to the record itself.
            EXPECT_EQ(faults.failures() > 0, readsBefore >= 0);
            EXPECT_EQ(boxes.texts, QStringList({"The groups could not all be read from the database; only those read "
                                                "before the failure are shown, and OK will not write them."}));
        }
        dialog->show();
        QString message;
        with_modals({press("OK", &message)}, [&] { button(*dialog, "OK")->click(); });
        EXPECT_EQ(message, "The groups could not be read from the database, so they are not written. Its groups are "
                           "unchanged.");
        EXPECT_TRUE(dialog->isVisible());
        GroupRecord record{};
        int length = sizeof(record), count = 0;
        for (int position = 0; qvx_qdb_get(0, group_key_high, 0, &record, &length, position) < 2; position = 1)
            ++count;
        EXPECT_EQ(count, shortBytes >= 0 ? 5 : 4) << "three heads, a kind record and the short one, as before";
    }
}

// The divisor is passed by pointer and changed in place. A value other than 0 opens the dialog
// with automatic ranges and the table's panel disabled; OK then stores the typed divisor and
// removes the group records. Choosing manual ranges sets it to 0 and writes the rows.
TEST(GroupDialog, TheDivisorChoosesAutomaticRanges) {
    qvx::q::testkit::FreshProcess process;
    put_groups_0_1_5(0);
    int divisor = -500;
    {
        QVX_C_GroupDlg dialog(0, nullptr, &divisor);
        EXPECT_EQ(divisor, 500) << "made positive at once";
        auto* input = dialog.findChild<QLineEdit*>("AutoModeGdiv");
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->text(), "500");
        EXPECT_FALSE(table_of(dialog)->parentWidget()->isEnabled());
        button(dialog, "Cancel")->click();
    }
    EXPECT_EQ(divisor, 500);
    // Cancel leaves the records alone. The 2 is no record count: four records give it here, and a
    // single new group gives it in the entry-point test.
    EXPECT_EQ(qvx_qdb_kexist_ex(0, group_key_high, 0), 2);
    {
        QVX_C_GroupDlg dialog(0, nullptr, &divisor);
        dialog.findChild<QLineEdit*>("AutoModeGdiv")->setText("250");
        button(dialog, "OK")->click();
    }
    EXPECT_EQ(divisor, 250);
    EXPECT_EQ(qvx_qdb_kexist_ex(0, group_key_high, 0), 0) << "automatic ranges keep no records";

    // The records are put again since the automatic OK removed them. The divisor is still 250, so
    // the dialog opens in automatic mode and has to be switched.
    put_groups_0_1_5(0);
    QVX_C_GroupDlg dialog(0, nullptr, &divisor);
    for (QRadioButton* mode : dialog.findChildren<QRadioButton*>())
        if (mode->text() == "Manual Group Ranges") mode->click();
    EXPECT_TRUE(table_of(dialog)->parentWidget()->isEnabled());
    button(dialog, "OK")->click();
    EXPECT_EQ(divisor, 0);
    // Four records were put and three come back: the rows are written as heads, without the kind
    // record.
    EXPECT_EQ(qvx::q::databases().find(0)->record_count({group_key_high, 0}), 3u);
}

TEST(GroupDialog, TheBaseNumberEditorKeepsBetweenItsNeighbours) {
    qvx::q::testkit::FreshProcess process;
    put_groups_0_1_5(0);
    QVX_C_GroupDlg dialog(0, nullptr, nullptr);
    QTableWidget* table = table_of(dialog);
    QAbstractItemDelegate* delegate = table->itemDelegateForColumn(1);
    ASSERT_NE(delegate, nullptr);
    // Row 1 is group 1, between the bases 0 and 50000. The limits leave at least one number to
    // each neighbour: 0 + 1 = 1 up to 50000 - 1 = 49999.
    const QModelIndex second = table->model()->index(1, 1);
    // Asked from the delegate directly, not opened by the table, so the test owns the editor and
    // must destroy it before the dialog, whose viewport is its parent. Declaring it after the
    // dialog ensures that order.
    std::unique_ptr<QWidget> editor(delegate->createEditor(table->viewport(), {}, second));
    auto* field = qobject_cast<QVX_H_LineEdit*>(editor.get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getStrLineEdit().minVal, 1);
    EXPECT_EQ(field->getStrLineEdit().maxVal, 49999);
    // One value above the maximum, one below the minimum, one that is no number, and none at all.
    // A refusal must also leave the end of the group before as it was.
    for (const char* refused : {"60000", "0", "abc", ""}) {
        delegate->setEditorData(field, second);
        field->setText(refused);
        delegate->setModelData(field, table->model(), second);
        EXPECT_EQ(table->item(1, 1)->text(), "10000") << "'" << refused << "' keeps the base number";
        EXPECT_EQ(table->item(0, 2)->text(), "9999");
    }
    field->setText("12000");
    delegate->setModelData(field, table->model(), second);
    // An accepted base moves the end of the group before along with it: 12000 - 1 = 11999, so the
    // ranges stay without gap or overlap.
    EXPECT_EQ(table->item(1, 1)->text(), "12000");
    EXPECT_EQ(table->item(0, 2)->text(), "11999");

    // Group 5 has no later neighbour, so its upper limit is the fixed 9999999.
    std::unique_ptr<QWidget> last(delegate->createEditor(table->viewport(), {}, table->model()->index(2, 1)));
    EXPECT_EQ(qobject_cast<QVX_H_LineEdit*>(last.get())->getStrLineEdit().maxVal, 9999999);
    std::unique_ptr<QWidget> name(delegate->createEditor(table->viewport(), {}, table->model()->index(0, 3)));
    EXPECT_EQ(qobject_cast<QVX_H_LineEdit*>(name.get())->getStrLineEdit().kind, -15);
}

// Typed key by key, "60000" is taken as it grows and its Backspace leaves "6000", below the lowest base
// number 10001: leaving the cell, by a click or by the program, then keeps the base number it had, not the
// last value that was taken.
TEST(GroupDialog, ATypedBaseNumberTheEditorRefusesIsNotStored) {
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick);
        qvx::q::testkit::FreshProcess process;
        put_groups_0_1_5(0);
        QVX_C_GroupDlg dialog(0, nullptr, nullptr);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QTableWidget* table = table_of(dialog);
        // Row 2 is group 5 with base 50000; its lowest allowed base is that of group 1 plus one,
        // 10001.
        const QModelIndex third = table->model()->index(2, 1);
        table->setCurrentIndex(third);
        table->edit(third);
        auto* field = qobject_cast<QVX_H_LineEdit*>(table->indexWidget(third));
        ASSERT_NE(field, nullptr);
        // Selects the old number, so that the first key typed replaces it.
        field->selectAll();
        QTest::keyClicks(field, "60000");
        QTest::keyClick(field, Qt::Key_Backspace);
        ASSERT_EQ(field->text(), "6000");
        QTest::keyClick(field, Qt::Key_Return);
        const QRect other = table->visualRect(table->model()->index(0, 3));
        if (byClick)
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, other.center());
        else
            table->setCurrentCell(0, 3);
        // Lets events still queued by leaving the cell run before the table is read.
        QApplication::processEvents();
        // Neither the 60000 taken on the way nor the 6000 left in the field is stored, and the end
        // of group 1 stays at 50000 - 1.
        EXPECT_EQ(table->item(2, 1)->text(), "50000");
        EXPECT_EQ(table->item(1, 2)->text(), "49999");
    }
}

// A base number typed down below a new group's own (number × 10000) leaves it no range between its neighbours: the
// new group is refused, rather than owning numbers above its highest and overlapping the group before, for a
// first free number and for a typed one, before a later group and at the end.
TEST(GroupDialog, RefusesANewGroupWhoseBaseNumberWouldNotLieBetweenItsNeighbours) {
    struct Case {
        int row;
        const char* base;
        bool typed;
        QStringList rows;
    };
    // In the first case the free number 2 would start at 20000, beyond the 15000 of group 5 that
    // has to follow it. In the second the typed 7 would come last but start at 70000, below the
    // 90000 of group 5.
    const Case cases[] = {
        {2, "15000", false, {"0|0|9999|Zero", "1|10000|14999|One", "5|15000|0|Five"}},
        {2, "90000", true, {"0|0|9999|Zero", "1|10000|89999|One", "5|90000|0|Five"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        qvx::q::testkit::FreshProcess process;
        put_groups_0_1_5(0);
        QVX_C_GroupDlg dialog(0, nullptr, nullptr);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QTableWidget* table = table_of(dialog);
        const QModelIndex cell = table->model()->index(c.row, 1);
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* field = qobject_cast<QVX_H_LineEdit*>(table->indexWidget(cell));
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClicks(field, c.base);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
        // Stops here if the base was not taken as typed, since the refusal below would then test
        // some other situation.
        ASSERT_EQ(rows(table), c.rows);
        QString refusal;
        if (c.typed) {
            dialog.findChild<QCheckBox*>()->setChecked(false);
            // A typed number brings two windows, the question and then the refusal; the automatic
            // one below brings the refusal alone.
            with_modals({type_number("7"), press("OK", &refusal)}, [&] { button(dialog, "New group")->click(); });
        } else {
            with_modals({press("OK", &refusal)}, [&] { button(dialog, "New group")->click(); });
        }
        // The rows must be the same as before the click, including the end of group 1, which a new
        // group would have shortened.
        EXPECT_EQ(rows(table), c.rows);
        EXPECT_FALSE(refusal.isEmpty());
    }
}

TEST(GroupDialog, TheEntryPointAnswersOkAndCancel) {
    qvx::q::testkit::FreshProcess process;
    // Starts at -1, which is neither of the two answers, so a call that sets nothing cannot pass
    // as Cancel.
    int answer = -1;
    with_modals({press("Cancel")}, [&] { answer = qvx_h_group(0, nullptr); });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(qvx_qdb_kexist_ex(0, group_key_high, 0), 0);
    // Adds a group before OK, so that accepting leaves a record that the Cancel above did not.
    with_modals({[](QWidget* modal) {
                    button(*modal, "New group")->click();
                    button(*modal, "OK")->click();
                }},
                [&] { answer = qvx_h_group(0, nullptr); });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(qvx_qdb_kexist_ex(0, group_key_high, 0), 2);
}

// The group dialog, kept as a picture of the documentation.
TEST(GroupDialogPicture, ShowsTheRangesOfTheGroups) {
    qvx::q::testkit::FreshProcess process;
    put_groups_0_1_5(0);
    // A divisor of 0 stands for manual ranges, so the picture shows the table enabled.
    int divisor = 0;
    QVX_C_GroupDlg dialog(0, nullptr, &divisor);
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    // QPixmap::save does not create folders, so the path is made first.
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/group-dialog.png")));
}
