// The read pass of every multi-edit control, and what each does beyond it.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <boost/make_shared.hpp>
#include <qvx/editors/integer_validator.h>
#include <qvx/editors/multi_edit_choices.h>
#include <qvx/editors/multi_edit_enum_box.h>
#include <qvx/editors/multi_edit_line_edit.h>
#include <qvx/editors/numeric_validators.h>
#include <qvx/editors/text_validators.h>
#include <qvx/editors/unit_validator.h>
#include <qvx/editors/value_changes.h>
#include <qvx/editors/value_history.h>
#include <qvx/environment/environment.h>
#include <qvx/qt/combo_box.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/edit_popups.h"
#include "qvx/editors/line_edit_impl.h"
#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

// Checks controls that edit one property of several objects at once. A caller resets a control,
// reads one value per object into it and then asks for the common value, which is empty once the
// values differ. One table of makers sends the different kinds of control through the same pass;
// the later tests drive single controls by simulated keys and clicks and look at shortened texts,
// undo, copied state, buttons, list entries and saving. Values travel as boost::any, so the type
// counts as well as the number. Most controls belong to a parent widget local to the test, and the
// parent deletes them.
bool double_equal(const boost::any& a, const boost::any& b) {
    // Two empty values are equal, and an empty one differs from a filled one. The read pass
    // depends on this when an object has no value.
    if (a.empty() || b.empty()) {
        return a.empty() && b.empty();
    }
    // The types are compared first because any_cast throws bad_any_cast on a mismatch. An int 2
    // and a double 2.0 are therefore unequal, and doubles must match exactly, without a tolerance.
    return a.type() == typeid(double) && b.type() == typeid(double) &&
           boost::any_cast<double>(a) == boost::any_cast<double>(b);
}

// Unlike double_equal this does not look at the types first: an empty value or one of another type
// makes any_cast throw. It suits the radio group, whose entries come from kNumbers and are
// doubles.
bool double_less(const boost::any& a, const boost::any& b) {
    return boost::any_cast<double>(a) < boost::any_cast<double>(b);
}

// The pass rows of the enum box and the radio group read exactly these two numbers, so both have
// an entry. The test of values without an entry relies on 7.0 not being listed here.
const NamedValueList kNumbers = {{QStringLiteral("one and a half"), 1.5}, {QStringLiteral("two"), 2.0}};

// findChild searches the whole subtree and returns null where there is no line edit. The callers
// use the result unchecked, so the widget passed in must contain one.
QLineEdit* field_of(QWidget* widget) {
    return widget->findChild<QLineEdit*>();
}

// One control seen from two sides, as a widget and as the multi-edit base. The raw pointers are
// borrowed: a widget lives as long as the parent given to the maker, and a control without a
// widget lives as long as `owned`.
struct Control {
    QWidget* widget;
    MultiEditControlBase* control;
    std::shared_ptr<MultiEditValue> owned = nullptr;  // a control without a widget
};

// `first` and `differing` must be unequal under the comparison of the row's control, or the pass
// would not reach the varies state. The display check receives the row's widget, which is null for
// a control without one.
struct PassRow {
    const char* name;
    std::function<Control(QWidget* parent)> make;
    boost::any first, differing;
    std::function<void(QWidget*)> expect_varies_display;
};

// Builds a fresh table on each call, but no control yet: a control comes into being when `make`
// runs with the parent of the current round, so no state passes from one row or test to the next.
std::vector<PassRow> pass_rows() {
    return {
        {"line edit",
         [](QWidget* parent) {
             auto* edit = MultiEditLineEdit::create(parent, QString(), new DoubleEditValidator(), 0, Horizontal);
             return Control{edit, edit};
         },
         1.5, 2.0, [](QWidget* widget) { EXPECT_EQ(field_of(widget)->text(), getVariesString()); }},
        {"enum box",
         [](QWidget* parent) {
             auto* box = MultiEditEnumBox::create(parent, QString(), &double_equal);
             box->setValues(kNumbers);
             return Control{box, box};
         },
         1.5, 2.0,
         [](QWidget* widget) {
             // The enum box shows differing values through an entry with an id of its own, so the
             // check asks for the id and not for a text.
             EXPECT_EQ(widget->findChild<QVX_QT4_ComboBox*>()->getCurrentId(), QVX_QT4_ComboBox::getVariousId());
         }},
        {"check box",
         [](QWidget* parent) {
             auto* box = MultiEditCheckBox::create(QStringLiteral("flag"), parent);
             return Control{box, box};
         },
         true, false,
         [](QWidget* widget) { EXPECT_EQ(widget->findChild<QCheckBox*>()->checkState(), Qt::PartiallyChecked); }},
        {"radio group",
         [](QWidget* parent) {
             auto* group = MultiEditRadioButtonGroup::create(QStringLiteral("n"), kNumbers, &double_equal,
                                                             &double_less, parent, nullptr, true, true);
             return Control{group, group};
         },
         1.5, 2.0,
         [](QWidget* widget) {
             // A radio group has no button for differing values; it shows them by leaving its
             // buttons unchecked.
             for (QRadioButton* button : widget->findChildren<QRadioButton*>()) {
                 EXPECT_FALSE(button->isChecked()) << button->text().toStdString();
             }
         }},
        {"group box",
         [](QWidget* parent) {
             auto* box = MultiEditGroupBox::create(QStringLiteral("switch"), parent);
             return Control{box, box};
         },
         true, false, [](QWidget* widget) { EXPECT_FALSE(widget->isEnabled()); }},
        {"value",
         [](QWidget*) {
             auto value = std::make_shared<MultiEditValue>(&double_equal);
             // The third member shares ownership, so the raw control pointer stays good after the
             // local pointer is gone. There is no widget, which is why the test looks for null
             // before it casts.
             return Control{nullptr, value.get(), value};
         },
         1.5, 2.0, [](QWidget*) {}},
    };
}

// The rows hold either bools or doubles. A pair of bools is compared here; everything else goes to
// double_equal, where a mixed pair is unequal by its type and two empty values are equal.
bool same_value(const boost::any& a, const boost::any& b) {
    if (a.type() == typeid(bool) && b.type() == typeid(bool)) {
        return boost::any_cast<bool>(a) == boost::any_cast<bool>(b);
    }
    return double_equal(a, b);
}

