/*
 * Drives the line edit delegate the way a user does: a double click opens a cell's editor, keys or
 * a button change its text, and Return, Tab or a click elsewhere ends the edit. The outcome is
 * then read from the model, where a cell holds two separate things: the typed value under the
 * library's own edit role and the text it shows. Tests build a fresh table with its own delegate,
 * so no edit carries over from one to the next. Queued events have to run between the input and
 * the checks, which the helpers see to and tests that send keys directly do themselves.
 */
#include "qvx/editors/line_edit_item_delegate.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <screenshots.h>
#include <shown_text.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>

#include "qvx/editors/item_data.h"
#include "qvx/editors/numeric_validators.h"
#include "qvx/editors/text_validators.h"

namespace {

using qvx::qt::DoubleEditValidator;
using qvx::qt::LineEditItemDelegate;

// The model is declared before the view, so it is destroyed after the view and the delegate that
// the view owns.
struct Table {
    QStandardItemModel model{3, 2};
    QTableView view;

    // Takes over the delegate: setItemDelegate leaves ownership alone, so the view is made its
    // parent and deletes it. Cell (0, 0) gets the value 2.5 and the text "2.500" in two calls,
    // since neither role fills in the other; the remaining cells start with no value at all.
    explicit Table(LineEditItemDelegate* delegate) {
        view.setModel(&model);
        delegate->setParent(&view);
        view.setItemDelegate(delegate);
        view.setEditTriggers(QAbstractItemView::DoubleClicked);
        model.setData(model.index(0, 0), qvx::qt::edit_data(boost::any(2.5)), qvx::qt::EditRole);
        model.setData(model.index(0, 0), QStringLiteral("2.500"));
        view.resize(400, 200);
        view.show();
        EXPECT_TRUE(qvx::testing::exposed(&view));
    }

    // Gives null when no editor opened, and also when the cell's widget is not a line edit. Only a
    // double click triggers editing here, so the plain click before it just makes the cell
    // current.
    QLineEdit* open(int row, int column) {
        const QPoint at = view.visualRect(model.index(row, column)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        return qobject_cast<QLineEdit*>(view.indexWidget(model.index(row, column)));
    }

    // Selecting everything first makes the keys replace the old text instead of adding to it.
    // Return ends the edit, so callers treat the editor as gone afterwards and look only at the
    // model.
    void type(QLineEdit* editor, const QString& text) {
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Needs a cell that holds a double: the result of edit_value is dereferenced unchecked, and
    // any_cast throws on another type.
    double value(int row, int column) const {
        return boost::any_cast<double>(*qvx::qt::edit_value(model.index(row, column)));
    }
};

// Three decimals within 0 to 10: 2.5 is shown as "2.500", and a typed 25 is stored as 10.
auto up_to_ten() {
    return boost::shared_ptr<qvx::qt::IValidator>(new DoubleEditValidator(3, 0, 10, true));
}

// A typed text that looks like markup shows in the cell's tip as it stands, as in the cell.
TEST(LineEditItemDelegate, ShowsATypedTextThatLooksLikeMarkupInItsTipAsItIs) {
    Table table(new LineEditItemDelegate(nullptr, nullptr));
    // The cell needs a text value before it can be edited, because a cell without one opens no
    // editor.
    table.model.setData(table.model.index(1, 0), qvx::qt::edit_data(boost::any(std::wstring(L"old"))), qvx::qt::EditRole);
    for (const QString& typed : {QStringLiteral("<b>bridge</b> &amp;"), QStringLiteral("plain")}) {
        SCOPED_TRACE(typed.toStdString());
        QLineEdit* editor = table.open(1, 0);
        ASSERT_NE(editor, nullptr);
        table.type(editor, typed);
        const QModelIndex cell = table.model.index(1, 0);
        EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), typed);
        // What the tip displays is compared, not its raw string: Qt tips render markup, so an
        // unescaped <b> would vanish into bold type and &amp; would shrink to a lone ampersand.
        EXPECT_EQ(qvx::testing::shown_in_tip(cell.data(Qt::ToolTipRole).toString()), typed);
    }
}

TEST(LineEditItemDelegate, StoresTheFinishedEditWithItsDisplayText) {
    Table table(new LineEditItemDelegate(up_to_ten(), nullptr));
    QLineEdit* editor = table.open(0, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("2.500"));
    EXPECT_EQ(editor->selectedText(), editor->text());
    EXPECT_TRUE(qvx::testing::save_screenshot(table.view, QStringLiteral("line_edit_item_delegate.png")));
    // The spy starts after the editor is open, so it hears the commit alone. Value, display text
    // and tip must reach the model as a single change, although they are three roles.
    QSignalSpy changes(&table.model, &QAbstractItemModel::dataChanged);
    table.type(editor, QStringLiteral("25"));
    EXPECT_EQ(table.value(0, 0), 10.0);
    const QModelIndex cell = table.model.index(0, 0);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), QStringLiteral("10.000"));
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), QStringLiteral("10.000"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(table.view.indexWidget(cell), nullptr);
}

