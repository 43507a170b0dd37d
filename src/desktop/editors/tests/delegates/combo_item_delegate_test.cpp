#include "qvx/editors/combo_item_delegate.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <screenshots.h>
#include <shown_text.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <boost/make_shared.hpp>
#include <functional>

#include "qvx/editors/integer_validator.h"
#include "qvx/editors/item_data.h"
#include "qvx/editors/multi_edit_enum_box.h"
#include "qvx/editors/numeric_validators.h"

namespace {

using qvx::qt::ComboItemDelegate;
using qvx::qt::MultiEditEnumBox;

bool same_int(const boost::any& a, const boost::any& b) {
    return boost::any_cast<int>(a) == boost::any_cast<int>(b);
}

void fill_three(MultiEditEnumBox& box, const QModelIndex&) {
    box.setValues({{QStringLiteral("One"), 1}, {QStringLiteral("Two"), 2}, {QStringLiteral("Three"), 3}});
}

struct ChoiceTable {
    QStandardItemModel model{3, 1};
    QTableView view;

    explicit ChoiceTable(ComboItemDelegate::InitEditorFunction fill = &fill_three,
                         qvx::qt::IValidator::pointer validator = nullptr) {
        view.setModel(&model);
        view.setItemDelegate(new ComboItemDelegate(&view, std::move(fill), &same_int, std::move(validator)));
        view.setEditTriggers(QAbstractItemView::DoubleClicked);
        for (int row = 0; row < 3; ++row) {
            model.setData(model.index(row, 0), qvx::qt::edit_data(boost::any(2)), qvx::qt::EditRole);
            model.setData(model.index(row, 0), QStringLiteral("Two"));
        }
        view.resize(300, 200);
        EXPECT_TRUE(qvx::testing::show_active(view));
    }

    MultiEditEnumBox* open(int row) {
        const QPoint at = view.visualRect(model.index(row, 0)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        return qobject_cast<MultiEditEnumBox*>(view.indexWidget(model.index(row, 0)));
    }

    int value(int row) const { return boost::any_cast<int>(*qvx::qt::edit_value(model.index(row, 0))); }
};

void fill_markup(MultiEditEnumBox& box, const QModelIndex&) {
    box.setValues({{QStringLiteral("One"), 1}, {QStringLiteral("Two"), 2}, {QStringLiteral("<b>bridge</b> &amp;"), 3}});
}

// The validator that makes the editor's box editable, or none for a plain box.
qvx::qt::IValidator::pointer validator_for(bool editable) {
    return editable ? qvx::qt::IValidator::pointer(new qvx::qt::IntegerValidator<int>(0, 10, true)) : nullptr;
}

QAbstractItemView* list_of(MultiEditEnumBox& editor) {
    return editor.findChild<QComboBox*>()->view();
}

TEST(ComboItemDelegate, AClickOnAListEntryCommitsAndCloses) {
    ChoiceTable table;
    MultiEditEnumBox* editor = table.open(0);
    ASSERT_NE(editor, nullptr);
    auto* combo = editor->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Two"));
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(qvx::testing::exposed(list->window()));
    EXPECT_TRUE(qvx::testing::save_screenshot(*list->window(), QStringLiteral("combo_item_delegate_list.png")));
    const QPoint entry = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
    QApplication::processEvents();

    EXPECT_EQ(table.value(0), 3);
    const QModelIndex cell = table.model.index(0, 0);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), QStringLiteral("Three"));
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), QStringLiteral("Three"));
    EXPECT_EQ(table.view.indexWidget(cell), nullptr);
}