// Takes each row through the same sequence: two equal values, a differing one, the first again, a
// value set by the caller, and a new pass. Each stage starts from the state the one before it
// left, so the order matters.
TEST(MultiEditControls, AReadPassShowsTheCommonValueOrTheVariesState) {
    for (const PassRow& row : pass_rows()) {
        SCOPED_TRACE(row.name);
        QWidget parent;
        const Control made = row.make(&parent);
        MultiEditControlBase& control = *made.control;
        if (made.widget) {
            // Code that holds nothing but a QWidget pointer must reach the same base object that
            // the maker returned.
            EXPECT_EQ(qobject_cast<MultiEditControlBase*>(made.widget), &control);
        }

        control.reset();
        control.readValue(row.first);
        control.readValue(row.first);
        EXPECT_FALSE(control.dataVaries());
        EXPECT_TRUE(same_value(control.getCurrentValue(), row.first));

        // After 1.5, 1.5 the third value 2.0 ends the agreement. The current value turns empty
        // rather than staying at the value read first.
        control.readValue(row.differing);
        EXPECT_TRUE(control.dataVaries());
        EXPECT_TRUE(control.getCurrentValue().empty());
        row.expect_varies_display(made.widget);
        // The varies state lasts for the rest of the pass: with 1.5, 1.5, 2.0, 1.5 the last value
        // equals the first, but one object still differs.
        control.readValue(row.first);
        EXPECT_TRUE(control.dataVaries());

        // A value set by the caller stands for all the objects, so it ends the varies state
        // without a reset.
        control.setValue(row.differing);
        EXPECT_FALSE(control.dataVaries());
        EXPECT_TRUE(same_value(control.getCurrentValue(), row.differing));

        // A pass of one single value is enough for a common value; nothing of the earlier
        // differing pass may survive the reset.
        control.reset();
        control.readValue(row.differing);
        EXPECT_TRUE(same_value(control.getCurrentValue(), row.differing));
    }
    // A plain widget is no multi-edit control and the cast has to answer null. The temporary
    // widget lives until the cast is done.
    EXPECT_EQ(qobject_cast<MultiEditControlBase*>(std::make_unique<QWidget>().get()), nullptr);
}

TEST(MultiEditLineEdit, TypingAValidTextLeavesTheVariesState) {
    QWidget window;
    auto* edit = MultiEditLineEdit::create(&window, QString(), new DoubleEditValidator(), 0, Horizontal);
    window.show();
    QLineEdit* field = field_of(edit);
    field->setFocus();
    edit->reset();
    // The repeated 1.5 keeps the common value and 2.0 then makes the field vary, so typing starts
    // from the varies text.
    for (const double value : {1.5, 1.5, 2.0}) {
        edit->readValue(value);
    }
    QSignalSpy changes(edit, &SimpleLineEdit::valueChanged);
    QTest::keyClick(field, Qt::Key_Return);  // the varies text is not taken as a value
    EXPECT_TRUE(edit->getCurrentValue().empty());

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("abc"));
    // A text the validator cannot read stays in the field and is marked by its colour, while the
    // current value is empty.
    EXPECT_EQ(field->styleSheet(), QStringLiteral("QLineEdit { color: #e61414; }"));
    EXPECT_TRUE(edit->getCurrentValue().empty());

    // Selecting first makes the typed digit replace the old text; otherwise the field would hold
    // abc3 and still have no value.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("3"));
    QTest::keyClick(field, Qt::Key_Return);
    // Return writes the accepted value back in the validator's format, so the typed 3 becomes
    // 3.000.
    EXPECT_EQ(field->text(), QStringLiteral("3.000"));
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(edit->getCurrentValue()), 3.0);
    // The exact number of signals is left open; the edit has to announce itself at least once.
    EXPECT_GE(changes.count(), 1);

    auto* copy = MultiEditLineEdit::create(&window, QString(), new DoubleEditValidator(), 0, Horizontal);
    // forceVaries brings the state about without a read pass. The copy has not read a value
    // either, so its varies state can come from copyStateFrom alone.
    edit->forceVaries();
    copy->copyStateFrom(*edit);
    EXPECT_TRUE(copy->dataVaries());
    EXPECT_EQ(field_of(copy)->text(), getVariesString());
}