// A text the validator refuses still closes the editor, but neither the value nor the shown text
// is touched.
TEST(LineEditItemDelegate, ARejectedTextLeavesTheCell) {
    Table table(new LineEditItemDelegate(up_to_ten(), nullptr));
    QLineEdit* editor = table.open(0, 0);
    ASSERT_NE(editor, nullptr);
    table.type(editor, QStringLiteral("abc"));
    EXPECT_EQ(table.value(0, 0), 2.5);
    EXPECT_EQ(table.model.index(0, 0).data().toString(), QStringLiteral("2.500"));
    EXPECT_EQ(table.view.indexWidget(table.model.index(0, 0)), nullptr);
}

// An editor shows the cell's value rounded to the validator's decimals; left untouched, by Return, Tab or a click
// on another cell, it leaves the value as it was: 2.0004 stays 2.0004, not the 2.000 it showed.
TEST(LineEditItemDelegate, AnUntouchedEditorKeepsTheValueBehindItsRoundedText) {
    struct Leave {
        const char* name;
        std::function<void(Table&, QLineEdit*)> act;
    };
    const Leave leaves[] = {
        {"Return", [](Table&, QLineEdit* editor) { QTest::keyClick(editor, Qt::Key_Return); }},
        {"Tab", [](Table&, QLineEdit* editor) { QTest::keyClick(editor, Qt::Key_Tab); }},
        {"a click on another cell",
         [](Table& table, QLineEdit*) {
             // Cell (2, 1) has no value and gets a single click, so no second editor opens; the
             // click merely takes the focus away from the first.
             QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {},
                               table.view.visualRect(table.model.index(2, 1)).center());
         }},
    };
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.name);
        Table table(new LineEditItemDelegate(up_to_ten(), nullptr));
        // Only the value changes here; the cell's text is still "2.500". An editor showing "2.000"
        // therefore took its text from the value.
        table.model.setData(table.model.index(0, 0), qvx::qt::edit_data(boost::any(2.0004)), qvx::qt::EditRole);
        QLineEdit* editor = table.open(0, 0);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("2.000"));
        leave.act(table, editor);
        QApplication::processEvents();
        EXPECT_EQ(table.view.indexWidget(table.model.index(0, 0)), nullptr);
        EXPECT_EQ(table.value(0, 0), 2.0004);
    }
    // The counterpart: the same characters the editor already shows, but typed, do replace 2.0004
    // by 2.0. Comparing the final text with the initial one is thus not enough to tell an
    // untouched editor.
    Table table(new LineEditItemDelegate(up_to_ten(), nullptr));
    table.model.setData(table.model.index(0, 0), qvx::qt::edit_data(boost::any(2.0004)), qvx::qt::EditRole);
    table.type(table.open(0, 0), QStringLiteral("2.000"));
    EXPECT_EQ(table.value(0, 0), 2.0) << "a text typed is read as typed";
}