TEST(ComboItemDelegate, ArrowKeysChangeTheChoiceAndReturnStoresIt) {
    ChoiceTable table;
    MultiEditEnumBox* editor = table.open(1);
    ASSERT_NE(editor, nullptr);
    auto* combo = editor->findChild<QComboBox*>();
    QTest::keyClick(combo, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(table.value(1), 2);
    EXPECT_NE(table.view.indexWidget(table.model.index(1, 0)), nullptr);
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(table.value(1), 3);
    EXPECT_EQ(table.view.indexWidget(table.model.index(1, 0)), nullptr);
}

// Keys go where a user's go: to the widget that has the focus, the inner box or its line edit, once the table's
// window has it back from an open list.
void press(ChoiceTable& table, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    ASSERT_TRUE(qvx::testing::takes_keys(table.view, "the table"));
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QApplication::processEvents();
}

// How a key pressed in the open list reaches the program.
enum class ListKey {
    inTurn,      ///< once the window system has given the list the keyboard
    typedAhead,  ///< typed before the program opened the list, so sent to the window that had the keyboard then
    lateFocus,   ///< in turn, but the window system gives the list the keyboard only after the key has closed it
};

struct ListKeyCase {
    ListKey way;
    const char* name;
};
constexpr ListKeyCase list_key_cases[] = {
    {ListKey::inTurn, "in turn"},
    {ListKey::typedAhead, "typed ahead"},
    {ListKey::lateFocus, "focus given to the list after it closed"},
};

// Presses `key` in the open list the way `way` says: in turn at the list, which has the focus within its popup
// (then, for a late focus, gives the list's window the keyboard and takes it back once the key has closed it);
// typed ahead at the table's window, through the window system.
void press_in_list(ChoiceTable& table, Qt::Key key, ListKey way) {
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    if (way == ListKey::typedAhead) {
        QTest::keyClick(table.view.windowHandle(), key);
        return;
    }
    ASSERT_TRUE(qvx::testing::takes_keys(*popup, "the open list"));
    ASSERT_NE(popup->focusWidget(), nullptr);
    QTest::keyClick(popup->focusWidget(), key);
    if (way == ListKey::lateFocus && !popup->isVisible()) {
        QApplication::setActiveWindow(popup);
        QApplication::setActiveWindow(&table.view);
    }
}

// Escape cancels the edit and Tab commits it and moves on to the next cell, in a plain and in an
// editable box.
TEST(ComboItemDelegate, EscapeCancelsAndTabCommitsAndMovesOn) {
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "editable" : "plain");
        ChoiceTable table(&fill_three, validator_for(editable));

        ASSERT_NE(table.open(0), nullptr);
        press(table, Qt::Key_Down);
        press(table, Qt::Key_Escape);
        EXPECT_EQ(table.view.indexWidget(table.model.index(0, 0)), nullptr);
        EXPECT_EQ(table.value(0), 2);
        EXPECT_EQ(table.model.index(0, 0).data().toString(), QStringLiteral("Two"));

        ASSERT_NE(table.open(0), nullptr);
        press(table, Qt::Key_Down);
        press(table, Qt::Key_Tab);
        EXPECT_EQ(table.view.indexWidget(table.model.index(0, 0)), nullptr);
        EXPECT_EQ(table.value(0), 3);
        EXPECT_EQ(table.model.index(0, 0).data().toString(), QStringLiteral("Three"));
        EXPECT_EQ(table.view.currentIndex(), table.model.index(1, 0));
        EXPECT_NE(table.view.indexWidget(table.model.index(1, 0)), nullptr);

        press(table, Qt::Key_Up);
        press(table, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(table.value(1), 1) << "Shift+Tab commits and moves back";
        EXPECT_EQ(table.view.currentIndex(), table.model.index(0, 0));
        EXPECT_NE(table.view.indexWidget(table.model.index(0, 0)), nullptr);
    }
}

// Runs `check` on the editor of a fresh table's first cell, in a plain and in an editable box, for every way a key
// reaches the editor's open list.
void for_each_way_to_the_list(const std::function<void(ChoiceTable&, MultiEditEnumBox&, ListKey)>& check) {
    for (const auto& [way, way_name] : list_key_cases) {
        for (const bool editable : {false, true}) {
            SCOPED_TRACE(editable ? "editable" : "plain");
            SCOPED_TRACE(way_name);
            ChoiceTable table(&fill_three, validator_for(editable));
            MultiEditEnumBox* editor = table.open(0);
            ASSERT_NE(editor, nullptr);
            check(table, *editor, way);
        }
    }
}