// A copy holds the value the other control holds, also where that control shows it rounded or cut short.
TEST(MultiEditLineEdit, ACopyHoldsTheValueBehindTheOthersText) {
    struct Case {
        double value;
        int maxLength;
        QString shown;
    };
    // The first value is rounded to three decimals, 1.23456 to 1.235. The second is written as
    // 1234567.000 and cut after five characters to 12345. In both cases reading the shown text
    // back would give a different number.
    const Case cases[] = {{1.23456, 32767, "1.235"}, {1234567.0, 5, "12345"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QWidget window;
        auto* edit =
            MultiEditLineEdit::create(&window, QString(), new DoubleEditValidator(3, 0.0, 1e9, false), 0, Horizontal);
        auto* copy =
            MultiEditLineEdit::create(&window, QString(), new DoubleEditValidator(3, 0.0, 1e9, false), 0, Horizontal);
        // Both fields get the same maximum, so the copy is cut just like its source and the text
        // by itself cannot reveal the full value.
        edit->setMaxLength(c.maxLength);
        copy->setMaxLength(c.maxLength);
        edit->setValue(c.value);
        copy->copyStateFrom(*edit);
        EXPECT_EQ(field_of(copy)->text(), c.shown);
        // The comparison is exact on purpose: a copy that read its value from the text would
        // answer 1.235 or 12345.
        EXPECT_EQ(boost::any_cast<double>(copy->getCurrentValue()), c.value);
    }
}

// A copy into a field of a narrower range holds no value beyond that range: the text stands as if typed there.
TEST(MultiEditLineEdit, ACopyKeepsItsOwnRange) {
    QWidget window;
    auto* edit =
        MultiEditLineEdit::create(&window, QString(), new DoubleEditValidator(3, 0.0, 1e9, false), 0, Horizontal);
    auto* narrow =
        MultiEditLineEdit::create(&window, QString(), new DoubleEditValidator(3, 0.0, 10.0, false), 0, Horizontal);
    // 500 fits the range up to 1e9 of the source but not the range from 0 to 10 of the copy.
    edit->setValue(500.0);
    narrow->copyStateFrom(*edit);
    EXPECT_EQ(field_of(narrow)->text(), QStringLiteral("500.000"));
    // The text and the value part here: the field still shows 500.000, while the value it answers
    // is already limited to 10.
    EXPECT_EQ(boost::any_cast<double>(narrow->getCurrentValue()), 10.0);
    window.show();
    field_of(narrow)->setFocus();
    // Return brings the text in line with the value, so 500.000 is rewritten as 10.000 and the
    // answer stays the same.
    QTest::keyClick(field_of(narrow), Qt::Key_Return);
    EXPECT_EQ(field_of(narrow)->text(), QStringLiteral("10.000"));
    EXPECT_EQ(boost::any_cast<double>(narrow->getCurrentValue()), 10.0);
}

// A maximum length shorter than the values' texts compares the whole values: one value read twice is held, two
// that share the first five characters vary. The varies text, cut too, is still no input after Return, and it
// goes into no history.
TEST(MultiEditLineEdit, AFieldCutToItsMaximumLengthComparesWholeValues) {
    struct Case {
        double first, second;
        bool varies;
    };
    // Both numbers of the first row show as 12345, so the difference lies wholly in the part cut
    // off. The second row reads the same number twice and must not vary.
    const Case cases[] = {{1234567.0, 1234599.0, true}, {1234567.0, 1234567.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        QWidget window;
        auto* edit =
            MultiEditLineEdit::create(&window, QString(), new DoubleEditValidator(3, 0.0, 1e9, false), 0, Horizontal);
        // Each case names a history of its own, which keeps the entry count of the varying case
        // apart from what the other case adds.
        const auto history = ValueHistory::create(L"test", c.varies ? L"cut varies" : L"cut same");
        edit->setValueHistory(history);
        // The maximum is set before the pass, so the values are cut for display from the first
        // read on.
        edit->setMaxLength(5);
        window.show();
        field_of(edit)->setFocus();
        edit->reset();
        edit->readValue(c.first);
        edit->readValue(c.second);
        EXPECT_EQ(edit->dataVaries(), c.varies);
        // Return on the untouched field must not turn the visible characters into input: 12345
        // would be a valid number, but it is the value of neither object.
        QTest::keyClick(field_of(edit), Qt::Key_Return);
        EXPECT_EQ(edit->dataVaries(), c.varies);
        EXPECT_FALSE(edit->inputRefused());
        edit->addCurrentValueToValueHistory();
        if (c.varies) {
            EXPECT_TRUE(edit->getCurrentValue().empty());
            std::deque<std::wstring> entries;
            // addCurrentValueToValueHistory has nothing to add while the values vary, so neither
            // the varies text nor its cut form becomes an entry.
            EXPECT_EQ(history->get(entries), 0u);
        } else {
            EXPECT_EQ(boost::any_cast<double>(edit->getCurrentValue()), c.first);
        }
        // A longer maximum shows more of what the field stands for, and it still stands for it.
        edit->setMaxLength(9);
        // Nine characters of 1234567.000 are 1234567.0. The field must build this from the value
        // it holds, since the missing characters were no longer in the five it showed.
        EXPECT_EQ(field_of(edit)->text(), (c.varies ? getVariesString() : QStringLiteral("1234567.000")).left(9));
        QTest::keyClick(field_of(edit), Qt::Key_Return);
        EXPECT_EQ(edit->dataVaries(), c.varies);
        EXPECT_FALSE(edit->inputRefused());
    }
}

// At a maximum of 0 or 1 the varies text is cut to what a value's text is cut to. The field still knows which it
// shows: a raised maximum shows the varies text where the values varied, and only there, and Return then takes
// no object's value for all of them.
TEST(MultiEditLineEdit, AMaximumOfZeroOrOneKeepsTheVariesStateApart) {
    struct Case {
        const char* name;
        int maxLength;
        std::vector<std::wstring> read;  // none: the field is never read; "typed" below is typed instead
        QString typed;
        QString raised;  // the text shown once the maximum is raised
    };
    // The starred values make the one-character rows hard to tell apart: *a and *b both show a
    // single star, and so does a star that was typed. Only the state behind the text can decide
    // what appears after the maximum is raised.
    const Case cases[] = {
        {"two values at 0", 0, {L"1.5", L"2"}, {}, getVariesString()},
        {"two values at 1", 1, {L"*a", L"*b"}, {}, getVariesString()},
        {"one value at 1", 1, {L"*a", L"*a"}, {}, QStringLiteral("*a")},
        {"no value at 0", 0, {}, {}, QString()},
        {"a typed star at 1", 1, {}, QStringLiteral("*"), QStringLiteral("*")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* edit = MultiEditLineEdit::create(&window, QString(), new StringEditValidator(20), 0, Horizontal);
        window.show();
        field_of(edit)->setFocus();
        edit->setMaxLength(c.maxLength);
        // A row without values skips the reset too, so it tests a field that has not seen a read
        // pass at all.
        if (!c.read.empty()) {
            edit->reset();
        }
        for (const std::wstring& value : c.read) {
            edit->readValue(value);
        }
        // The rows without a typed text pass an empty string here, which sends no key.
        QTest::keyClicks(field_of(edit), c.typed);
        // A row expects the varies state exactly when its raised text is the varies text, so the
        // table needs no column for it.
        const bool varies = c.raised == getVariesString();
        EXPECT_EQ(edit->dataVaries(), varies);
        // 32767 is the default maximum of QLineEdit and far longer than the texts here, so the
        // whole text must come back.
        edit->setMaxLength(32767);
        EXPECT_EQ(field_of(edit)->text(), c.raised);
        QTest::keyClick(field_of(edit), Qt::Key_Return);
        EXPECT_EQ(edit->dataVaries(), varies);
        if (varies) {
            EXPECT_TRUE(edit->getCurrentValue().empty());
        }
    }
}

// A value read into a field whose maximum cuts its text to a sign or to nothing is still the field's value.
TEST(MultiEditLineEdit, AValueCutToASignOrToNothingIsTheCurrentValue) {
    for (const int length : {0, 1}) {
        SCOPED_TRACE(length);
        QWidget window;
        auto* edit =
            MultiEditLineEdit::create(&window, QString(), new DoubleEditValidator(3, -1e9, 1e9, false), 0, Horizontal);
        // -5.000 is cut to a bare minus sign at length 1 and to nothing at length 0. Neither reads
        // as a number, so the value must come from what was read and not from the text.
        edit->setMaxLength(length);
        edit->reset();
        edit->readValue(-5.0);
        edit->readValue(-5.0);
        EXPECT_TRUE(edit->isValueValid());
        // Stops the test here when there is no value, because the cast below would throw on an
        // empty one.
        ASSERT_FALSE(edit->getCurrentValue().empty());
        EXPECT_EQ(boost::any_cast<double>(edit->getCurrentValue()), -5.0);
    }
}

// A copy shows what the other field stands for, cut only by its own maximum: the whole value behind a cut text,
// the varies text behind a cut one. What it takes as typed is the whole text, not the part the other could show.
TEST(MultiEditLineEdit, ACopyShowsWhatTheOtherStandsForWithinItsOwnMaximum) {
    struct Case {
        const char* name;
        bool varies;
        int ownLength;
        int decimals;  // of the copy's validator
        QString shown;
        double value;  // where the copy holds one
    };
    // In the second row the copy's validator has one decimal, yet the copy shows 1234567.000, the
    // source's text, and not a text of its own making. In the third row the copy shows 123 but
    // still holds 1234567.
    const Case cases[] = {
        {"a value into a wide field", false, 32767, 3, QStringLiteral("1234567.000"), 1234567.0},
        {"a value into a wide field writing it otherwise", false, 32767, 1, QStringLiteral("1234567.000"), 1234567.0},
        {"a value into a field of 3", false, 3, 3, QStringLiteral("123"), 1234567.0},
        {"the varies text into a wide field", true, 32767, 3, getVariesString(), 0.0},
        {"the varies text into a field of 3", true, 3, 3, getVariesString().left(3), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* source =
            MultiEditLineEdit::create(&window, QString(), new DoubleEditValidator(3, 0.0, 1e9, false), 0, Horizontal);
        // The source shows just five characters, so a copy that took its visible text would show
        // 12345 and fail in the wide rows.
        source->setMaxLength(5);
        source->reset();
        source->readValue(1234567.0);
        // The second value decides the case: 2.0 makes the source vary, a repeated 1234567 keeps
        // it common.
        source->readValue(c.varies ? 2.0 : 1234567.0);
        auto* copy = MultiEditLineEdit::create(&window, QString(), new DoubleEditValidator(c.decimals, 0.0, 1e9, false),
                                               0, Horizontal);
        copy->setMaxLength(c.ownLength);
        copy->copyStateFrom(*source);
        EXPECT_EQ(field_of(copy)->text(), c.shown);
        EXPECT_EQ(copy->dataVaries(), c.varies);
        window.show();
        field_of(copy)->setFocus();
        // Return must confirm the state taken over. For the copy cut to 123 it would be wrong to
        // accept 123 as a new value.
        QTest::keyClick(field_of(copy), Qt::Key_Return);
        EXPECT_EQ(copy->dataVaries(), c.varies);
        if (c.varies) {
            EXPECT_TRUE(copy->getCurrentValue().empty());
        } else {
            EXPECT_EQ(boost::any_cast<double>(copy->getCurrentValue()), c.value);
        }
    }
}

// A copy between fields of different value types takes the other's text as if typed: it holds no value of the
// other's type, reads one of its own where the text allows, and asks no validator to write a value of a type it
// does not read.
TEST(MultiEditLineEdit, ACopyBetweenFieldsOfDifferentTypesReadsTheTextAsTyped) {
    const auto metres = units::v1::unit_id(13);
    // The validators are given as functions so that one is created just when its field is, and no
    // two fields share one.
    struct Case {
        const char* name;
        std::function<IValidator*()> from;
        boost::any value;
        std::function<IValidator*()> to;
        QString shown;
        boost::any expected;  // empty: the text is no value of the copy
    };
    // 12.500 is no integer text, so that copy has no value, while -42 reads as a double. The
    // unsigned 42 looks the same in both fields but must come out as unsigned short. 2.500 m is no
    // plain number because of its unit. In the last row the source writes no text; an empty text
    // is a proper value of a text field, so an empty string is expected and not an empty any.
    const Case cases[] = {
        {"a number into an integer field",
         [] { return new DoubleEditValidator(3, -1e9, 1e9, false); },
         12.5,
         [] { return new IntegerValidator<int>(-1000, 1000, true); },
         QStringLiteral("12.500"),
         {}},
        {"an integer into a number field", [] { return new IntegerValidator<int>(-1000, 1000, true); }, -42,
         [] { return new DoubleEditValidator(3, -1e9, 1e9, false); }, QStringLiteral("-42"), -42.0},
        {"an unsigned integer into a short one", [] { return new IntegerValidator<unsigned int>(0, 100000, true); },
         42u, [] { return new IntegerValidator<unsigned short>(0, 1000, true); }, QStringLiteral("42"),
         static_cast<unsigned short>(42)},
        {"a length with its unit into a number field",
         [=] { return new UnitValidator(units::v1::Context(0), metres); },
         UnitValidator::quantity{metres, 2.5},
         [] { return new DoubleEditValidator(3, -1e9, 1e9, false); },
         QStringLiteral("2.500 m"),
         {}},
        {"an unnamed list value into a text field", [] { return new NamedValueListValidator(kNumbers); }, 1.5,
         [] { return new StringEditValidator(20); }, QString(), std::wstring()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Collects the assertions raised during the case. A validator that objects to a value of a
        // foreign type would show up here even if the text came out right.
        testing::AssertionRecorder recorder;
        QWidget window;
        auto* source = MultiEditLineEdit::create(&window, QString(), c.from(), 0, Horizontal);
        auto* copy = MultiEditLineEdit::create(&window, QString(), c.to(), 0, Horizontal);
        source->reset();
        source->readValue(c.value);
        copy->copyStateFrom(*source);
        EXPECT_EQ(field_of(copy)->text(), c.shown);
        const boost::any value = copy->getCurrentValue();
        // An empty any reports the type void, so this one comparison covers both the rows with a
        // value of the copy's type and those without a value.
        ASSERT_EQ(value.type(), c.expected.type());
        // Input counts as refused exactly where the text gives no value, which sets a refused text
        // apart from an empty but valid one.
        EXPECT_EQ(copy->inputRefused(), c.expected.empty());
        EXPECT_TRUE(recorder.take().empty());
    }
}

// The varies text is never a value, at any maximum length: a varying field edited back to the text it showed for
// the varies state, by an undo or by typing that text again, varies again, and Return gives no object's value to
// all of them.
TEST(MultiEditLineEdit, AFieldEditedBackToTheVariesTextVariesAgain) {
    enum class Way { Undo, BackspaceAndUndo, Retyped };
    // The lengths show the varies text whole, cut to five characters and cut to one. The shortest
    // is the hardest case, as its single character could just as well begin an object's value.
    for (const int length : {32767, 5, 1}) {
        for (const Way way : {Way::Undo, Way::BackspaceAndUndo, Way::Retyped}) {
            SCOPED_TRACE(::testing::Message() << length << " " << static_cast<int>(way));
            QWidget window;
            auto* edit = MultiEditLineEdit::create(&window, QString(), new StringEditValidator(20), 0, Horizontal);
            window.show();
            QLineEdit* field = field_of(edit);
            field->setFocus();
            edit->setMaxLength(length);
            edit->reset();
            edit->readValue(std::wstring(L"*a"));
            edit->readValue(std::wstring(L"*b"));
            // Remembers the text as cut by the maximum, since that is what the undo must restore
            // and what is typed again.
            const QString shown = field->text();
            if (way == Way::Retyped) {
                field->selectAll();
                QTest::keyClicks(field, shown);
            } else {
                if (way == Way::Undo) {
                    field->selectAll();
                    QTest::keyClicks(field, QStringLiteral("x"));
                } else {
                    // Moves the cursor to the end without selecting, so that Backspace removes one
                    // character. This way back runs through a partly deleted text, unlike the
                    // replaced text of the other undo case.
                    field->end(false);
                    QTest::keyClick(field, Qt::Key_Backspace);
                }
                // The edit has to leave the varies state first; otherwise the check after the undo
                // would pass without proving a return to it.
                EXPECT_FALSE(edit->dataVaries());
                QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            }
            ASSERT_EQ(field->text(), shown);
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_TRUE(edit->dataVaries());
            EXPECT_TRUE(edit->getCurrentValue().empty());
        }
    }
}

// A field without validator that showed the varies state cut to one character, given a value of the same first
// character in the next pass, shows that value, not the varies text, once its maximum is raised.
TEST(MultiEditLineEdit, AFieldWithoutValidatorForgetsAnEarlierVariesState) {
    QWidget window;
    auto* edit = MultiEditLineEdit::create(&window, QString(), static_cast<IValidator*>(nullptr), 0, Horizontal);
    // With a maximum of 1 the texts *a, *b and *x all appear as a star. The visible text does not
    // change between the passes, so the second pass itself must clear the varies state and not a
    // change of text.
    edit->setMaxLength(1);
    edit->reset();
    edit->readValue(std::wstring(L"*a"));
    edit->readValue(std::wstring(L"*b"));
    edit->reset();
    edit->readValue(std::wstring(L"*x"));
    edit->setMaxLength(100);
    EXPECT_FALSE(edit->dataVaries());
    // The check excludes the varies text alone and leaves open what a field without validator
    // shows for its value.
    EXPECT_NE(field_of(edit)->text(), getVariesString());
}

// With one decimal both 1.51 and 1.49 are written as 1.5. The field compares values as its
// validator writes them, so a difference the user cannot see does not count as varying.
TEST(MultiEditLineEdit, ValuesThatFormatAlikeAreEqual) {
    QWidget parent;
    auto* edit = MultiEditLineEdit::create(&parent, QString(), new DoubleEditValidator(1, 0.0, 10.0, true), 0, Horizontal);
    edit->reset();
    edit->readValue(1.51);
    edit->readValue(1.49);
    EXPECT_FALSE(edit->dataVaries());
    edit->reset();
    EXPECT_EQ(field_of(edit)->text(), QStringLiteral("1.5"));  // kept until the next value is read
}

TEST(MultiEditLineEditWithResetButton, ReportsTheResetValueUntilTheNextEditPassOrValue) {
    QWidget window;
    // The handler fills two values: the first is shown in the field, the second is what the
    // control answers as its current value. They differ here, 2.0 and 9.0, so the checks can tell
    // which one was used.
    MultiEditLineEditWithResetButton edit(new DoubleEditValidator(), 7,
                                          [](int id, boost::any& shown, boost::any& reset) {
                                              EXPECT_EQ(id, 7);
                                              shown = 2.0;
                                              reset = 9.0;
                                          });
    // The control lives on the stack although it has a parent. It is declared after the window and
    // so is destroyed first, which takes it out of the parent's list before the window deletes its
    // children.
    edit.setParent(&window);
    window.show();
    edit.setValue(1.0);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(edit.getCurrentValue()), 1.0);  // not the initial 0.0
    auto* button = edit.findChild<QToolButton*>(QStringLiteral("btn"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Reset to default."));

    struct Step {
        const char* what;
        std::function<void()> act;
        double expected;
    };
    // The steps build on each other and must run in this order. A click shows 2.000 and answers
    // 9.0; the typed 5 is then added to the shown text, which gives 2.0005 and drops the reset
    // value. Each later click sets the reset value again, so that the next step has one to
    // replace.
    const Step steps[] = {
        {"a reset click", [&] { QTest::mouseClick(button, Qt::LeftButton); }, 9.0},
        {"typing", [&] { QTest::keyClicks(field_of(&edit), QStringLiteral("5")); }, 2.0005},
        {"another click", [&] { QTest::mouseClick(button, Qt::LeftButton); }, 9.0},
        {"a new read pass",
         [&] {
             edit.reset();
             edit.readValue(4.0);
         },
         4.0},
        {"a click again", [&] { QTest::mouseClick(button, Qt::LeftButton); }, 9.0},
        {"a caller's value", [&] { edit.setValue(6.0); }, 6.0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(edit.getCurrentValue()), step.expected);
    }
    EXPECT_EQ(field_of(&edit)->text(), QStringLiteral("6.000"));
}

// A text the user picks from the history or from a button of the field is an edit too: the reset value gives
// way to it.
TEST(MultiEditLineEditWithResetButton, AHistoryEntryOrButtonPickedAfterAResetIsTheValue) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new MultiEditLineEditWithResetButton(new DoubleEditValidator(), 7,
                                                      [](int, boost::any& shown, boost::any& reset) {
                                                          shown = 2.0;
                                                          reset = 9.0;
                                                      });
    layout->addWidget(edit);
    const auto history = ValueHistory::create(L"test", L"reset then history");
    history->add(L"7.500");
    edit->setValueHistory(history);
    // The function gets the field's text and returns its replacement; this one ignores the text
    // and answers 4.
    QToolButton* replacing = edit->addButton([](const QString&) { return QStringLiteral("4"); }, QPixmap());
    auto* reset = edit->findChild<QToolButton*>(QStringLiteral("btn"));
    window.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(200, 150));
    window.show();
    window.activateWindow();
    // The history opens on a click into the field of an active window, so the test stops here if
    // the window does not become active.
    ASSERT_TRUE(qvx::testing::active(&window));
    edit->setValue(1.0);

    // Puts the reset value in force first, so that the entry picked next has something to replace.
    QTest::mouseClick(reset, Qt::LeftButton);
    ASSERT_DOUBLE_EQ(boost::any_cast<double>(edit->getCurrentValue()), 9.0);
    auto* field = edit->findChild<detail::LineEditImpl*>();
    QTest::mouseClick(field, Qt::LeftButton);
    detail::HistoryPopup* popup = field->historyPopup();
    ASSERT_TRUE(qvx::testing::wait_for("the history to show", [&] { return popup->isVisible(); }));
    QListWidget* entries = popup->list();
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(entries->item(0)).center());
    EXPECT_EQ(field->text(), QStringLiteral("7.500"));
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(edit->getCurrentValue()), 7.5);

    // The history entry ended the first reset, so a second click is needed before the replacing
    // button can be tested the same way.
    QTest::mouseClick(reset, Qt::LeftButton);
    ASSERT_DOUBLE_EQ(boost::any_cast<double>(edit->getCurrentValue()), 9.0);
    QTest::mouseClick(replacing, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(edit->getCurrentValue()), 4.0);
}

TEST(MultiEditLineEditWithResetButton, ShowsThePackagedResetPicture) {
    const std::string icons = "/usr/share/icons/silk/16x16";  // the famfamfam-silk package
    // A reference to the live path settings, not a copy: the directory added here is seen by code
    // that looks up icons until it is taken out again.
    auto& group = app::Environment::instance().getPaths("");
    group.directories.push_back(icons);
    MultiEditLineEditWithResetButton edit(new DoubleEditValidator(), 0, [](int, boost::any&, boost::any&) {});
    // The directory is removed right after construction, so the control must have loaded its
    // picture by then, and later tests find the paths as they were.
    group.directories.pop_back();
    // Both pictures are converted to one pixel format, because QImage treats images of different
    // formats as unequal even when they look alike.
    const QImage shown = edit.findChild<QToolButton*>(QStringLiteral("btn"))
                             ->icon()
                             .pixmap(16, 16)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    const QImage packaged = QPixmap(QString::fromStdString(icons + "/control_repeat_blue.png"))
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(packaged.isNull());
    EXPECT_EQ(shown, packaged);
    edit.setValue(2.5);
    edit.show();
    ASSERT_TRUE(qvx::testing::exposed(&edit));
    // The picture is saved for people to look at; the outcome of the test does not depend on it.
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    edit.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/reset_button_line_edit.png"));
}

TEST(MultiEditLineEditWithResetButton, TheClearingHandlerLeavesNoValue) {
    // The handler runs but fills neither value, and this clears the field. A control whose handler
    // is an empty function keeps its value instead, as a later test shows.
    MultiEditLineEditWithResetButton edit(new DoubleEditValidator(), 0, [](int, boost::any&, boost::any&) {});
    edit.setValue(1.0);
    QTest::mouseClick(edit.findChild<QToolButton*>(QStringLiteral("btn")), Qt::LeftButton);
    EXPECT_TRUE(edit.getCurrentValue().empty());
}

// A control that takes over another's state reports what it then shows: an earlier reset gives way, and a reset the
// other was showing comes along with its text.
TEST(MultiEditLineEditWithResetButton, ACopyOfAnotherStateReplacesAnEarlierReset) {
    // Shared by both controls, so a reset of either shows 2.000 and answers 9.0, and a result of
    // 4.0 can come from the plain field alone.
    const auto to_two_or_nine = [](int, boost::any& shown, boost::any& reset) {
        shown = 2.0;
        reset = 9.0;
    };
    MultiEditLineEditWithResetButton edit(new DoubleEditValidator(), 7, to_two_or_nine);
    MultiEditLineEditWithResetButton resettable(new DoubleEditValidator(), 8, to_two_or_nine);
    QWidget window;
    MultiEditLineEdit* plain = MultiEditLineEdit::create(&window, QString(), new DoubleEditValidator(), 0, Horizontal);
    plain->setValue(4.0);
    // Leaves a reset value of 9.0 in force; without it the copy below would have nothing to
    // displace.
    QTest::mouseClick(edit.findChild<QToolButton*>(QStringLiteral("btn")), Qt::LeftButton);
    ASSERT_DOUBLE_EQ(boost::any_cast<double>(edit.getCurrentValue()), 9.0);
    edit.copyStateFrom(*plain);
    EXPECT_EQ(field_of(&edit)->text(), QStringLiteral("4.000"));
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(edit.getCurrentValue()), 4.0);

    QTest::mouseClick(resettable.findChild<QToolButton*>(QStringLiteral("btn")), Qt::LeftButton);
    // Text and value must travel together: if just the text came along, the answer would be 2.0,
    // and if the old state stayed, it would be 4.0.
    edit.copyStateFrom(resettable);
    EXPECT_EQ(field_of(&edit)->text(), QStringLiteral("2.000"));
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(edit.getCurrentValue()), 9.0);
}

