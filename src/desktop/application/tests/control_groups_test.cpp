/*
 * Exercises two composite widgets: a group of check boxes that yields one number, and a table of
 * rows with a label, a widget and a unit. For the check boxes it covers the combined value, the
 * row heights and the way keyboard focus enters, crosses and leaves the group. For the rows it
 * follows the order of use: construct with descriptions, hand over widgets by position or id, call
 * init to build the grid, then enable, hide or look up rows. Helper functions shorten the
 * descriptions, and a scoped recorder catches debug assertions that a test provokes on purpose.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/assert/smart_assert.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/check_edits.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/label.h>
#include <qvx/qt/labeled_widget_group.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/line_edit.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <limits>
#include <vector>

namespace {

// Turns pairs of value and check state into box descriptions, with a label made from the value. A
// value of 0 leaves the box without a number of its own.
std::vector<StructCheckEdit> boxes_of(const std::vector<std::pair<int, bool>>& values_and_checks) {
    std::vector<StructCheckEdit> boxes;
    for (const auto& [value, checked] : values_and_checks) {
        boxes.push_back({QString("value %1").arg(value), checked, value});
    }
    return boxes;
}

TEST(CheckEdits, CombineTheCheckedBoxesIntoOneNumber) {
    struct Case {
        std::vector<std::pair<int, bool>> boxes;
        int result;
    };
    // 31 boxes without values, with the fourth checked. Its position would give 8, but the
    // expected result for so many boxes is -1.
    std::vector<std::pair<int, bool>> many(31, {0, false});
    many[3].second = true;
    // Checked values are added: 1 and 4 give 5. If a box has the value 0, the positions count
    // instead, as 1, 2, 4 and so on: the second and third box give 2 + 4 = 6. This then holds for
    // the whole group, so a checked 4 followed by a checked 0 gives 1 + 2 = 3.
    const Case cases[] = {
        {{{1, true}, {2, false}, {4, true}}, 5},
        {{{0, false}, {0, true}, {0, true}}, 6},
        {{{4, true}, {0, true}}, 3},
        {{{1, false}, {0, false}}, 0},
        {{}, 0},
        {many, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        const QVX_QT_CheckEdits group(nullptr, boxes_of(c.boxes), "options", 0);
        EXPECT_EQ(group.IsChecked(nullptr), c.result);
        // The vector starts with seven true entries, so the call must both resize it to the number
        // of boxes and overwrite the old states, even for the empty group.
        std::vector<bool> states(7, true);
        group.IsChecked(&states);
        ASSERT_EQ(states.size(), c.boxes.size());
        for (std::size_t i = 0; i < states.size(); ++i) {
            EXPECT_EQ(states[i], c.boxes[i].second);
        }
    }
}

TEST(CheckEdits, PackTheirRowsAndReportLeavingTheGroup) {
    QWidget window;
    auto* group = new QVX_QT_CheckEdits(&window, boxes_of({{1, false}, {2, false}, {4, false}}), "options", 20);
    auto* after = new QVX_QT_LineEdit(&window, "after");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(group);
    layout->addWidget(after);
    // Three rows of 20 and the margins of 2 above and below give 64, with no spacing between the
    // rows.
    EXPECT_EQ(group->maximumHeight(), 64);
    EXPECT_EQ(group->layout()->spacing(), 0);
    EXPECT_EQ(group->layout()->contentsMargins(), QMargins(2, 2, 2, 2));
    const QList<QVX_QT_CheckBox*> boxes = group->findChildren<QVX_QT_CheckBox*>();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0]->maximumHeight(), 20);

    // Keyboard focus needs an active window, so the focus checks below would mean nothing without
    // this.
    ASSERT_TRUE(qvx::testing::show_active(window));
    QSignalSpy left(group, &QVX_QT_CheckEdits::focusOut);
    // The group passes focus that is set on it to its first box.
    group->setFocus();
    EXPECT_TRUE(boxes[0]->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(boxes[1]->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Two Tabs have moved the focus between boxes of the group, which does not count as leaving
    // it. The third one goes to the next field and raises the signal once.
    EXPECT_EQ(left.count(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(left.count(), 1);
}

// Where the program hides or disables the first boxes, the Tab key and the group's own focus reach the first box
// that can take it, and pass the group by where none can, rather than stop at the field before it.
TEST(CheckEdits, TakeTheFocusThroughTheFirstBoxThatCanTakeIt) {
    QWidget window;
    auto* before = new QVX_QT_LineEdit(&window, "before");
    auto* group = new QVX_QT_CheckEdits(&window, boxes_of({{1, false}, {2, false}, {4, false}}), "options", 0);
    auto* after = new QVX_QT_LineEdit(&window, "after");
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(group), static_cast<QWidget*>(after)}) {
        layout->addWidget(widget);
    }
    const QList<QVX_QT_CheckBox*> boxes = group->findChildren<QVX_QT_CheckBox*>();
    ASSERT_EQ(boxes.size(), 3);
    ASSERT_TRUE(qvx::testing::show_active(window));

    // Both helpers start from the field before the group, so the outcome does not depend on where
    // the previous check left the focus.
    const auto tab_from_before = [&] {
        before->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    const auto focus_of_group = [&] {
        before->setFocus();
        group->setFocus();
        return QApplication::focusWidget();
    };
    boxes[0]->hide();
    EXPECT_EQ(tab_from_before(), boxes[1]);
    EXPECT_EQ(focus_of_group(), boxes[1]);
    // Hiding and disabling must both be skipped: the first box is hidden and the second disabled,
    // which leaves the third.
    boxes[1]->setEnabled(false);
    EXPECT_EQ(tab_from_before(), boxes[2]);
    EXPECT_EQ(focus_of_group(), boxes[2]);
    // No box can take the focus now, so Tab has to reach the field after the group.
    boxes[2]->hide();
    EXPECT_EQ(tab_from_before(), after);
    // A box shown again becomes the entry point at once, so the target has to follow the current
    // state of the boxes.
    boxes[0]->show();
    EXPECT_EQ(tab_from_before(), boxes[0]);
    EXPECT_EQ(focus_of_group(), boxes[0]);
}

// Describes one row. An id of -1 asks the group to number the row from the one before it, and a
// false last argument makes a row of labels without a widget.
StructLabeledWidgetGroup row(int id, const QString& left, const QString& right = QString(),
                             const QString& tip = QString(), bool widget = true) {
    StructLabeledWidgetGroup description;
    description.nId = id;
    description.strLabelLeft = left;
    description.strLabelRight = right;
    description.strTooltip = tip;
    description.bWidget = widget;
    return description;
}

// The debug-level assertions raised while it lives, as "expression @ file:line"; afterwards they go to
// standard error again.
class RecordedAssertions {
  public:
    // The list is static and outlives each recorder, so reports from an earlier one are cleared
    // first.
    RecordedAssertions() {
        reports().clear();
        qvx::smartassert::SmartAssert::regHandlerFn(qvx::smartassert::AssertionLevel::debug, record);
    }
    // The recording function is taken off before the standard error handler is registered again,
    // so later assertions no longer reach the list.
    ~RecordedAssertions() {
        using qvx::smartassert::SmartAssert;
        SmartAssert::unregHandlerFn(qvx::smartassert::AssertionLevel::debug, record);
        SmartAssert::regHandlerFn(qvx::smartassert::AssertionLevel::debug, qvx::smartassert::qvx_assert_stderr_handler);
    }
    // A copy would unregister the handler in its own destructor while the first object was still
    // recording.
    RecordedAssertions(const RecordedAssertions&) = delete;
    RecordedAssertions& operator=(const RecordedAssertions&) = delete;

    // The handler is a static function without an object to write to, so the reports are kept in a
    // list that is shared and created on first use.
    static QStringList& reports() {
        static QStringList recorded;
        return recorded;
    }

  private:
    static void record(const qvx::smartassert::SmartAssertContext& context) {
        reports() << QString("%1 @ %2:%3")
                         .arg(QString::fromStdWString(context.getExpression()),
                              QString::fromStdString(context.getFileName()))
                         .arg(context.getFileLine());
    }
};

TEST(LabeledWidgetGroup, NumbersAndNamesItsRows) {
    QVX_QT_LabeledWidgetGroup group({row(-1, "a"), row(-1, "b"), row(7, "c"), row(-1, "d")}, nullptr, "grpLoads");
    // The first row gets 0 and the next 1. The given 7 is kept, and the row after it continues
    // with 8.
    EXPECT_EQ((QList<int>{group.getId(0), group.getId(1), group.getId(2), group.getId(3)}), (QList<int>{0, 1, 7, 8}));
    // A position past the end gives -99999 as its id, and an id that no row has gives -1 as its
    // position.
    EXPECT_EQ(group.getId(4), -99999);
    EXPECT_EQ(group.getNo(5), -1);
    EXPECT_EQ(group.getName(2), "grpLoads_7");
    EXPECT_TRUE(group.getName(4).isNull());

    auto* unnamed = new QLineEdit;
    auto* placeholder = new QLineEdit;
    placeholder->setObjectName("unnamed");
    auto* blank = new QLineEdit;
    blank->setObjectName("  ");
    auto* named = new QLineEdit;
    named->setObjectName("mine");
    // Rows are reached by id or by position; id 8 is the fourth row. A widget whose name is empty,
    // blank or "unnamed" is named after the group and the row's id, while a name such as "mine" is
    // kept.
    group.setWidgetId(8, unnamed);
    group.setWidget(0, placeholder);
    group.setWidget(1, blank);
    group.setWidgetId(7, named);
    // No row has the id 99, so the group does not take this widget into a row. Its parent is the
    // group, which deletes it in the end.
    group.setWidgetId(99, new QLineEdit(&group));
    EXPECT_EQ(unnamed->objectName(), "grpLoads_8");
    EXPECT_EQ(placeholder->objectName(), "grpLoads_0");
    EXPECT_EQ(blank->objectName(), "grpLoads_1");
    EXPECT_EQ(named->objectName(), "mine");
    {
        // The two calls below assert on purpose, so the recorder must exist before them.
        const RecordedAssertions assertions;
        auto* second = new QLineEdit(&group);
        group.setWidget(2, second);
        EXPECT_EQ(group.getWidget(2), second) << "a second widget is reported and replaces the first";
        // Handing over the same widget again is also reported, since the row is already occupied.
        group.setWidgetId(8, unnamed);
        // The first report comes from the call by position and the second from the call by id.
        // Text, source name and number are compared exactly, so moving either assertion changes
        // the expected strings.
        EXPECT_EQ(RecordedAssertions::reports(),
                  (QStringList{"m_pData->strcWGP[no].pWidget == NULL @ lib/qt/src/labeledwidgetgroup:267",
                               "m_pData->strcWGP[no].pWidget == NULL @ lib/qt/src/labeledwidgetgroup:278"}));
    }
    // Building the rows moves the widgets into the group's box, which becomes their parent and so
    // their owner.
    group.init();
    EXPECT_EQ(group.getWidgetId(8), unnamed);
    EXPECT_EQ(unnamed->parentWidget(), group.box());

    // The second row is numbered 4 from its predecessor, the same id that the third row is given.
    // A lookup by id then finds the earlier row, at position 1.
    QVX_QT_LabeledWidgetGroup twice({row(3, "x"), row(-1, "y"), row(4, "z")}, nullptr, "twice");
    EXPECT_EQ(twice.getNo(4), 1);
    EXPECT_EQ(twice.getLabelLeftFromStructId(4), "y");

    // A group without rows has no box. Queries on it return null, and switching it has to pass
    // without doing anything.
    QVX_QT_LabeledWidgetGroup plain(nullptr, "plain");
    EXPECT_EQ(plain.count(), 0);
    EXPECT_EQ(plain.box(), nullptr);
    EXPECT_EQ(plain.getWidget(0), nullptr);
    plain.setAllEnabled(false);
}

// Past the largest id a row numbered from its predecessor takes the lowest id no row of the table has, nor
// any row numbered on from a given id.
TEST(LabeledWidgetGroup, NumbersRowsPastTheLargestIdWithFreeIds) {
    constexpr int most = std::numeric_limits<int>::max();
    struct Case {
        std::vector<int> given;
        QList<int> ids;
    };
    // In {most, -1, 0, -1} the last row continues from 0 to 1, so the second must avoid both and
    // gets 2. In the last case 1 is followed by 2 and 3, since -5 is treated like -1. That leaves
    // 0 for the second row and 4 for the third.
    const Case cases[] = {
        {{most, -1}, {most, 0}},
        {{most, -1, -1, 0}, {most, 1, 2, 0}},
        {{most, -1, -1, 1}, {most, 0, 2, 1}},
        {{most, -1, 4, -1}, {most, 0, 4, 5}},
        {{0, 1, most, -1, 3}, {0, 1, most, 2, 3}},
        {{most - 1, -1, -1}, {most - 1, most, 0}},
        {{most, -1, 0, -1}, {most, 2, 0, 1}},
        {{most, -1, -1, 1, -1, -5}, {most, 0, 4, 1, 2, 3}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.given));
        QVX_QT_LabeledWidgetGroup::Rows rows;
        for (const int id : each.given) {
            rows.push_back(row(id, "text"));
        }
        QVX_QT_LabeledWidgetGroup group(rows, nullptr, "grp");
        QList<int> ids;
        for (int index = 0; index < group.count(); ++index) {
            ids << group.getId(index);
        }
        EXPECT_EQ(ids, each.ids);
        // Setting a widget by the second row's id must reach that very row, which would fail if an
        // earlier row had the same id.
        auto* edit = new QLineEdit(&group);
        group.setWidgetId(each.ids[1], edit);
        EXPECT_EQ(group.getWidget(1), edit);
        EXPECT_EQ(edit->objectName(), "grp_" + QString::number(each.ids[1]));
    }
}

TEST(LabeledWidgetGroup, LaysOutLabelsWidgetsAndUnitsInAGrid) {
    // The second row has no left label, but the first has one, so column 0 stays reserved and the
    // unit is in column 2 for both.
    QVX_QT_LabeledWidgetGroup titled("Loads", {row(-1, "Load", "kN", "Dead load"), row(-1, "", "m")}, nullptr, "g");
    auto* load = new QLineEdit;
    auto* length = new QLineEdit;
    length->setToolTip("own tip");
    titled.setWidget(0, load);
    titled.setWidget(1, length);
    titled.init();
    auto* grid = static_cast<QGridLayout*>(titled.box()->layout());
    int line = 0;
    int column = 0;
    int span = 0;
    // The spans are not checked, so one variable receives both.
    grid->getItemPosition(grid->indexOf(load), &line, &column, &span, &span);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 1);
    grid->getItemPosition(grid->indexOf(titled.getLabelRight(1)), &line, &column, &span, &span);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 2);
    // The row's tip goes to its label and to a widget without a tip of its own. A widget that has
    // one keeps it and passes it to the unit label.
    EXPECT_EQ(load->toolTip(), "Dead load");
    EXPECT_EQ(titled.getLabelLeft(0)->toolTip(), "Dead load");
    EXPECT_EQ(titled.getLabelRight(1)->toolTip(), "own tip");
    EXPECT_EQ(titled.getLabelLeft(1), nullptr);
    EXPECT_EQ(titled.box()->styleSheet(), "");

    QVX_QT_LabeledWidgetGroup bare({row(-1, "", "kN", "tip")}, nullptr, "bare");
    auto* edit = new QLineEdit;
    bare.setWidget(0, edit);
    bare.init(true);
    EXPECT_EQ(edit->toolTip(), "");
    EXPECT_EQ(bare.box()->styleSheet(), "QVX_QT_GroupBox { border: 0px; }");
    auto* bare_grid = static_cast<QGridLayout*>(bare.box()->layout());
    bare_grid->getItemPosition(bare_grid->indexOf(edit), &line, &column, &span, &span);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 0);

    // With no widget to wait for, the constructor builds the labels without a call to init. The
    // right text takes column 0 because nothing stands before it.
    QVX_QT_LabeledWidgetGroup texts({row(-1, "", "right only", "", false)}, nullptr, "texts");
    ASSERT_NE(texts.getLabelRight(0), nullptr) << "built at once without widgets";
    auto* texts_grid = static_cast<QGridLayout*>(texts.box()->layout());
    texts_grid->getItemPosition(texts_grid->indexOf(texts.getLabelRight(0)), &line, &column, &span, &span);
    EXPECT_EQ(column, 0);
}

TEST(LabeledWidgetGroup, DescribesEnablesAndHidesWholeRows) {
    QVX_QT_LabeledWidgetGroup group({row(-1, "left", "right", "tip"), row(-1, "left", "right"), row(-1, "", "right")},
                                    nullptr, "g");
    // The description of a row is its tip if it has one, otherwise the left label, otherwise the
    // right.
    EXPECT_EQ(group.getStringFromStruct(0), "tip");
    EXPECT_EQ(group.getStringFromStruct(1), "left");
    EXPECT_EQ(group.getStringFromStruct(2), "right");
    EXPECT_EQ(group.getStringFromStructId(2), "right");
    auto* edit = new QLineEdit;
    group.setWidget(0, edit);
    group.init();
    group.show();
    // Disabling a row affects its widget and both labels, but not the next row.
    group.setDisabled(0, true);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(group.getLabelLeft(0)->isEnabled());
    EXPECT_FALSE(group.getLabelRight(0)->isEnabled());
    EXPECT_TRUE(group.getLabelLeft(1)->isEnabled());
    group.setAllEnabled(true);
    EXPECT_TRUE(edit->isEnabled());
    group.setHideId(0, true);
    EXPECT_TRUE(edit->isHidden());
    // isHidden tells whether the widget itself was hidden, so the result does not depend on the
    // state of the window around it.
    EXPECT_TRUE(group.getLabelRight(0)->isHidden());
    group.setAllShow(true);
    EXPECT_FALSE(edit->isHidden());
    group.setEnabled(false);
    EXPECT_FALSE(group.isEnabled());
}

// A row widget or label that the program deletes, before or after the rows are built, is no longer handed out or
// switched, and the rest of the group goes on as before.
TEST(LabeledWidgetGroup, HandsOutNoWidgetDeletedSinceItWasHandedOver) {
    QVX_QT_LabeledWidgetGroup group({row(-1, "a", "m"), row(-1, "b", "kN"), row(-1, "c")}, nullptr, "g");
    auto* gone_early = new QLineEdit;
    auto* gone_late = new QLineEdit;
    auto* kept = new QLineEdit;
    group.setWidget(0, gone_early);
    group.setWidget(1, gone_late);
    group.setWidget(2, kept);
    // The row was given this widget but is not built yet, so init has to cope with an entry whose
    // widget is gone.
    delete gone_early;
    group.init();
    group.show();
    // This one is deleted after the rows are built, as is a label, so the group must notice
    // deletions at both stages.
    delete gone_late;
    delete group.getLabelRight(0);
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(group.getWidget(index), nullptr);
    }
    EXPECT_EQ(group.getLabelRight(0), nullptr);
    // Switching the whole group has to step over the deleted entries to reach the third row. In
    // the second row the left label has outlived its widget and is still switched.
    group.setAllDisabled(true);
    group.setAllHide(true);
    EXPECT_FALSE(kept->isEnabled());
    EXPECT_TRUE(kept->isHidden());
    EXPECT_TRUE(group.getLabelLeft(1)->isHidden());
    // Recording starts before the new widget is handed over, so an assertion about an occupied row
    // would show up in the list.
    const RecordedAssertions assertions;
    auto* again = new QLineEdit;
    group.setWidgetId(1, again);
    EXPECT_EQ(group.getWidgetId(1), again);
    EXPECT_TRUE(RecordedAssertions::reports().isEmpty()) << "a deleted widget leaves its row free";
}

}  // namespace