// Alt+Down opens the list; Return there takes the entry into the editor and closes only the list, and Return in
// the editor then stores it; Tab in the open list neither stores nor moves on. So it goes however the keys reach
// the list.
TEST(ComboItemDelegate, ReturnInTheOpenListPicksTheEntryAndTheEditorStaysOpen) {
    for_each_way_to_the_list([](ChoiceTable& table, MultiEditEnumBox& editor, ListKey way) {
        QAbstractItemView* list = list_of(editor);
        press(table, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(list->isVisible());
        press_in_list(table, Qt::Key_Tab, way);
        press_in_list(table, Qt::Key_Down, way);
        press_in_list(table, Qt::Key_Return, way);
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible());
        ASSERT_EQ(table.view.indexWidget(table.model.index(0, 0)), &editor) << "the editor stays open";
        EXPECT_EQ(table.value(0), 2) << "nothing is stored before the editor closes";
        press(table, Qt::Key_Return);
        EXPECT_EQ(table.view.indexWidget(table.model.index(0, 0)), nullptr);
        EXPECT_EQ(table.value(0), 3);
        EXPECT_EQ(table.model.index(0, 0).data().toString(), QStringLiteral("Three"));
    });
}

// The open list takes its own keys: Escape there closes the list, and a second Escape the editor, however the keys
// reach the list; typed ahead, both reach the program together.
TEST(ComboItemDelegate, EscapeInTheOpenListClosesOnlyTheList) {
    for_each_way_to_the_list([](ChoiceTable& table, MultiEditEnumBox& editor, ListKey way) {
        QAbstractItemView* list = list_of(editor);
        press(table, Qt::Key_F4);
        ASSERT_TRUE(list->isVisible());
        press_in_list(table, Qt::Key_Escape, way);
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(table.view.indexWidget(table.model.index(0, 0)), &editor);
        if (way == ListKey::typedAhead) {
            QTest::keyClick(table.view.windowHandle(), Qt::Key_Escape);  // the second of two typed ahead
        } else {
            press(table, Qt::Key_Escape);
        }
        EXPECT_EQ(table.view.indexWidget(table.model.index(0, 0)), nullptr);
        EXPECT_EQ(table.value(0), 2);
    });
}