TEST(MultiEditLineEditWithButton, CallsItsHandlerAndShowsWhatItSupplies) {
    int calls = 0;
    // The handler adds its id, so a total of 3 proves both that the right id arrived and that it
    // was called once; a second call would give 6.
    MultiEditLineEditWithButton plain(new DoubleEditValidator(), 3, [&](int id) { calls += id; });
    QTest::mouseClick(plain.getButton(), Qt::LeftButton);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(plain.getButton()->objectName(), QStringLiteral("m_btn"));

    // The second form of handler also receives the widget and a value to fill. What it assigns
    // becomes the value of the field.
    MultiEditLineEditWithButton supplying(new DoubleEditValidator(), 4,
                                          [](QWidget*, int, boost::any& value) { value = 8.5; });
    QTest::mouseClick(supplying.getButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(supplying.getCurrentValue()), 8.5);
}

// A button given an empty handler, as a description may hold one, is clicked: the field keeps its value.
TEST(MultiEditLineEditWithButton, AButtonWithoutHandlerLeavesTheValue) {
    QWidget window;
    auto* plain = new MultiEditLineEditWithButton(new DoubleEditValidator(), 3, std::function<void(int)>());
    auto* supplying = new MultiEditLineEditWithButton(new DoubleEditValidator(), 4,
                                                      std::function<void(QWidget*, int, boost::any&)>());
    auto* resetting = new MultiEditLineEditWithResetButton(new DoubleEditValidator(), 7,
                                                           std::function<void(int, boost::any&, boost::any&)>());
    // Pairs each field with its button because the buttons are reached in different ways: two
    // through getButton, the reset button by its object name.
    const std::pair<MultiEditLineEdit*, QToolButton*> fields[] = {
        {plain, plain->getButton()},
        {supplying, supplying->getButton()},
        {resetting, resetting->findChild<QToolButton*>(QStringLiteral("btn"))}};
    for (const auto& [field, button] : fields) {
        field->setParent(&window);
        field->setValue(1.0);
        QSignalSpy changes(field, &SimpleLineEdit::valueChanged);
        // Calling an empty std::function throws bad_function_call, so the click has to pass over
        // the missing handler and not call it.
        EXPECT_NO_THROW(QTest::mouseClick(button, Qt::LeftButton));
        EXPECT_EQ(field_of(field)->text(), QStringLiteral("1.000"));
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(field->getCurrentValue()), 1.0);
        EXPECT_EQ(changes.count(), 0);
    }
}

