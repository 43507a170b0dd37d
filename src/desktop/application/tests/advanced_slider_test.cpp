/*
 * Drives QVX_QT_AdvancedSlider and the spin boxes with simulated keys, clicks and setters, then
 * compares what their parts hold. The slider widget keeps one number in two forms, the position
 * read by getRangeValue and the number shown read by getDisplayValue, and its inner slider and box
 * have to follow both. The set-up order matters: the range and the law's factors come first, then
 * the starting value, and signal spies come last, so that their counts hold just the move under
 * test. Tests that run a table of cases build a new widget for each case, so nothing carries over.
 * Where focus matters, the window is first shown and made active.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/advanced_slider.h>
#include <qvx/qt/double_spin_box.h>
#include <qvx/qt/slider.h>
#include <qvx/qt/spin_box.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The inner slider is found by its object name, so renaming that child makes this return null and
// the callers crash on it. The widget keeps ownership of the result.
QSlider* slider_of(const QVX_QT_AdvancedSlider& widget) {
    return widget.findChild<QSlider*>("internalSlider");
}

// A move onto an excluded value goes on in the same direction to the next allowed one: from 4,
// Right asks for 5, passes 5 and 6 and settles on 7. Where the range ends before an allowed value
// is met, the start comes back: from 9 with 10 excluded, the value stays 9.
TEST(AdvancedSlider, StepsOverExcludedValuesInTheDirectionOfTheMove) {
    struct Case {
        std::set<int> excluded;
        int step;
        int from;
        Qt::Key key;
        // The value that the widget, its slider and its box must agree on once the move is over.
        int settles;
    };
    const Case cases[] = {
        {{5, 6}, 1, 4, Qt::Key_Right, 7}, {{5, 6}, 1, 7, Qt::Key_Left, 4}, {{10}, 1, 9, Qt::Key_Right, 9},
        {{0}, 1, 1, Qt::Key_Left, 1},     {{5}, 0, 4, Qt::Key_Right, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        QVX_QT_AdvancedSlider widget(nullptr, 1, "slider", c.excluded);
        widget.setRange(0, 10, c.step);
        widget.setRangeValue(c.from);
        QSignalSpy heading(&widget, &QVX_QT_AdvancedSlider::valueAboutToChange);
        QSignalSpy changed(&widget, &QVX_QT_AdvancedSlider::valueChanged);
        // The case with a step of 0 sets the slider directly instead of pressing a key. Its move
        // to 5, which is excluded, has to end back at 4 and not search on without advancing.
        if (c.step == 0) {
            slider_of(widget)->setValue(c.from + 1);
        } else {
            QTest::keyClick(slider_of(widget), c.key);
        }
        // An ASSERT, because the next line reads the first record, which must exist.
        ASSERT_EQ(heading.count(), 1);
        // valueAboutToChange carries the number first asked for, not the one settled on: moving
        // right from 4 it reports 5, although the value ends at 7.
        EXPECT_EQ(heading.first().at(0).toDouble(), c.step == 0 || c.key == Qt::Key_Right ? c.from + 1 : c.from - 1);
        EXPECT_EQ(widget.getRangeValue(), c.settles);
        EXPECT_EQ(slider_of(widget)->value(), c.settles);
        EXPECT_EQ(widget.findChild<QSpinBox*>()->value(), c.settles);
        // One move gives one valueChanged, however many values were passed over. That holds too
        // where the value returns to its start, as in 9 to 9.
        EXPECT_EQ(changed.count(), 1);
    }
}

// A number typed into the box is taken whole: the box keeps what is typed until the typing ends, and an excluded
// number typed is stepped over then, in the direction from the value before the typing, whatever the number
// typed so far passed on the way ("1" of "15"); where the range ends first, the value before the typing stays.
// Whether Return or the focus leaving ends the typing, the owner told of the end reads the values settled.
TEST(AdvancedSlider, TakesANumberTypedIntoItsBoxWhole) {
    struct Case {
        // Kind 1 works in whole numbers and has a QSpinBox. Kind 2 shows decimals, its position
        // being the number times a power of ten. Kind 3 derives the number from the position by a
        // quadratic law.
        int kind;
        std::set<int> excluded;
        int from;
        const char* typed;
        double display;
        int range;
        const char* shown;
    };
    // With 5 excluded, "5.5" typed over 8.00 searches downward and settles on 4.99, position 499;
    // typed over 1.00 it searches upward and settles on 6.00. "56" and "60" show that the excluded
    // 5 passed on the way must not make the box jump while typing goes on.
    const Case cases[] = {
        {2, {5, 6}, 4, "1.25", 1.25, 125, "1.25"}, {2, {5, 6}, 4, "7.5", 7.5, 750, "7.50"},
        {1, {5, 6}, 4, "56", 56, 56, "56"},        {1, {5, 6}, 4, "5", 7, 7, "7"},
        {1, {5, 6}, 4, "60", 60, 60, "60"},        {1, {15}, 20, "15", 14, 14, "14"},
        {1, {15}, 4, "15", 16, 16, "16"},          {2, {5}, 800, "5.5", 4.99, 499, "4.99"},
        {2, {5}, 100, "5.5", 6.0, 600, "6.00"},   {2, {10}, 990, "10", 9.9, 990, "9.90"},
        {1, {100}, 50, "100", 50, 50, "50"},
    };
    for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Tab}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.typed << " from " << c.from << " ended by " << end);
            // Declared before the window so that it outlives the widget, whose handler writes into
            // it by reference.
            std::vector<int> told;
            QWidget window;
            auto* widget = new QVX_QT_AdvancedSlider(&window, c.kind, "typed", c.excluded);
            // Both overloads are called so that one set-up serves both kinds: the whole-number
            // range for kind 1, and 0.00 to 10.00 for kind 2, which gives positions 0 to 1000.
            widget->setRange(0, 100, 1);
            widget->setRange(0.0, 10.0, 0.01, 2);
            widget->setRangeValue(c.from);
            QObject::connect(widget, &QVX_QT_AdvancedSlider::signalUserChange, widget,
                             [widget, &told] { told.push_back(widget->getRangeValue()); });
            // Setting the focus takes effect only in an active window, and the Tab cases need real
            // focus to leave the box.
            ASSERT_TRUE(qvx::testing::show_active(window));
            auto* box = widget->findChild<QAbstractSpinBox*>();
            box->setFocus();
            // Selecting the old text first makes the typed digits replace it instead of joining
            // it.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, c.typed);
            QTest::keyClick(box, end);
            EXPECT_DOUBLE_EQ(widget->getDisplayValue(), c.display);
            EXPECT_EQ(widget->getRangeValue(), c.range);
            EXPECT_EQ(slider_of(*widget)->value(), c.range);
            EXPECT_EQ(box->findChild<QLineEdit*>()->text(), c.shown);
            // Comparing the whole list checks two things at once: the end of typing is told
            // exactly once, and the value read inside the handler is already the settled one.
            // Telling the owner before settling would record another number, and telling on both
            // Return and focus loss would record two.
            EXPECT_EQ(told, std::vector<int>({c.range}));
        }
    }
}

// An arrow key pressed on an excluded number typed steps from that number, not from the value before the typing.
TEST(AdvancedSlider, StepsFromAnExcludedNumberTypedWithTheArrowKeys) {
    struct Case {
        int kind;
        int from;
        const char* typed;
        Qt::Key key;
        int settles;
    };
    // The third case tells the two behaviours apart. Starting from 80 with 5 typed, Down must step
    // from 5 to 4; settling the typed 5 first would give 4, and the key would then lead on to 3.
    const Case cases[] = {
        {1, 80, "5", Qt::Key_Up, 7},   {1, 1, "6", Qt::Key_Down, 4},  {1, 80, "5", Qt::Key_Down, 4},
        {2, 800, "5", Qt::Key_Up, 700}, {2, 100, "5.5", Qt::Key_Down, 499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " from " << c.from << " then " << c.key);
        QWidget window;
        auto* widget = new QVX_QT_AdvancedSlider(&window, c.kind, "arrows", std::set<int>{5, 6});
        widget->setRange(0, 100, 1);
        widget->setRange(0.0, 10.0, 0.01, 2);
        widget->setRangeValue(c.from);
        ASSERT_TRUE(qvx::testing::show_active(window));
        auto* box = widget->findChild<QAbstractSpinBox*>();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, c.typed);
        QTest::keyClick(box, c.key);
        EXPECT_EQ(widget->getRangeValue(), c.settles);
        // Return ends the typing that the arrow key interrupted. It must not step over the
        // excluded number a second time and move the settled value.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(widget->getRangeValue(), c.settles);
        EXPECT_EQ(slider_of(*widget)->value(), c.settles);
    }
}

// The values stepped over are the numbers the user reads in every kind: in the decimal kind an excluded 5 is
// 5.00 to 5.99, in the quadratic kind the positions whose law gives them, from the slider and from the box (whose
// 5.00 lies between the law's positions 31 and 32).
TEST(AdvancedSlider, StepsOverTheExcludedNumbersShownInTheDoubleKinds) {
    enum class Through { slider, box };
    struct Case {
        int kind;
        std::set<int> excluded;
        double from;
        Through through;
        Qt::Key key;
        double settles;
        int position;
    };
    // With factors 50 and 2 the law gives position squared over 200: 31 is 4.805, 32 is 5.12, 34
    // is 5.78 and 35 is 6.125, so an excluded 5 covers positions 32 to 34. Likewise an excluded 32
    // covers 80 and 81, and the move from 79 lands on 82. The case excluding 500 shows that
    // exclusions are compared with the number shown: position 500 shows 5.00 and stays allowed.
    const Case cases[] = {
        {2, {5}, 4.9, Through::slider, Qt::Key_Right, 6.0, 600},
        {2, {5}, 6.0, Through::slider, Qt::Key_Left, 4.9, 490},
        {2, {5}, 4.9, Through::box, Qt::Key_Up, 6.0, 600},
        {2, {5}, 6.0, Through::box, Qt::Key_Down, 4.9, 490},
        {2, {500}, 4.9, Through::slider, Qt::Key_Right, 5.0, 500},
        {2, {10}, 9.9, Through::slider, Qt::Key_Right, 9.9, 990},
        {3, {5}, 4.805, Through::slider, Qt::Key_Right, 6.125, 35},
        {3, {5}, 4.805, Through::box, Qt::Key_Up, 6.125, 35},
        {3, {5}, 4.0, Through::box, Qt::Key_Up, 6.125, 35},
        {3, {32}, 31.205, Through::slider, Qt::Key_Right, 33.62, 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " from " << c.from << " to " << c.settles);
        QVX_QT_AdvancedSlider widget(nullptr, c.kind, "shown", c.excluded);
        if (c.kind == 2) {
            widget.setRange(0.0, 10.0, 0.1, 2);
        } else {
            widget.setRange(0.0, 100.0, 1.0, 0);
            widget.setAdditionalValue(0, 50.0f);
            widget.setAdditionalValue(1, 2.0f);
        }
        // Comes after the range and factors, since turning a number into a position depends on
        // them.
        widget.setDisplayValue(c.from);
        auto* box = widget.findChild<QDoubleSpinBox*>();
        // The cast gives the two branches a common type, as a slider pointer and a spin box
        // pointer do not convert to each other.
        QTest::keyClick(c.through == Through::slider ? static_cast<QWidget*>(slider_of(widget)) : box, c.key);
        EXPECT_NEAR(widget.getDisplayValue(), c.settles, 1e-4);
        EXPECT_EQ(widget.getRangeValue(), c.position);
        EXPECT_EQ(slider_of(widget)->value(), c.position);
        // The tolerance is wider here than for the display value because a box rounded to two
        // decimals may be 0.005 away from a number such as 6.125.
        EXPECT_NEAR(box->value(), c.settles, 0.006);
    }
}

// The box's sum of a number and its step carries an error (8.9 + 0.3 is 9.200000000000001): stepped onto an
// excluded number, the box goes on along the slider's steps from the number it reached, not from the step after.
TEST(AdvancedSlider, StepsTheDoubleBoxPastAnExcludedNumberAlongTheSliderSteps) {
    struct Case {
        double minimum;
        double maximum;
        double step;
        int excluded;
        double from;
        int position;
    };
    // In the first case 8.9 goes to 9.2, then by 0.3 over 9.5 and 9.8 to 10.1, position 101;
    // starting one position too far, at 9.3, would end on 10.2. The negative cases show that an
    // excluded -8 covers -8.9 to -8.0, the numbers whose fraction cut off leaves -8: from -9.1 the
    // box passes -8.8, -8.5 and -8.2 and stops at -7.9.
    const Case cases[] = {
        {0.0, 20.0, 0.3, 9, 8.9, 101}, {-10.0, -7.0, 0.3, -8, -9.1, -79}, {-10.0, -5.0, 0.2, -6, -7.1, -59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        QVX_QT_AdvancedSlider widget(nullptr, 2, "sums", std::set<int>{c.excluded});
        widget.setRange(c.minimum, c.maximum, c.step, 1);
        widget.setDisplayValue(c.from);
        QTest::keyClick(widget.findChild<QDoubleSpinBox*>(), Qt::Key_Up);
        EXPECT_EQ(widget.getRangeValue(), c.position);
        EXPECT_NEAR(widget.getDisplayValue(), c.position / 10.0, 1e-9);
    }
}

// An excluded whole number spans a million positions of a slider of six decimals: it is passed as fast as one
// of two decimals, not a position at a time.
TEST(AdvancedSlider, PassesExcludedNumbersOfManyDecimalsAsFastAsOfFew) {
    const auto crossing = [](int decimals) {
        QVX_QT_AdvancedSlider widget(nullptr, 2, "decimals", std::set<int>{5, 6, 7});
        const double scale = std::pow(10.0, decimals);
        widget.setRange(0.0, 20.0, 1.0 / scale, decimals);
        // The last position below the excluded block, 499 with two decimals. Right then has to
        // land on 800 and Left back on 499, so each move crosses the whole block.
        widget.setRangeValue(static_cast<int>(5 * scale) - 1);
        // The clock starts after the widget is built, so only the moves are measured.
        const auto started = std::chrono::steady_clock::now();
        for (int move = 0; move < 50; ++move) {
            QTest::keyClick(slider_of(widget), move % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
            EXPECT_EQ(widget.getRangeValue(), move % 2 == 0 ? static_cast<int>(8 * scale) : static_cast<int>(5 * scale) - 1);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    const double few = crossing(2);
    const double many = crossing(6);
    // Six decimals put 10,000 times as many positions in the block as two do, so a walk over
    // single positions would far exceed the factor of 20. The added 0.01 s keeps noise from
    // deciding when the first time is very short.
    EXPECT_LT(many, 20 * few + 0.01) << many << " s against " << few << " s";
}

TEST(AdvancedSlider, ScalesDecimalValues) {
    QVX_QT_AdvancedSlider widget(nullptr, 2, "scaled");
    widget.setRange(0.0, 10.0, 0.01, 2);
    EXPECT_EQ(slider_of(widget)->maximum(), 1000);
    EXPECT_EQ(slider_of(widget)->singleStep(), 1);
    widget.setRangeValue(150);
    EXPECT_DOUBLE_EQ(widget.getDisplayValue(), 1.5);
    // The position cuts extra decimals while the box rounds them: 1.239 gives position 123, but
    // the box reads 1.24.
    widget.setDisplayValue(1.239);
    EXPECT_EQ(widget.getRangeValue(), 123);
    EXPECT_EQ(slider_of(widget)->value(), 123);
    EXPECT_EQ(widget.findChild<QDoubleSpinBox*>()->text(), "1.24");
    // These products fall just below a whole number in binary: 0.29 * 100 is 28.999999999999996,
    // which a plain cast would turn into 28. The cutting has to allow for that error and still
    // give 29.
    for (const double display : {0.29, 0.57, 1.13, 2.01}) {
        widget.setDisplayValue(display);
        EXPECT_EQ(widget.getRangeValue(), static_cast<int>(std::lround(display * 100))) << display;
    }
    slider_of(widget)->setValue(250);
    EXPECT_DOUBLE_EQ(widget.getDisplayValue(), 2.5);
    EXPECT_EQ(widget.findChild<QDoubleSpinBox*>()->text(), "2.50");
}

TEST(AdvancedSlider, FollowsTheQuadraticLaw) {
    QVX_QT_AdvancedSlider widget(nullptr, 3, "law");
    widget.setRange(0.0, 100.0, 1.0, 0);
    widget.setAdditionalValue(0, 50.0f);
    widget.setAdditionalValue(1, 2.0f);
    // Index 7 must leave the law alone: position 20 still gives 400 / 200 = 2.0.
    widget.setAdditionalValue(7, 1.0f);
    widget.setRangeValue(20);
    EXPECT_DOUBLE_EQ(widget.getDisplayValue(), 2.0);
    widget.setDisplayValue(2.0);
    EXPECT_EQ(widget.getRangeValue(), 20);
    widget.setAdditionalValue(2, 10.0f);
    EXPECT_DOUBLE_EQ(widget.findChild<QDoubleSpinBox*>()->maximum(), 50.0);

    widget.setAdditionalValue(0, 1.0f);
    widget.setAdditionalValue(1, 3.0f);
    // The expected numbers fit position squared times the first factor, divided by 5000 times the
    // second: with 1 and 3, position 1000 gives 66.6667. The display value is rounded, to 66.67
    // here, and the relative tolerance is tight enough to notice, as it allows about 0.0007 while
    // the unrounded number is 0.0033 away.
    for (const auto& [position, display] : {std::pair{1000, 66.67}, {100, 0.667}, {1, 0.000067}}) {
        widget.setRangeValue(position);
        EXPECT_NEAR(widget.getDisplayValue(), display, display * 1e-5) << position;
    }
}

TEST(AdvancedSlider, GivesEveryNumberAPositionThatAnIntHolds) {
    QVX_QT_AdvancedSlider scaled(nullptr, 2, "scaled");
    scaled.setRange(0.0, 1e10, 1.0, 2);
    // 1e10 with two decimals would need position 1e12, beyond an int, so the position stops at the
    // largest int instead of overflowing in the conversion.
    EXPECT_EQ(slider_of(scaled)->maximum(), std::numeric_limits<int>::max());
    scaled.setDisplayValue(-1e12);
    // The limit met here is that of int, not the range's minimum of 0.
    EXPECT_EQ(scaled.getRangeValue(), std::numeric_limits<int>::min());
    scaled.setDisplayValue(1e12);
    EXPECT_EQ(scaled.getRangeValue(), std::numeric_limits<int>::max());

    // No position of the law gives a negative number: the nearest is 0.
    QVX_QT_AdvancedSlider law(nullptr, 3, "law");
    law.setRange(-10.0, 100.0, 1.0, 0);
    law.setAdditionalValue(0, 50.0f);
    law.setAdditionalValue(1, 2.0f);
    // Starts away from 0, so that the 0 expected below can only come from the negative number set.
    law.setRangeValue(20);
    law.setDisplayValue(-2.0);
    EXPECT_EQ(law.getRangeValue(), 0);
}

// A slider of `kind` over 0 to 10 in steps of 0.1, with the law's factors 50 and 2.
std::unique_ptr<QVX_QT_AdvancedSlider> finite_slider(int kind) {
    // Made without a parent, so the returned pointer is the sole owner.
    auto widget = std::make_unique<QVX_QT_AdvancedSlider>(nullptr, kind, "finite");
    widget->setRange(0.0, 10.0, 0.1, 2);
    widget->setAdditionalValue(0, 50.0f);
    widget->setAdditionalValue(1, 2.0f);
    return widget;
}

// A number that is none, or infinite, is refused: the values stay as they were.
TEST(AdvancedSlider, RefusesNumbersThatAreNotFinite) {
    constexpr double infinite = std::numeric_limits<double>::infinity();
    for (const int kind : {1, 2, 3, 4}) {
        for (const double refused : {std::numeric_limits<double>::quiet_NaN(), infinite, -infinite}) {
            SCOPED_TRACE(testing::Message() << kind << " " << refused);
            const auto made = finite_slider(kind);
            QVX_QT_AdvancedSlider& widget = *made;
            widget.setRangeValue(20);
            const double display = widget.getDisplayValue();
            QSignalSpy changed(&widget, &QVX_QT_AdvancedSlider::valueChanged);
            widget.setDisplayValue(refused);
            // This equality would also catch a NaN that got stored, since NaN is not equal to
            // itself.
            EXPECT_EQ(widget.getDisplayValue(), display);
            EXPECT_EQ(widget.getRangeValue(), 20);
            EXPECT_EQ(changed.count(), 0);
        }
    }
    // A range, step, scale or factor that is not finite is refused too: the box never shows "nan" or "inf".
    for (const int kind : {2, 3}) {
        for (const double refused : {std::numeric_limits<double>::quiet_NaN(), infinite, -infinite}) {
            SCOPED_TRACE(testing::Message() << kind << " " << refused);
            const auto made = finite_slider(kind);
            QVX_QT_AdvancedSlider& widget = *made;
            widget.setDisplayValue(1.0);
            auto* box = widget.findChild<QDoubleSpinBox*>();
            // Read from the box instead of written as 10, because the maximum in the quadratic
            // kind depends on the law as well as on the range.
            const double largest = box->maximum();
            widget.setRange(refused, 10.0, 0.1, 2);
            widget.setRange(0.0, refused, 0.1, 2);
            widget.setRange(0.0, 10.0, refused, 2);
            // Ten to the power of 400 is infinite in a double and ten to the power of -400 is 0,
            // so neither number of decimals gives a usable scale.
            widget.setRange(0.0, 10.0, 0.1, 400);
            widget.setRange(0.0, 10.0, 0.1, -400);
            widget.setAdditionalValue(0, static_cast<float>(refused));
            widget.setAdditionalValue(1, static_cast<float>(refused));
            EXPECT_EQ(box->text(), "1.00");
            EXPECT_EQ(box->minimum(), 0.0);
            EXPECT_EQ(box->maximum(), largest);
            EXPECT_EQ(box->singleStep(), 0.1);
            EXPECT_EQ(slider_of(widget)->maximum(), 1000);
            // A step of 0.1 at two decimals is 10 positions, the value from the set-up.
            EXPECT_EQ(slider_of(widget)->singleStep(), 10);
            widget.setRangeValue(300);
            EXPECT_TRUE(std::isfinite(widget.getDisplayValue())) << widget.getDisplayValue();
            // The widget must still work after the refusals: a range or factor lost on the way
            // could leave the box at zero for position 300.
            EXPECT_NE(box->text(), "0.00");
        }
    }
    // Factors whose law overflows a float leave the number shown as it was.
    QVX_QT_AdvancedSlider law(nullptr, 3, "law");
    law.setRange(0.0, 100.0, 1.0, 0);
    // 3e38 still fits a float, but divided by 0.001 it passes the float maximum of about 3.4e38.
    law.setAdditionalValue(0, 3e38f);
    law.setAdditionalValue(1, 1e-3f);
    law.setRangeValue(0);
    law.setRangeValue(1000);
    EXPECT_TRUE(std::isfinite(law.getDisplayValue())) << law.getDisplayValue();
    // Only the number shown is held back; the position still moves to 1000.
    EXPECT_EQ(law.getRangeValue(), 1000);
}

TEST(AdvancedSlider, StacksABoxOverASliderThatShowsABar) {
    QVX_QT_AdvancedSlider widget(nullptr, 1, "bar", 200);
    const int line = widget.fontMetrics().height();
    // The expected sizes repeat these integer divisions in the same order because each one cuts.
    // For a line of 16 the height is 25, the box part 16 and the slider part 8, so the widget is
    // 16 + 8 + 8 = 32 high, not 33.
    const int height = 3 * line / 2 + 1;
    EXPECT_EQ(widget.width(), 200);
    EXPECT_EQ(widget.height(), 2 * height / 3 + height / 3 + 8);
    EXPECT_EQ(widget.findChild<QSpinBox*>()->height(), 2 * height / 3 + 4);
    EXPECT_LE(slider_of(widget)->height(), height / 3 + 1);
    // The outer widget takes no focus itself; keyboard focus goes to its parts.
    EXPECT_EQ(widget.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(slider_of(widget)->focusPolicy(), Qt::StrongFocus);

    ASSERT_TRUE(qvx::testing::show_active(widget));
    widget.setRangeValue(50);
    const QImage half = slider_of(widget)->grab().toImage();
    // At 50 of 100 the bar's colour must reach the left edge and not the right one.
    EXPECT_EQ(half.pixel(1, 0), 0xffbec7ffu);
    EXPECT_NE(half.pixel(half.width() - 2, 0), 0xffbec7ffu);
    // A range of a single value has no length to take a share of, so no bar is drawn, not even at
    // the left edge.
    widget.setRange(5, 5, 1);
    EXPECT_NE(slider_of(widget)->grab().toImage().pixel(1, 0), 0xffbec7ffu);

    widget.setRange(0, 100, 1);
    slider_of(widget)->setFocus();
    QSignalSpy ended(&widget, &QVX_QT_AdvancedSlider::signalUserChange);
    QTest::mouseClick(slider_of(widget), Qt::LeftButton);
    EXPECT_EQ(ended.count(), 1);
    widget.setLineEditFocus();
    EXPECT_TRUE(widget.findChild<QSpinBox*>()->hasFocus());
    QTest::keyClicks(widget.findChild<QSpinBox*>(), "7");
    QTest::keyClick(widget.findChild<QSpinBox*>(), Qt::Key_Return);
    // The exact count shows that neither the focus moving from slider to box nor the typed digit
    // reports a change by the user; only the click and Return do.
    EXPECT_EQ(ended.count(), 2);
}

TEST(SpinBoxes, SaveTheirValueAndShowAPoint) {
    QVX_QT_SpinBox copies(nullptr, "cntCopies");
    copies.setRange(1, 10);
    copies.setValue(3);
    EXPECT_EQ(copies.writeXMLstring(), " cntCopies_spinbox(3)");
    // A stored number outside 1 to 10 is ignored, not pulled to the nearest limit: 11 leaves 3 in
    // place, where limiting would give 10. The limit 10 itself is accepted.
    copies.readXMLstring(" cntCopies_spinbox(11)");
    EXPECT_EQ(copies.value(), 3);
    copies.readXMLstring(" cntCopies_spinbox(10)");
    EXPECT_EQ(copies.value(), 10);
    EXPECT_EQ(copies.alignment(), Qt::AlignRight);

    // German as the default locale, and as the locale of a box of its own under the "C" default.
    const QLocale previous;
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const bool own_locale : {false, true}) {
        // Set before the box is made, since a widget takes its locale from the default when it is
        // constructed.
        QLocale::setDefault(own_locale ? QLocale::c() : german);
        for (const char* typed : {"1,5", "1.5"}) {
            QVX_QT_DoubleSpinBox number(nullptr, "number");
            if (own_locale) {
                number.setLocale(german);
            }
            number.findChild<QLineEdit*>()->selectAll();
            QTest::keyClicks(&number, typed);
            EXPECT_DOUBLE_EQ(number.value(), 1.5) << typed << own_locale;
            QTest::keyClick(&number, Qt::Key_Return);
            // The text shows a point even under German, whichever sign was typed.
            EXPECT_EQ(number.text(), "1.50") << typed << own_locale;
        }
    }
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // later. The checks above are EXPECTs, which do not return early and skip this line.
    QLocale::setDefault(previous);

    EXPECT_EQ(QVX_QT_Slider(Qt::Vertical, nullptr, "s").orientation(), Qt::Vertical);
    EXPECT_EQ(QVX_QT_Slider(nullptr, "s").objectName(), "s");
}

// A comma typed into the double box is a decimal sign in every locale, as it is where the locale's own decimal sign
// is a comma: in Swiss German or Arabic the comma key was dropped, so "1,5" became 15 and "-0,25" became -25.
TEST(SpinBoxes, TakeATypedCommaAsTheDecimalSignInEveryLocale) {
    const QLocale previous;
    for (const char* name : {"de_CH", "ar_EG", "en_US", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        for (const auto& [typed, number] : {std::pair{"1,5", 1.5}, {"-0,25", -0.25}, {"12,125", 12.125}}) {
            QVX_QT_DoubleSpinBox box(nullptr, "number");
            // The range and decimals are widened because a Qt double box starts with 0 to 99.99
            // and two decimals, which would refuse -0.25 and round 12.125.
            box.setRange(-100.0, 100.0);
            box.setDecimals(3);
            box.findChild<QLineEdit*>()->selectAll();
            QTest::keyClicks(&box, typed);
            QTest::keyClick(&box, Qt::Key_Return);
            EXPECT_DOUBLE_EQ(box.value(), number) << name << " " << typed;
        }
    }
    QLocale::setDefault(previous);
}

}  // namespace
