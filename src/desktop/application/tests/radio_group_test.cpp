/*
 * Checks how a radio button group numbers, lays out, switches, saves and restores the entries of
 * its table, and how single radio buttons and tab widgets save their state. Most tests build a
 * group from a table of entries, click a button or feed back a stored string, and then compare the
 * checked button with the enabled widgets and labels. Where buttons have widgets, the order is
 * preinit, then setWidget or setWidgetId with children of box(), then init with the same table. An
 * entry's number is its place in the table, labels included, while its id is what gets saved.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/radio_button.h>
#include <qvx/qt/radio_button_group.h>
#include <qvx/qt/tab_widget.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <string>
#include <limits>

namespace {

using Entries = QVX_QT_RadioButtonGroup::Entries;

// The id of a table entry is either a button's own id or a marker: -1 numbers the button on from
// the one before it, -2 makes a spacer and -3 a label entry. With `widget` set, the entry expects
// a widget handed over between preinit and init; `label` is a text of the button's own, beside its
// widget.
StructRadioButtonGrup button(int id, const QString& text, bool widget = false, const QString& label = QString()) {
    StructRadioButtonGrup entry;
    entry.nId = id;
    entry.strText = text;
    entry.strLabel = label;
    entry.bWidget = widget;
    return entry;
}

// The label belongs to the nearest button before it in the table and is enabled along with it. A
// label entry takes up an entry number, but count() leaves it out.
StructRadioButtonGrup label_entry(const QString& text) {
    return button(-3, text);
}

// Presses near the left edge, where the button's indicator is. A button stretched by its layout
// may be much wider than its text, and a click in its middle, the default of mouseClick, could
// then miss the part that reacts.
void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
}

TEST(RadioButtonGroup, NumbersItsButtonsFromTheTable) {
    QVX_QT_RadioButtonGroup counted({button(-1, "a"), button(-1, "b"), button(-1, "c")}, nullptr, "counted");
    EXPECT_EQ(counted.count(), 3);
    EXPECT_EQ((QList<int>{counted.getId(0), counted.getId(1), counted.getId(2)}), (QList<int>{0, 1, 2}));
    // -99999 stands for "no such entry", as -1 is itself a value used in the table.
    EXPECT_EQ(counted.getId(3), -99999);
    EXPECT_EQ(counted.selectedButton(), 0);

    // A -1 after a given id counts on from that id: 5 is followed by 6. The lookups by id then
    // tell 6, found as entry 1, from 7, which no button has.
    QVX_QT_RadioButtonGroup given({button(5, "five"), button(-1, "six")}, nullptr, "given");
    EXPECT_EQ(given.getId(1), 6);
    given.setButtonId(6);
    EXPECT_TRUE(given.getRadioButton(1)->isChecked());
    EXPECT_EQ(given.getNo(6), 1);
    EXPECT_EQ(given.getNo(7), -1);
    EXPECT_EQ(given.getRadioButtonId(7), nullptr);

    // The label takes number 1, so the button with id 20 is entry 2 although it is the second
    // button, and count() gives 3 for four entries.
    QVX_QT_RadioButtonGroup tens({button(10, "ten"), label_entry("note"), button(20, "twenty"), button(30, "thirty")},
                                 nullptr, "tens");
    tens.setButtonId(20);
    EXPECT_EQ(tens.selectedButton(), 2);
    EXPECT_EQ(tens.selectedButtonId(), 20);
    EXPECT_EQ(tens.count(), 3);
    EXPECT_EQ(tens.getLabel(1)->text(), "note");
    EXPECT_EQ(tens.getRadioButton(0)->toolTip(), "ten");

    QVX_QT_RadioButtonGroup empty(nullptr, "empty");
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.selectedButton(), -1);
    EXPECT_EQ(empty.selectedButtonId(), -99999);
    EXPECT_EQ(empty.getWidget(0), nullptr);
    // No expectation follows: choosing a button in a group without entries just has to return.
    empty.setButton(0);
}

// Past the largest id a button numbered from the one before takes the lowest id no button of the table has,
// and its click is saved as that id.
TEST(RadioButtonGroup, NumbersButtonsPastTheLargestIdWithFreeIds) {
    // Adding one to the largest int would overflow. Here the ids `most` and 0 are both given in
    // the table, 0 only further down, so the lowest free id for "next" is 1.
    constexpr int most = std::numeric_limits<int>::max();
    QVX_QT_RadioButtonGroup group({button(most, "top"), button(-1, "next"), button(0, "zero")}, nullptr, "wrapped");
    EXPECT_EQ((QList<int>{group.getId(0), group.getId(1), group.getId(2)}), (QList<int>{most, 1, 0}));
    group.show();
    click(group.getRadioButton(1));
    EXPECT_EQ(group.selectedButtonId(), 1);
    EXPECT_EQ(group.writeXMLstring(), "1");
}

// The buttons numbered on after one that took a free id take free ids too, so each click checks its own button.
TEST(RadioButtonGroup, KeepsNumberingWithFreeIdsAfterTheLargestId) {
    // "b" finds 0 free. Counting on from there would give "c" the id 1, which the last entry has,
    // so "c" has to get 2. With two buttons sharing an id, a click on one could check or save the
    // other.
    constexpr int most = std::numeric_limits<int>::max();
    QVX_QT_RadioButtonGroup group({button(most, "top"), button(-1, "b"), button(-1, "c"), button(1, "one")}, nullptr,
                                  "chained");
    EXPECT_EQ((QList<int>{group.getId(0), group.getId(1), group.getId(2), group.getId(3)}),
              (QList<int>{most, 0, 2, 1}));
    group.show();
    // The first entry is checked from the start, so the clicks begin elsewhere and each one
    // changes the selection.
    for (const int number : {2, 3, 1}) {
        SCOPED_TRACE(number);
        click(group.getRadioButton(number));
        EXPECT_EQ(group.selectedButton(), number);
        EXPECT_EQ(group.writeXMLstring(), QString::number(group.getId(number)));
    }
}

// A free id past the largest one is not an id that a button numbered on from a given id takes, so the state
// each click saves checks that button again when the group is opened anew.
TEST(RadioButtonGroup, RestoresEachClickedButtonNumberedPastTheLargestId) {
    constexpr int most = std::numeric_limits<int>::max();
    // "one" counts on from "zero", past the label between them, and so gets 1. "free" comes
    // earlier in the table but must leave that id alone, or the saved string "1" would name two
    // buttons.
    const Entries entries{button(most, "top"), button(-1, "free"), button(0, "zero"), label_entry("zero label"),
                          button(-1, "one")};
    QVX_QT_RadioButtonGroup group(entries, nullptr, "saved");
    group.show();
    for (const int number : {4, 1, 2, 0}) {
        SCOPED_TRACE(number);
        click(group.getRadioButton(number));
        // The new group starts with its first button checked, so for the numbers 4, 1 and 2 only
        // the stored string can bring about the expected selection.
        QVX_QT_RadioButtonGroup reopened(entries, nullptr, "saved");
        reopened.readXMLstring(group.writeXMLstring());
        EXPECT_EQ(reopened.selectedButton(), number);
        // The label is entry 3 and follows the button "zero", entry 2, so it is enabled for that
        // button alone.
        EXPECT_EQ(reopened.getLabel(3)->isEnabled(), number == 2);
    }
}

// A label after one of the largest ids is enabled exactly while its button is checked, as any other.
TEST(RadioButtonGroup, SwitchesTheLabelsOfTheLargestIds) {
    constexpr int most = std::numeric_limits<int>::max();
    // A label's id is -4 minus the id of its button, as the -7 for the button with id 3 shows. For
    // `most` and `most - 1` that result would lie below the smallest int, so these labels cannot
    // be told by such an id, yet they must still switch with their buttons.
    QVX_QT_RadioButtonGroup group({button(most - 1, "near"), label_entry("near label"), button(most, "top"),
                                   label_entry("top label"), button(3, "three"), label_entry("three label")},
                                  nullptr, "largest");
    EXPECT_EQ(group.getId(5), -7);
    group.show();
    for (const int number : {2, 4, 0}) {
        SCOPED_TRACE(number);
        click(group.getRadioButton(number));
        EXPECT_EQ(group.selectedButtonId(), group.getId(number));
        for (const int label : {1, 3, 5}) {
            // Buttons and labels alternate in this table, so the label of button `number` is the
            // next entry.
            EXPECT_EQ(group.getLabel(label)->isEnabled(), label == number + 1) << label;
        }
    }
}

TEST(RadioButtonGroup, EnablesTheWidgetsAndLabelsOfTheCheckedButton) {
    QVX_QT_RadioButtonGroup group(nullptr, "loads");
    group.preinit("Loads", Qt::Vertical, -1,
                  {label_entry("before any"), button(-1, "Dead load", true, "Factor"), button(-1, "Live load", true),
                   label_entry("only for live load"), button(-1, "None")});
    auto* first = new QVX_QT_LineEdit(group.box(), "factor");
    auto* second = new QVX_QT_LineEdit(group.box(), "live");
    // The two setters count differently. Entry 1 is "Dead load", as the label before it is entry
    // 0; id 1 is "Live load", which is entry 2, since only buttons are given ids from 0 on.
    group.setWidget(1, first);
    group.setWidgetId(1, second);
    group.init({label_entry("before any"), button(-1, "Dead load", true, "Factor"), button(-1, "Live load", true),
                label_entry("only for live load"), button(-1, "None")});
    // A group starts with its first entry checked only if that entry is a button. Here nothing is
    // checked, which is saved as -1, and both widgets start disabled.
    EXPECT_EQ(group.selectedButton(), -1) << "the first entry is a label";
    EXPECT_EQ(group.writeXMLstring(), "-1");
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());

    ASSERT_TRUE(qvx::testing::show_active(group));
    QSignalSpy clicked(&group, &QVX_QT_RadioButtonGroup::buttWasClicked);
    click(group.getRadioButtonId(0));
    EXPECT_TRUE(first->isEnabled());
    // Entry 1 is a button, so getLabel gives the text "Factor" of its own; for entry 3 it gives
    // the label entry. Both kinds switch with their button.
    EXPECT_TRUE(group.getLabel(1)->isEnabled());
    EXPECT_FALSE(second->isEnabled());
    EXPECT_FALSE(group.getLabel(3)->isEnabled());
    click(group.getRadioButtonId(1));
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(group.getLabel(1)->isEnabled());
    EXPECT_TRUE(second->isEnabled());
    EXPECT_TRUE(group.getLabel(3)->isEnabled());
    EXPECT_TRUE(group.getLabel(0)->isEnabled()) << "a label before any button is never switched";
    EXPECT_EQ(clicked.count(), 2);
    // The signal carries the entry number, not the id: the button with id 1 is entry 2.
    EXPECT_EQ(clicked.last().at(0).toInt(), 2);

    // Restoring reports the choice through the same signal as a click, again by entry number: the
    // stored id 2 is "None", which is entry 4.
    group.readXMLstring("2");
    EXPECT_EQ(group.selectedButtonId(), 2);
    EXPECT_FALSE(group.getLabel(3)->isEnabled());
    EXPECT_EQ(clicked.last().at(0).toInt(), 4);
    EXPECT_EQ(group.writeXMLstring(), "2");
    // A string that is no number leaves the selection as it was.
    group.readXMLstring("x");
    EXPECT_EQ(group.selectedButtonId(), 2);
}

// A button's widget that the program deletes is no longer handed out or switched as the buttons are clicked.
TEST(RadioButtonGroup, HandsOutNoWidgetDeletedSinceItWasHandedOver) {
    const Entries entries{button(-1, "Dead load", true, "Factor"), button(-1, "Live load", true)};
    QVX_QT_RadioButtonGroup group(nullptr, "loads");
    group.preinit("Loads", Qt::Vertical, -1, entries);
    auto* gone = new QVX_QT_LineEdit(group.box(), "factor");
    auto* kept = new QVX_QT_LineEdit(group.box(), "live");
    group.setWidget(0, gone);
    group.setWidget(1, kept);
    group.init(entries);
    ASSERT_TRUE(qvx::testing::show_active(group));
    // The group still has the button this widget belonged to. Choosing that button, by click or
    // from a stored state, must pass over the missing widget and still switch the other one.
    delete gone;
    EXPECT_EQ(group.getWidget(0), nullptr);
    click(group.getRadioButtonId(0));
    EXPECT_FALSE(kept->isEnabled());
    click(group.getRadioButtonId(1));
    EXPECT_TRUE(kept->isEnabled());
    group.readXMLstring("0");
    EXPECT_EQ(group.selectedButtonId(), 0);
}

// A button that the program deletes is no longer chosen from a stored state: the checked button keeps its widget and
// no click is reported.
TEST(RadioButtonGroup, RestoresNoButtonDeletedSinceItWasMade) {
    const Entries entries{button(-1, "Dead load", true), button(-1, "Live load", true), button(-1, "None")};
    QVX_QT_RadioButtonGroup group(nullptr, "loads");
    group.preinit("Loads", Qt::Vertical, -1, entries);
    auto* dead = new QVX_QT_LineEdit(group.box(), "factor");
    auto* live = new QVX_QT_LineEdit(group.box(), "live");
    group.setWidget(0, dead);
    group.setWidget(1, live);
    group.init(entries);
    ASSERT_TRUE(qvx::testing::show_active(group));
    click(group.getRadioButtonId(1));
    // The spy is made after the click that checks id 1, so that any signal it counts comes from
    // the attempts below.
    QSignalSpy clicked(&group, &QVX_QT_RadioButtonGroup::buttWasClicked);
    delete group.getRadioButtonId(0);
    // Both ways look a button up by its id, and both must find none for 0. They run on the same
    // group one after the other, so the first must leave nothing changed for the second.
    for (const auto& choose : {std::function<void()>([&] { group.readXMLstring("0"); }),
                               std::function<void()>([&] { group.setButtonId(0); })}) {
        choose();
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_EQ(group.selectedButtonId(), 1);
        EXPECT_TRUE(live->isEnabled());
        EXPECT_FALSE(dead->isEnabled());
        EXPECT_EQ(group.writeXMLstring(), "1");
    }
}

// A label entry's number or id, from a stored state or a caller, names no button: the checked button keeps its
// widget and labels, and no click is reported.
TEST(RadioButtonGroup, KeepsTheCheckedButtonsWidgetForALabelsIdOrNumber) {
    const Entries entries{button(10, "Point", true, "Load"), button(20, "Line", true), label_entry("only for lines"),
                          button(30, "None")};
    // A label's id is -4 minus that of the button before it, here 20, which gives -24. Both the
    // stored string and the direct call below use this id; -3 is only the marker in the table.
    const auto label_id = std::to_string(-4 - 20);
    struct Case {
        const char* what;
        std::function<void(QVX_QT_RadioButtonGroup&)> act;
    };
    const Case cases[] = {{"stored label id", [&](auto& group) { group.readXMLstring(QString::fromStdString(label_id)); }},
                          {"stored -3", [](auto& group) { group.readXMLstring("-3"); }},
                          {"label number", [](auto& group) { group.setButton(2); }},
                          {"label id", [](auto& group) { group.setButtonId(-24); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVX_QT_RadioButtonGroup group(nullptr, "loads");
        group.preinit("Loads", Qt::Vertical, -1, entries);
        auto* load = new QVX_QT_LineEdit(group.box(), "load");
        group.setWidgetId(10, load);
        group.setWidgetId(20, new QVX_QT_LineEdit(group.box(), "line"));
        group.init(entries);
        // The group checks its first button, id 10, by the end of init. Watching only from here on
        // keeps that out of the count.
        QSignalSpy clicked(&group, &QVX_QT_RadioButtonGroup::buttWasClicked);
        c.act(group);
        EXPECT_EQ(group.selectedButtonId(), 10);
        EXPECT_TRUE(load->isEnabled());
        EXPECT_TRUE(group.getLabelId(10)->isEnabled());
        EXPECT_FALSE(group.getLabel(2)->isEnabled());
        EXPECT_EQ(clicked.count(), 0);
    }
}

// Tab leads from the checked button into its field and on past the group, Shift+Tab back to the button: for a
// field of its own and for one held in a box (a unit beside it, say), in aligned columns as in boxes, also where
// the group is the first thing in its window and more widgets follow it.
TEST(RadioButtonGroup, TabsFromTheCheckedButtonIntoItsField) {
    const Entries entries{button(-1, "None"), button(-1, "Factor", true), button(-1, "Length", true)};
    struct Case {
        const char* what;
        int entries_per_line;
        bool boxed;
    };
    const Case cases[] = {{"aligned columns, boxed fields", 0, true},
                          {"boxes, boxed fields", 1, true},
                          {"aligned columns, plain fields", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* group = new QVX_QT_RadioButtonGroup(&window, "loads");
        group->preinit("Loads", Qt::Vertical, c.entries_per_line, entries);
        std::vector<QVX_QT_LineEdit*> fields;
        for (const int id : {1, 2}) {
            // In the boxed cases the group is handed the holder, not the field, so it has to lead
            // the focus to the line edit inside it. The unit label beside the field takes no focus
            // by Tab.
            QWidget* holder = group->box();
            if (c.boxed) {
                holder = new QWidget(group->box());
                // A layout made with a widget as its parent installs itself there, so
                // holder->layout() finds it below.
                new QHBoxLayout(holder);
            }
            fields.push_back(new QVX_QT_LineEdit(holder, "field"));
            if (c.boxed) {
                holder->layout()->addWidget(fields.back());
                holder->layout()->addWidget(new QLabel("kN", holder));
            }
            group->setWidgetId(id, c.boxed ? holder : fields.back());
        }
        group->init(entries);
        layout->addWidget(group);
        auto* after = new QVX_QT_LineEdit(&window, "after");
        layout->addWidget(after);
        ASSERT_TRUE(qvx::testing::show_active(window));
        click(group->getRadioButtonId(1));
        group->getRadioButtonId(1)->setFocus();
        // Sends the key to whichever widget has the focus now and gives the one that has it
        // afterwards, so the four presses below form one walk, there and back.
        const auto press = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key);
            return QApplication::focusWidget();
        };
        EXPECT_EQ(press(Qt::Key_Tab), fields[0]);
        EXPECT_EQ(press(Qt::Key_Tab), after) << "the field of the button not checked is disabled";
        EXPECT_EQ(press(Qt::Key_Backtab), fields[0]);
        EXPECT_EQ(press(Qt::Key_Backtab), group->getRadioButtonId(1));
    }
}

TEST(RadioButtonGroup, WrapsItsEntriesIntoRowsOrColumns) {
    const Entries four{button(-1, "one"), button(-1, "two"), button(-1, "three"), button(-1, "four")};
    QVX_QT_RadioButtonGroup rows(four, nullptr, "rows", Qt::Horizontal, 2);
    // Four entries at two per line: the rows read "one two" over "three four", while the columns
    // hold "one" above "two", with "three" and "four" to their right. Entry 2 therefore starts the
    // second line in both groups.
    QVX_QT_RadioButtonGroup columns(four, nullptr, "columns", Qt::Vertical, 2);
    for (QVX_QT_RadioButtonGroup* group : {&rows, &columns}) {
        group->show();
        // Positions are read only once the groups are on the screen, as the layout places the
        // buttons when they are shown.
        ASSERT_TRUE(qvx::testing::exposed(group));
    }
    const auto at = [](const QVX_QT_RadioButtonGroup& group, int number) {
        return group.getRadioButton(number)->geometry().topLeft();
    };
    EXPECT_EQ(at(rows, 0).y(), at(rows, 1).y());
    EXPECT_LT(at(rows, 0).x(), at(rows, 1).x());
    EXPECT_LT(at(rows, 1).y(), at(rows, 2).y());
    EXPECT_EQ(at(rows, 0).x(), at(rows, 2).x());
    EXPECT_EQ(at(columns, 0).x(), at(columns, 1).x());
    EXPECT_LT(at(columns, 0).y(), at(columns, 1).y());
    EXPECT_LT(at(columns, 1).x(), at(columns, 2).x());
    EXPECT_EQ(at(columns, 0).y(), at(columns, 2).y());
}

// In aligned columns where some widgets have a label and others not, or where a label entry ends a column,
// each entry takes cells past the widgets of those before it, so no button, label or widget lies over another.
TEST(RadioButtonGroup, LaysNoEntryOverAnotherInAlignedColumns) {
    struct Case {
        Qt::Orientation orientation;
        int entries_per_line;
        Entries entries;
    };
    // In the first case a button whose widget has a label is followed by one whose widget has
    // none, so the entries need different numbers of cells. In the second, a label entry is the
    // last of its column, and the next column holds a button with label and widget.
    const Case cases[] = {
        {Qt::Horizontal,
         0,
         {button(-1, "with", true, "label"), button(-1, "without", true), button(-1, "next", true),
          button(-1, "last")}},
        {Qt::Vertical,
         2,
         {button(-1, "with", true, "label"), label_entry("note"), button(-1, "next", true, "label"),
          button(-1, "last")}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.orientation);
        QVX_QT_RadioButtonGroup group(nullptr, "aligned");
        group.preinit("Aligned", each.orientation, each.entries_per_line, each.entries);
        for (int number = 0; number < static_cast<int>(each.entries.size()); ++number) {
            if (each.entries[number].bWidget) {
                group.setWidget(number, new QVX_QT_LineEdit(group.box(), "edit"));
            }
        }
        group.init(each.entries);
        group.show();
        ASSERT_TRUE(qvx::testing::exposed(&group));
        std::vector<QWidget*> shown;
        for (int number = 0; number < static_cast<int>(each.entries.size()); ++number) {
            // An entry has only some of these three: a label entry has no button, and a button may
            // lack a widget or a label. The null ones are left out.
            for (QWidget* widget : {static_cast<QWidget*>(group.getRadioButton(number)), group.getWidget(number),
                                    static_cast<QWidget*>(group.getLabel(number))}) {
                if (widget != nullptr) {
                    shown.push_back(widget);
                }
            }
        }
        for (std::size_t one = 0; one < shown.size(); ++one) {
            for (std::size_t other = one + 1; other < shown.size(); ++other) {
                // geometry() is relative to the parent, so the comparison relies on these widgets
                // all lying in the same box. Starting at one + 1 compares each pair once and no
                // widget with itself.
                EXPECT_FALSE(shown[one]->geometry().intersects(shown[other]->geometry())) << one << " and " << other;
            }
        }
    }
}

TEST(RadioButtonGroup, WidensAColumnForASpacer) {
    // The spacer is no button and is not counted, but it takes the second place in the row. Its
    // text is only measured: column 1 gets that width as its minimum, and column 0 keeps the
    // default of 0.
    QVX_QT_RadioButtonGroup group({button(-1, "a"), button(-2, "a rather long spacer text"), button(-1, "b")}, nullptr,
                                  "spaced", Qt::Horizontal, -1);
    EXPECT_EQ(group.count(), 2);
    auto* grid = static_cast<QGridLayout*>(group.box()->layout());
    EXPECT_EQ(grid->columnMinimumWidth(1), group.fontMetrics().horizontalAdvance("a rather long spacer text"));
    EXPECT_EQ(grid->columnMinimumWidth(0), 0);
}

TEST(RadioButton, SavesWhetherItIsChecked) {
    QVX_QT_GroupBox box(nullptr, "box");
    auto* checked = new QVX_QT_RadioButton("A", &box, "rbA");
    auto* other = new QVX_QT_RadioButton("B", &box, "rbB");
    checked->setChecked(true);
    // The box joins the states of the radio buttons in it, each as a space, the object name,
    // "_radio" and 1 or 0 in brackets.
    EXPECT_EQ(box.writeXMLstring(), " rbA_radio(1) rbB_radio(0)");
    box.readXMLstring(" rbA_radio(0) rbB_radio(1)");
    EXPECT_TRUE(other->isChecked());
    // "x" is neither 0 nor 1, so B stays checked.
    box.readXMLstring(" rbB_radio(x)");
    EXPECT_TRUE(other->isChecked());
    EXPECT_EQ(checked->focusPolicy(), Qt::StrongFocus);
}

TEST(TabWidget, SavesItsCurrentPage) {
    QVX_QT_TabWidget tabs(nullptr, "tabs");
    for (const char* title : {"one", "two", "three"}) {
        tabs.addTab(new QWidget, title);
    }
    tabs.setCurrentIndex(2);
    EXPECT_EQ(tabs.writeXMLstring(), " tabs_tab(2)");
    tabs.readXMLstring(" tabs_tab(1)");
    EXPECT_EQ(tabs.currentIndex(), 1);
    // Pages count from 0, so three tabs end at 2. An index of 9 is ignored rather than cut down to
    // the last page, and the blank after the bracket does no harm.
    tabs.readXMLstring(" tabs_tab(9) ");
    EXPECT_EQ(tabs.currentIndex(), 1);

    // Unlike the radio buttons above, a tab widget adds nothing to the string of the box around
    // it.
    QVX_QT_GroupBox box(nullptr, "box");
    new QVX_QT_TabWidget(&box, "inner");
    EXPECT_EQ(box.writeXMLstring(), "") << "its owner saves it";
}

}  // namespace