// A button whose handler fails is clicked: the failure is shown, the field keeps its value and the next click runs.
// The click gives the field the focus, as in any active window, and the box takes it away again: the field then
// finishes its untouched editing and announces it, with the value it kept.
TEST(MultiEditLineEditWithButton, AHandlerThatThrowsIsShownAndLeavesTheValue) {
    QWidget window;
    int clicks = 0;
    // Fails on odd clicks and succeeds on even ones. The counter is shared by the three fields,
    // and each is clicked twice in turn, so clicks 1, 3 and 5 fail and clicks 2, 4 and 6 go
    // through. An extra click anywhere would shift the pattern for the fields after it.
    const auto fail_first = [&clicks] {
        if (++clicks % 2 == 1) {
            throw std::runtime_error("no catalogue");
        }
    };
    auto* plain = new MultiEditLineEditWithButton(new DoubleEditValidator(), 3, [&](int) { fail_first(); });
    auto* supplying =
        new MultiEditLineEditWithButton(new DoubleEditValidator(), 4, [&](QWidget*, int, boost::any& value) {
            // The value is assigned before the exception, so the test also shows that a result
            // left behind by a failed handler is not taken over.
            value = 8.5;
            fail_first();
        });
    auto* resetting = new MultiEditLineEditWithResetButton(new DoubleEditValidator(), 7,
                                                           [&](int, boost::any& shown, boost::any& reset) {
                                                               shown = 2.0;
                                                               reset = 9.0;
                                                               fail_first();
                                                           });
    // The expected state after the second click, the one that succeeds. The plain handler supplies
    // nothing, so its field stays at 1.000; the reset field shows 2.000 but answers 9.0.
    struct Row {
        MultiEditLineEdit* field;
        QToolButton* button;
        QString shown_after_the_next_click;
        double value_after_the_next_click;
    };
    const Row rows[] = {{plain, plain->getButton(), QStringLiteral("1.000"), 1.0},
                        {supplying, supplying->getButton(), QStringLiteral("8.500"), 8.5},
                        {resetting, resetting->findChild<QToolButton*>(QStringLiteral("btn")), QStringLiteral("2.000"),
                         9.0}};
    for (const Row& row : rows) {
        // The fields join the window before it is shown; a child added to a window already visible
        // would stay hidden until shown on its own.
        row.field->setParent(&window);
    }
    ASSERT_TRUE(qvx::testing::show_active(window));
    for (const Row& row : rows) {
        row.field->setValue(1.0);
        // Serves as the context of the connection below, so the connection ends with the round and
        // the lambda is not called once its references are gone.
        QObject announcements;
        QStringList announced;
        QObject::connect(row.field, &SimpleLineEdit::valueChanged, &announcements,
                         [&announced, &row] { announced << field_of(row.field)->text(); });
        QStringList texts;
        {
            // Answers the message box that opens during the click and keeps its text. The box is
            // modal, so without an answer the click would not return; the block ends this help
            // before the second click, which should open none.
            const qvx::testing::ModalAnswer answer(qvx::testing::keeping_message_texts(texts));
            EXPECT_NO_THROW(QTest::mouseClick(row.button, Qt::LeftButton));
        }
        EXPECT_EQ(texts, QStringList{QStringLiteral("An exception occurred:\nno catalogue")});
        EXPECT_EQ(field_of(row.field)->text(), QStringLiteral("1.000"));
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(row.field->getCurrentValue()), 1.0);
        // Either no announcement or a single one with the kept text is accepted. One showing 8.500
        // or 2.000 would mean the failed handler's value had reached the field.
        EXPECT_TRUE(announced.isEmpty() || announced == QStringList{QStringLiteral("1.000")})
            << announced.join('|').toStdString();

        QTest::mouseClick(row.button, Qt::LeftButton);
        EXPECT_EQ(field_of(row.field)->text(), row.shown_after_the_next_click);
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(row.field->getCurrentValue()), row.value_after_the_next_click);
    }
}

