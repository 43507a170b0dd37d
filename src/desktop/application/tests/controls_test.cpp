/*
 * Drives the form controls by key, click and call, and compares their text, state and focus with
 * what is expected. Much of it turns on one stored form, a run of parts such as " c_check(1)
 * e_edit(text)", which writeXMLstring gives and readXMLstring takes back; a button group stores a
 * bare number instead. A group box gathers the parts of its direct controls, so its round trip
 * depends on how each control writes its own. Tests about focus first show their window and make
 * it active, while others send keys straight to widgets that are not shown. GermanLocale changes
 * the program-wide default locale and puts it back.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/button_group.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/double_edit.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/int_edit.h>
#include <qvx/qt/line_edit.h>

#include <QApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <limits>
#include <optional>

namespace {

// Makes the German locale every widget's default for the life of a test.
class GermanLocale {
  public:
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(previous_); }
    // A copy would put the old default back when it went, while the first object still counted on
    // the German one.
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

  private:
    // Takes the default locale in force through its own default construction, which runs before
    // the constructor's body replaces that default.
    QLocale previous_;
};

// A box of two states writes 1 for checked, while one of three states writes 1 for partially
// checked and 2 for checked. Reading must therefore accept 2 as checked in a two-state box as
// well.
TEST(CheckBox, WritesItsCheckStateAndReadsNumbers) {
    QVX_QT_CheckBox box("Check A", nullptr, "chkA");
    EXPECT_EQ(box.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(box.writeXMLstring(), " chkA_check(0)");
    box.show();
    ASSERT_TRUE(qvx::testing::exposed(&box));
    // Aims 8 pixels from the left edge, at the indicator: the middle of a box wider than its label
    // may lie outside the area that takes clicks.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
    EXPECT_EQ(box.writeXMLstring(), " chkA_check(1)");

    QVX_QT_CheckBox two(nullptr, "two");
    two.readXMLstring(" two_check(2)");
    EXPECT_TRUE(two.isChecked());
    // A value that is no number, an empty value, another control's name and an empty text each
    // leave the state alone. The box is checked beforehand, so a wrong fall back to 0 would show.
    for (const char* unchanged : {" two_check(x)", " two_check()", " other_check(0)", ""}) {
        two.readXMLstring(unchanged);
        EXPECT_TRUE(two.isChecked()) << unchanged;
    }
    // The box finds its part by name, not by position: the first part here would check it.
    two.readXMLstring(" chkA_check(1) two_check(0)");
    EXPECT_FALSE(two.isChecked());

    QVX_QT_CheckBox three("Three", nullptr, "three", Qt::PartiallyChecked);
    EXPECT_EQ(three.writeXMLstring(), " three_check(1)");
    three.setCheckState(Qt::Checked);
    EXPECT_EQ(three.writeXMLstring(), " three_check(2)");
    three.readXMLstring(" three_check(1)");
    EXPECT_EQ(three.checkState(), Qt::PartiallyChecked);
    // 7 is no check state, so the partial state set just before stays.
    three.readXMLstring(" three_check(7)");
    EXPECT_EQ(three.checkState(), Qt::PartiallyChecked);
}

TEST(CheckBox, ReportsLosingTheFocus) {
    QWidget window;
    auto* box = new QVX_QT_CheckBox("A", &window, "a");
    auto* other = new QVX_QT_LineEdit(&window, "other");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    ASSERT_TRUE(qvx::testing::show_active(window));
    // The spies start only once the window is active, so focus changes made by showing it are not
    // counted.
    QSignalSpy lost(box, &QVX_QT_CheckBox::focusOut);
    QSignalSpy activated(other, &QVX_QT_LineEdit::editingActivated);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(activated.count(), 1);
    EXPECT_TRUE(other->hasFocus());
}

TEST(CheckBox, PaintsUserIconsInPlaceOfTheIndicator) {
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    QVX_QT_CheckBox box("Pictures", nullptr, "pictures", true);
    box.setUserIcons(red, blue);
    box.show();
    ASSERT_TRUE(qvx::testing::exposed(&box));
    // The point (3, 3) lies inside the 16 by 16 picture. The first pixmap given stands for the
    // enabled box, the second for the disabled one.
    EXPECT_EQ(box.grab().toImage().pixelColor(3, 3), QColor(Qt::red));
    box.setEnabled(false);
    EXPECT_EQ(box.grab().toImage().pixelColor(3, 3), QColor(Qt::blue));
}

TEST(ButtonGroup, WritesTheCheckedIdAsABareNumber) {
    QWidget window;
    QVX_QT4_ButtonGroup group(&window, "group");
    group.init();
    auto* first = new QVX_QT_CheckBox("first", &window, "first");
    auto* second = new QVX_QT_CheckBox("second", &window, "second");
    new QVBoxLayout(&window);
    window.layout()->addWidget(first);
    window.layout()->addWidget(second);
    group.addButton(first, 3);
    group.addButton(second, 7);
    EXPECT_EQ(group.writeXMLstring(), "-1");
    // With the ids 3 and 7 in the group, -1 and 5 name no button, and the other two texts are no
    // numbers; none of them checks anything.
    for (const char* unchanged : {"-1", "5", "x", ""}) {
        group.readXMLstring(unchanged);
        EXPECT_EQ(group.checkedId(), -1) << unchanged;
    }
    group.readXMLstring("7");
    EXPECT_TRUE(group.isChecked(7));
    EXPECT_EQ(group.writeXMLstring(), "7");
    // An id that no button has is answered with false by both queries.
    EXPECT_FALSE(group.isChecked(99));
    EXPECT_FALSE(group.isEnabled(99));
    group.setEnabled(false);
    EXPECT_FALSE(group.isEnabled(3));

    // The buttons must be enabled again, and the window active, before a click can check the first
    // one and give it the focus.
    group.setEnabled(true);
    ASSERT_TRUE(qvx::testing::show_active(window));
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(8, first->height() / 2));
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(group.writeXMLstring(), "3");
}

TEST(GroupBox, CollectsTheStateOfItsDirectControlsInTheirOrder) {
    QVX_QT_GroupBox box("Loads", nullptr, "grp");
    // Qt checks a group box as it becomes checkable, hence the grp_radio(1) expected below.
    box.setCheckable(true);
    auto* check = new QVX_QT_CheckBox("c", &box, "c");
    // The inner group and the box within it add nothing to the outer state: only direct controls
    // are collected, and a nested group is not one of them.
    auto* nested = new QVX_QT_GroupBox(&box, "inner");
    new QVX_QT_CheckBox("deep", nested, "deep");
    auto* edit = new QVX_QT_LineEdit("text", &box, "e");
    check->setChecked(true);
    EXPECT_EQ(box.writeXMLstring(), " grp_radio(1) c_check(1) e_edit(text)");

    // Where both parts are present, grp_box(0) wins over grp_radio(1), and the box ends up
    // unchecked.
    box.readXMLstring(" grp_box(0) grp_radio(1) c_check(0) e_edit(other) deep_check(1)");
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(edit->text(), "other");
    // An empty grp_box() does not count, so grp_radio(1) decides.
    box.readXMLstring(" grp_box() grp_radio(1)");
    EXPECT_TRUE(box.isChecked());

    // A group that cannot be checked writes no part of its own, only those of its controls.
    box.setCheckable(false);
    EXPECT_EQ(box.writeXMLstring(), " c_check(0) e_edit(other)");
}

TEST(LineEdit, KeepsItsTextForAnEmptyPartAndSavesAnyText) {
    QVX_QT_LineEdit edit("kept", nullptr, "e");
    edit.readXMLstring(" e_edit()");
    EXPECT_EQ(edit.text(), "kept");
    // These texts could mislead a reader that looks for the closing bracket: one closes too early,
    // one never closes, one begins with the %% that marks an encoded text. The part added behind
    // them shows that reading stops in the right place.
    for (const QString& typed : {QString("a)b"), QString("(("), QString("%%x"), QString("f(x)")}) {
        edit.setText(typed);
        const QString text = edit.writeXMLstring() + " after(1)";
        edit.setText("changed");
        edit.readXMLstring(text);
        EXPECT_EQ(edit.text(), typed);
    }
    // Paired brackets after a space are stored as typed. The text f(x), which has the shape of a
    // part itself, is stored behind %% with its brackets as the hexadecimal codes 28 and 29.
    edit.setText("Pier (north)");
    EXPECT_EQ(edit.writeXMLstring(), " e_edit(Pier (north))");
    edit.setText("f(x)");
    EXPECT_EQ(edit.writeXMLstring(), " e_edit(%%f%28x%29)");
    QVX_QT_LineEdit masked("12", "99", nullptr, "masked");
    EXPECT_EQ(masked.inputMask(), "99");
}

// A stored text read back into a field whose maximum length would halve a character of two UTF-16 units leaves the
// half out.
TEST(LineEdit, AStoredTextCutToTheMaximumKeepsWholeCharacters) {
    const QString face = QString::fromWCharArray(L"\U0001F600");
    for (const int length : {3, 1}) {
        SCOPED_TRACE(length);
        QVX_QT_LineEdit edit(nullptr, "e");
        edit.setMaxLength(length);
        // With a maximum of 3, "ab" and the two units of the face make 4, so the cut falls within
        // the face and "ab" remains. With a maximum of 1 nothing remains.
        edit.readXMLstring(" e_edit(" + QString("ab").left(length - 1) + face + ")");
        EXPECT_EQ(edit.text(), QString("ab").left(length - 1));
    }
}

// Text typed into one field that looks like another control's part stays that field's text and leaves the other
// controls as they were saved.
TEST(GroupBox, RestoresEachControlWhateverTheTypedTextsHold) {
    // The text goes into the first edit, whose part precedes those of b and c. Stored plainly, "x
    // b_edit(evil)" would be met before the real b_edit(saved), and "grp_box(0)" would outrank the
    // group's own grp_radio(1).
    for (const char* typed : {"x b_edit(evil)", "c_check(1)", "grp_box(0)", "f(x) = (a)", "Pier (north)", "b_edit()"}) {
        SCOPED_TRACE(typed);
        QVX_QT_GroupBox box("Loads", nullptr, "grp");
        box.setCheckable(true);
        auto* first = new QVX_QT_LineEdit(&box, "a");
        auto* second = new QVX_QT_LineEdit(&box, "b");
        auto* check = new QVX_QT_CheckBox("c", &box, "c");
        QTest::keyClicks(first, typed);
        QTest::keyClicks(second, "saved");
        const QString state = box.writeXMLstring();

        // Each control is moved away from its saved state, so that a part which is not read back
        // shows up as a failure.
        first->setText("changed");
        second->setText("changed");
        check->setChecked(true);
        box.setChecked(false);
        box.readXMLstring(state);
        EXPECT_EQ(first->text(), typed) << state.toStdString();
        EXPECT_EQ(second->text(), "saved") << state.toStdString();
        EXPECT_FALSE(check->isChecked()) << state.toStdString();
        EXPECT_TRUE(box.isChecked()) << state.toStdString();
    }
}

TEST(LineEdit, ReturnSelectsTheNextEditOfAChain) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QVX_QT_LineEdit* edits[3];
    // The loop variable refers to the array's slot, so assigning to it fills the array.
    for (QVX_QT_LineEdit*& edit : edits) {
        edit = new QVX_QT_LineEdit("value", &window, nullptr);
        layout->addWidget(edit);
    }
    edits[0]->setReturnTo(edits[1]);
    edits[1]->setReturnTo(edits[2]);
    ASSERT_TRUE(qvx::testing::show_active(window));
    edits[0]->setFocus();
    QTest::keyClick(edits[0], Qt::Key_Return);
    EXPECT_TRUE(edits[1]->hasFocus());
    // Return selects the whole text of the edit it leads to, so that typing replaces it.
    EXPECT_EQ(edits[1]->selectedText(), "value");
    QTest::keyClick(edits[1], Qt::Key_Return);
    EXPECT_TRUE(edits[2]->hasFocus());
}

TEST(NumberEdits, TakeWhatTheyReadInAnyLocale) {
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "C");
        // Declared ahead of the widgets, since a widget takes up the default locale when it is
        // made; it is also destroyed after them, at the end of each round.
        std::optional<GermanLocale> locale;
        if (german) {
            locale.emplace();
        }
        QVX_QT_IntEdit whole(nullptr, "whole");
        EXPECT_EQ(whole.alignment(), Qt::AlignRight | Qt::AlignVCenter);
        // A whole number drops the dot and the comma key by key, whichever locale is set: "1.000"
        // becomes 1000 and "-1,5" becomes -15.
        QTest::keyClicks(&whole, "1.000");
        EXPECT_EQ(whole.text(), "1000");
        EXPECT_EQ(whole.value(), 1000);
        whole.clear();
        QTest::keyClicks(&whole, "-1,5");
        EXPECT_EQ(whole.text(), "-15");
        QString empty;
        int position = 0;
        EXPECT_EQ(whole.validator()->validate(empty, position), QValidator::Acceptable);
        whole.setValue(-42);
        EXPECT_EQ(whole.text(), "-42");

        QVX_QT_DoubleEdit number(nullptr, "number");
        // In a decimal number a typed comma becomes a dot, so the text shown is the same in both
        // locales.
        QTest::keyClicks(&number, "1,5");
        EXPECT_EQ(number.text(), "1.5");
        EXPECT_DOUBLE_EQ(number.value(), 1.5);
        number.clear();
        QTest::keyClicks(&number, "2.25");
        EXPECT_EQ(number.text(), "2.25");
        EXPECT_DOUBLE_EQ(number.value(), 2.25);
        // The validator takes its text by reference and so needs a variable. A text holding both a
        // dot and a comma is refused outright rather than read as a grouped number.
        QString grouped = "1.000,5";
        EXPECT_EQ(number.validator()->validate(grouped, position), QValidator::Invalid);
        EXPECT_EQ(number.validator()->validate(empty, position), QValidator::Acceptable);
    }
}

// A key that would make a whole number pass a bound that more keys cannot bring it back within is refused, so the
// field never shows a number that it reads as 0 (a page range "to 9999999999" printed the first page only); a
// prefix of a number within the bounds is still taken.
TEST(NumberEdits, RefuseTheKeyThatTakesAWholeNumberPastItsBounds) {
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    // With a top of 500, "999" stops at 99 because 999 is too large and further digits only
    // enlarge it. With bounds of 10 and 99, "5" is taken although it is below the bottom, since 50
    // to 59 are still within reach. The highest int, 2147483647, can be typed in full, whereas a
    // tenth 9 would pass it.
    const struct {
        int bottom, top;
        const char* typed;
        const char* shown;
    } cases[] = {
        {lowest, highest, "99999999999", "999999999"},
        {lowest, highest, "-99999999999", "-999999999"},
        {0, 500, "5000", "500"},
        {0, 500, "999", "99"},
        {-20, 20, "-200", "-20"},
        {-20, 20, "-99", "-9"},
        {10, 99, "5", "5"},
        {lowest, highest, "2147483647", "2147483647"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        QVX_QT_IntEdit whole(nullptr, "whole");
        whole.setBottom(each.bottom);
        whole.setTop(each.top);
        QTest::keyClicks(&whole, each.typed);
        EXPECT_EQ(whole.text(), each.shown);
        EXPECT_EQ(whole.value(), QString(each.shown).toInt());
    }
}

// An exponent that takes a number past the largest double is refused as typed, and a text that holds such a number
// reads as 0, never as infinity; a number that only comes near the end of the range is taken.
TEST(NumberEdits, RefuseTheKeyThatTakesADoublePastTheLargest) {
    // The largest double is about 1.797e308, so the last key of 1.8e308 is refused and 1.7e308
    // goes through. A number too small for a double is taken and reads as 0, as does the
    // unfinished "2e", which must stay typeable.
    const struct {
        const char* typed;
        const char* shown;
        double value;
    } cases[] = {
        {"1e999", "1e99", 1e99},         {"-1e309", "-1e30", -1e30}, {"1.8e308", "1.8e30", 1.8e30},
        {"1.7e308", "1.7e308", 1.7e308}, {"1e-999", "1e-999", 0.0},  {"2e", "2e", 0.0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        QVX_QT_DoubleEdit number(nullptr, "number");
        QTest::keyClicks(&number, each.typed);
        EXPECT_EQ(number.text(), each.shown);
        EXPECT_EQ(number.value(), each.value);
    }
    QVX_QT_DoubleEdit stored(nullptr, "stored");
    stored.readXMLstring(" stored_edit(1e999)");
    EXPECT_EQ(stored.value(), 0.0);
}

// A stored state that the edit would refuse as typed leaves the edit as it was, so it never shows a text that it
// reads as another number; a stored number within the bounds is taken.
TEST(NumberEdits, ReadOnlyStoredTextsTheyWouldTakeAsTyped) {
    QVX_QT_IntEdit whole(nullptr, "whole");
    whole.setBottom(0);
    whole.setTop(500);
    QVX_QT_DoubleEdit number(nullptr, "number");
    // The rows run in order on the same two edits, so a refused text is expected to leave what an
    // earlier row stored: 12 in the whole number, 2.5 in the other. The last row shows that a
    // stored comma is taken as a typed one is.
    const struct {
        QVX_QT_LineEdit* edit;
        const char* stored;
        const char* shown;
    } cases[] = {
        {&whole, " whole_edit(12)", "12"},          {&whole, " whole_edit(abc)", "12"},
        {&whole, " whole_edit(99999999999)", "12"}, {&whole, " whole_edit(-5)", "12"},
        {&number, " number_edit(2.5)", "2.5"},      {&number, " number_edit(1e999)", "2.5"},
        {&number, " number_edit(x1)", "2.5"},       {&number, " number_edit(1,5)", "1.5"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stored);
        each.edit->readXMLstring(each.stored);
        EXPECT_EQ(each.edit->text(), each.shown);
    }
}

TEST(NumberEdits, KeepBoundsAndDecimals) {
    QVX_QT_IntEdit whole(nullptr, "whole");
    whole.setBottom(0);
    whole.setTop(10);
    QString text = "11";
    int position = 0;
    // Only acceptance is ruled out: 11 may count as invalid or as unfinished.
    EXPECT_NE(whole.validator()->validate(text, position), QValidator::Acceptable);
    // A validator of another kind makes validator() answer null, and setting a bound after that
    // must still work without one.
    whole.setValidator(new QRegExpValidator(QRegExp("[a-z]*"), &whole));
    EXPECT_EQ(whole.validator(), nullptr);
    whole.setTop(5);

    QVX_QT_DoubleEdit number(nullptr, "number");
    // -1 means that no number of decimals is set, and 0.1 then shows without added zeros. Setting
    // 3 rewrites the number already shown as 0.100.
    EXPECT_EQ(number.decimals(), -1);
    number.setValue(0.1);
    EXPECT_EQ(number.text(), "0.1");
    number.setDecimals(3);
    EXPECT_EQ(number.text(), "0.100");
    // Despite the 3 decimals, a number this large shows in exponent form with six significant
    // digits.
    number.setValue(1234567.0);
    EXPECT_EQ(number.text(), "1.23457e+06");
    number.setBottom(-1.0);
    EXPECT_DOUBLE_EQ(number.validator()->bottom(), -1.0);
    // setText passes by the validator, so letters can get in; they read as 0.
    number.setText("abc");
    EXPECT_EQ(number.value(), 0.0);
}

}  // namespace