TEST(LineEditItemDelegate, ACellWithoutAValueOpensNoEditorAndIsPaintedWhite) {
    auto* delegate = new LineEditItemDelegate(up_to_ten(), nullptr);
    Table table(delegate);
    // This sets the shown text only, so the cell still counts as having no value.
    table.model.setData(table.model.index(1, 1), QStringLiteral("text"));
    EXPECT_EQ(table.open(1, 1), nullptr);
    QImage image(60, 20, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    delegate->paint(&painter, option, table.model.index(1, 1));
    painter.end();
    // The image spans 0 to 59 by 0 to 19. The four probes pin the white area's corners: it begins
    // one pixel in at the top left and reaches (57, 17), leaving (58, 18) in the black background.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(57, 17), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(58, 18), QColor(Qt::black));
}

TEST(LineEditItemDelegate, OnlyADelegateWithAButtonFunctionGivesTheEditorAButton) {
    Table plain(new LineEditItemDelegate(up_to_ten(), nullptr));
    QLineEdit* editor = plain.open(0, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QToolButton*>(), nullptr);

    Table doubled(new LineEditItemDelegate(
        up_to_ten(), [](const QString& text) { return QString::number(text.toDouble() * 2, 'f', 3); }, nullptr));
    editor = doubled.open(0, 0);
    ASSERT_NE(editor, nullptr);
    auto* button = editor->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    // The function maps the editor's text to a new one, 2.500 to 5.000, and the click changes the
    // editor alone. Return then has to store 5, so a text set by the button counts as an edit even
    // though no key was typed.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(editor->text(), QStringLiteral("5.000"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(doubled.value(0, 0), 5.0);
}

// A cell's text longer than a line edit's usual maximum of 32,767 units opens whole: an untouched editor gives it
// back whole, and one typed at its end keeps the rest. A longer text pasted is cut between whole characters, never
// inside one.
TEST(LineEditItemDelegate, AnEditorTakesALongTextWholeAndCutsAPasteBetweenCharacters) {
    const std::wstring face = L"\U0001F600";  // two UTF-16 units
    // 32,766 + 2 + 4 = 32,772 units, five over the usual maximum. The pasted text has 32,768, one
    // over, with the limit falling between the two halves of the face; the whole face must go,
    // which leaves 32,766 letters.
    const std::wstring held = std::wstring(32766, L'x') + face + L"tail";
    const QString pasted = QString::fromStdWString(std::wstring(32766, L'y') + face);
    for (const bool validated : {false, true}) {
        SCOPED_TRACE(validated);
        Table table(validated
                        ? new LineEditItemDelegate(
                              boost::shared_ptr<qvx::qt::IValidator>(new qvx::qt::StringEditValidator(70000)), nullptr)
                        : new LineEditItemDelegate(nullptr));
        // The stored text may be narrow or wide, so the pointer form of any_cast probes for the
        // narrow type, giving null on a mismatch where the value form would throw.
        const auto text_of = [&](int row) {
            const boost::any stored = *qvx::qt::edit_value(table.model.index(row, 0));
            if (const auto* narrow = boost::any_cast<std::string>(&stored)) {
                return QString::fromStdString(*narrow);
            }
            return QString::fromStdWString(boost::any_cast<std::wstring>(stored));
        };
        table.model.setData(table.model.index(1, 0), qvx::qt::edit_data(boost::any(held)), qvx::qt::EditRole);
        QLineEdit* editor = table.open(1, 0);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QString::fromStdWString(held));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(text_of(1), QString::fromStdWString(held));
        editor = table.open(1, 0);
        ASSERT_NE(editor, nullptr);
        // An editor opens with all its text selected; moving to the end without selecting keeps
        // the typed z from replacing everything.
        editor->end(false);
        QTest::keyClicks(editor, QStringLiteral("z"));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(text_of(1), QString::fromStdWString(held + L"z"));

        table.model.setData(table.model.index(2, 0), qvx::qt::edit_data(boost::any(std::wstring(L"Beam"))),
                            qvx::qt::EditRole);
        // The cell's own text is short here, so the usual maximum applies to the paste, even with
        // a validator that was given 70,000.
        editor = table.open(2, 0);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(text_of(2), QString(32766, QLatin1Char('y')));
    }
}

TEST(LineEditItemDelegate, WithoutAValidatorTheTextIsTheValue) {
    Table table(new LineEditItemDelegate(nullptr));
    table.model.setData(table.model.index(2, 0), qvx::qt::edit_data(boost::any(std::wstring(L"Beam"))),
                        qvx::qt::EditRole);
    QLineEdit* editor = table.open(2, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Beam"));
    table.type(editor, QStringLiteral("Girder 3"));
    const boost::any stored = *qvx::qt::edit_value(table.model.index(2, 0));
    EXPECT_EQ(boost::any_cast<std::wstring>(stored), L"Girder 3");
    EXPECT_EQ(table.model.index(2, 0).data().toString(), QStringLiteral("Girder 3"));

    // A value that is no text opens no editor, so closing one cannot replace it by an empty text.
    EXPECT_EQ(table.open(0, 0), nullptr);
    // Going from an open text editor to the number cell ends the first edit and opens nothing, so
    // 2.5 has to survive.
    table.open(2, 0);
    table.open(0, 0);
    EXPECT_EQ(table.value(0, 0), 2.5);
    // An empty value is not the same as no value: the cell carries edit data, so an editor opens
    // and the typed text is stored as a wide string.
    table.model.setData(table.model.index(1, 0), qvx::qt::edit_data(boost::any()), qvx::qt::EditRole);
    editor = table.open(1, 0);
    ASSERT_NE(editor, nullptr);
    table.type(editor, QStringLiteral("Column"));
    EXPECT_EQ(boost::any_cast<std::wstring>(*qvx::qt::edit_value(table.model.index(1, 0))), L"Column");
}

}  // namespace
