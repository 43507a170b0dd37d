/*
 * Drives a PropertyDelegate in a real QTableView with simulated clicks and keys, and checks what
 * ends up in the model. A cell carries its meta, value, varies flag and callback under separate
 * roles; the meta decides whether the delegate asks the editor factory for a widget or treats the
 * cell as a check box. When an edit is accepted, the value goes to the model and to the cell's
 * callback, so the tests compare both. Table builds this setup, and set_cell must come before
 * open_editor because the editor is made from what the cell holds then. Short waits after input
 * let pending events, such as the closing of an editor, run before the checks.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/editors/default_editor_factory.h>
#include <qvx/editors/multi_edit.h>
#include <qvx/editors/simple_enum_box.h>
#include <qvx/editors/text_validators.h>
#include <qvx/properties/item_data.h>
#include <qvx/properties/property_delegate.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <optional>
#include <typeindex>

#include "../../../editors/tests/support/assertion_recorder.h"

namespace {

using namespace qvx::properties;
using detail::PropertyDelegate;

// Both values must hold an int: the by-value any_cast throws boost::bad_any_cast for an empty
// value or one of another type.
bool same_int(const boost::any& a, const boost::any& b) {
    return boost::any_cast<int>(a) == boost::any_cast<int>(b);
}

// An editor of a line edit and a tool button whose value is held by a plain value control.
class TwoPartEditor : public QWidget {
  public:
    // The line edit and the button are children of the widget and die with it. Neither is
    // connected to the control, so tests change the value through control.setValue and use the
    // children for keys and focus only.
    TwoPartEditor() : control(&same_int) {
        auto* layout = new QHBoxLayout(this);
        line_edit = new QLineEdit(this);
        button = new QToolButton(this);
        layout->addWidget(line_edit);
        layout->addWidget(button);
        // Focus given to the editor as a whole goes on to the line edit, so keys typed after
        // opening reach a child and not the editor widget itself.
        setFocusProxy(line_edit);
    }
    qvx::qt::MultiEditValue control;
    QLineEdit* line_edit;
    QToolButton* button;
};

// A table of one row with a delegate whose factory makes TwoPartEditors under the kind "two_part", besides
// the standard kinds.
struct Table {
    // The model is declared before the view, so it is destroyed after it and the view never
    // outlives the data it shows.
    QStandardItemModel model{1, 2};
    QTableView view;
    std::shared_ptr<qvx::qt::EditorFactory> factory =
        std::make_shared<qvx::qt::DefaultEditorFactory>(std::make_shared<qvx::qt::DefaultValidatorFactory>());
    std::vector<boost::any> callbacks;
    // Points to the editor made last and is not cleared when that editor closes. A test that looks
    // at it after closing goes through a QPointer instead.
    TwoPartEditor* last_editor = nullptr;

    Table() {
        // The creator stores this in last_editor's owner, so a Table must keep its address; its Qt
        // members already forbid copying it.
        factory->add("two_part", [this](const qvx::property_tree::ptree&) {
            last_editor = new TwoPartEditor;
            // The control pointer leads into the widget itself, so it is valid only as long as the
            // widget lives.
            return std::make_unique<qvx::qt::Editor>(qvx::qt::Editor{last_editor, &last_editor->control});
        });
        // A view does not take ownership of its item delegate, so the view is also passed as the
        // parent that deletes it.
        view.setItemDelegate(new PropertyDelegate(factory, &view));
        view.setModel(&model);
        view.resize(400, 200);
        for (int column = 0; column < 2; ++column) {
            set_callback(model.index(0, column));
        }
        // Keys and focus changes reach the editors only in an active window, so a window that does
        // not become active is reported at once.
        EXPECT_TRUE(qvx::testing::show_active(view));
    }

    void set_callback(const QModelIndex& index) {
        // The explicit type matters: the role's reader expects this callback type, and a bare
        // lambda would be stored under a type of its own.
        const detail::ModelIndexEditRoleChangedCallback callback = [this](const QModelIndex&, const boost::any& v) {
            callbacks.push_back(v);
        };
        model.setData(index, to_variant(callback), EditRoleChangedCallbackRole);
    }

    // Replaces the meta, value and varies flag but leaves the callback from the constructor in
    // place, so a cell can be set again within one test. A varying cell usually gets an empty
    // value, as no single value stands for all its objects.
    void set_cell(int column, const qvx::property_tree::ptree& meta, const boost::any& value, bool varies = false) {
        const QModelIndex index = model.index(0, column);
        model.setData(index, to_variant(meta), MetaTreeRole);
        model.setData(index, to_variant(value), ValueRole);
        model.setData(index, varies, VariesRole);
    }

    boost::any value(int column) { return variant_value<boost::any>(model.index(0, column).data(ValueRole)); }

    // The point is in viewport coordinates, so mouse events that use it must be sent to the
    // viewport and not to the view.
    QPoint centre(int column) { return view.visualRect(model.index(0, column)).center(); }

    // Opens the editor of a cell as a user does: click it, then double-click it.
    void open_editor(int column) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre(column));
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre(column));
    }
};

qvx::property_tree::ptree editor_meta() {
    qvx::property_tree::ptree meta;
    // "editor.kind" selects the creator registered in Table; the factory is asked for it when the
    // editor opens.
    meta.put("editor.kind", boost::any(std::string("two_part")));
    meta.put_child("editor.name", qvx::property_tree::ptree(boost::any(std::string("length"))));
    return meta;
}

qvx::property_tree::ptree bool_meta() {
    qvx::property_tree::ptree meta;
    // There is no "editor.kind" here: a boolean cell is toggled by a click in its check box and
    // gets no editor widget.
    meta.put("is_bool", boost::any(true));
    return meta;
}

TEST(PropertyDelegate, EditsTheValueAndCallsTheCellsCallback) {
    Table table;
    table.set_cell(0, editor_meta(), boost::any(3));
    table.open_editor(0);
    ASSERT_NE(table.last_editor, nullptr);
    EXPECT_EQ(boost::any_cast<int>(table.last_editor->control.getCurrentValue()), 3);
    table.last_editor->control.setValue(boost::any(7));
    // Return goes to the line edit, a child of the editor, so the delegate has to notice keys that
    // arrive at the editor's children too.
    QTest::keyClick(table.last_editor->line_edit, Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_EQ(boost::any_cast<int>(table.value(0)), 7);
    // Exactly one call: ending the edit by Return and the closing that follows must not write the
    // value twice.
    ASSERT_EQ(table.callbacks.size(), 1u);
    EXPECT_EQ(boost::any_cast<int>(table.callbacks.front()), 7);
}

TEST(PropertyDelegate, LeavingAVaryingCellWritesNothing) {
    Table table;
    table.set_cell(0, editor_meta(), boost::any(), true);
    table.set_cell(1, editor_meta(), boost::any(1));
    table.open_editor(0);
    ASSERT_NE(table.last_editor, nullptr);
    // Closing deletes the editor, and the QPointer then turns null, which is how the test sees
    // that it has gone.
    QPointer<TwoPartEditor> editor = table.last_editor;
    EXPECT_TRUE(editor->control.dataVaries());
    // Clicking the other cell takes the focus away and ends the edit. The control was never given
    // a value, so there is nothing to write.
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, table.centre(1));
    QTest::qWait(10);
    EXPECT_TRUE(editor.isNull());
    // The value is still the empty one from set_cell, so the varying state was not replaced by
    // some default.
    EXPECT_TRUE(table.value(0).empty());
    EXPECT_TRUE(table.callbacks.empty());
}

// Return on a text that the cell's validator refuses, optional or not, writes nothing: an empty value would
// reach the objects' setters, which take it for "no value" or cannot read it.
TEST(PropertyDelegate, ARefusedTextWritesNothing) {
    for (const bool optional : {false, true}) {
        SCOPED_TRACE(optional);
        Table table;
        qvx::property_tree::ptree meta;
        meta.put("editor.kind", boost::any(std::string("lineedit")));
        meta.put("editor.validator.kind", boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(double)), "")));
        meta.put("editor.validator.optional", boost::any(optional));
        table.set_cell(0, meta, boost::any(2.5));
        table.open_editor(0);
        auto* field = table.view.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        // Selecting all first makes the typed text replace the old one. Without it "x1" would be
        // added to the shown number.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("x1"));
        QTest::keyClick(field, Qt::Key_Return);
        QTest::qWait(10);
        EXPECT_TRUE(table.callbacks.empty());
        EXPECT_EQ(boost::any_cast<double>(table.value(0)), 2.5);

        // The second round shows that the refusal left the cell usable. As the callbacks were
        // empty before, the single call now must come from the accepted "4".
        table.open_editor(0);
        field = table.view.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("4"));
        QTest::keyClick(field, Qt::Key_Return);
        QTest::qWait(10);
        ASSERT_EQ(table.callbacks.size(), 1u);
        EXPECT_EQ(boost::any_cast<double>(table.callbacks.front()), 4.0);
    }
}

// A varying text cell typed over and then undone shows the varies text again: Return writes nothing, and in
// particular not the varies text into every object.
TEST(PropertyDelegate, AVaryingTextCellTypedOverAndUndoneWritesNothing) {
    Table table;
    qvx::property_tree::ptree meta;
    meta.put("editor.kind", boost::any(std::string("lineedit")));
    meta.put("editor.validator.kind", boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(std::string)), "")));
    table.set_cell(0, meta, boost::any(), true);
    table.open_editor(0);
    auto* field = table.view.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    // The text shown for a varying cell is taken from the field itself, so the test does not
    // depend on its wording.
    const QString shown = field->text();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("x"));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // Return is only meaningful once the undo has really brought the varies text back, so a failed
    // undo stops the test here.
    ASSERT_EQ(field->text(), shown);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_TRUE(table.callbacks.empty());
    EXPECT_TRUE(table.value(0).empty());
}

// A text cell longer than a line edit's usual maximum of 32,767 UTF-16 units opens whole: an edit at its end, or
// one undone, keeps the rest of the text.
TEST(PropertyDelegate, ALongTextCellKeepsItsEndThroughAnEdit) {
    // The units are 32,766 + 2 + 4 = 32,772. The two halves of the emoji are units 32,767 and
    // 32,768, so a cut at 32,767 would split the character as well as lose the tail.
    const std::string held = std::string(32766, 'x') + "\xF0\x9F\x98\x80" + "tail";  // U+1F600, two units
    enum class Way { TypedAtTheEnd, TypedOverAndUndone };
    for (const Way way : {Way::TypedAtTheEnd, Way::TypedOverAndUndone}) {
        SCOPED_TRACE(static_cast<int>(way));
        Table table;
        qvx::property_tree::ptree meta;
        meta.put("editor.kind", boost::any(std::string("lineedit")));
        meta.put("editor.validator.kind", boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(std::string)), "")));
        table.set_cell(0, meta, boost::any(held));
        table.open_editor(0);
        auto* field = table.view.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        if (way == Way::TypedAtTheEnd) {
            // Moves the cursor to the end and drops any selection; otherwise the typed "z" could
            // replace the whole text.
            field->end(false);
            QTest::keyClicks(field, QStringLiteral("z"));
        } else {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QStringLiteral("y"));
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        }
        QTest::keyClick(field, Qt::Key_Return);
        QTest::qWait(10);
        // An edit undone back to the held text still writes once, and writes the same text. A
        // varying cell treated the same way writes nothing, because its shown text is not its
        // value.
        ASSERT_EQ(table.callbacks.size(), 1u);
        EXPECT_EQ(boost::any_cast<std::string>(table.value(0)), way == Way::TypedAtTheEnd ? held + "z" : held);
    }
}

bool same_string(const boost::any& a, const boost::any& b) {
    // The pointer form of any_cast gives null instead of throwing, so an empty value or one of
    // another type is simply unequal, even to another empty value.
    const auto* left = boost::any_cast<std::string>(&a);
    const auto* right = boost::any_cast<std::string>(&b);
    return left && right && *left == *right;
}

// An editable enumeration cell whose value is a text longer than 32,767 UTF-16 units opens whole, and a character
// typed at its end is written with the rest.
TEST(PropertyDelegate, ALongTextInAnEditableEnumerationCellKeepsItsEnd) {
    // Here the text has 40,000 + 2 + 4 = 40,006 units, far past the usual maximum, and it matches
    // no entry, so it can only be shown through the validator.
    const std::string held = std::string(40000, 'x') + "\xF0\x9F\x98\x80" + "tail";  // U+1F600, two units
    Table table;
    qvx::property_tree::ptree meta;
    meta.put("editor.kind", boost::any(std::string("named_value_list")));
    meta.put("editor.entries", boost::any(qvx::qt::NamedValueList{{QStringLiteral("short"), std::string("short")}}));
    meta.put("editor.is_equal", boost::any(&same_string));
    meta.put("editor.editable", boost::any(true));
    meta.put("editor.validator.kind", boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(std::string)), "")));
    table.set_cell(0, meta, boost::any(held));
    table.open_editor(0);
    auto* combo = table.view.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->lineEdit(), nullptr);
    // Checked before any typing, so a text cut on opening is told apart from one cut on writing.
    EXPECT_EQ(combo->lineEdit()->text(), QString::fromStdString(held));
    // End clears the selection that an opened editor may have, so "z" is appended and does not
    // replace the text.
    QTest::keyClick(combo->lineEdit(), Qt::Key_End);
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("z"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QTest::qWait(10);
    ASSERT_EQ(table.callbacks.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(table.callbacks.front()), held + "z");
}

using EqualFn = bool (*)(const boost::any&, const boost::any&);

// The comparison is exact, so 2.0004 and 2.0 are different values even where both are shown as
// "2.000".
bool same_double(const boost::any& a, const boost::any& b) {
    return boost::any_cast<double>(a) == boost::any_cast<double>(b);
}

/// The meta of an editable enumeration cell of the entries, whose other values the validator of `type` reads.
qvx::property_tree::ptree editable_list_meta(const qvx::qt::NamedValueList& entries, EqualFn equal,
                                             const std::type_info& type) {
    qvx::property_tree::ptree meta;
    meta.put("editor.kind", boost::any(std::string("named_value_list")));
    // The any holds its own copy of the entries, so the caller's list may go away. Each entry's
    // value must be of the type that the equality function casts to.
    meta.put("editor.entries", boost::any(entries));
    meta.put("editor.is_equal", boost::any(equal));
    meta.put("editor.editable", boost::any(true));
    meta.put("editor.validator.kind", boost::any(qvx::qt::ValidatorKey(std::type_index(type), "")));
    return meta;
}

// An editable enumeration box takes its entries' names and texts its validator accepts; Return on any other
// text writes nothing.
TEST(PropertyDelegate, AnEditableEnumerationBoxWritesNoRefusedText) {
    // "x" is neither an entry nor a number and is refused. "7" is no entry, but the int validator
    // reads it. "two" is no number, but as an entry's name it gives that entry's value 2.
    const struct {
        const char* typed;
        std::optional<int> written;
    } cases[] = {{"x", std::nullopt}, {"7", 7}, {"two", 2}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        Table table;
        table.set_cell(0,
                       editable_list_meta({{QStringLiteral("one"), 1}, {QStringLiteral("two"), 2}}, &same_int,
                                          typeid(int)),
                       boost::any(1));
        table.open_editor(0);
        auto* combo = table.view.findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(combo->lineEdit(), nullptr);
        QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(combo->lineEdit(), QString::fromUtf8(each.typed));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QTest::qWait(10);
        if (each.written) {
            ASSERT_EQ(table.callbacks.size(), 1u);
            EXPECT_EQ(boost::any_cast<int>(table.callbacks.front()), *each.written);
        } else {
            EXPECT_TRUE(table.callbacks.empty());
            // After a refusal the cell keeps the 1 it was set up with, instead of becoming empty.
            EXPECT_EQ(boost::any_cast<int>(table.value(0)), 1);
        }
    }
}

// A cell holding 2.0004 shows "2.000", the name of an entry: the entry picked from the open list by its keys is
// written as its own value once the edit ends, and Return on the untouched text writes the value held.
TEST(PropertyDelegate, AnEntryPickedFromTheOpenListIsWrittenAsItsOwnValue) {
    const struct {
        const char* how;
        // The keys sent to the open list; when there are none, the list is not opened and Return
        // goes straight to the text.
        std::vector<Qt::Key> list_keys;
        double written;
    } cases[] = {{"the open list, Down and Return, then Return", {Qt::Key_Down, Qt::Key_Return}, 2.0},
                 {"Return on the text", {}, 2.0004}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        Table table;
        const qvx::qt::NamedValueList entries = {
            {QStringLiteral("1.000"), 1.0}, {QStringLiteral("2.000"), 2.0}, {QStringLiteral("3.000"), 3.0}};
        // 2.0004 equals no entry, yet with three decimals it reads "2.000" like the entry 2.0. The
        // text alone therefore cannot tell whether the user picked the entry or left the cell
        // alone.
        table.set_cell(0, editable_list_meta(entries, &same_double, typeid(double)), boost::any(2.0004));
        table.open_editor(0);
        auto* combo = table.view.findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->lineEdit()->text(), QStringLiteral("2.000"));
        if (each.list_keys.empty()) {
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        } else {
            combo->showPopup();
            for (const Qt::Key key : each.list_keys) {
                QTest::keyClick(combo->view(), key);
            }
            // The list closed on its Return; a later Return ends the edit.
            QTest::qWait(10);
            // The key goes to whatever holds the focus after the list has closed, as it would for
            // a user, rather than to a widget the test picks.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QTest::qWait(10);
        ASSERT_FALSE(table.callbacks.empty());
        // The last call is compared because this test does not fix how often the callback runs.
        // The allowed error of EXPECT_DOUBLE_EQ is a few units in the last place, so 2.0 and
        // 2.0004 stay distinct.
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(table.callbacks.back()), each.written);
    }
}

TEST(PropertyDelegate, FocusMovingInsideTheEditorKeepsItOpen) {
    Table table;
    table.set_cell(0, editor_meta(), boost::any(3));
    table.open_editor(0);
    ASSERT_NE(table.last_editor, nullptr);
    QPointer<TwoPartEditor> editor = table.last_editor;
    QTest::qWait(10);
    // The line edit loses the focus here, but to a sibling inside the same editor, so this must
    // not count as leaving the cell.
    editor->button->setFocus(Qt::TabFocusReason);
    QTest::qWait(10);
    EXPECT_FALSE(editor.isNull());
    editor->line_edit->setFocus(Qt::TabFocusReason);
    QTest::qWait(10);
    EXPECT_FALSE(editor.isNull());
    // Now the focus goes to the view, outside the editor, and the edit ends.
    table.view.setFocus(Qt::MouseFocusReason);
    QTest::qWait(10);
    EXPECT_TRUE(editor.isNull());
}

qvx::property_tree::ptree yes_no_meta() {
    qvx::property_tree::ptree meta;
    meta.put("editor.kind", boost::any(std::string("yes_no")));
    return meta;
}

// Opens the editor of a yes-no cell that holds yes, as a user does; the editor's box.
QPointer<qvx::qt::SimpleEnumBox> open_yes(Table& table) {
    table.set_cell(0, yes_no_meta(), boost::any(true));
    table.open_editor(0);
    // Gives null if no box was opened, so callers check it first; later it turns null when the
    // editor is deleted.
    return table.view.findChild<qvx::qt::SimpleEnumBox*>();
}

TEST(PropertyDelegate, AnEnumerationBoxCommitsOnAClickedEntryNotOnArrowKeys) {
    Table table;
    QPointer<qvx::qt::SimpleEnumBox> box = open_yes(table);
    ASSERT_FALSE(box.isNull());
    auto* combo = box->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // Index 0 is "Yes", matching the true held by the cell, and index 1 is "No".
    EXPECT_EQ(combo->currentIndex(), 0);

    // The arrow key activates "No" on the closed box: nothing is committed and the editor stays.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::qWait(10);
    ASSERT_FALSE(box.isNull());
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_TRUE(boost::any_cast<bool>(table.value(0)));
    EXPECT_TRUE(table.callbacks.empty());

    // A click on "No" in the open list commits it and closes the editor.
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(qvx::testing::exposed(list->window()));
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores a release right after it opens
    ASSERT_FALSE(box.isNull());
    // Row 1 of the list is "No". The point is in the list's viewport coordinates, so the move and
    // the click both go to that viewport.
    const QPoint no = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseMove(list->viewport(), no);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, no);
    QTest::qWait(10);
    EXPECT_TRUE(box.isNull());
    EXPECT_FALSE(boost::any_cast<bool>(table.value(0)));
    ASSERT_EQ(table.callbacks.size(), 1u);
    EXPECT_FALSE(boost::any_cast<bool>(table.callbacks.front()));
}

// Escape in the open list closes only the list, and a second Escape the editor, which writes nothing. So it goes
// when the keys were typed before the program opened the list (the window system sends them to the inspector's
// window), and when the window system gives the list the keyboard only after it has closed.
TEST(PropertyDelegate, EscapeInTheOpenListOfAnEnumerationBoxClosesOnlyTheList) {
    // Each round presses Down before Escape, so the list has moved to the other entry when it
    // closes and a wrongly committed choice would show up as false.
    for (const bool typed_ahead : {false, true}) {
        SCOPED_TRACE(typed_ahead ? "typed ahead" : "focus given to the list after it closed");
        Table table;
        QPointer<qvx::qt::SimpleEnumBox> box = open_yes(table);
        ASSERT_FALSE(box.isNull());
        QAbstractItemView* list = box->findChild<QComboBox*>()->view();
        ASSERT_TRUE(qvx::testing::takes_keys(table.view, "the inspector"));
        // F4 opens the list of a combo box from the keyboard, and the check after it makes sure
        // there is an open list for the first Escape to close.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        ASSERT_TRUE(list->isVisible());
        if (typed_ahead) {
            // These keys go to the inspector's window handle and not to a widget, so they take the
            // path of window system input while the list is open.
            QTest::keyClick(table.view.windowHandle(), Qt::Key_Down);
            QTest::keyClick(table.view.windowHandle(), Qt::Key_Escape);
        } else {
            ASSERT_TRUE(qvx::testing::takes_keys(*list->window(), "the open list"));
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Escape);
            // Activating the list's window after it has closed and then going back to the
            // inspector imitates a late focus change. The editor must not take that for the user
            // leaving it.
            QApplication::setActiveWindow(list->window());
            QApplication::setActiveWindow(&table.view);
        }
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible());
        ASSERT_FALSE(box.isNull()) << "the editor stays open";
        // indexWidget gives the editor in the cell, so this proves that it is the same box and not
        // one opened anew.
        ASSERT_EQ(table.view.indexWidget(table.model.index(0, 0)), box.data());
        ASSERT_TRUE(qvx::testing::takes_keys(table.view, "the inspector"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(table.view.indexWidget(table.model.index(0, 0)), nullptr);
        EXPECT_TRUE(boost::any_cast<bool>(table.value(0)));
        EXPECT_TRUE(table.callbacks.empty());
    }
}

TEST(PropertyDelegate, GivesNoEditorForBadMetaAndReportsIt) {
    struct Case {
        const char* name;
        qvx::property_tree::ptree meta;
        // True where the meta asks for an editor that cannot be made. A cell that asks for none
        // gets none silently.
        bool reported;
    };
    qvx::property_tree::ptree wrong_type;
    wrong_type.put("editor.kind", boost::any(5));
    qvx::property_tree::ptree unknown_kind = editor_meta();
    // The copy keeps the rest of a valid meta and changes only the kind, so the unknown name is
    // the sole reason for the refusal.
    unknown_kind.put("editor.kind", boost::any(std::string("unknown")));
    const Case cases[] = {
        {"kind of the wrong type", wrong_type, true},
        {"kind without creator", unknown_kind, true},
        {"no kind", qvx::property_tree::ptree(), false},
        {"boolean", bool_meta(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvx::qt::testing::AssertionRecorder recorder;
        Table table;
        table.set_cell(0, c.meta, boost::any(1));
        // A separate delegate is called directly, without the view, so the null result of
        // createEditor can be seen.
        PropertyDelegate delegate(table.factory, nullptr);
        QWidget parent;
        EXPECT_EQ(delegate.createEditor(&parent, QStyleOptionViewItem(), table.model.index(0, 0)), nullptr);
        // The recorder stores the text of the failed condition, here the literal 0 of an
        // unconditional assertion.
        EXPECT_EQ(recorder.take(), c.reported ? std::vector<std::string>{"0"} : std::vector<std::string>{});
    }
}

TEST(PropertyDelegate, AnEditorMadeElsewhereIsRefused) {
    Table table;
    table.set_cell(0, editor_meta(), boost::any(3));
    PropertyDelegate delegate(table.factory, nullptr);
    // This line edit did not come from the delegate's createEditor, so the delegate has no value
    // control for it. Both directions, filling the editor and reading it, throw instead of
    // guessing.
    QLineEdit foreign;
    EXPECT_THROW(delegate.setEditorData(&foreign, table.model.index(0, 0)), std::out_of_range);
    EXPECT_THROW(delegate.setModelData(&foreign, &table.model, table.model.index(0, 0)), std::out_of_range);
}

TEST(PropertyDelegate, ClickInTheCheckBoxTogglesABooleanCell) {
    Table table;
    table.set_cell(0, bool_meta(), boost::any(false));
    table.set_cell(1, bool_meta(), boost::any(), true);
    const QRect cell = table.view.visualRect(table.model.index(0, 0));
    const QStyleOptionButton button;
    const QRect box = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, nullptr);
    // The click lands one box width in from the left edge, with the width taken from the current
    // style so that the test works with any size of box. The other point lies at the far end of
    // the cell, where a click must not toggle.
    const QPoint inside(cell.left() + box.width(), cell.center().y());
    const QPoint beside(cell.right() - 4, cell.center().y());

    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, inside);
    EXPECT_TRUE(boost::any_cast<bool>(table.value(0)));
    EXPECT_EQ(table.callbacks.size(), 1u);
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, beside);
    EXPECT_TRUE(boost::any_cast<bool>(table.value(0)));
    EXPECT_EQ(table.callbacks.size(), 1u);

    const QRect varying = table.view.visualRect(table.model.index(0, 1));
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {},
                      QPoint(varying.left() + box.width(), varying.center().y()));
    // The varying cell holds no value that could be inverted; a click sets it to true.
    EXPECT_TRUE(boost::any_cast<bool>(table.value(1)));
    EXPECT_EQ(table.callbacks.size(), 2u);
}

// A boolean cell whose meta value or value is of another type ends no click and no Space in the inspector: nothing
// is written, and the warning names the bad cast.
TEST(PropertyDelegate, AClickOnABooleanCellOfAnotherTypeWritesNothing) {
    // Declared before the answerer, whose lambda refers to it, so the list outlives it.
    QStringList warnings;
    // A modal warning would block the test until someone closes it. Each one is read and then
    // closed here, and the answerer has to exist before the first click.
    const auto answer = qvx::testing::ModalAnswer::each([&warnings](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            warnings << box->text() + box->informativeText();
        }
        qvx::testing::close_modal(*window);
    });
    Table table;
    qvx::property_tree::ptree int_meta;
    // The flag is present but holds an int, so reading it as a bool fails. In the other cell the
    // flag is right and the value 5 is the wrong type, so the two columns cover the two places
    // where a cast can fail.
    int_meta.put("is_bool", boost::any(1));
    table.set_cell(0, int_meta, boost::any(false));
    table.set_cell(1, bool_meta(), boost::any(5));
    const QStyleOptionButton button;
    const QRect box = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, nullptr);
    for (const int column : {0, 1}) {
        SCOPED_TRACE(column);
        const QRect cell = table.view.visualRect(table.model.index(0, column));
        QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + box.width(), cell.center().y()));
        QTest::qWait(20);
    }
    EXPECT_FALSE(boost::any_cast<bool>(table.value(0)));
    EXPECT_EQ(boost::any_cast<int>(table.value(1)), 5);
    EXPECT_TRUE(table.callbacks.empty());
    EXPECT_TRUE(warnings.filter("bad_any_cast").size() > 0) << warnings.join('|').toStdString();
}

// What the delegate paints for the first cell of `table` into an image of 40 by 20 pixels, and the colour at
// the middle of the check box there.
struct Painted {
    QImage image;
    QColor box_centre;
};

Painted paint_cell(Table& table) {
    Painted result{QImage(40, 20, QImage::Format_ARGB32), {}};
    // A new QImage has undefined pixels. Filling it makes the images comparable, since pixels the
    // delegate leaves alone are then equal.
    result.image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = result.image.rect();
    option.palette = QApplication::palette();
    {
        // The inner block ends the painter before the image is read or copied.
        QPainter painter(&result.image);
        PropertyDelegate(table.factory, nullptr).paint(&painter, option, table.model.index(0, 0));
    }
    const QStyleOptionButton button;
    const QRect box = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, nullptr);
    // The horizontal position is half a box width of margin plus half a box width to the middle;
    // for a box 13 pixels wide that is 6 + 6 = 12.
    result.box_centre = result.image.pixelColor(box.width() / 2 + box.width() / 2, option.rect.center().y());
    return result;
}

TEST(PropertyDelegate, PaintsABooleanCellWithItsImagesOrTheStylesCheckBox) {
    Table table;
    QPixmap on(16, 16);
    on.fill(Qt::red);
    QPixmap off(16, 16);
    off.fill(Qt::blue);
    qvx::property_tree::ptree pictured = bool_meta();
    // The images are children of the "is_bool" node, whose own data stays true, so the cell is
    // still a boolean one. Two plain colours make it possible to tell from one pixel which image
    // was drawn.
    pictured.put("is_bool.on_pixmap", boost::any(on));
    pictured.put("is_bool.off_pixmap", boost::any(off));
    table.set_cell(0, pictured, boost::any(true));
    EXPECT_EQ(paint_cell(table).box_centre, QColor(Qt::red));
    table.set_cell(0, pictured, boost::any(false));
    EXPECT_EQ(paint_cell(table).box_centre, QColor(Qt::blue));

    // Without images the style draws a check box: checked, unchecked and the varying state all differ.
    table.set_cell(0, bool_meta(), boost::any(true));
    const QImage checked = paint_cell(table).image;
    table.set_cell(0, bool_meta(), boost::any(false));
    const QImage unchecked = paint_cell(table).image;
    table.set_cell(0, bool_meta(), boost::any(), true);
    const Painted varying = paint_cell(table);
    EXPECT_NE(checked, unchecked);
    EXPECT_NE(varying.image, checked);
    EXPECT_NE(varying.image, unchecked);
    // Blue was the colour of the image for false, so none of the earlier pictures may remain once
    // the meta no longer names them.
    EXPECT_NE(varying.box_centre, QColor(Qt::blue));
}

TEST(PropertyDelegate, ReadOnlyBooleanCellIsNotToggled) {
    Table table;
    table.set_cell(0, bool_meta(), boost::any(false));
    // Only the item's editable flag is taken away; the meta still marks a boolean cell, so the
    // flag alone must stop the click.
    table.model.item(0, 0)->setEditable(false);
    const QRect cell = table.view.visualRect(table.model.index(0, 0));
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 12, cell.center().y()));
    EXPECT_FALSE(boost::any_cast<bool>(table.value(0)));
}

}  // namespace

// A number cell emptied by the user holds the zero that Return shows, also when the edit ends by Tab or by a
// click on another cell: an empty value would reach the objects' setters, which cannot read it.
TEST(PropertyDelegate, AnEmptiedNumberCellWritesZeroHoweverItsEditEnds) {
    enum class End { return_key, tab_key, other_cell };
    // Both kinds get the same meta. In each case findChild reaches a QLineEdit: the editor's own,
    // or the one inside the editable combo box.
    for (const char* kind : {"lineedit", "named_value_list"}) {
        for (const End end : {End::return_key, End::tab_key, End::other_cell}) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(static_cast<int>(end)));
            Table table;
            qvx::property_tree::ptree meta;
            meta.put("editor.kind", boost::any(std::string(kind)));
            meta.put("editor.entries", boost::any(qvx::qt::NamedValueList{{QStringLiteral("one"), 1}}));
            meta.put("editor.is_equal", boost::any(&same_int));
            meta.put("editor.editable", boost::any(true));
            meta.put("editor.validator.kind", boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(int)), "")));
            table.set_cell(0, meta, boost::any(1));
            // The neighbour has a value and an editor of its own, so Tab or the click moves to a
            // normal cell. It is not edited, which keeps the expected number of callbacks at one.
            table.set_cell(1, meta, boost::any(1));
            table.open_editor(0);
            auto* field = table.view.findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Delete);
            if (end == End::return_key)
                QTest::keyClick(field, Qt::Key_Return);
            else if (end == End::tab_key)
                QTest::keyClick(field, Qt::Key_Tab);
            else
                QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, table.centre(1));
            QTest::qWait(10);
            ASSERT_EQ(table.callbacks.size(), 1u);
            // The type is checked first because any_cast would throw on an empty value; this way
            // the test stops with a plain failure.
            ASSERT_EQ(table.callbacks.front().type(), typeid(int));
            EXPECT_EQ(boost::any_cast<int>(table.callbacks.front()), 0);
        }
    }
}

// A cell that becomes read-only while its editor is open (another view locked its object) writes nothing,
// however the edit ends.
TEST(PropertyDelegate, ACellMadeReadOnlyUnderItsEditorWritesNothing) {
    for (const auto key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(key);
        Table table;
        qvx::property_tree::ptree meta;
        meta.put("editor.kind", boost::any(std::string("lineedit")));
        meta.put("editor.validator.kind", boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(int)), "")));
        table.set_cell(0, meta, boost::any(1));
        table.open_editor(0);
        auto* field = table.view.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("7"));
        // Replaces all of the item's flags, so the cell is neither enabled nor editable any more
        // while the "7" is already typed. Whether it can be written must therefore be asked when
        // the edit ends and not just when it starts.
        table.model.item(0, 0)->setFlags(Qt::ItemIsSelectable);
        QTest::keyClick(field, key);
        QTest::qWait(10);
        EXPECT_TRUE(table.callbacks.empty());
        EXPECT_EQ(boost::any_cast<int>(table.value(0)), 1);
    }
}

// A callback editor's dialog is the user's edit: the value its OK gives is written once, also to a varying cell,
// and Cancel writes nothing. A callback that accepts without asking is written the same way.
TEST(PropertyDelegate, WritesTheValueACallbackEditorsDialogAccepts) {
    // Whether the callback opens a dialog, and what the outcome is: the button to click, or the
    // callback's result if it does not ask.
    struct Row {
        bool asks;
        bool accept;
    };
    for (const Row row : {Row{true, true}, Row{true, false}, Row{false, true}}) {
        for (const bool varies : {false, true}) {
            SCOPED_TRACE(std::to_string(row.asks) + std::to_string(row.accept) + std::to_string(varies));
            Table table;
            bool ran = false;
            QPointer<QWidget> placeholder;
            // The meta must hold exactly this std::function type, as any_cast matches the stored
            // type and not merely something callable.
            const std::function<bool(QWidget*, boost::any&)> callback = [&](QWidget* widget, boost::any& value) {
                ran = true;
                placeholder = widget;
                // The value is changed before the dialog is answered, so in the Cancel case the
                // callback returns false with 777 already in place, and that 777 must be dropped.
                value = 777;
                if (!row.asks) {
                    return row.accept;
                }
                QDialog dialog(widget);
                auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
                QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
                QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
                // exec blocks until the dialog is closed, and the dialog lives on the stack, so it
                // is gone before the callback returns.
                return dialog.exec() == QDialog::Accepted;
            };
            qvx::property_tree::ptree meta;
            meta.put("editor.kind", boost::any(std::string("callback")));
            meta.put("editor.callback", boost::any(callback));
            meta.put("editor.is_equal", boost::any(&same_int));
            table.set_cell(0, meta, boost::any(5), varies);
            std::optional<qvx::testing::ModalAnswer> answer;
            // The answerer is set up before the editor opens, because nothing after exec runs
            // until the button has been clicked. Without a dialog there is nothing to answer.
            if (row.asks) {
                answer.emplace([&](QWidget* dialog) {
                    auto* buttons = dialog->findChild<QDialogButtonBox*>();
                    QTest::mouseClick(buttons->button(row.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                                      Qt::LeftButton);
                });
            }
            table.open_editor(0);
            // The placeholder is null before the callback runs as well as after its widget is
            // deleted, so ran is needed to tell the end from the beginning.
            ASSERT_TRUE(qvx::testing::wait_for("the callback editor to end", [&] { return ran && !placeholder; }));
            // Allows time for a second, unwanted write to arrive before the calls are counted.
            QTest::qWait(20);
            if (row.accept) {
                ASSERT_EQ(table.callbacks.size(), 1u);
                EXPECT_EQ(boost::any_cast<int>(table.callbacks.front()), 777);
                EXPECT_EQ(boost::any_cast<int>(table.value(0)), 777);
            } else {
                EXPECT_TRUE(table.callbacks.empty());
                EXPECT_EQ(boost::any_cast<int>(table.value(0)), 5);
            }
        }
    }
}
