// The plain check box and radio-button group.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/editors/simple_choices.h>

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

// The type checks come first because boost::any_cast by value throws on a type mismatch; an empty
// or foreign value thus compares as unequal instead of throwing.
bool int_equal(const boost::any& a, const boost::any& b) {
    return a.type() == typeid(int) && b.type() == typeid(int) && boost::any_cast<int>(a) == boost::any_cast<int>(b);
}

// Unlike int_equal this has no type check, so both values must hold an int or the cast throws
// boost::bad_any_cast.
bool int_less(const boost::any& a, const boost::any& b) {
    return boost::any_cast<int>(a) < boost::any_cast<int>(b);
}

// The search covers all descendants, so given a dialog it also finds buttons of several groups;
// names must then differ between the groups. Callers use the result unchecked, so a misspelt name
// crashes the test instead of failing it.
QRadioButton* button_named(QWidget& group, const QString& name) {
    for (QRadioButton* button : group.findChildren<QRadioButton*>()) {
        if (button->text() == name) {
            return button;
        }
    }
    return nullptr;
}

// The order matters: the first pair supplies the value read when no button is checked, and the
// grid test expects the buttons in this order.
const NamedValueList kChoices = {{QStringLiteral("one"), 1}, {QStringLiteral("two"), 2}, {QStringLiteral("three"), 3}};

TEST(SimpleRadioButtonGroup, SelectsAndReadsTheCheckedValue) {
    for (const bool with_group_box : {true, false}) {
        SCOPED_TRACE(with_group_box);
        QWidget parent;
        auto* group = SimpleRadioButtonGroup::create(QStringLiteral("Count"), kChoices, &int_equal, &int_less,
                                                     &parent, nullptr, with_group_box, true);
        EXPECT_EQ(group->findChildren<QGroupBox*>().size(), with_group_box ? 1 : 0);
        // Without a layouter the group lays out its buttons itself, with or without the box.
        ASSERT_NE(group->layout(), nullptr);
        testing::AssertionRecorder recorder;
        EXPECT_EQ(boost::any_cast<int>(group->getSelectedValue()), 1);  // none checked: the first pair
        EXPECT_EQ(recorder.take(), std::vector<std::string>{"false"});
        group->setSelected(3);
        EXPECT_TRUE(button_named(*group, QStringLiteral("three"))->isChecked());
        EXPECT_EQ(boost::any_cast<int>(group->getSelectedValue()), 3);
        group->setSelected(7);
        // The failed lookup of 7 is the only entry here although "false" was recorded earlier, so
        // take() also empties the recorder. The check on "three" stays, and the next read gives 3.
        EXPECT_EQ(recorder.take(), std::vector<std::string>{"it != m_value2button.end()"});
        EXPECT_EQ(boost::any_cast<int>(group->getSelectedValue()), 3);
    }
}

TEST(SimpleRadioButtonGroup, EnablesSingleValuesOrAll) {
    QWidget parent;
    auto* group =
        SimpleRadioButtonGroup::create(QString(), kChoices, &int_equal, &int_less, &parent, nullptr, false, false);
    group->setValueEnabled(2, false);
    EXPECT_FALSE(button_named(*group, QStringLiteral("two"))->isEnabled());
    EXPECT_TRUE(button_named(*group, QStringLiteral("one"))->isEnabled());
    // Enabling all values overrides the single disabling of 2; the group doesn't keep that earlier
    // state.
    group->setValuesEnabled(true);
    EXPECT_TRUE(button_named(*group, QStringLiteral("two"))->isEnabled());
}

TEST(SimpleRadioButtonGroup, ALaterEquivalentValueTakesTheLookup) {
    QWidget parent;
    const NamedValueList twice = {{QStringLiteral("first"), 1}, {QStringLiteral("again"), 1}};
    VBoxLayouter layouter;
    auto* group = SimpleRadioButtonGroup::create(QStringLiteral("Twice"), twice, &int_equal, &int_less, &parent,
                                                 &layouter, true, true);
    // Both pairs get a button, but the value 1 leads to the one built last, so "again" is checked
    // and "first" is not.
    group->setSelected(1);
    EXPECT_TRUE(button_named(*group, QStringLiteral("again"))->isChecked());
    EXPECT_FALSE(button_named(*group, QStringLiteral("first"))->isChecked());
    // This layouter got no onCreate from the test, and with a group box its layout ends up on that
    // box.
    EXPECT_EQ(layouter.layout()->parentWidget(), group->findChild<QGroupBox*>());
}

TEST(SimpleRadioButtonGroup, WithoutAGroupBoxACallersLayouterKeepsItsLayout) {
    QWidget dialog;
    // The layouter is driven in a fixed sequence: onCreate with the target widget, then the
    // additions, the caption's before the group's so that it takes column 0, then onFinish.
    GridLayouter layouter(Horizontal);
    layouter.onCreate(&dialog);
    auto* caption = new QLabel(QStringLiteral("Count:"), &dialog);
    layouter.onAdd(caption);
    auto* group = SimpleRadioButtonGroup::create(QString(), kChoices, &int_equal, &int_less, &dialog, &layouter,
                                                 false, true);
    layouter.onFinish();
    EXPECT_EQ(layouter.layout()->parentWidget(), &dialog);
    ASSERT_EQ(layouter.layout()->count(), 4);  // the caption and the three buttons in one row
    for (int column = 1; column < 4; ++column) {
        auto* button = qobject_cast<QRadioButton*>(layouter.layout()->itemAtPosition(0, column)->widget());
        ASSERT_NE(button, nullptr);
        // Column 0 holds the caption, so the index is shifted by one: column 1 shows kChoices[0],
        // "one".
        EXPECT_EQ(button->text(), kChoices[static_cast<std::size_t>(column - 1)].first);
    }
    // The buttons sit in the dialog's layout, so the group itself has none, though it still
    // selects and reads them.
    EXPECT_EQ(group->layout(), nullptr);
    group->setSelected(2);
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    // QPixmap::save doesn't create missing directories, so the path has to exist first.
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    dialog.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/radio_group_in_grid.png"));
    auto* first = qobject_cast<QRadioButton*>(layouter.layout()->itemAtPosition(0, 1)->widget());
    // The click goes near the left edge, on the indicator, because a radio button stretched by its
    // layout need not react at its centre.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(6, first->height() / 2));
    EXPECT_EQ(boost::any_cast<int>(group->getSelectedValue()), 1);
}