// A read-only field keeps its value when its supplying or reset button is clicked.
TEST(MultiEditLineEditWithButton, AReadOnlyFieldKeepsItsValueAgainstItsButtons) {
    QWidget window;
    auto* supplying = new MultiEditLineEditWithButton(new DoubleEditValidator(), 4,
                                                      [](QWidget*, int, boost::any& value) { value = 8.5; });
    auto* resetting = new MultiEditLineEditWithResetButton(new DoubleEditValidator(), 7,
                                                           [](int, boost::any& shown, boost::any& reset) {
                                                               shown = 2.0;
                                                               reset = 9.0;
                                                           });
    const std::pair<MultiEditLineEdit*, QToolButton*> fields[] = {
        {supplying, supplying->getButton()}, {resetting, resetting->findChild<QToolButton*>(QStringLiteral("btn"))}};
    for (const auto& [field, button] : fields) {
        field->setParent(&window);
        field->setValue(1.0);
        // The field becomes read-only after it has its value, and the spy is created later still,
        // so the count covers the click alone.
        field->setReadOnly(true);
        QSignalSpy changes(field, &SimpleLineEdit::valueChanged);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(field_of(field)->text(), QStringLiteral("1.000"));
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(field->getCurrentValue()), 1.0);
        EXPECT_EQ(changes.count(), 0);
    }
}