TEST(ComboItemDelegate, AnEditorShowingDifferingValuesWritesNothing) {
    ChoiceTable table;
    MultiEditEnumBox* editor = table.open(2);
    ASSERT_NE(editor, nullptr);
    editor->readValue(boost::any(1));
    ASSERT_TRUE(editor->dataVaries());
    QTest::keyClick(editor->findChild<QComboBox*>(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(table.value(2), 2);
    EXPECT_EQ(table.model.index(2, 0).data().toString(), QStringLiteral("Two"));
}

// A cell holding a value that none of the choices has keeps it when its editor closes untouched.
TEST(ComboItemDelegate, AnUntouchedEditorKeepsAValueWithoutAChoice) {
    ChoiceTable table;
    table.model.setData(table.model.index(1, 0), qvx::qt::edit_data(boost::any(7)), qvx::qt::EditRole);
    table.model.setData(table.model.index(1, 0), QStringLiteral("7"));
    MultiEditEnumBox* editor = table.open(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->getCurrentValue().empty());
    QTest::keyClick(editor->findChild<QComboBox*>(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(table.value(1), 7);
    EXPECT_EQ(table.model.index(1, 0).data().toString(), QStringLiteral("7"));
}

TEST(ComboItemDelegate, AnEditorGoneBeforeTheNextTurnIsLeftAlone) {
    ChoiceTable table;
    MultiEditEnumBox* editor = table.open(0);
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->findChild<QComboBox*>(), Qt::LeftButton);
    EXPECT_TRUE(editor->property("qvx_editor_clicked").isValid());
    delete editor;
    QApplication::processEvents();
    EXPECT_EQ(table.value(0), 2);
}

TEST(ComboItemDelegate, WithoutAFillFunctionTheEditorHasNoChoices) {
    ChoiceTable table{ComboItemDelegate::InitEditorFunction()};
    MultiEditEnumBox* editor = table.open(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QComboBox*>()->count(), 0);
    EXPECT_FALSE(editor->findChild<QComboBox*>()->isEditable());
}

// With a maximum of 10, a typed 25 is stored as the 10 the cell shows, whether Return or focus loss commits
// (focus loss commits before the box has seen its editing end).
TEST(ComboItemDelegate, ATypedValueIsStoredAsTheFinishedEdit) {
    for (const bool by_return : {true, false}) {
        SCOPED_TRACE(by_return ? "Return" : "focus loss");
        ChoiceTable table(&fill_three, validator_for(true));
        MultiEditEnumBox* editor = table.open(0);
        ASSERT_NE(editor, nullptr);
        auto* combo = editor->findChild<QComboBox*>();
        ASSERT_TRUE(combo->isEditable());
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("25"));
        if (by_return) {
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        } else {
            table.view.setFocus();
        }
        QApplication::processEvents();
        EXPECT_EQ(table.value(0), 10);
        EXPECT_EQ(table.model.index(0, 0).data().toString(), QStringLiteral("10"));
    }
}

// The ways an edit ends.
enum class EditEnd { byReturn, byTab, byFocus };
constexpr EditEnd every_end[] = {EditEnd::byReturn, EditEnd::byTab, EditEnd::byFocus};

// Ends the edit open in `table` as `end` says.
void end_edit(ChoiceTable& table, EditEnd end) {
    switch (end) {
        case EditEnd::byReturn:
            press(table, Qt::Key_Return);
            break;
        case EditEnd::byTab:
            press(table, Qt::Key_Tab);
            break;
        case EditEnd::byFocus:
            table.view.setFocus();
            break;
    }
    QApplication::processEvents();
}

// Types `typed` in place of the text of the editor of row 0, then ends the edit as `end` says.
void type_and_end(ChoiceTable& table, const char* typed, EditEnd end) {
    MultiEditEnumBox* editor = table.open(0);
    ASSERT_NE(editor, nullptr);
    editor->findChild<QComboBox*>()->lineEdit()->selectAll();
    press(table, Qt::Key_Delete);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    end_edit(table, end);
}

// A typed name that differs from an entry's only in letter case, as the box completes it, names that entry however the
// edit ends: Return, Tab or the focus moving on.
TEST(ComboItemDelegate, ATypedNameInOtherLettersIsTheEntryHoweverTheEditEnds) {
    for (const EditEnd end : every_end) {
        for (const char* typed : {"three", "THREE", "th"}) {
            SCOPED_TRACE(std::string(typed) + " ended " + std::to_string(static_cast<int>(end)));
            ChoiceTable table(&fill_three, validator_for(true));
            type_and_end(table, typed, end);
            EXPECT_EQ(table.value(0), 3);
            EXPECT_EQ(table.model.index(0, 0).data().toString(), QStringLiteral("Three"));
        }
    }
}

void fill_forces(MultiEditEnumBox& box, const QModelIndex&) {
    box.setValues({{QStringLiteral("MN"), 1}, {QStringLiteral("mN"), 2}, {QStringLiteral("kN"), 3}});
}

// Where two entries differ only in letter case, a name typed as one of them stands is that entry, however the edit
// ends; a name in other letters than both is the first of them.
TEST(ComboItemDelegate, ATypedNameAsAnEntryStandsIsThatEntryHoweverTheEditEnds) {
    const struct {
        const char* typed;
        int value;
    } cases[] = {{"mN", 2}, {"MN", 1}, {"mn", 1}, {"KN", 3}};
    for (const EditEnd end : every_end) {
        for (const auto& typed : cases) {
            SCOPED_TRACE(std::string(typed.typed) + " ended " + std::to_string(static_cast<int>(end)));
            ChoiceTable table(&fill_forces, validator_for(true));
            type_and_end(table, typed.typed, end);
            EXPECT_EQ(table.value(0), typed.value);
        }
    }
}

void fill_completed_forces(MultiEditEnumBox& box, const QModelIndex&) {
    box.setValues({{QStringLiteral("MNx"), 1}, {QStringLiteral("mN"), 2}, {QStringLiteral("kN"), 3}});
}

// A name typed as an entry stands is that entry also where the editor completes it to an entry in other letters
// before it, "MNx" after "mN", however the edit ends.
TEST(ComboItemDelegate, ATypedNameAsAnEntryStandsBeatsACompletionInOtherLettersHoweverTheEditEnds) {
    for (const EditEnd end : every_end) {
        SCOPED_TRACE(static_cast<int>(end));
        ChoiceTable table(&fill_completed_forces, validator_for(true));
        type_and_end(table, "mN", end);
        EXPECT_EQ(table.value(0), 2);
    }
}

void fill_accented_forces(MultiEditEnumBox& box, const QModelIndex&) {
    box.setValues({{QStringLiteral("MNx"), 1},
                   {QStringLiteral("mN"), 2},
                   {QString::fromUtf8("ÉTAGEx"), 3},
                   {QString::fromUtf8("étage"), 4}});
}

// Types each character as a key of its own, also those that no key of the keyboard names.
void type_characters(const QString& typed) {
    for (const QChar character : typed) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(character), {});
    }
}