// Two groups placed by one layouter share a widget; a click or an arrow key in one leaves the other's choice.
TEST(SimpleRadioButtonGroup, GroupsInOneCallersLayoutKeepTheirOwnChoices) {
    // Qt makes radio buttons with a common parent widget exclusive by default, so two groups in
    // one dialog could uncheck each other; both settings of the flag must prevent that.
    for (const bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive);
        QWidget dialog;
        VBoxLayouter layouter;
        layouter.onCreate(&dialog);
        auto* numbers = SimpleRadioButtonGroup::create(QString(), kChoices, &int_equal, &int_less, &dialog, &layouter,
                                                       false, exclusive);
        const NamedValueList colours = {{QStringLiteral("red"), 10}, {QStringLiteral("green"), 20}};
        auto* paints = SimpleRadioButtonGroup::create(QString(), colours, &int_equal, &int_less, &dialog, &layouter,
                                                      false, exclusive);
        layouter.onFinish();
        dialog.show();
        ASSERT_TRUE(qvx::testing::exposed(&dialog));
        // "two" belongs to the first group and "red" to the second, so the second click would
        // clear "two" if the groups were mixed.
        for (const QString& name : {QStringLiteral("two"), QStringLiteral("red")}) {
            QRadioButton* button = button_named(dialog, name);
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        }
        EXPECT_EQ(boost::any_cast<int>(numbers->getSelectedValue()), 2);
        EXPECT_EQ(boost::any_cast<int>(paints->getSelectedValue()), 10);
        QRadioButton* green = button_named(dialog, QStringLiteral("green"));
        green->setFocus();
        // "green" is the lower button of its group, so Up leads to "red" and must not carry on
        // into the numbers, which still read 2.
        QTest::keyClick(green, Qt::Key_Up);
        EXPECT_TRUE(button_named(dialog, QStringLiteral("red"))->isChecked());
        EXPECT_EQ(boost::any_cast<int>(numbers->getSelectedValue()), 2);
    }
}

// A caller's layouter puts the buttons in its own widget; when that widget goes first, the group has no buttons left
// and says so, where it reached into the freed buttons.
TEST(SimpleRadioButtonGroup, OutlivesButtonsDeletedWithTheCallersWidget) {
    QWidget dialog;
    auto* page = new QWidget(&dialog);
    VBoxLayouter layouter;
    layouter.onCreate(page);
    auto* group =
        SimpleRadioButtonGroup::create(QString(), kChoices, &int_equal, &int_less, &dialog, &layouter, false, true);
    layouter.onFinish();
    group->setSelected(2);
    // The buttons die with the page, while the group, created with the dialog as parent, lives on.
    delete page;
    testing::AssertionRecorder recorder;
    group->setValuesEnabled(false);
    group->setValueEnabled(2, true);
    group->setSelected(3);
    // The earlier choice of 2 went with its button, so the read falls back to the first pair,
    // whose value the group still holds.
    EXPECT_EQ(boost::any_cast<int>(group->getSelectedValue()), 1);
    // setValuesEnabled adds nothing here, having no buttons to visit; the two failed lookups come
    // from setValueEnabled and setSelected, and "false" from the read with nothing checked.
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"it != m_value2button.end()", "it != m_value2button.end()",
                                                         "false"}));
}

TEST(SimpleRadioButtonGroup, ReportsMissingArgumentsAndStillBuilds) {
    testing::AssertionRecorder recorder;
    // With no parent to delete the group, the test has to own it.
    auto group = std::unique_ptr<SimpleRadioButtonGroup>(
        SimpleRadioButtonGroup::create(QString(), {}, nullptr, AnyLessFn(), nullptr, nullptr, false, true));
    EXPECT_NE(group, nullptr);
    // Creation carries on after each failed check, so all the reports appear, and their order is
    // part of the expectation.
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"parent", "!values.empty()", "equalFn", "lessFn",
                                                         "m_fn", "!m_values.empty()"}));
    // With no first pair to fall back on, the result is an empty boost::any, which a caller must
    // test for before casting.
    EXPECT_TRUE(group->getSelectedValue().empty());
}

TEST(SimpleCheckBox, ReadsAndSetsItsState) {
    testing::AssertionRecorder recorder;
    // A missing parent is reported but the check box is still built, whereas SimpleEnumBox::create
    // returns null in that case.
    std::unique_ptr<SimpleCheckBox> orphan(SimpleCheckBox::create(QStringLiteral("alone"), nullptr));
    EXPECT_NE(orphan, nullptr);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"parent"});
    orphan->setChecked(true);
    EXPECT_TRUE(orphan->isChecked());
    orphan->setChecked(false);
    EXPECT_FALSE(orphan->isChecked());
}

}  // namespace
}  // namespace qvx::qt
