/*
 * Drives a QtInspectorWidget with simulated mouse and key events and checks both what its rows
 * show and what reaches the objects behind them. Application plays the program: its properties
 * read and write plain maps, and counters record reads, writes and change signals. Inspector puts
 * a shown widget over an Application. A typical test selects objects, opens an editor or presses
 * Space, lets the event loop run, and compares the maps, the counters and the row. Others call for
 * a rebuild, a new selection or a lock in the middle of an edit, or check column widths, painting
 * and held keys on the tree itself.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <held_key.h>
#include <modal_answer.h>
#include <qvx/editors/default_editor_factory.h>
#include <qvx/editors/multi_edit.h>
#include <qvx/editors/text_validators.h>
#include <qvx/properties/configuration.h>
#include <qvx/properties/inspector_widget.h>
#include <qvx/properties/item_data.h>
#include <screenshots.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>
#include <map>
#include <typeindex>
#include <vector>

#include "../../../editors/tests/support/assertion_recorder.h"
#include "inspector/inspector_tree.h"
#include "int_edit.h"
#include "unreadable_style.h"

namespace {

using namespace qvx::properties;
using qvx::ObjectKey;
using qvx::properties::testing::IntEdit;
using qvx::properties::testing::Unreadable;
using qvx::properties::testing::UnreadableStyle;

// The application: objects 1, 2, 3 with an int "length", a bool "active" and a read-only bool "locked", and
// counts of what the inspector did with them.
struct Application {
    // The values are chosen for their agreements. Objects 1 and 2 differ in length but agree in
    // active; 1 and 3 agree in length but differ in active. Many tests pick their selection by
    // this.
    std::map<int, int> length{{1, 5}, {2, 6}, {3, 5}};
    std::map<int, bool> active{{1, false}, {2, false}, {3, true}};
    // The ids in the order they were read, so that a test can see where reading stopped and not
    // just how often it happened.
    std::vector<int> length_reads;
    int set_calls = 0;
    int refreshes = 0;
    int about_to_change = 0;
    int changed = 0;

    std::shared_ptr<Properties> properties = std::make_shared<Properties>();
    std::shared_ptr<qvx::SelectionManager<ObjectKey>> selection = std::make_shared<qvx::SelectionManager<ObjectKey>>();
    std::shared_ptr<DataModelSignals> data_signals = std::make_shared<DataModelSignals>();
    std::shared_ptr<qvx::qt::DefaultValidatorFactory> validators = std::make_shared<qvx::qt::DefaultValidatorFactory>();
    std::shared_ptr<qvx::qt::DefaultEditorFactory> editors =
        std::make_shared<qvx::qt::DefaultEditorFactory>(validators);

    // Works for keys made from an int, as select makes them; the result of key_value is
    // dereferenced unchecked.
    static int id(const ObjectKey& key) { return *qvx::key_value<int>(key); }

    // The order of the make calls fixes the positions that tests use: 0 is Counter, 1 Length, 2
    // Active, 3 Locked, 4 Nested. The accessors and slots capture this, so an Application has to
    // stay at the address where it was built.
    Application() {
        editors->add("int_edit", [](const qvx::property_tree::ptree&) {
            auto* edit = new IntEdit;
            return std::make_unique<qvx::qt::Editor>(qvx::qt::Editor{edit, edit});
        });
        auto counter = make("refreshes", "Counter", "General");
        counter->meta.put("validator.kind", boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(int)), "")));
        counter->get_value = [this](const ObjectKey& key, boost::any& value) {
            // Adds one only when object 1 is read, so a refresh of three selected objects counts
            // once. It counts nothing while object 1 is not selected.
            refreshes += id(key) == 1;
            value = 0;
            return true;
        };
        auto length_property = make("length", "Length", "Geometry");
        length_property->get_value = [this](const ObjectKey& key, boost::any& value) {
            // Logged before the lookup; length.at throws for an id that is not in the map.
            length_reads.push_back(id(key));
            value = length.at(id(key));
            return true;
        };
        length_property->set_value = [this](const ObjectKey& key, const boost::any& value) {
            ++set_calls;
            length[id(key)] = boost::any_cast<int>(value);
            return false;  // reports failure, yet the change is announced
        };
        length_property->meta.put("editor.kind", boost::any(std::string("int_edit")));
        length_property->meta.put_child("editor", length_property->meta.get_child("editor"));
        length_property->meta.put("validator.kind",
                                  boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(int)), "")));
        auto active_property = make_bool("active", "Active", false);
        auto locked = make_bool("locked", "Locked", true);
        auto nested = make("nested", "Nested", "Geometry");
        // Level 1 places the row under the Length row, the one before it in the same category,
        // although Active and Locked stand between them in the list.
        nested->meta.put("nesting_level", boost::any(1));
        data_signals->object_about_to_change.connect([this](const ObjectKey&) { ++about_to_change; });
        data_signals->object_changed.connect([this](const ObjectKey&) { ++changed; });
    }

    // Appends the property at once, so callers finish it through the returned pointer, and the
    // call order is the order in the list. The default getter gives 0 for each object. No setter
    // is set: a row that is to be written needs one from its caller.
    std::shared_ptr<Property> make(const std::string& name, const std::string& display, const std::string& category) {
        auto p = std::make_shared<Property>();
        p->name = name;
        p->display_name = display;
        p->category = category;
        p->get_value = [](const ObjectKey&, boost::any& value) {
            value = 0;
            return true;
        };
        // The type of the first value decides how both are read, so the two must hold the same
        // type; a bool beside an int makes any_cast throw.
        p->is_equal = [](const boost::any& a, const boost::any& b) {
            if (a.type() == typeid(bool)) {
                return boost::any_cast<bool>(a) == boost::any_cast<bool>(b);
            }
            return boost::any_cast<int>(a) == boost::any_cast<int>(b);
        };
        properties->push_back(p);
        return p;
    }

    // Each property made here reads and writes the same map. Active and Locked therefore show the
    // same values, and a write that slipped past the read-only flag of Locked would be seen in
    // active.
    std::shared_ptr<Property> make_bool(const std::string& name, const std::string& display, bool read_only) {
        auto p = make(name, display, "Flags");
        p->get_value = [this](const ObjectKey& key, boost::any& value) {
            value = active.at(id(key));
            return true;
        };
        p->set_value = [this](const ObjectKey& key, const boost::any& value) {
            active[id(key)] = boost::any_cast<bool>(value);
            return true;
        };
        p->is_read_only = [read_only](const ObjectKey&) { return read_only; };
        p->meta.put("is_bool", boost::any(true));
        return p;
    }

    // Changes the set silently and announces it once at the end, so listeners never see it empty
    // or half filled. It announces also when the ids are the same as before, which some tests
    // depend on.
    void select(std::initializer_list<int> ids) {
        selection->selected_keys.clear();
        for (const int i : ids) {
            selection->selected_keys.insert(ObjectKey(i));
        }
        selection->selection_changed();
    }
};

// The members are built in this order because each needs the one before: the widget is made from
// the application's parts, and the tree is looked up inside the widget. They are destroyed in
// reverse, the widget before the application.
struct Inspector {
    Application app;
    QtInspectorWidget widget{nullptr, app.properties, app.selection, app.editors, app.validators, app.data_signals};
    QTreeWidget* tree = widget.findChild<QTreeWidget*>();

    Inspector() {
        widget.resize(400, 400);
        // The window has to be active, as the tests send keys and rely on the focus moving into
        // and out of editors.
        EXPECT_TRUE(qvx::testing::show_active(widget));
    }

    // Searches the name column at all depths, category headers included, and returns the first
    // match or null. A pointer kept from here is stale once the rows are rebuilt.
    QTreeWidgetItem* row(const QString& name) {
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.front();
    }

    // A point in viewport coordinates, 20 pixels into the value column and 8 below the top of the
    // row. The row must exist.
    QPoint value_cell(const QString& name) {
        return tree->visualItemRect(row(name)).topLeft() + QPoint(tree->columnWidth(0) + 20, 8);
    }
};

TEST(InspectorWidget, ShowsVaryingValuesAndWritesAnEditToEverySelectedObject) {
    Inspector inspector;
    Application& app = inspector.app;
    app.select({1, 2, 3});
    QTreeWidgetItem* length = inspector.row("Length");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->text(1), "*VARIES*");
    EXPECT_TRUE(length->data(1, VariesRole).toBool());
    EXPECT_TRUE(variant_value<boost::any>(length->data(1, ValueRole)).empty());
    // Reading stops at the first difference: object 1 gives 5, object 2 gives 6, and object 3 is
    // no longer asked.
    EXPECT_EQ(app.length_reads, (std::vector<int>{1, 2}));

    // Opening the editor and leaving it without typing writes nothing.
    QTest::mouseDClick(inspector.tree->viewport(), Qt::LeftButton, {}, inspector.value_cell("Length"));
    // A QPointer becomes null when its object is deleted, so it can tell that the editor has gone
    // without touching a dead widget.
    QPointer<IntEdit> left = inspector.tree->findChild<IntEdit*>();
    ASSERT_FALSE(left.isNull());
    QTest::mouseClick(inspector.tree->viewport(), Qt::LeftButton, {}, inspector.value_cell("Counter"));
    QTest::qWait(10);
    EXPECT_TRUE(left.isNull());
    EXPECT_EQ(app.set_calls, 0);

    // Typing on the value cell, still the current one, opens its editor with the key typed.
    ASSERT_EQ(inspector.tree->currentItem(), length);
    ASSERT_EQ(inspector.tree->currentColumn(), 1);
    // Taken as a starting point, since selecting and the earlier clicks have already caused
    // refreshes.
    const int refreshes_before = app.refreshes;
    QTest::keyClick(inspector.tree, Qt::Key_7);
    auto* editor = inspector.tree->findChild<IntEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "7");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(10);
    // The one typed value goes to all three objects, with one pair of change signals for each, but
    // the rows are refreshed just once at the end and not three times.
    EXPECT_EQ(app.length, (std::map<int, int>{{1, 7}, {2, 7}, {3, 7}}));
    EXPECT_EQ(app.about_to_change, 3);
    EXPECT_EQ(app.changed, 3);
    EXPECT_EQ(app.refreshes - refreshes_before, 1);
    EXPECT_EQ(length->text(1), "7");
}

// A folder or a pipe under the style sheet's name leaves the tree unstyled, and it shows the selection.
TEST(InspectorWidget, ShowsTheSelectionWhenItsStyleSheetIsNoReadableFile) {
    for (const auto kind : {Unreadable::folder, Unreadable::pipe}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Made before the inspector, so that the unreadable entry is there when the widget is
        // built, and outlives it.
        const UnreadableStyle style("property_tree_widget.style", kind);
        Inspector inspector;
        inspector.app.select({1});
        EXPECT_EQ(inspector.tree->styleSheet(), QString());
        EXPECT_NE(inspector.row("Length"), nullptr);
    }
}

// A value typed while the program selects other objects is written to neither: not to the new selection,
// whose values the user never saw, and not to the old one, which the user did not confirm.
TEST(InspectorWidget, DropsAnEditWhenTheSelectionChangesUnderIt) {
    Inspector inspector;
    Application& app = inspector.app;
    app.select({1, 2});
    QTest::mouseClick(inspector.tree->viewport(), Qt::LeftButton, {}, inspector.value_cell("Length"));
    QPointer<IntEdit> editor = inspector.tree->findChild<IntEdit*>();
    ASSERT_FALSE(editor.isNull());
    QTest::keyClicks(editor, "9");
    // The typed 9 is still uncommitted at this point. Selecting object 3 has to close the editor
    // without writing it.
    app.select({3});
    QTest::qWait(10);
    EXPECT_TRUE(editor.isNull());
    // The expectation above does not stop the test. If the editor did survive, Return is still
    // sent to it, so that the checks below also show whether the value would have been written.
    if (editor) {
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QTest::qWait(10);
    EXPECT_EQ(app.length, (std::map<int, int>{{1, 5}, {2, 6}, {3, 5}}));
    EXPECT_EQ(app.set_calls, 0);
    // The row shows object 3's own length and not the 9 typed for the earlier selection.
    EXPECT_EQ(inspector.row("Length")->text(1), "5");

    // The next edit goes to the new selection as usual.
    QTest::mouseDClick(inspector.tree->viewport(), Qt::LeftButton, {}, inspector.value_cell("Length"));
    editor = inspector.tree->findChild<IntEdit*>();
    ASSERT_FALSE(editor.isNull());
    // Selects the text in the editor, so that the 8 replaces it and is not added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "8");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_EQ(app.length, (std::map<int, int>{{1, 5}, {2, 6}, {3, 8}}));
}

TEST(InspectorWidget, KeepsATypedValueWhenTheSameObjectsAreSelectedAgain) {
    Inspector inspector;
    Application& app = inspector.app;
    app.select({1, 2});
    QTest::mouseDClick(inspector.tree->viewport(), Qt::LeftButton, {}, inspector.value_cell("Length"));
    QPointer<IntEdit> editor = inspector.tree->findChild<IntEdit*>();
    ASSERT_FALSE(editor.isNull());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "9");
    // The same set of objects is announced a second time. The editor must survive with its text,
    // as the user still sees the same objects.
    app.select({1, 2});
    QTest::qWait(10);
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->text(), "9");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(10);
    // Object 3 was not selected and keeps its 5.
    EXPECT_EQ(app.length, (std::map<int, int>{{1, 9}, {2, 9}, {3, 5}}));
}

// Another view makes the row read-only while a value is typed in it: Return or Tab writes nothing to the
// objects that now refuse edits.
TEST(InspectorWidget, DropsAnEditWhenAnotherViewLocksItsRow) {
    for (const auto key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(key);
        Inspector inspector;
        Application& app = inspector.app;
        // The predicate reads this flag by reference, so the test can lock the row in the middle
        // of an edit without touching the property again.
        bool locked = false;
        for (auto& property : *app.properties)
            if (property->name == "length")
                property->is_read_only = [&locked](const ObjectKey&) { return locked; };
        app.select({1, 2});
        QTest::mouseClick(inspector.tree->viewport(), Qt::LeftButton, {}, inspector.value_cell("Length"));
        QPointer<IntEdit> editor = inspector.tree->findChild<IntEdit*>();
        ASSERT_FALSE(editor.isNull());
        QTest::keyClicks(editor, "9");
        locked = true;
        // Announces a change of one selected object only. That is enough for the row to be
        // examined again, found read-only and its editor closed.
        app.data_signals->object_changed(ObjectKey(1));
        QTest::qWait(10);
        EXPECT_TRUE(editor.isNull());
        if (editor)
            QTest::keyClick(editor, key);
        QTest::qWait(10);
        EXPECT_EQ(app.set_calls, 0);
        EXPECT_EQ(app.length, (std::map<int, int>{{1, 5}, {2, 6}, {3, 5}}));
        // The row itself must have become read-only too; otherwise the next click would open a new
        // editor on it.
        EXPECT_FALSE(inspector.row("Length")->flags().testFlag(Qt::ItemIsEditable));
    }
}

// The program rebuilds the rows while a value is typed in one: the typed value goes nowhere, since the row it was
// typed in is gone.
TEST(InspectorWidget, DropsAnEditWhenTheRowsAreRebuiltUnderIt) {
    Inspector inspector;
    Application& app = inspector.app;
    app.select({1, 2});
    QTest::mouseClick(inspector.tree->viewport(), Qt::LeftButton, {}, inspector.value_cell("Length"));
    QPointer<IntEdit> editor = inspector.tree->findChild<IntEdit*>();
    ASSERT_FALSE(editor.isNull());
    QTest::keyClicks(editor, "9");
    // The first call throws the old rows away and makes new ones, and the second fills them from
    // the selection.
    inspector.widget.create_property_items();
    inspector.widget.update_from_selection();
    QTest::qWait(10);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(app.set_calls, 0);
    EXPECT_EQ(app.length, (std::map<int, int>{{1, 5}, {2, 6}, {3, 5}}));
    // Looked up afresh, since the item that was edited no longer exists. The objects still hold 5
    // and 6.
    EXPECT_EQ(inspector.row("Length")->text(1), "*VARIES*");
}

TEST(InspectorWidget, SpaceTogglesAnEditableBooleanForTheWholeSelection) {
    Inspector inspector;
    Application& app = inspector.app;
    app.select({1, 2, 3});
    // Locked is tried first, on the values false, false, true. As it shares its map with Active, a
    // Space that worked here would change what the next lines start from.
    inspector.tree->setCurrentItem(inspector.row("Locked"));
    QTest::keyClick(inspector.tree, Qt::Key_Space);
    EXPECT_EQ(app.active, (std::map<int, bool>{{1, false}, {2, false}, {3, true}}));
    inspector.tree->setCurrentItem(inspector.row("Active"));
    QTest::keyClick(inspector.tree, Qt::Key_Space);
    // Differing values all become true with the first Space. From then on they agree, and the
    // second Space turns them all to false.
    EXPECT_EQ(app.active, (std::map<int, bool>{{1, true}, {2, true}, {3, true}}));
    QTest::keyClick(inspector.tree, Qt::Key_Space);
    EXPECT_EQ(app.active, (std::map<int, bool>{{1, false}, {2, false}, {3, false}}));
}

// A boolean row whose "is_bool" is no bool, or whose value is none, ends no Space: nothing is written.
TEST(InspectorWidget, SpaceOnABooleanRowOfAnotherTypeWritesNothing) {
    // Closes any modal window that may appear, since an unanswered one would stop the test.
    const auto answer = qvx::testing::ModalAnswer::each([](QWidget* window) { qvx::testing::close_modal(*window); });
    Inspector inspector;
    Application& app = inspector.app;
    // An int under "is_bool" where a bool is expected. The next property is the reverse: correctly
    // marked as a bool, but its getter delivers the int 5.
    app.make_bool("odd", "Odd", false)->meta.put("is_bool", boost::any(1));
    app.make_bool("number", "Number", false)->get_value = [](const ObjectKey&, boost::any& value) {
        value = 5;
        return true;
    };
    // Both properties were added after the widget had made its rows, so they need a rebuild to
    // appear.
    inspector.widget.create_property_items();
    app.select({1, 2});
    for (const char* name : {"Odd", "Number"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(inspector.row(name), nullptr);
        inspector.tree->setCurrentItem(inspector.row(name));
        QTest::keyClick(inspector.tree, Qt::Key_Space);
        QTest::qWait(10);
    }
    EXPECT_EQ(app.active, (std::map<int, bool>{{1, false}, {2, false}, {3, true}}));
    // Not even the start of a change was announced, so both rows were refused before any write
    // began and not in the middle of one.
    EXPECT_EQ(app.about_to_change, 0);
}

// A value that a selected object refuses by throwing, typed or toggled by Space, ends the write with the tool bar's
// warning: the objects before it keep the value, every change begun is announced as ended, the rows show the
// objects' values again and the program goes on.
TEST(InspectorWidget, WarnsOfAnObjectThatThrowsAsAnEditIsWrittenAndShowsWhatWasTaken) {
    // Wraps the setter of the named property so that object 2 throws and the others go through to
    // the real one. It changes the shared property in place, and so works on an inspector that is
    // already built.
    const auto refusing = [](Application& app, const std::string& name) {
        for (const auto& property : *app.properties) {
            if (property->name == name) {
                // The initialiser copies the old setter into the lambda before the assignment
                // replaces it, so the wrapper calls the original and not itself.
                property->set_value = [set = property->set_value](const ObjectKey& key, const boost::any& value) {
                    if (Application::id(key) == 2) {
                        throw std::runtime_error("object 2 is locked");
                    }
                    return set(key, value);
                };
            }
        }
    };
    const auto warns = [](QWidget& box) {
        EXPECT_TRUE(static_cast<QMessageBox&>(box).text().contains("object 2 is locked"));
    };
    {
        Inspector inspector;
        Application& app = inspector.app;
        refusing(app, "length");
        app.select({1, 2, 3});
        QTest::mouseClick(inspector.tree->viewport(), Qt::LeftButton, {}, inspector.value_cell("Length"));
        auto* editor = inspector.tree->findChild<IntEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "7");
        // Set up before Return, because the warning is modal and has to be answered from within.
        qvx::testing::ModalAnswer answer(qvx::testing::answer_as<QMessageBox>([&](QMessageBox& box) {
            warns(box);
            box.reject();
        }));
        QTest::keyClick(editor, Qt::Key_Return);
        // The write, and so its warning, may come a turn of the event loop after the key.
        ASSERT_TRUE(qvx::testing::wait_for("the warning", [&] { return answer.answered() == 1; }));
        // The objects are written in order: 1 takes 7, 2 throws and keeps 6, and 3 is not reached
        // and keeps 5.
        EXPECT_EQ(app.length, (std::map<int, int>{{1, 7}, {2, 6}, {3, 5}}));
        // Compared with each other and not with a number: the change begun for object 2 must be
        // announced as ended although its setter threw.
        EXPECT_EQ(app.about_to_change, app.changed);
        EXPECT_EQ(inspector.row("Length")->text(1), "*VARIES*");
    }
    {
        Inspector inspector;
        Application& app = inspector.app;
        refusing(app, "active");
        app.select({1, 2, 3});
        inspector.tree->setCurrentItem(inspector.row("Active"));
        qvx::testing::ModalAnswer answer(qvx::testing::answer_as<QMessageBox>([&](QMessageBox& box) {
            warns(box);
            box.reject();
        }));
        QTest::keyClick(inspector.tree, Qt::Key_Space);
        // The mixed values toggle to true: object 1 takes it and object 2 refuses. Object 3 was
        // true from the start, so its value says nothing about whether it was written.
        EXPECT_EQ(app.active, (std::map<int, bool>{{1, true}, {2, false}, {3, true}}));
        EXPECT_EQ(app.about_to_change, app.changed);
        EXPECT_TRUE(inspector.row("Active")->data(1, VariesRole).toBool());
    }
}

TEST(InspectorWidget, ShowsOnlyTheRowsThatTheSelectionAndTheFilterAllow) {
    Inspector inspector;
    // With nothing selected the rows exist but are hidden, and so is a category header with no
    // visible row under it.
    EXPECT_TRUE(inspector.row("Length")->isHidden());
    EXPECT_TRUE(inspector.row("Geometry")->isHidden());
    inspector.app.select({1});
    EXPECT_FALSE(inspector.row("Length")->isHidden());
    EXPECT_EQ(inspector.row("Length")->text(1), "5");
    EXPECT_EQ(inspector.row("Nested")->parent(), inspector.row("Length"));
    // A read-only row is not even enabled, while Active, with its predicate returning false, can
    // be edited.
    EXPECT_FALSE(inspector.row("Locked")->flags().testFlag(Qt::ItemIsEnabled));
    EXPECT_TRUE(inspector.row("Active")->flags().testFlag(Qt::ItemIsEditable));

    // The filter is asked with the property's name, "length", and not with the displayed "Length".
    inspector.widget.setPropertyFilterFunction([](const std::string& name) { return name != "length"; });
    EXPECT_FALSE(inspector.row("Length")->isHidden());
    inspector.widget.update_from_selection();
    // The nested row still shows the rows above it, up to its category header, so that it can be seen.
    EXPECT_FALSE(inspector.row("Length")->isHidden());
    EXPECT_FALSE(inspector.row("Nested")->isHidden());
    EXPECT_FALSE(inspector.row("Geometry")->isHidden());
    EXPECT_FALSE(inspector.tree->visualItemRect(inspector.row("Nested")).isEmpty());
    // Position 4 is Nested. A getter that returns false means that the object has no such value,
    // so the row goes, and with it Length and the header, which were shown only for its sake.
    inspector.app.properties->at(4)->get_value = [](const ObjectKey&, boost::any&) { return false; };
    inspector.widget.update_from_selection();
    EXPECT_TRUE(inspector.row("Length")->isHidden());
    EXPECT_TRUE(inspector.row("Geometry")->isHidden());
}

// A row shown only as the parent of a nested row holds no value of the objects selected now, and shows none
// of those selected before.
TEST(InspectorWidget, AParentRowWithoutAValueShowsNoneOfAnEarlierSelection) {
    Inspector inspector;
    Application& app = inspector.app;
    const auto reads_length = app.properties->at(1)->get_value;
    // Object 2 now has no length, and the short circuit keeps the original getter from being asked
    // for it.
    app.properties->at(1)->get_value = [reads_length](const ObjectKey& key, boost::any& value) {
        return Application::id(key) != 2 && reads_length(key, value);
    };
    app.select({1});
    EXPECT_EQ(inspector.row("Length")->text(1), "5");
    // Two ways to be without a value: the only selected object has none, or one of two has none.
    // In the second case object 1's 5 must not be shown as if it held for both.
    for (const auto& selected : {std::vector<int>{2}, std::vector<int>{1, 2}}) {
        SCOPED_TRACE(selected.size());
        app.selection->selected_keys.clear();
        for (const int id : selected) {
            app.selection->selected_keys.insert(ObjectKey(id));
        }
        app.selection->selection_changed();
        EXPECT_FALSE(inspector.row("Nested")->isHidden());
        EXPECT_FALSE(inspector.row("Length")->isHidden());
        EXPECT_EQ(inspector.row("Length")->text(1), "");
        EXPECT_FALSE(inspector.row("Length")->data(1, ValueRole).isValid());
        EXPECT_FALSE(inspector.row("Length")->flags().testFlag(Qt::ItemIsEditable));
        // Back to object 1, so that the next round again starts with a 5 in the row that has to be
        // cleared.
        app.select({1});
    }
}

// A nesting level of another type refuses the rebuild and leaves the rows as they were, still painted.
TEST(InspectorWidget, ARebuildRefusedForANestingLevelOfAnotherTypeLeavesTheRowsAsTheyWere) {
    Inspector inspector;
    // The text "1" where an int is expected: reading the level throws, and does so in the middle
    // of the rebuild.
    inspector.app.properties->at(4)->meta.put("nesting_level", boost::any(std::string("1")));
    EXPECT_THROW(inspector.widget.create_property_items(), boost::bad_any_cast);
    // The exception must not leave painting of the tree switched off.
    EXPECT_TRUE(inspector.tree->updatesEnabled());
    // Selecting still fills the old rows, so they are not just present but still tied to their
    // properties.
    inspector.app.select({1});
    ASSERT_NE(inspector.row("Nested"), nullptr);
    EXPECT_EQ(inspector.row("Nested")->parent(), inspector.row("Length"));
    EXPECT_EQ(inspector.row("Length")->text(1), "5");
    inspector.app.properties->at(4)->meta.put("nesting_level", boost::any(1));
    inspector.widget.create_property_items();
    inspector.app.select({1});
    EXPECT_EQ(inspector.row("Nested")->parent(), inspector.row("Length"));
    EXPECT_EQ(inspector.row("Length")->text(1), "5");
}

TEST(InspectorWidget, ARowReadOnlyForOneSelectionIsEditableForTheNext) {
    Inspector inspector;
    // Read-only for object 2 alone. One such object in the selection is enough to lock the row for
    // all of it.
    inspector.app.properties->at(2)->is_read_only = [](const ObjectKey& key) { return Application::id(key) == 2; };
    inspector.app.select({1, 2});
    const Qt::ItemFlags editable = Qt::ItemIsEditable | Qt::ItemIsEnabled;
    // The mask leaves just the two flags of interest, and comparing with an empty set requires
    // both to be off, not merely one.
    EXPECT_EQ(inspector.row("Active")->flags() & editable, Qt::ItemFlags());
    inspector.app.select({1});
    EXPECT_EQ(inspector.row("Active")->flags() & editable, editable);
}

TEST(InspectorWidget, AgreeingValuesWithoutValidatorClearTheVaryingText) {
    Inspector inspector;
    // Objects 1 and 3 differ in active. Object 1 alone gives an agreeing value, but Active names
    // no validator to turn it into text, so the cell must become empty and not keep the old
    // "*VARIES*".
    inspector.app.select({1, 3});
    EXPECT_EQ(inspector.row("Active")->text(1), "*VARIES*");
    inspector.app.select({1});
    EXPECT_EQ(inspector.row("Active")->text(1), "");
    EXPECT_FALSE(inspector.row("Active")->data(1, VariesRole).toBool());
}

TEST(InspectorWidget, UnknownValidatorKindGivesAnEmptyCellAndTheRefreshGoesOn) {
    qvx::qt::testing::AssertionRecorder recorder;
    Inspector inspector;
    inspector.app.select({1});
    EXPECT_EQ(inspector.row("Length")->text(1), "5");
    // The type is known but no validator goes by the name "none". The earlier selection left "5"
    // in the cell, so an empty text afterwards shows that it was cleared.
    inspector.app.properties->at(1)->meta.put("validator.kind",
                                              boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(int)), "none")));
    inspector.app.select({1});
    EXPECT_EQ(inspector.row("Length")->text(1), "");
    // Active comes after Length in the list, so its being visible shows that the refresh went past
    // the failing row.
    EXPECT_FALSE(inspector.row("Active")->isHidden());
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"v"});
}

// A name of one repeated character that `metrics` measures at exactly `pixels`; empty when none does.
std::string name_of_width(const QFontMetrics& metrics, int pixels) {
    // Tries the printable ASCII characters in turn, adding copies until the width is met or
    // passed. For 100 pixels, a character 10 wide fits with ten copies, while one 7 wide goes from
    // 98 to 105 and is given up. The bound on count ends the loop also for a character that
    // measures nothing.
    for (char c = '!'; c <= '~'; ++c) {
        for (int count = 1; count <= pixels; ++count) {
            const int width = metrics.horizontalAdvance(QString(count, QLatin1Char(c)));
            if (width == pixels) {
                return std::string(static_cast<std::size_t>(count), c);
            }
            if (width > pixels) {
                break;
            }
        }
    }
    return {};
}

TEST(InspectorWidget, FitsTheNameColumnToHalfTheTreeAtMost) {
    Inspector inspector;
    const std::string name = name_of_width(inspector.tree->fontMetrics(), 100);
    ASSERT_FALSE(name.empty());
    // Empties all names, so that the one set next is the only one that can decide the width.
    for (const auto& p : *inspector.app.properties) {
        p->display_name = "";
    }
    // Hidden rows count too: nothing is selected.
    inspector.app.properties->at(2)->display_name = name;
    // Changing a name signals nothing, so the resize is what makes the tree fit its column again.
    // Half of 600 is 300, well above the width needed, so the cap plays no part yet.
    inspector.tree->resize(600, 300);
    // A name under its category header is indented by one step.
    EXPECT_EQ(inspector.tree->columnWidth(0), 140 + inspector.tree->indentation());
    inspector.app.properties->at(0)->display_name = std::string(200, 'W');
    // The long name wants far more than half, and the odd width shows the rounding: 301 / 2 gives
    // 150.
    inspector.tree->resize(301, 300);
    EXPECT_EQ(inspector.tree->columnWidth(0), 150);
}

// Each name, however deeply nested, fits beside its indentation: the tree indents an item one step for each
// item above it.
TEST(InspectorWidget, FitsTheNameColumnToNestedNames) {
    Inspector inspector;
    inspector.app.select({1, 2});
    // Qt's common style leaves the focus frame margin plus one pixel on both sides of an item's
    // text; without it a name would count as fitting when it is already cut.
    const int margins = 2 * (inspector.tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (const char* name : {"Counter", "Length", "Nested", "Active", "Locked"}) {
        SCOPED_TRACE(name);
        QTreeWidgetItem* item = inspector.row(name);
        ASSERT_NE(item, nullptr);
        int depth = 0;
        // Counts the items above, the category header included: Length has depth 1 and Nested has
        // 2, so Nested needs two steps of indentation before its text.
        for (QTreeWidgetItem* above = item->parent(); above; above = above->parent()) {
            ++depth;
        }
        const int needed = depth * inspector.tree->indentation() +
                           inspector.tree->fontMetrics().horizontalAdvance(item->text(0)) + margins;
        // A lower bound, as one column serves all rows and is wider than most of them need.
        EXPECT_GE(inspector.tree->columnWidth(0), needed);
    }
    EXPECT_EQ(inspector.row("Nested")->parent()->parent(), inspector.row("Geometry"));
}

TEST(InspectorWidget, TranslatesItsColumnTitlesWithTheLibrarysCatalogue) {
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_properties_qt_dll.qm")));
    // Installed before the inspector is built, so that its titles are translated. The inner block
    // destroys the inspector before the translator is taken out again, and later tests see the
    // untranslated titles.
    QCoreApplication::installTranslator(&german);
    {
        Inspector inspector;
        EXPECT_EQ(inspector.tree->headerItem()->text(0), "Eigenschaft");
        EXPECT_EQ(inspector.tree->headerItem()->text(1), "Wert");
    }
    QCoreApplication::removeTranslator(&german);
}

TEST(InspectorWidget, LooksRightWithCategoriesNestedAndVaryingRows) {
    Inspector inspector;
    inspector.app.select({1, 2});
    QTest::qWait(20);
    EXPECT_TRUE(qvx::testing::save_screenshot(inspector.widget, "property_inspector.png"));
}

// The application with names nested four levels deep under "Length".
struct DeeplyNested : Application {
    DeeplyNested() {
        // Continues from Nested, which is at level 1. Each new row is one level deeper than the
        // one before and so becomes its child, which makes the last name both long and far
        // indented.
        int level = 2;
        for (const char* name : {"Second level length", "Third level width", "Fourth level reinforcement cover"}) {
            make("level" + std::to_string(level), name, "Geometry")->meta.put("nesting_level", boost::any(level));
            ++level;
        }
    }
};

// The name column takes at most half the tree, and its header is hidden: a name cut there shows itself whole as
// its tool tip, and only such a name.
TEST(InspectorWidget, ShowsANameCutToHalfTheTreeWholeInItsToolTip) {
    DeeplyNested app;
    // Built after the extra properties were added, so its rows include them without a rebuild.
    QtInspectorWidget widget{nullptr, app.properties, app.selection, app.editors, app.validators, app.data_signals};
    auto* tree = widget.findChild<QTreeWidget*>();
    widget.resize(400, 300);
    widget.show();
    ASSERT_TRUE(qvx::testing::exposed(&widget));
    app.select({1, 2});
    QTest::qWait(20);
    EXPECT_TRUE(qvx::testing::save_screenshot(widget, "property_inspector_nested.png"));
    // Looks a row up by its exact name at any depth. The name must be in the tree, as value(0)
    // gives null for an empty list.
    const auto tip = [tree](const char* name) {
        return tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0).value(0)->toolTip(0);
    };
    // The column has reached its cap, so the deepest name is cut while the shorter ones above it
    // still fit and have no tool tip.
    EXPECT_EQ(tree->columnWidth(0), tree->width() / 2);
    EXPECT_EQ(tip("Fourth level reinforcement cover"), "Fourth level reinforcement cover");
    EXPECT_EQ(tip("Length"), QString());
    EXPECT_EQ(tip("Counter"), QString());

    // With 1200 pixels half the tree is more than the names need. The column falls below the cap,
    // and the tool tip set earlier must be taken away again.
    widget.resize(1200, 300);
    QTest::qWait(20);
    EXPECT_LT(tree->columnWidth(0), tree->width() / 2);
    EXPECT_EQ(tip("Fourth level reinforcement cover"), QString()) << "whole again";
}

TEST(InspectorTree, CategoryBandsAndHeightsFollowTheirFactors) {
    // Both cells start at y 10 and get a band 20 high from y 14. In the cell 24 high the band ends
    // on the last line, 33; in the one 25 high the last line is 34, so one line stays free below
    // it.
    EXPECT_EQ(detail::category_band(QRect(0, 10, 50, 24)), QRect(0, 14, 50, 20));
    EXPECT_EQ(detail::category_band(QRect(0, 10, 50, 25)), QRect(0, 14, 50, 20));
    EXPECT_EQ(detail::category_band(QRect(0, 10, 50, 25)).bottom(), QRect(0, 10, 50, 25).bottom() - 1);

    // The delegate's height for a header row over one of the style's heights.
    QTreeWidget tree;
    auto* header = new QTreeWidgetItem(&tree, QStringList("Category"));
    auto* child = new QTreeWidgetItem(header, QStringList("Name"));
    detail::StyledPINoopDelegate delegate(nullptr);
    QStyleOptionViewItem option;
    option.font = tree.font();
    // A header is 1.4 times as high as its base, rounded down: 20 gives 28, 21 gives 29.4 and so
    // 29, 22 gives 30.8 and so 30.
    const std::pair<int, int> heights[] = {{20, 28}, {21, 29}, {22, 30}};
    for (const auto& [base, header_height] : heights) {
        SCOPED_TRACE(base);
        // The items' own size hints replace the height that the style would work out from the
        // font, so the result does not depend on the platform.
        header->setSizeHint(0, QSize(10, base));
        child->setSizeHint(0, QSize(10, base));
        const QModelIndex header_index = tree.model()->index(0, 0);
        EXPECT_EQ(delegate.sizeHint(option, header_index).height(), header_height);
        // The child is no header and keeps the base height unchanged.
        EXPECT_EQ(delegate.sizeHint(option, tree.model()->index(0, 0, header_index)).height(), base);
    }
    // A null editor means that the cell cannot be edited through this delegate, whatever triggers
    // the view has.
    EXPECT_EQ(delegate.createEditor(&tree, option, tree.model()->index(0, 0)), nullptr);

    // The header bar's outer frame begins 4 pixels below the top of a cell 24 or 25 pixels high.
    for (const int cell_height : {24, 25}) {
        SCOPED_TRACE(cell_height);
        QImage image(50, cell_height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        option.rect = image.rect();
        {
            // The painter lives in its own block, so that it has finished with the image before
            // the pixels are read.
            QPainter painter(&image);
            delegate.paint(&painter, option, tree.model()->index(0, 0));
        }
        int top = 0;
        // Walks down one column of pixels from the top, counting the white ones. The bound stops
        // it at the last line if nothing was painted.
        while (top < cell_height && image.pixelColor(10, top) == QColor(Qt::white)) {
            ++top;
        }
        EXPECT_EQ(top, 4);
        EXPECT_EQ(image.pixelColor(10, top), QColor("#8b8b8b"));
    }
}

TEST(InspectorTree, SpaceRunsTheActionAndTheTreeStillHandlesIt) {
    detail::PITreeWidget tree(nullptr);
    int runs = 0;
    tree.space_action = [&runs] { ++runs; };
    auto* item = new QTreeWidgetItem(&tree, QStringList("Row"));
    tree.setSelectionMode(QAbstractItemView::SingleSelection);
    tree.show();
    ASSERT_TRUE(qvx::testing::exposed(&tree));
    // Makes the row current without selecting it. Being selected after Space can then only come
    // from the tree's own handling of the key, which the action must not replace.
    tree.selectionModel()->setCurrentIndex(tree.model()->index(0, 0), QItemSelectionModel::NoUpdate);
    ASSERT_FALSE(item->isSelected());
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(item->isSelected());
}

// A held Space repeats its press; the boolean it toggles is toggled once, not once a repeat, for the whole selection.
TEST(InspectorWidget, AHeldSpaceTogglesABooleanOnce) {
    Inspector inspector;
    Application& app = inspector.app;
    app.select({1, 2, 3});
    inspector.tree->setCurrentItem(inspector.row("Active"));
    // Both an even and an odd number of repeats are needed. If repeats toggled too, the press and
    // 4 repeats would make five toggles, which end like one; with 5 repeats there would be six,
    // which end where they began.
    for (const auto& [repeats, marked] :
         {std::pair{4, true}, std::pair{5, true}, std::pair{4, false}, std::pair{5, false}}) {
        SCOPED_TRACE(::testing::Message() << repeats << (marked ? " repeats" : " repeats Qt did not mark"));
        const std::map<int, bool> before = app.active;
        const int changes = app.changed;
        qvx::testing::hold_key(*inspector.tree, Qt::Key_Space, " ", repeats, marked);
        // One change for each of the three objects. This catches extra toggles even where the
        // final values would look right.
        EXPECT_EQ(app.changed - changes, 3);
        for (const auto& [object, active] : app.active) {
            // Object 1 is the reference for all. At the start object 3 is already true, so the
            // first toggle, which sets all to true, changes 1 and 2 only; compared with its own
            // earlier value, object 3 would fail.
            EXPECT_NE(active, before.at(1)) << object;
        }
    }
}

// A length chosen in a dialog of the property's own is written to every selected object when the user confirms it,
// also where the editor has buttons beside it, and where the dialog is given no parent (as file and colour dialogs
// often are), so that the focus leaves the inspector's window for it.
TEST(InspectorWidget, WritesWhatADialogEditorConfirmsToEverySelectedObject) {
    struct Case {
        bool withButtons;
        bool parented;  // the dialog is the editor's child
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "buttons " << c.withButtons << " parented " << c.parented);
        // Application and widget are made by hand here, because Inspector builds them together and
        // leaves no moment to change the property's editor before the rows are made.
        Application app;
        const std::function<bool(QWidget*, boost::any&)> choose = [c](QWidget* placeholder, boost::any& value) {
            QDialog dialog(c.parented ? placeholder : nullptr);
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
            QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
            // Assigned whether or not the dialog is accepted; the return value alone decides if it
            // is written.
            value = 42;
            return dialog.exec() == QDialog::Accepted;
        };
        const auto same = [](const boost::any& a, const boost::any& b) {
            return a.empty() == b.empty() && (a.empty() || boost::any_cast<int>(a) == boost::any_cast<int>(b));
        };
        Property& length = *(*app.properties)[1];
        // Position 1 is Length. This replaces its "int_edit" kind, and must come before the
        // buttons are added, which wrap the editor named at that time.
        length.meta.put("editor.kind", boost::any(std::string("callback")));
        length.meta.put("editor.callback", boost::any(choose));
        length.meta.put("editor.is_equal", boost::any(qvx::qt::AnyEqualFn(+same)));
        Configuration configuration{app.editors};
        if (c.withButtons) {
            // A button with no picture and no handler is enough, as only the container around the
            // editor matters here.
            add_buttons_to_editor(length, configuration, {qvx::qt::ButtonConfiguration()});
        }
        QtInspectorWidget widget{nullptr, app.properties, app.selection, app.editors, app.validators, app.data_signals};
        widget.resize(400, 400);
        ASSERT_TRUE(qvx::testing::show_active(widget));
        app.select({1, 2, 3});
        auto* tree = widget.findChild<QTreeWidget*>();
        QTreeWidgetItem* row = tree->findItems("Length", Qt::MatchExactly | Qt::MatchRecursive, 0).front();
        bool answered = false;
        const qvx::testing::ModalAnswer answer([&](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            answered = true;
        });
        // The same point that Inspector::value_cell would give: 20 pixels into the value column of
        // the row.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {},
                           tree->visualItemRect(row).topLeft() + QPoint(tree->columnWidth(0) + 20, 8));
        ASSERT_TRUE(qvx::testing::wait_for("the dialog to be answered", [&] { return answered; }));
        // The write may follow the dialog's end by some turns of the event loop. Three calls mean
        // one for each selected object.
        EXPECT_TRUE(qvx::testing::wait_for("the length to be written", [&] { return app.set_calls == 3; }));
        EXPECT_EQ(app.length, (std::map<int, int>{{1, 42}, {2, 42}, {3, 42}}));
    }
}

// A view or the program announces the selection while a dialog editor is open: where the objects are the same,
// what the dialog accepts still reaches them; where others are selected, it reaches none.
TEST(InspectorWidget, WritesADialogsValueOnlyWhileTheSameObjectsStaySelected) {
    // What is selected while the dialog is open, and the lengths expected once it has been
    // accepted.
    struct Case {
        std::vector<int> announced;
        std::map<int, int> lengths;
    };
    // The edit starts on objects 1 and 2. The same pair receives 42. A pair that shares only
    // object 2, or object 1 alone, receives nothing, not even the object that stayed selected.
    const Case cases[] = {
        {{1, 2}, {{1, 42}, {2, 42}, {3, 5}}},
        {{2, 3}, {{1, 5}, {2, 6}, {3, 5}}},
        {{1}, {{1, 5}, {2, 6}, {3, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "announced " << c.announced.size() << " from " << c.announced.front());
        Application app;
        const std::function<bool(QWidget*, boost::any&)> choose = [&](QWidget*, boost::any& value) {
            // Without a parent, so the dialog does not go down with the editor when a new
            // selection closes it, and can still be accepted afterwards.
            QDialog dialog;
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
            QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
            value = 42;
            return dialog.exec() == QDialog::Accepted;
        };
        const auto same = [](const boost::any& a, const boost::any& b) {
            return a.empty() == b.empty() && (a.empty() || boost::any_cast<int>(a) == boost::any_cast<int>(b));
        };
        Property& length = *(*app.properties)[1];
        length.meta.put("editor.kind", boost::any(std::string("callback")));
        length.meta.put("editor.callback", boost::any(choose));
        length.meta.put("editor.is_equal", boost::any(qvx::qt::AnyEqualFn(+same)));
        QtInspectorWidget widget{nullptr, app.properties, app.selection, app.editors, app.validators, app.data_signals};
        widget.resize(400, 400);
        ASSERT_TRUE(qvx::testing::show_active(widget));
        app.select({1, 2});
        auto* tree = widget.findChild<QTreeWidget*>();
        QTreeWidgetItem* row = tree->findItems("Length", Qt::MatchExactly | Qt::MatchRecursive, 0).front();
        bool answered = false;
        const qvx::testing::ModalAnswer answer([&](QWidget* dialog) {
            app.selection->selected_keys.clear();
            for (const int i : c.announced) {
                app.selection->selected_keys.insert(ObjectKey(i));
            }
            // Runs while the dialog's exec, and so the editor's callback, is still on the stack:
            // the inspector handles the new selection before it learns what the dialog returned.
            app.selection->selection_changed();
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            answered = true;
        });
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {},
                           tree->visualItemRect(row).topLeft() + QPoint(tree->columnWidth(0) + 20, 8));
        ASSERT_TRUE(qvx::testing::wait_for("the dialog to be answered", [&] { return answered; }));
        // A fixed wait, since in two of the cases nothing is to happen and there is no event to
        // wait for. It gives an unwanted write the time to show.
        QTest::qWait(50);
        EXPECT_EQ(app.length, c.lengths);
    }
}

}  // namespace