// The end of a whole name that the user selects by hand is no completion: the name typed is the entry of those
// letters in other case, "mNx" for "MNx" beside "mN", however the edit ends.
TEST(ComboItemDelegate, ATailSelectedByHandStaysPartOfTheTypedNameHoweverTheEditEnds) {
    const struct {
        const char* typed;
        int value;
    } cases[] = {{"mNx", 1}, {"étagex", 3}};
    for (const EditEnd end : every_end) {
        for (const auto& typed : cases) {
            SCOPED_TRACE(std::string(typed.typed) + " ended " + std::to_string(static_cast<int>(end)));
            ChoiceTable table(&fill_accented_forces, validator_for(true));
            MultiEditEnumBox* editor = table.open(0);
            ASSERT_NE(editor, nullptr);
            editor->findChild<QComboBox*>()->lineEdit()->selectAll();
            press(table, Qt::Key_Delete);
            type_characters(QString::fromUtf8(typed.typed));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier);
            end_edit(table, end);
            EXPECT_EQ(table.value(0), typed.value);
        }
    }
}

bool same_double(const boost::any& a, const boost::any& b) {
    return boost::any_cast<double>(a) == boost::any_cast<double>(b);
}

// A cell's value off the list shows rounded to the validator's decimals. Its editor left untouched keeps that
// value, also where the rounded text is the name of an entry; picking that entry from the list stores the entry.
TEST(ComboItemDelegate, AnUntouchedEditorKeepsTheValueBehindItsRoundedText) {
    for (const bool pick : {false, true}) {
        SCOPED_TRACE(pick ? "the entry picked" : "Return");
        QStandardItemModel model{2, 1};
        QTableView view;
        view.setModel(&model);
        const auto fill = [](MultiEditEnumBox& box, const QModelIndex&) {
            box.setValues({{QStringLiteral("1.000"), 1.0}, {QStringLiteral("2.000"), 2.0}});
        };
        view.setItemDelegate(new ComboItemDelegate(&view, fill, &same_double,
                                                   boost::make_shared<qvx::qt::DoubleEditValidator>(3, 0, 10, true)));
        view.setEditTriggers(QAbstractItemView::DoubleClicked);
        const QModelIndex cell = model.index(0, 0);
        model.setData(cell, qvx::qt::edit_data(boost::any(2.0004)), qvx::qt::EditRole);
        view.resize(300, 200);
        ASSERT_TRUE(qvx::testing::show_active(view));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(cell).center());
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(cell).center());
        QApplication::processEvents();
        auto* editor = qobject_cast<MultiEditEnumBox*>(view.indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        auto* combo = editor->findChild<QComboBox*>();
        EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("2.000"));
        if (pick) {
            combo->showPopup();
            QAbstractItemView* list = combo->view();
            ASSERT_TRUE(qvx::testing::exposed(list->window()));
            const QPoint entry = list->visualRect(list->model()->index(1, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
        } else {
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        }
        QApplication::processEvents();
        EXPECT_EQ(boost::any_cast<double>(*qvx::qt::edit_value(cell)), pick ? 2.0 : 2.0004);
    }
}

}  // namespace

// A chosen entry whose name looks like markup shows in the cell's tip as it stands, as in the cell.
TEST(ComboItemDelegate, ShowsAChosenNameThatLooksLikeMarkupInItsTipAsItIs) {
    ChoiceTable table(&fill_markup);
    MultiEditEnumBox* editor = table.open(0);
    ASSERT_NE(editor, nullptr);
    auto* combo = editor->findChild<QComboBox*>();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(qvx::testing::exposed(list->window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
    QApplication::processEvents();
    const QModelIndex cell = table.model.index(0, 0);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), QStringLiteral("<b>bridge</b> &amp;"));
    EXPECT_EQ(qvx::testing::shown_in_tip(cell.data(Qt::ToolTipRole).toString()), QStringLiteral("<b>bridge</b> &amp;"));
}