// Objects holding a value that a control of a fixed list has no entry for are shown with no common value,
// never as agreeing on the entry that was shown before.
TEST(MultiEditControls, AValueWithoutAnEntryShowsNoCommonValue) {
    // 7.0 has no entry in kNumbers. The passes put it alone, before a listed value, twice, and
    // after a listed value; even the two objects that agree on 7.0 must come out without a common
    // value, as the control cannot show it.
    const std::vector<std::vector<double>> passes = {{7.0}, {7.0, 2.0}, {7.0, 7.0}, {2.0, 7.0}};
    for (const PassRow& row : pass_rows()) {
        // The name is compared as a std::string, since comparing two char pointers would compare
        // addresses.
        if (row.name != std::string("enum box") && row.name != std::string("radio group")) {
            continue;
        }
        SCOPED_TRACE(row.name);
        QWidget parent;
        const Control made = row.make(&parent);
        MultiEditControlBase& control = *made.control;
        testing::AssertionRecorder recorder;
        for (const auto& pass : passes) {
            SCOPED_TRACE(pass.size() == 1 ? "one object" : std::to_string(pass[0]) + ", " + std::to_string(pass[1]));
            // Puts the entry for 2.0 on display before each pass, so that a control that merely
            // kept its old entry would answer 2.0 and fail.
            control.setValue(2.0);
            control.reset();
            for (const double held : pass) {
                control.readValue(held);
            }
            EXPECT_TRUE(control.getCurrentValue().empty());
            row.expect_varies_display(made.widget);
        }
        // A listed value must work again afterwards, so the unlisted ones leave no lasting state
        // behind.
        control.reset();
        control.readValue(2.0);
        EXPECT_TRUE(same_value(control.getCurrentValue(), 2.0));
    }
}

