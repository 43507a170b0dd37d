// The plain check box and radio-button group.

#include <gtest/gtest.h>
#include <qvx/editors/simple_choices.h>

#include <QGroupBox>
#include <QVBoxLayout>
#include <QRadioButton>

#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

bool int_equal(const boost::any& a, const boost::any& b) {
    return a.type() == typeid(int) && b.type() == typeid(int) && boost::any_cast<int>(a) == boost::any_cast<int>(b);
}

bool int_less(const boost::any& a, const boost::any& b) {
    return boost::any_cast<int>(a) < boost::any_cast<int>(b);
}

QRadioButton* button_named(QWidget& group, const QString& name) {
    for (QRadioButton* button : group.findChildren<QRadioButton*>()) {
        if (button->text() == name) {
            return button;
        }
    }
    return nullptr;
}

const NamedValueList kChoices = {{QStringLiteral("one"), 1}, {QStringLiteral("two"), 2}, {QStringLiteral("three"), 3}};

TEST(SimpleRadioButtonGroup, SelectsAndReadsTheCheckedValue) {
    for (const bool with_group_box : {true, false}) {
        SCOPED_TRACE(with_group_box);
        QWidget parent;
        auto* group = SimpleRadioButtonGroup::create(QStringLiteral("Count"), kChoices, &int_equal, &int_less,
                                                     &parent, nullptr, with_group_box, true);
        EXPECT_EQ(group->findChildren<QGroupBox*>().size(), with_group_box ? 1 : 0);
        ASSERT_NE(group->layout(), nullptr);
        testing::AssertionRecorder recorder;
        EXPECT_EQ(boost::any_cast<int>(group->getSelectedValue()), 1);  // none checked: the first pair
        EXPECT_EQ(recorder.take(), std::vector<std::string>{"false"});
        group->setSelected(3);
        EXPECT_TRUE(button_named(*group, QStringLiteral("three"))->isChecked());
        EXPECT_EQ(boost::any_cast<int>(group->getSelectedValue()), 3);
        group->setSelected(7);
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
    group->setValuesEnabled(true);
    EXPECT_TRUE(button_named(*group, QStringLiteral("two"))->isEnabled());
}

TEST(SimpleRadioButtonGroup, ALaterEquivalentValueTakesTheLookup) {
    QWidget parent;
    const NamedValueList twice = {{QStringLiteral("first"), 1}, {QStringLiteral("again"), 1}};
    VBoxLayouter layouter;
    auto* group = SimpleRadioButtonGroup::create(QStringLiteral("Twice"), twice, &int_equal, &int_less, &parent,
                                                 &layouter, true, true);
    group->setSelected(1);
    EXPECT_TRUE(button_named(*group, QStringLiteral("again"))->isChecked());
    EXPECT_FALSE(button_named(*group, QStringLiteral("first"))->isChecked());
    EXPECT_EQ(layouter.layout()->parentWidget(), group->findChild<QGroupBox*>());
}

TEST(SimpleRadioButtonGroup, ReportsMissingArgumentsAndStillBuilds) {
    testing::AssertionRecorder recorder;
    auto group = std::unique_ptr<SimpleRadioButtonGroup>(
        SimpleRadioButtonGroup::create(QString(), {}, nullptr, AnyLessFn(), nullptr, nullptr, false, true));
    EXPECT_NE(group, nullptr);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"parent", "!values.empty()", "equalFn", "lessFn",
                                                         "m_fn", "!m_values.empty()"}));
    EXPECT_TRUE(group->getSelectedValue().empty());
}

TEST(SimpleCheckBox, ReadsAndSetsItsState) {
    testing::AssertionRecorder recorder;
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