TEST(MultiEditEnumBox, PickingAnItemLeavesTheVariesStateWithOneSignal) {
    QWidget parent;
    auto* box = MultiEditEnumBox::create(&parent, QString(), &double_equal);
    box->setValues(kNumbers);
    box->reset();
    box->readValue(1.5);
    box->readValue(2.0);
    auto* combo = box->findChild<QVX_QT4_ComboBox*>();
    QSignalSpy changes(box, &SimpleEnumBox::valueChanged);
    // Qt emits textActivated just for a choice made by the user, so the test sets the index and
    // then emits the signal by hand. The box gets both events for one pick and must still report a
    // single change.
    combo->setCurrentIndex(combo->findText(QStringLiteral("two")));
    emit combo->textActivated(QStringLiteral("two"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(box->getCurrentValue()), 2.0);
    box->reset();
    // The entry for differing values is there only while it is needed; the reset takes it out of
    // the list, where it could otherwise be picked.
    EXPECT_EQ(combo->findText(QStringLiteral("*VARIES*")), -1);
    testing::AssertionRecorder recorder;
    // Without a comparison function the box could not tell whether values agree, so none is
    // created: the call raises an assertion that names the argument and returns null.
    EXPECT_EQ(MultiEditEnumBox::create(&parent, QString(), nullptr), nullptr);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"eqFn"});
}

// Clicks the entry `text` in the open list of `combo`, as the user does after opening it with a click.
void click_entry(QVX_QT4_ComboBox& combo, const QString& text) {
    QTest::mouseClick(&combo, Qt::LeftButton, {}, combo.rect().center());
    QAbstractItemView* list = combo.view();
    // A failed ASSERT returns from this helper alone, which has to be void for that; the calling
    // test goes on.
    ASSERT_TRUE(qvx::testing::wait_for("the list of the box", [list] { return list->isVisible(); }));
    // The box takes no release in its list within a double click of the one that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The rectangle is in viewport coordinates, hence the click on the viewport. The text must be
    // an entry of the box, or there is no row to click.
    const QRect entry = list->visualRect(list->model()->index(combo.findText(text), 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
}

// Choosing the various entry again, by a click or by Return on its text, changes nothing: the objects keep
// their different values, and the box answers no value as if it were one for all of them.
TEST(MultiEditEnumBox, ChoosingTheVariousEntryAgainKeepsTheDifferentValues) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* fixed = MultiEditEnumBox::create(&window, QString(), &double_equal);
    fixed->setValues(kNumbers);
    auto* editable = MultiEditEnumBox::create(&window, QString(), &double_equal);
    editable->setValues(kNumbers);
    // An editable box has a text field of its own, so here Return could hand the varies text to
    // the validator as if it had been typed.
    editable->setEditable(true, boost::make_shared<DoubleEditValidator>(3, 0.0, 100.0, true));
    layout->addWidget(fixed);
    layout->addWidget(editable);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (MultiEditEnumBox* box : {fixed, editable}) {
        box->reset();
        box->readValue(1.5);
        box->readValue(2.0);
    }
    auto* combo = fixed->findChild<QVX_QT4_ComboBox*>();
    QSignalSpy changes(fixed, &SimpleEnumBox::valueChanged);
    // The entry clicked is the one already shown. It has to stay a state and not become a value,
    // so there is no signal either.
    click_entry(*combo, getVariesString());
    EXPECT_TRUE(fixed->dataVaries());
    EXPECT_TRUE(fixed->getCurrentValue().empty());
    EXPECT_EQ(changes.count(), 0);
    // Shows that the clicks do reach the list: the same helper on a real entry ends the varies
    // state, so the unchanged state before was no missed click.
    click_entry(*combo, QStringLiteral("two"));
    EXPECT_FALSE(fixed->dataVaries());
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(fixed->getCurrentValue()), 2.0);

    QLineEdit* field = editable->findChild<QVX_QT4_ComboBox*>()->lineEdit();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(editable->dataVaries());
    // The varies text is no number, yet Return on it is not refused input: it stands for the state
    // the box is in and leaves it alone.
    EXPECT_FALSE(editable->inputRefused());
    EXPECT_TRUE(editable->getCurrentValue().empty());
}

TEST(MultiEditValue, ComparesLaterValuesWithAnEmptyFirstOne) {
    MultiEditValue value(&double_equal);
    // No reset comes first, so a new object must be ready for a pass. An empty value counts as
    // read: the second empty one agrees with it, and 1.0 then differs instead of being taken for
    // the first value.
    value.readValue(boost::any());
    value.readValue(boost::any());
    EXPECT_FALSE(value.dataVaries());
    value.readValue(1.0);
    EXPECT_TRUE(value.dataVaries());
    testing::AssertionRecorder recorder;
    // A constructor cannot return null, so a missing comparison function is reported by an
    // exception here, after an assertion that names the argument.
    EXPECT_THROW(MultiEditValue(nullptr), std::invalid_argument);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"fn"});
}

TEST(MultiEditControlBase, SavesAndLoadsOnlyThroughItsFunctions) {
    MultiEditValue value(&double_equal);
    KeyValueStorage storage;
    EXPECT_FALSE(value.canBeSaved());
    EXPECT_FALSE(value.save(storage));
    // An id is enough to count as savable, even with two empty functions.
    value.setCanBeSaved("width", {}, {});
    EXPECT_TRUE(value.canBeSaved());
    // With no load function set, loading has to do nothing; calling the empty function would
    // throw.
    value.load(storage);
    // The second call replaces the empty functions. The first one writes 2.5 under the key and its
    // result is what save answers; the second reads the key and hands the value to setValue.
    value.setCanBeSaved("width", [](KeyValueStorage& s) { s.set("width", 2.5); return true; },
                        [&](const KeyValueStorage& s) { value.setValue(s.get("width")); });
    EXPECT_TRUE(value.save(storage));
    KeyValueStorage shared = storage;
    // The control had no value so far, so the 2.5 can come only from the copied storage by way of
    // the load function.
    value.load(shared);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(value.getCurrentValue()), 2.5);
    EXPECT_EQ(value.getStorageId(), "width");
}

}  // namespace
}  // namespace qvx::qt
