#include "qvx/h/line_edit.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/combo_box.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <string>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/checks.h"
#include "qvx/h/value_kinds.h"
#include "qvx/h/variable_scope_store.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/units/c_face.h"

namespace {

constexpr int geometric_length = 1001;
constexpr int millimetre = 16;

// A window with the field under test and a second field to take the focus from it.
struct Window {
    QWidget window;
    QLineEdit* other = nullptr;

    template <typename MakeField>
    QVX_H_LineEdit* add(MakeField make) {
        auto* layout = new QVBoxLayout(&window);
        QVX_H_LineEdit* field = make(&window);
        layout->addWidget(field);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        return field;
    }
};

StrLineEdit record(int kind, double minVal, double maxVal, std::uint32_t bitctrl = 0) {
    StrLineEdit rec;
    rec.kind = kind;
    rec.minVal = minVal;
    rec.maxVal = maxVal;
    rec.bitctrl = bitctrl;
    return rec;
}

void retype(QVX_H_LineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// A field of `rec` in `w` with `text` typed into it and Return pressed.
QVX_H_LineEdit* enterInField(Window& w, const StrLineEdit& rec, const QString& text) {
    QVX_H_LineEdit* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
    retype(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    return field;
}

// A field of `rec` with `typed` typed into it and Return pressed holds `value`, to the bit, with no error.
void expectTakes(const StrLineEdit& rec, const char* typed, double value) {
    Window w;
    QVX_H_LineEdit* field = enterInField(w, rec, typed);
    EXPECT_EQ(field->getErrorState(), 0);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(field->getVal()), std::bit_cast<std::uint64_t>(value)) << field->getVal();
}

// A field of `rec` that reads the state `saved` stands as a fresh field of `rec` does.
void expectReadsBackAsFresh(const StrLineEdit& rec, const QString& saved) {
    QVX_H_LineEdit fresh(nullptr, &rec, "len");
    QVX_H_LineEdit reopened(nullptr, &rec, "len");
    reopened.readXMLstring(saved);
    EXPECT_EQ(reopened.text(), fresh.text());
    EXPECT_EQ(reopened.getVal(), fresh.getVal());
}

// A list field of `rec`, left by Tab after `typed`, takes it with no error and holds `expected`.
void expectListTyped(const StrLineEdit& rec, const QString& typed, const std::vector<double>& expected) {
    Window w;
    auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "lengths"); });
    retype(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(field->getErrorState(), 0);
    std::vector<double> list;
    ASSERT_TRUE(field->getValList(&list));
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_NEAR(list[i], expected[i], 1e-12 * expected[i]) << i;
}

// The field's tool tip as the tip shows it: its rich text laid out, each line break a new line.
QString shownTip(QVX_H_LineEdit& field) {
    QTextDocument tip;
    tip.setHtml(field.getTooltip());
    return tip.toPlainText().replace(QChar::LineSeparator, '\n');
}

// Puts `text` into the field as a user pastes it over what it shows.
void paste(QVX_H_LineEdit* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

TEST(TypedLineEdit, ReadsNumbersWithUnitsOnReturn) {
    qvx_set_unitset(0);
    const StrLineEdit rec = record(geometric_length, 0, 10);
    Window w;
    auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
    QSignalSpy edited(field, qOverload<int>(&QVX_H_LineEdit::edited));

    retype(field, "250mm");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(field->getVal(), 0.25);
    EXPECT_EQ(field->getErrorState(), 0);
    EXPECT_EQ(edited.count(), 1);

    retype(field, "abc");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->getErrorState(), qvx::h::codes::not_number);
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(230, 20, 20));
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(field->lineErrorStatus(), "Invalid input 'abc' :\nvalue is not a number!\nPlease input a number.");
}

// A decimal typed in millimetres, centimetres or kilometres, with or without its unit, is stored as the double
// nearest its value in metres, as the C library reads the shifted decimal: 9 mm is 0.009 m, not the
// 0.009000000000000001 m of 9 × 0.001, and 12.345 mm is 0.012345 m, not the 0.012345000000000001 m of 12.345 / 1000.
TEST(TypedLineEdit, StoresTypedDecimalsAsTheNearestDoubleInTheStoredUnit) {
    qvx_set_unitset(0);
    const struct {
        int kind;
        const char* suffix;  // typed after the number
        const char* shift;   // the decimal exponent into metres
    } fields[] = {{millimetre, "", "e-3"},
                  {geometric_length, " mm", "e-3"},
                  {geometric_length, " cm", "e-2"},
                  {geometric_length, "km", "e3"}};
    const char* typed[] = {"9", "12.345", "0.3", "7.919", "15.838", "99999.999", "0.001", "-4.1"};
    for (const auto& kind : fields) {
        const StrLineEdit rec = record(kind.kind, -1e9, 1e9);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
        for (const char* number : typed) {
            SCOPED_TRACE(QString("%1%2 in kind %3").arg(number, kind.suffix).arg(kind.kind).toStdString());
            retype(field, QString(number) + kind.suffix);
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(field->getErrorState(), 0);
            EXPECT_EQ(field->getVal(), std::strtod((std::string(number) + kind.shift).c_str(), nullptr));
        }
    }
}

// A value typed in another unit than the one shown keeps what was typed: shown in feet, 2 m reads "6.56 ft"
// after Return, and the field still holds 2 m, not the 1.999488 m of the rounded text. A click away, then
// Return again, leave it so.
TEST(TypedLineEdit, KeepsAValueTypedInAnotherUnitWhenItShowsItRounded) {
    qvx_set_unitset(8);
    const StrLineEdit rec = record(geometric_length, -1e6, 1e6);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_unknown}) {
        SCOPED_TRACE(key);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
        retype(field, "2 m");
        if (key == Qt::Key_unknown)
            w.other->setFocus();
        else
            QTest::keyClick(field, key);
        QApplication::processEvents();
        EXPECT_EQ(field->text().simplified(), "6.56 ft");
        EXPECT_DOUBLE_EQ(field->getVal(), 2.0);
        EXPECT_EQ(field->readValAndSetFocus(nullptr, false), 0);
        EXPECT_DOUBLE_EQ(field->getVal(), 2.0);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(field->getVal(), 2.0) << "the shown text, finished again untouched";
    }
    qvx_set_unitset(0);
}

// The value held behind a rounded text belongs to that text only: once another value has been typed, typing
// the same rounded text again reads it as written, 6.56 ft being 1.999488 m.
// A value the field's description gives is held behind the rounded text shown, as one set later is, also after
// Return and Tab: the field took the value of its rounded text as soon as it was made, so that 2 m shown in feet
// became 6.56 ft untouched, and a list or formula field dropped it on leaving the values it shows after Return.
TEST(TypedLineEdit, HoldsTheValueOfItsDescriptionBehindTheRoundedTextItShows) {
    constexpr int feet = 8;
    for (const std::uint32_t bits : {0u, qvx::h::bits::formula_input, qvx::h::bits::multiple_input}) {
        SCOPED_TRACE(bits);
        qvx_set_unitset(feet);
        StrLineEdit rec = record(geometric_length, -1e6, 1e6, bits);
        rec.val = 2.0;
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
        EXPECT_EQ(field->text().simplified(), "6.56 ft");
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(field->getVal(), 2.0);
        qvx_set_unitset(0);
        QVX_H_LineEdit reopened(nullptr, &rec, "len");
        reopened.readXMLstring(field->writeXMLstring());
        EXPECT_DOUBLE_EQ(reopened.getVal(), 2.0) << field->writeXMLstring().toStdString();
    }
}

TEST(TypedLineEdit, ReadsARoundedTextTypedAgainLaterAsWritten) {
    qvx_set_unitset(8);
    const StrLineEdit rec = record(geometric_length, -1e6, 1e6);
    Window w;
    auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
    for (const char* typed : {"2 m", "7.00 ft", "6.56 ft"}) {
        retype(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    }
    EXPECT_EQ(field->text().simplified(), "6.56 ft");
    EXPECT_DOUBLE_EQ(field->getVal(), 6.56 * 0.3048);
    qvx_set_unitset(0);
}

// A value set by the program is held behind the rounded text it shows, as a typed one is: a dialog that shows
// 2 m as "6.56 ft" and is confirmed unchanged keeps 2 m; a text typed after another value reads as written.
TEST(TypedLineEdit, HoldsAValueSetByTheProgramBehindTheRoundedTextItShows) {
    qvx_set_unitset(8);
    const StrLineEdit rec = record(geometric_length, -1e6, 1e6);
    Window w;
    auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
    field->setVal(2.0);
    EXPECT_EQ(field->text().simplified(), "6.56 ft");
    EXPECT_DOUBLE_EQ(field->getVal(), 2.0);
    w.other->setFocus();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(field->getVal(), 2.0) << "confirmed as shown";
    for (const char* typed : {"7.00 ft", "6.56 ft"}) {
        retype(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    }
    EXPECT_DOUBLE_EQ(field->getVal(), 6.56 * 0.3048);
    qvx_set_unitset(0);
}

// A unit field holds its limits as a plain number field does: a value beyond them is refused with the
// code and message of the limit, whatever unit it was given in, and the field keeps the value it had.
TEST(TypedLineEdit, RefusesUnitValuesBeyondItsLimits) {
    qvx_set_unitset(0);
    const StrLineEdit rec = record(geometric_length, 0, 10);
    const struct {
        const char* input;
        int code;
        const char* message;
    } cases[] = {{"20", qvx::h::codes::too_big, "value (20) is too big!\nPlease input a number from 0 to 10"},
                 {"12 m", qvx::h::codes::too_big, "value (12) is too big!"},
                 {"0.5 km", qvx::h::codes::too_big, "value (500) is too big!"},
                 {"-1mm", qvx::h::codes::too_small, "value (-0.001) is too small!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
        QSignalSpy edited(field, qOverload<int>(&QVX_H_LineEdit::edited));
        field->setVal(2.5);
        paste(field, c.input);
        testing::internal::CaptureStdout();
        QTest::keyClick(field, Qt::Key_Return);
        const QString shown = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(shown.contains(c.message)) << shown.toStdString();
        EXPECT_DOUBLE_EQ(field->getVal(), 2.5);
        EXPECT_EQ(field->getErrorState(), c.code);
        EXPECT_EQ(field->text(), c.input);
        EXPECT_EQ(edited.count(), 0);
        EXPECT_TRUE(field->lineErrorStatus().contains(c.message)) << field->lineErrorStatus().toStdString();

        // The dialog that reads the field is refused too.
        EXPECT_EQ(field->readValAndSetFocus(nullptr, false), 1);
        EXPECT_DOUBLE_EQ(field->getVal(), 2.5);
    }
}

// The message names the value in the unit the field shows, as it does the limits.
TEST(TypedLineEdit, NamesARefusedUnitValueInTheUnitItShows) {
    qvx_set_unitset(7);
    const StrLineEdit rec = record(geometric_length, 0, 10);
    Window w;
    auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
    ASSERT_EQ(field->text(), "0.000 mm");
    for (const char* input : {"0.5 km", "500000"}) {
        SCOPED_TRACE(input);
        paste(field, input);
        testing::internal::CaptureStdout();
        QTest::keyClick(field, Qt::Key_Return);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(
            field->lineErrorStatus().contains("value (500000) is too big!\nPlease input a number from 0 to 10000"))
            << field->lineErrorStatus().toStdString();
    }
    qvx_set_unitset(0);
}

// The range a refusal states is one the field takes: each stated limit, typed, is accepted, and the refused
// value lies outside it. Limits that the unit, the shown decimals or six digits cannot state exactly must not
// be rounded outwards.
TEST(TypedLineEdit, StatesOnlyLimitsItTakes) {
    const struct {
        int unitset;
        int kind;
        double low, high;
        const char* refused;
        const char* range;
    } cases[] = {
        {6, geometric_length, 0.0215, 0.0745, "75", "an integer from 22 to 74"},  // mm shown without decimals
        {8, geometric_length, 0.0215, 0.0745, "0.244423", "a number from 0.0705380577427821 to 0.244422572178477"},
        {0, -3, 0, 1234567.5, "1234568", "a number from 0 to 1234567.5"},
        {0, -3, 0.1234567, 10, "0.123456", "a number from 0.1234567 to 10"},
        // The field takes no exponent beyond two digits: such limits are written out.
        {0, -3, 1e-40, 1, "0", "a number from 0.0000000000000000000000000000000000000001 to 1"},
        {0, -3, -1e36, -1e35, "0",
         "a number from -1000000000000000000000000000000000000 to -100000000000000000000000000000000000"},
        // A range of one value in feet: fifteen digits rounded inwards would cross over.
        {8, geometric_length, 0.001, 0.001, "1", "a number from 0.003280839895013123 to 0.003280839895013123"},
        // Whole numbers beyond an int are taken as typed, so the range names them.
        {0, 0, 2147483646.5, 2147483649.5, "2147483650", "an integer from 2147483647 to 2147483649"},
        {0, 0, -5e9, 5e9, "6000000000", "an integer from -5000000000 to 5000000000"},
        {0, 0, -2147483649.5, -2147483647.5, "1", "an integer from -2147483649 to -2147483648"},
        {0, 0, 3e9, 1e37, "1", "an integer greater than 3000000000"},
        // Every digit, where a shorter form would be a number with an exponent the field refuses typed.
        {0, 0, 1e17, 1e17 + 64, "1", "an integer from 100000000000000000 to 100000000000000064"},
        // A text's length limits are taken to the nearest whole number.
        {0, -15, 2.4, 7.5, "a", "a text with a length from 2 to 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        qvx_set_unitset(c.unitset);
        const StrLineEdit rec = record(c.kind, c.low, c.high);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
        retype(field, c.refused);
        testing::internal::CaptureStdout();
        QTest::keyClick(field, Qt::Key_Return);
        testing::internal::GetCapturedStdout();
        const QString status = field->lineErrorStatus();
        EXPECT_TRUE(status.contains(QString("Please input ") + c.range)) << status.toStdString();
        const QRegularExpressionMatch stated = QRegularExpression(" from (\\S+) to (\\S+)| than (\\S+)").match(status);
        ASSERT_TRUE(stated.hasMatch()) << status.toStdString();
        for (const QString& limit : {stated.captured(1), stated.captured(2), stated.captured(3)}) {
            if (limit.isEmpty())
                continue;
            SCOPED_TRACE(limit.toStdString());
            // A text field's limit is a length: a text of that many letters is typed.
            retype(field, c.kind <= -15 ? QString(limit.toInt(), 'x') : limit);
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(field->getErrorState(), 0) << field->lineErrorStatus().toStdString();
        }
    }
    qvx_set_unitset(0);
}

// A field in the general notation shows and keeps every digit of the value it is given, also after Tab.
TEST(TypedLineEdit, AGeneralNumberKeepsEveryDigit) {
    for (const double value : {1234567.5, 0.123456789, -98765.4321}) {
        SCOPED_TRACE(value);
        StrLineEdit rec = record(-9, -1e37, 1e37);
        rec.val = value;
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "general"); });
        EXPECT_EQ(field->getVal(), value);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(field->text().toDouble(), value);
        EXPECT_EQ(field->getVal(), value);
    }
}

// Typed key by key, the number is never set to the limit either.
TEST(TypedLineEdit, RefusesATypedUnitValueBeyondItsLimits) {
    qvx_set_unitset(0);
    const StrLineEdit rec = record(geometric_length, 0, 10);
    Window w;
    auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
    retype(field, "25");
    testing::internal::CaptureStdout();
    QTest::keyClick(field, Qt::Key_Return);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(field->getErrorState(), qvx::h::codes::too_big);
    EXPECT_EQ(field->text(), "25");
    EXPECT_DOUBLE_EQ(field->getVal(), 0.0);  // what it held before, not what "2" gave before the 5 was typed
}

// A number typed key by key beyond the limits of a field without a unit, or with an exponent beyond those it reads,
// stays as typed and is refused when the input ends, with the message that says why: the key that took it beyond
// them was refused, so that "12" in a field from 0 to 10 became 1, "-5" became 5, "12e-1" became 0.1 and "1e40"
// became 10000, each taken without a word.
TEST(TypedLineEdit, KeepsANumberTypedBeyondItsLimitsAsTyped) {
    constexpr int real = -3;
    constexpr int integer = 0;
    const struct {
        int kind;
        double minVal, maxVal;
        const char* typed;
        int code;
        const char* message;  // empty where the input is taken
        double value;         // held after the input ends
    } cases[] = {{real, 0, 10, "12", qvx::h::codes::too_big, "value (12) is too big!", 4},
                 {real, 0, 10, "-5", qvx::h::codes::too_small, "value (-5) is too small!", 4},
                 {integer, 1, 999, "1000", qvx::h::codes::too_big, "value (1000) is too big!", 4},
                 {real, -20, -10, "-25", qvx::h::codes::too_small, "value (-25) is too small!", -15},
                 {real, 0, 10, "12e-1", 0, "", 1.2},
                 {real, -1, -2, "1e40", qvx::h::codes::exponent_too_big, "exponent is to big!", -15},
                 {real, -1, -2, "2.5e-35", qvx::h::codes::exponent_too_small, "exponent is to small!", -15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const StrLineEdit rec = record(c.kind, c.minVal, c.maxVal);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "x"); });
        field->setVal(c.minVal < 0 ? -15 : 4);
        retype(field, c.typed);
        EXPECT_EQ(field->text(), c.typed);
        testing::internal::CaptureStdout();
        QTest::keyClick(field, Qt::Key_Return);
        const QString shown = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(field->getErrorState(), c.code);
        EXPECT_TRUE(shown.contains(c.message)) << shown.toStdString();
        EXPECT_EQ(field->text(), c.typed);
        if (c.code == 0)
            EXPECT_DOUBLE_EQ(field->getVal(), c.value);
        else
            EXPECT_EQ(field->readValAndSetFocus(nullptr, false), 1);
    }
}

// A refused input stays shown, in red, to be mended, while the field keeps the value and text it last took: the
// prefixes that formed the refused number on the way ("1" of "12", "1.5" of "1.5e1", "3" of "3,2*") were never
// taken, however the input ends.
TEST(TypedLineEdit, KeepsTheValueLastTakenWhereTheInputEndsRefused) {
    constexpr int real = -3;
    constexpr int integer = 0;
    const struct {
        int kind;
        std::uint32_t bitctrl;
        double minVal, maxVal;
        const char* typed;
        int code;
    } cases[] = {{real, 0, 0, 10, "12", qvx::h::codes::too_big},
                 {real, 0, 0, 10, "1.5e1", qvx::h::codes::too_big},
                 {real, 0, 2, 10, "-1", qvx::h::codes::too_small},
                 {integer, 0, 1, 999, "1000", qvx::h::codes::too_big},
                 {geometric_length, 0, 0, 10, "12", qvx::h::codes::too_big},
                 {geometric_length, 0, 0, 10, "1 mm2", qvx::h::codes::not_number},
                 {real, qvx::h::bits::multiple_input, 0, 10, "3,2*", 13}};
    enum class End { Return, Tab, Click };
    qvx_set_unitset(0);
    for (const auto& c : cases) {
        for (const End end : {End::Return, End::Tab, End::Click}) {
            SCOPED_TRACE(std::string(c.typed) + " ended by " + std::to_string(static_cast<int>(end)));
            const StrLineEdit rec = record(c.kind, c.minVal, c.maxVal, c.bitctrl | qvx::h::bits::quiet);
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "x"); });
            field->setVal(QString("5"));
            ASSERT_EQ(field->getErrorState(), 0);
            const QString heldText = field->getText();
            retype(field, c.typed);
            if (end == End::Return)
                QTest::keyClick(field, Qt::Key_Return);
            else if (end == End::Tab)
                QTest::keyClick(field, Qt::Key_Tab);
            else
                QTest::mouseClick(w.other, Qt::LeftButton);
            if (!(c.bitctrl & qvx::h::bits::multiple_input)) {
                EXPECT_EQ(field->text(), c.typed);
            }
            EXPECT_EQ(field->getErrorState(), c.code);
            EXPECT_EQ(field->getVal(), 5.0);
            EXPECT_EQ(field->getText(), heldText);
            std::vector<double> list;
            ASSERT_TRUE(field->getValList(&list));
            EXPECT_EQ(list, std::vector<double>{5.0});
        }
    }
}

// Values at a limit, in any unit, are inside it, also where the unit's factor makes the converted value miss
// the limit in its last bit (35 cm is 0.35000000000000003 m, 12 in is 0.30479999999999996 m).
TEST(TypedLineEdit, TakesUnitValuesAtItsLimits) {
    qvx_set_unitset(0);
    const struct {
        double minVal, maxVal;
        const char* typed;
        double value;
    } cases[] = {{0, 10, "10", 10},
                 {0, 10, "10 m", 10},
                 {0, 10, "10000mm", 10},
                 {0, 10, "0.01 km", 10},
                 {0, 10, "1000 cm", 10},
                 {0, 10, "0", 0},
                 {0, 10, "0 mm", 0},
                 {0, 0.35, "35 cm", 0.35},
                 {0.3048, 0.9144, "3 ft", 0.9144},
                 {0.3048, 0.9144, "12 in", 0.3048}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const StrLineEdit rec = record(geometric_length, c.minVal, c.maxVal);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
        retype(field, c.typed);
        testing::internal::CaptureStdout();
        QTest::keyClick(field, Qt::Key_Return);
        const std::string shown = testing::internal::GetCapturedStdout();
        EXPECT_EQ(field->getErrorState(), 0) << shown;
        EXPECT_NEAR(field->getVal(), c.value, 5e-4) << "kept to the three decimals the field shows";
    }
}

// A number typed inside the limits is the number typed, also a neighbour of a limit in its last bits: in a range
// a few doubles wide the upper limit typed is not taken as the lower one.
TEST(TypedLineEdit, TakesANumberInsideItsLimitsAsTyped) {
    constexpr double two_to_53 = 9007199254740992.0, two_to_63 = 9223372036854775808.0;
    constexpr int integer = 0, plain = -3;
    const struct {
        int kind;
        double minVal, maxVal;
        const char* typed;
        double value;
    } cases[] = {{integer, two_to_53, two_to_53 + 2, "9007199254740994", two_to_53 + 2},
                 {integer, -two_to_53 - 2, -two_to_53, "-9007199254740992", -two_to_53},
                 {integer, two_to_63 - 2048, two_to_63, "9223372036854775807", two_to_63},
                 {integer, two_to_53, two_to_53 + 8, "9007199254740994", two_to_53 + 2},
                 {plain, 1, 2, "1.0000000000000002", 1 + 0x1p-52},
                 {plain, -2, -1, "-1.0000000000000002", -1 - 0x1p-52}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        expectTakes(record(c.kind, c.minVal, c.maxVal), c.typed, c.value);
    }
}

// A number typed in exponent form is the double nearest to it, as the same number written out is: 3e-1 is 0.3, not
// 3 times the double nearest 0.1.
TEST(TypedLineEdit, ReadsANumberInExponentFormAsWritten) {
    constexpr int three_decimals = -3, exponent_form = -10;
    const struct {
        const char* typed;
        double value;  // the nearest double, read by another program
    } cases[] = {{"3e-1", 0x1.3333333333333p-2},
                 {"1.5e-1", 0x1.3333333333333p-3},
                 {"3.333e-01", 0x1.554c985f06f69p-2},
                 {"7e-5", 0x1.2599ed7c6fbd2p-14},
                 {"1.1e+2", 110.0},
                 {"-.3e-1", -0x1.eb851eb851eb8p-6},
                 {"9.95e-31", 0x1.42e55db1619f8p-100},
                 {"5e30", 0x1.f8def8808b024p+101}};
    for (const int kind : {three_decimals, exponent_form}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << c.typed);
            expectTakes(record(kind, -1e37, 1e37), c.typed, c.value);
        }
    }
}

// Every way of writing a number with an exponent reads as the number written, typed or pasted: a capital E, a sign
// before the exponent or the number, a point at either end of the mantissa, and a zero with a sign.
TEST(TypedLineEdit, ReadsEveryExponentFormAsWritten) {
    constexpr int three_decimals = -3, exponent_form = -10;
    const struct {
        const char* text;
        double value;  // the nearest double, read by another program
    } cases[] = {{"1e5", 1e5},
                 {"1E+05", 1e5},
                 {".5e1", 5.0},
                 {"5.e1", 50.0},
                 {"+2.5E-3", 0x1.47ae147ae147bp-9},
                 {"-7.7e+1", -77.0},
                 {"8.1E-2", 0x1.4bc6a7ef9db23p-4},
                 {"1.23456789012345e-7", 0x1.091f1667f057cp-23}};
    for (const int kind : {three_decimals, exponent_form}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << c.text);
            const StrLineEdit rec = record(kind, -1e37, 1e37);
            expectTakes(rec, c.text, c.value);
            Window w;
            QVX_H_LineEdit* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
            paste(field, c.text);
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(field->getErrorState(), 0);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(field->getVal()), std::bit_cast<std::uint64_t>(c.value));
        }
    }
}

// A unit field takes, typed key by key, the numbers a plain number field takes: a mantissa ending in its point before
// the exponent too, with or without a unit after it, in the unit shown or in another.
TEST(TypedLineEdit, AUnitFieldTakesTheNumbersAPlainFieldTakes) {
    const struct {
        const char* typed;
        int unitSet;
        double stored;  // in metres; the number in the text as Python's float() reads it, times the unit
    } cases[] = {{"5.e1", 0, 50.0},     {"-5.E-1", 0, -0.5},    {"+5.e1", 0, 50.0},
                 {"12.e3", 0, 12000.0}, {"5.e1 mm", 0, 0.05},   {" 5.e1 ", 0, 50.0},
                 {"5.e1", 7, 0.05},     {"2.E+3 m", 7, 2000.0}, {"5,e1", 0, 50.0}};
    constexpr int three_decimals = -3;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " in unit set " << c.unitSet);
        qvx_set_unitset(c.unitSet);
        Window w;
        QVX_H_LineEdit* field = enterInField(w, record(geometric_length, -1e9, 1e9), c.typed);
        EXPECT_EQ(field->getErrorState(), 0);
        EXPECT_DOUBLE_EQ(field->getVal(), c.stored);
        if (c.unitSet == 0 && !QString(c.typed).contains('m')) {
            Window plain;
            EXPECT_EQ(enterInField(plain, record(three_decimals, -1e9, 1e9), c.typed)->getVal(), field->getVal());
        }
    }
    qvx_set_unitset(0);
}

// A number in exponent form and the same number written out are one value in every field that reads typed numbers:
// plain and unit fields, typed or read from a saved state, alone or in a list.
TEST(TypedLineEdit, ReadsAnExponentFormAsTheSameNumberWrittenOut) {
    qvx_set_unitset(0);
    const struct {
        const char* exponent_form;
        const char* written_out;  // the same number, by another program
    } pairs[] = {{"3e-1", "0.3"},      {"1.1e+2", "110"},    {"2.5E3", "2500"},       {".5e1", "5"},
                 {"+7e-5", "0.00007"}, {"-1.5e-1", "-0.15"}, {"3.333e-01", "0.3333"}, {"1E+05", "100000"}};
    const StrLineEdit records[] = {record(-3, -1e9, 1e9), record(-10, -1e9, 1e9), record(geometric_length, -1e9, 1e9)};
    for (const auto& rec : records) {
        for (const auto& p : pairs) {
            SCOPED_TRACE(testing::Message() << "kind " << rec.kind << ", " << p.exponent_form);
            Window a, b;
            const double typed = enterInField(a, rec, p.exponent_form)->getVal();
            EXPECT_EQ(std::bit_cast<std::uint64_t>(typed),
                      std::bit_cast<std::uint64_t>(enterInField(b, rec, p.written_out)->getVal()));
            QVX_H_LineEdit saved(nullptr, &rec, "f");
            saved.readXMLstring(QString(" f_lineeditString(%1)").arg(p.exponent_form));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(saved.getVal()), std::bit_cast<std::uint64_t>(typed));
        }
    }
    const StrLineEdit list = record(-3, -1e9, 1e9, qvx::h::bits::multiple_input);
    Window a, b;
    auto* exponents = a.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &list, "list"); });
    auto* written = b.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &list, "list"); });
    retype(exponents, "3e-1 1.1e+2 -1.5e-1 7e-5");
    QTest::keyClick(exponents, Qt::Key_Tab);
    retype(written, "0.3 110 -0.15 0.00007");
    QTest::keyClick(written, Qt::Key_Tab);
    std::vector<double> read, expected;
    ASSERT_TRUE(exponents->getValList(&read));
    ASSERT_TRUE(written->getValList(&expected));
    EXPECT_EQ(read, expected);
}

// A zero written with a sign and an exponent is zero, and an exponent beyond the field's range is refused by its
// own message, however far beyond it lies.
TEST(TypedLineEdit, ReadsSignedZeroAndRefusesFarExponents) {
    const StrLineEdit rec = record(-10, -1e37, 1e37);
    {
        Window w;
        QVX_H_LineEdit* field = enterInField(w, rec, "-0e0");
        EXPECT_EQ(field->getErrorState(), 0);
        EXPECT_EQ(field->getVal(), 0.0);
    }
    const struct {
        const char* typed;
        int code;
    } refused[] = {{"1e-400", qvx::h::codes::exponent_too_small},
                   {"1e400", qvx::h::codes::exponent_too_big},
                   {"1e-32", qvx::h::codes::exponent_too_small},
                   {"-1E+32", qvx::h::codes::exponent_too_big}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        Window w;
        QVX_H_LineEdit* field = enterInField(w, rec, c.typed);
        EXPECT_EQ(field->getErrorState(), c.code);
    }
}

// A sign behind the digits of an exponent makes no number: the key is refused, so the field keeps the number before
// it, and a paste of such a text leaves the field as it was. (A unit field reads a "-" behind a number as the unit
// of plain numbers.)
TEST(TypedLineEdit, RefusesASignBehindTheDigitsOfAnExponent) {
    const StrLineEdit records[] = {record(-3, -1e9, 1e9), record(-10, -1e9, 1e9)};
    const struct {
        const char* typed;
        const char* kept;
        double value;  // the kept text, as Python's float() reads it
    } cases[] = {{"1e5-", "1e5", 1e5}, {"1e5+", "1e5", 1e5}, {"2.5E-3-", "2.5E-3", 0.0025}, {"1e+-", "1e+", 1.0}};
    for (const StrLineEdit& rec : records) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << rec.kind << ", " << c.typed);
            Window w;
            QVX_H_LineEdit* field = enterInField(w, rec, c.typed);
            EXPECT_EQ(field->getErrorState(), 0);
            EXPECT_DOUBLE_EQ(field->getVal(), c.value);
            retype(field, "3");
            QTest::keyClick(field, Qt::Key_Return);
            paste(field, c.typed);
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(field->getVal(), 3.0);
        }
    }
}

// The minus sign of typeset text (U+2212), which a pasted number may hold, is taken key by key as the hyphen-minus
// is: refused as the field's first key or behind the exponent letter, "1e−5" became 1e5.
TEST(TypedLineEdit, TakesTheTypesetMinusSignKeyByKey) {
    const QChar minus(0x2212);
    const struct {
        QString typed;
        double value;  // the text with a hyphen-minus, as Python's float() reads it
    } cases[] = {{QString(minus) + "5", -5.0},
                 {"1e" + QString(minus) + "5", 1e-5},
                 {"2.5E" + QString(minus) + "3", 0.0025},
                 {QString(minus) + ".5e" + QString(minus) + "2", -0.005}};
    for (const StrLineEdit& rec : {record(-3, -1e9, 1e9), record(-10, -1e9, 1e9)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << rec.kind << ", " << c.typed.toStdString());
            Window w;
            QVX_H_LineEdit* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
            retype(field, "3");
            QTest::keyClick(field, Qt::Key_Return);
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            for (const QChar key : c.typed) {
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(key), Qt::NoModifier);
            }
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(field->text(), c.typed);
            EXPECT_EQ(field->getErrorState(), 0);
            EXPECT_DOUBLE_EQ(field->getVal(), c.value);
        }
    }
}

// A unit field reads the typeset minus sign as a plain number field does, typed key by key or pasted, with or
// without a unit: it refused "−5" and "−5 mm" as no number.
TEST(TypedLineEdit, ReadsTheTypesetMinusSignInAUnitField) {
    const QString minus(QChar(0x2212));
    const StrLineEdit metres = record(geometric_length, -1e9, 1e9);
    const StrLineEdit millimetres = record(millimetre, -1e9, 1e9);
    const StrLineEdit lengths = record(geometric_length, -1e9, 1e9, qvx::h::bits::multiple_input);
    const struct {
        const StrLineEdit& rec;
        QString typed;
        double stored;  // in metres, the text with a hyphen-minus read by hand
    } cases[] = {{metres, minus + "5", -5.0},          {metres, minus + "5 mm", -0.005},
                 {metres, "1e" + minus + "3 m", 1e-3}, {millimetres, minus + "2.5", -0.0025},
                 {millimetres, minus + "2 m", -2.0},   {lengths, minus + "5 mm", -0.005}};
    for (const auto& c : cases) {
        for (const bool pasted : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << c.rec.kind << ", " << c.typed.toStdString() << (pasted ? " pasted" : " typed"));
            Window w;
            QVX_H_LineEdit* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &c.rec, "len"); });
            retype(field, "3");
            QTest::keyClick(field, Qt::Key_Return);
            if (pasted) {
                paste(field, c.typed);
            } else {
                field->selectAll();
                QTest::keyClick(field, Qt::Key_Delete);
                for (const QChar key : c.typed) {
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(key), Qt::NoModifier);
                }
            }
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(field->getErrorState(), 0);
            EXPECT_NEAR(field->getVal(), c.stored, 1e-15);
        }
    }
}

// A field of a unit number that the unit tables do not have, in a gap of them or past their end, holds plain
// numbers: it shows its value and takes what is typed, in every unit set.
TEST(TypedLineEdit, AFieldOfAUnitNumberTheTablesLackTakesPlainNumbers) {
    for (const int unitSet : {0, 7}) {
        for (const int kind : {394, 400, 999}) {
            SCOPED_TRACE(testing::Message() << "unit " << kind << " in unit set " << unitSet);
            qvx_set_unitset(unitSet);
            StrLineEdit rec = record(kind, -10, 10);
            rec.val = 2.5;
            Window w;
            QVX_H_LineEdit* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
            EXPECT_EQ(field->text(), "2.50");  // decimals chosen from the limits' size, as for a plain number
            retype(field, "5.e-1");
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(field->getErrorState(), 0);
            EXPECT_EQ(field->getVal(), 0.5);
        }
    }
    qvx_set_unitset(0);
}

// A number field asked for more decimals than its fixed kinds show (11 to 100) stays a number field, visible, that
// shows its value whole and takes what is typed: those decimals are no text kind, nor the hidden or empty kind.
TEST(TypedLineEdit, ANumberFieldWithManyDecimalsTakesTypedNumbers) {
    for (const int kind : {-3, -11, geometric_length}) {
        for (const int decimals : {11, 12, 13, 14, 20, 100}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << decimals << " decimals");
            StrLineEdit rec = record(kind, -1e9, 1e9);
            rec.decimals = decimals;
            rec.val = 2.5;
            Window w;
            QVX_H_LineEdit* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
            EXPECT_TRUE(field->isVisible());
            EXPECT_TRUE(field->text().startsWith("2.5")) << qPrintable(field->text());
            retype(field, "0.123456789012");
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(field->getErrorState(), 0);
            EXPECT_EQ(field->getVal(), 0.123456789012);
        }
    }
}

TEST(TypedLineEdit, ShowsSpecialValuesOfUnitFieldsAsWords) {
    const StrLineEdit rec = record(geometric_length, 0, 10);
    QVX_H_LineEdit field(nullptr, &rec, "len");
    field.setVal(qvx::h::varies);
    EXPECT_EQ(field.text(), "*VARIES*");
    EXPECT_EQ(field.getVal(), qvx::h::varies);
    EXPECT_EQ(field.getErrorState(), 0);
    field.setVal(qvx::h::blank);
    EXPECT_EQ(field.text(), "");
}

// A value that is no finite number has no digits: a unit field shows it as a plain field does, with its unit, and
// refuses it as a plain field does, also where that text is read again. Infinity showed as the largest double,
// "179769313486231570000…000.000 m", which read back as that number, and was taken.
TEST(TypedLineEdit, ShowsAValueThatIsNoFiniteNumberAsItIsInAUnitField) {
    constexpr int millimetres = 7;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        int kind;
        int unitSet;
        std::uint32_t bitctrl;
        const char* unit;
    } fields[] = {{geometric_length, 0, 0, "m"},
                  {geometric_length, millimetres, 0, "mm"},
                  {millimetre, 0, 0, "mm"},
                  {geometric_length, 0, qvx::h::bits::multiple_input, "m"}};
    for (const auto& f : fields) {
        qvx_set_unitset(f.unitSet);
        const StrLineEdit rec = record(f.kind, -1, -2, f.bitctrl);
        for (const double value : {std::nan(""), infinity, -infinity}) {
            SCOPED_TRACE(testing::Message() << "kind " << f.kind << " in set " << f.unitSet << ": " << value);
            QVX_H_LineEdit field(nullptr, &rec, "len");
            field.setVal(value);
            EXPECT_EQ(field.text(), QString::number(value) + " " + f.unit);
            EXPECT_EQ(field.getErrorState(), qvx::h::codes::not_number);
            EXPECT_FALSE(qvx_h_typedValue(rec, field.text()).has_value());
        }
    }
    qvx_set_unitset(0);
}

TEST(TypedLineEdit, WritesNumbersOfUnitFieldsAsValues) {
    qvx_set_unitset(0);
    StrLineEdit rec = record(millimetre, -1, -2);
    QVX_H_LineEdit field(nullptr, &rec, "len");
    field.setVal(1234567.0);
    EXPECT_EQ(field.writeXMLstring(), " len_lineeditVal(1234567)");

    QVX_H_LineEdit older(nullptr, &rec, "len");
    older.readXMLstring(" len_lineedit(12)");
    EXPECT_EQ(older.text(), "12");
    EXPECT_DOUBLE_EQ(older.getVal(), 0.012);

    QVX_H_LineEdit text(nullptr, &rec, "len");
    text.readXMLstring(" len_lineeditVal(2.5)");
    EXPECT_DOUBLE_EQ(text.getVal(), 2.5);
}

// A unit field's state keeps every digit typed: a length typed in millimetres or metres reads back as it was
// shown, where six digits made 12345.678 mm 12345.700 mm.
TEST(TypedLineEdit, AUnitFieldsStateReadsBackAsTyped) {
    const std::pair<int, const char*> typed[] = {{7, "12345.678"}, {7, "0.001"}, {0, "1234.568"}, {0, "123456789.012"}};
    for (const auto& [unitSet, text] : typed) {
        SCOPED_TRACE(text);
        qvx_set_unitset(unitSet);
        const StrLineEdit rec = record(geometric_length, -1, -2);
        Window w;
        QVX_H_LineEdit* field = enterInField(w, rec, text);
        QVX_H_LineEdit reopened(nullptr, &rec, "len");
        reopened.readXMLstring(field->writeXMLstring());
        EXPECT_EQ(reopened.text(), field->text());
        EXPECT_TRUE(reopened.text().startsWith(text)) << qPrintable(reopened.text());
    }
    qvx_set_unitset(0);
}

// A field left with input it refused saves that input as shown (a bare number with its unit), so that it reads back
// refused. A unit field saved the number of the last key taken or of a text in another unit ("12" as 1 m, "7 kN" as
// 7 m), which read back as a value the user never chose.
TEST(TypedLineEdit, RefusedInputIsSavedAsShown) {
    constexpr int moment = 1104;
    const struct {
        int unitSet;
        int kind;
        const char* typed;
        const char* saved;
    } cases[] = {{0, geometric_length, "12", "12 m"},
                 {0, geometric_length, "7 kN", "7 kN"},
                 {8, moment, "5 m", "5 m"},
                 {7, moment, "1e308", "1e308 Nm"},
                 {0, -3, ".", "."},
                 {7, geometric_length, "nan", "nan"},
                 {8, geometric_length, "-inf", "-inf"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        qvx_set_unitset(row.unitSet);
        const StrLineEdit rec = record(row.kind, 0, 10);
        Window w;
        QVX_H_LineEdit* field = enterInField(w, rec, row.typed);
        ASSERT_GT(field->getErrorState(), 0);
        EXPECT_EQ(field->writeXMLstring(), QString(" len_lineeditString(%1)").arg(row.saved));
        expectReadsBackAsFresh(rec, field->writeXMLstring());
    }
    qvx_set_unitset(0);
}

// A bare number a unit field refused, a decimal or a fraction, means the unit it was typed in, that of the typed
// unit set even where another is shown: its state reads back refused in any unit set, where a fresh field of that
// set stands. Under millimetres "12" refused in metres read back as 12 mm, taken; so did "12" refused in metres
// while millimetres were shown, and "5 1/2" refused in inches, which was saved bare.
TEST(TypedLineEdit, ARefusedNumberReadsBackRefusedInAnyUnitSet) {
    constexpr int area = 1002;
    const struct {
        int shownSet;
        int typedSet;
        int kind;
        double maxVal;
        const char* typed;
    } cases[] = {{0, 0, geometric_length, 10, "12"},    {0, 0, geometric_length, 10, "-0.5"},
                 {7, 7, geometric_length, 10, "20000"}, {8, 8, geometric_length, 10, "40"},
                 {9, 9, geometric_length, 10, "400"},   {0, 0, area, 10, "11"},
                 {7, 0, geometric_length, 10, "12"},    {0, 7, geometric_length, 10, "20000"},
                 {9, 8, geometric_length, 10, "40"},    {9, 9, geometric_length, 0.1, "5 1/2"},
                 {8, 8, geometric_length, 0.1, "1/2"},  {0, 0, geometric_length, 0.1, "1 ft"}};
    for (const auto& row : cases) {
        qvx_set_shown_unitset(row.shownSet);
        qvx_set_typed_unitset(row.typedSet);
        const StrLineEdit rec = record(row.kind, 0, row.maxVal);
        Window w;
        QVX_H_LineEdit* field = enterInField(w, rec, row.typed);
        ASSERT_GT(field->getErrorState(), 0) << row.typed;
        const QString saved = field->writeXMLstring();
        for (const int readSet : {0, 7, 8, 9}) {
            SCOPED_TRACE(testing::Message() << row.typed << " typed in set " << row.typedSet << ", read in set "
                                            << readSet << ": " << saved.toStdString());
            qvx_set_unitset(readSet);
            expectReadsBackAsFresh(rec, saved);
        }
    }
    qvx_set_unitset(0);
}

// A saved value that is no finite number is damaged: the field keeps what it held, and saves that again.
TEST(TypedLineEdit, ASavedValueThatIsNoFiniteNumberLeavesTheFieldAsItWas) {
    qvx_set_unitset(0);
    const StrLineEdit rec = record(millimetre, -1, -2);
    for (const char* saved : {"abc", "2.5x", "1,5", " ", "nan", "inf", "-inf", "1e999"}) {
        SCOPED_TRACE(saved);
        QVX_H_LineEdit field(nullptr, &rec, "len");
        field.setVal(0.004);
        const QString before = field.writeXMLstring();
        field.readXMLstring(QString(" len_lineeditVal(%1)").arg(saved));
        EXPECT_DOUBLE_EQ(field.getVal(), 0.004);
        EXPECT_EQ(field.getErrorState(), 0);
        EXPECT_EQ(field.writeXMLstring(), before);
    }
}

// A saved number that the field refuses, beyond its limits or beyond the doubles, is damaged too: the field keeps
// what it held rather than showing it refused and saving that text over its state.
TEST(TypedLineEdit, ASavedValueTheFieldRefusesLeavesTheFieldAsItWas) {
    qvx_set_unitset(0);
    const struct {
        StrLineEdit rec;
        const char* saved;
    } cases[] = {
        {record(geometric_length, -1, -2), "1e309"},
        {record(geometric_length, -1, -2), "-1e309"},
        {record(geometric_length, 0, 10), "12"},
        {record(geometric_length, 0, 10), "-0.5"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.saved);
        QVX_H_LineEdit field(nullptr, &row.rec, "len");
        field.setVal(2.5);
        const QString before = field.writeXMLstring();
        field.readXMLstring(QString(" len_lineeditVal(%1)").arg(row.saved));
        EXPECT_DOUBLE_EQ(field.getVal(), 2.5);
        EXPECT_EQ(field.getErrorState(), 0);
        EXPECT_EQ(field.writeXMLstring(), before);
        field.readXMLstring(" len_lineeditVal(7.5)");
        EXPECT_DOUBLE_EQ(field.getVal(), 7.5) << "a value the field takes is still read";
    }
}

// A value at a limit that is no round number comes back: the state keeps 15 significant digits, and at a limit of
// sqrt(2) m that is "1.4142135623731", beyond it, so the field was refused its own value and came back empty.
TEST(TypedLineEdit, AValueSavedAtALimitComesBack) {
    const double root2 = std::sqrt(2.0);
    for (const int unitSet : {0, 8}) {
        for (const double limit : {root2, -root2, 1e-3 * root2, std::sqrt(3.0)}) {
            SCOPED_TRACE(testing::Message() << "set " << unitSet << ", limit " << limit);
            qvx_set_unitset(unitSet);
            const StrLineEdit rec = limit > 0 ? record(geometric_length, 0, limit) : record(geometric_length, limit, 0);
            QVX_H_LineEdit field(nullptr, &rec, "len");
            field.setVal(limit);
            QVX_H_LineEdit read(nullptr, &rec, "len");
            read.readXMLstring(field.writeXMLstring());
            EXPECT_DOUBLE_EQ(read.getVal(), limit) << field.writeXMLstring().toStdString();
        }
    }
    qvx_set_unitset(0);
}

// Only the limit's own 15 digits are read as the limit: a saved value further beyond it is one the field refuses
// typed, and leaves the field as it was, where "9.94987437106628" at a limit of sqrt(99) m was taken as the limit.
TEST(TypedLineEdit, AValueSavedBeyondALimitPastItsDigitsLeavesTheFieldAsItWas) {
    const double root99 = std::sqrt(99.0);
    const struct {
        double minVal, maxVal;
        const char* saved;
    } cases[] = {{0, root99, "9.94987437106628"},
                 {-root99, 0, "-9.94987437106621"},
                 {0, std::sqrt(2.0), "1.41421356237311"},
                 {1.0 / 3, 1, "0.333333333333332"}};
    qvx_set_unitset(0);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.saved);
        const StrLineEdit rec = record(geometric_length, row.minVal, row.maxVal);
        const double held = (row.minVal + row.maxVal) / 2;
        QVX_H_LineEdit field(nullptr, &rec, "len");
        field.setVal(held);
        field.readXMLstring(QString(" len_lineeditVal(%1)").arg(row.saved));
        EXPECT_DOUBLE_EQ(field.getVal(), held);
    }
}

// A field at its own default text saves that text, and its state reads back as the default.
TEST(TypedLineEdit, ASavedDefaultTextReadsBackAsTheDefault) {
    for (const int kind : {-3, 0, geometric_length}) {
        SCOPED_TRACE(kind);
        StrLineEdit rec = record(kind, -1, -2);
        rec.defaultVal = qvx::h::no_value;
        QVX_H_LineEdit saved(nullptr, &rec, "f");
        saved.setDefaultText("auto", true);
        saved.setVal(qvx::h::no_value);
        QVX_H_LineEdit field(nullptr, &rec, "f");
        field.setDefaultText("auto", true);
        field.setVal(2.0);
        field.readXMLstring(saved.writeXMLstring());
        EXPECT_EQ(field.text(), "auto");
        EXPECT_EQ(field.getVal(), qvx::h::no_value);
    }
}

// An integer field saves its text, so a saved number with a fraction is damaged: it is refused typed, and
// would be shown rounded to another value.
TEST(TypedLineEdit, ASavedFractionLeavesAnIntegerFieldAsItWas) {
    const StrLineEdit rec = record(0, 0, 10);
    QVX_H_LineEdit field(nullptr, &rec, "n");
    field.setVal(4);
    for (const char* fraction : {"4.7", "2.5", "1e-5"}) {
        SCOPED_TRACE(fraction);
        field.readXMLstring(QString(" n_lineeditVal(%1)").arg(fraction));
        EXPECT_EQ(field.getVal(), 4);
        EXPECT_EQ(field.writeXMLstring(), " n_lineeditString(4)");
    }
    field.readXMLstring(" n_lineeditVal(7)");
    EXPECT_EQ(field.getVal(), 7);
}

// Plain number and integer fields save their text, and a unit field its text where that is no number: such
// a text that the field refuses typed is damaged too, and leaves the field as it was rather than being shown
// refused and saved over the field's state. A text the field takes is still read.
TEST(TypedLineEdit, ASavedTextTheFieldRefusesLeavesTheFieldAsItWas) {
    constexpr int angle = 3;
    qvx_set_unitset(7);
    const struct {
        StrLineEdit rec;
        const char* held;
        const char* saved;
        const char* taken;
    } cases[] = {
        {record(-3, 0, 10), "2.5", "12", "7.25"},
        {record(-3, 0, 10), "2.5", "nan", "0"},
        {record(0, 0, 10), "4", "4.7", "9"},
        {record(0, 0, 10), "4", "-1", "0"},
        {record(geometric_length, 0, 10), "2500", "abc", "7250"},
        {record(geometric_length, 0, 10), "2500", "1e999", "10000"},
        {record(angle, -1, -2), "0.5", "0,5x", "1.25"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.saved);
        QVX_H_LineEdit field(nullptr, &row.rec, "f");
        field.setVal(QString(row.held));
        const QString before = field.writeXMLstring();
        ASSERT_EQ(field.getErrorState(), 0);
        field.readXMLstring(QString(" f_lineeditString(%1)").arg(row.saved));
        EXPECT_EQ(field.getErrorState(), 0);
        EXPECT_EQ(field.writeXMLstring(), before);
        QVX_H_LineEdit good(nullptr, &row.rec, "f");
        good.setVal(QString(row.taken));
        field.readXMLstring(QString(" f_lineeditString(%1)").arg(row.taken));
        EXPECT_EQ(field.getVal(), good.getVal()) << "a text the field takes is still read";
        EXPECT_EQ(field.text(), good.text());
    }
    qvx_set_unitset(0);
}

TEST(TypedLineEdit, KeepsTheClampedListOfAListField) {
    const StrLineEdit rec = record(-3, 10, 20, qvx::h::bits::multiple_input);
    Window w;
    auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "list"); });
    retype(field, "25");
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(field->getVal(), 20.0);
    EXPECT_EQ(field->getErrorState(), qvx::h::codes::clamped_to_maximum);
    std::vector<double> list;
    ASSERT_TRUE(field->getValList(&list));
    EXPECT_EQ(list, std::vector<double>{20.0});
}

// Each element typed in millimetres, in a list or a loop, is the double nearest its value in metres, as the C
// library reads the shifted decimal: "7mm 9mm 1mm" ends at 0.009 m, not at the 0.009000000000000001 m of 9 × 0.001.
// A loop of short decimals gives each element as the double nearest its own decimal, in any unit: "0 0.5 0.1"
// holds 0.3, not the 0.30000000000000004 of adding 0.1 three times; a loop's ends keep every digit typed.
TEST(TypedLineEdit, GivesAUnitListFieldItsOneValueAsItsListWithinItsLimits) {
    qvx_set_unitset(0);
    const auto read = [](std::initializer_list<const char*> texts, const char* exponent) {
        std::vector<double> list;
        for (const char* text : texts)
            list.push_back(std::strtod((std::string(text) + exponent).c_str(), nullptr));
        return list;
    };
    const auto metres = [&](std::initializer_list<const char*> millimetres) { return read(millimetres, "e-3"); };
    const struct {
        const char* typed;
        std::vector<double> list;
        int code;
        int kind = geometric_length;
    } cases[] = {{"250mm", {0.25}, 0},
                 {"2.5", {2.5}, 0},
                 {"1 3", {1, 2, 3}, 0},
                 {"25", {10}, qvx::h::codes::clamped_to_maximum},
                 {"12 m", {10}, qvx::h::codes::clamped_to_maximum},
                 {"-5mm", {0}, qvx::h::codes::clamped_to_minimum},
                 {"9,12.345,7.919", metres({"9", "12.345", "7.919"}), 0, millimetre},
                 {"2*(15.838,9)", metres({"15.838", "9", "15.838", "9"}), 0, millimetre},
                 {"9mm,12.345mm", metres({"9", "12.345"}), 0},
                 {"7mm 9mm 1mm", metres({"7", "8", "9"}), 0},
                 {"7 9 1", metres({"7", "8", "9"}), 0, millimetre},
                 {"0 0.5 0.1", read({"0", "0.1", "0.2", "0.3", "0.4", "0.5"}, ""), 0},
                 {"0.1 0.7 0.2", read({"0.1", "0.3", "0.5", "0.7"}, ""), 0},
                 {"0 0.3 #3", read({"0", "0.1", "0.2", "0.3"}, ""), 0},
                 {"0.7 0.1 -0.3", read({"0.7", "0.4", "0.1"}, ""), 0},
                 {"1.1mm 1.5mm 0.1mm", metres({"1.1", "1.2", "1.3", "1.4", "1.5"}), 0},
                 {"2.6 3 0.2", metres({"2.6", "2.8", "3"}), 0, millimetre},
                 {"0 0.5 0.1", read({"0", "0.1", "0.2", "0.3", "0.4", "0.5"}, ""), 0, -3},
                 {"0 1 #3", {0, 1.0 / 3, 2.0 / 3, 1}, 0},
                 {"1.2345678901234567mm 2mm 1mm", metres({"1.2345678901234567", "2"}), 0},
                 {"2 1.2345678901234567 -1", metres({"2", "1.2345678901234567"}), 0, millimetre}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const StrLineEdit rec = record(c.kind, 0, 10, qvx::h::bits::multiple_input);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "lengths"); });
        retype(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);
        std::vector<double> list;
        ASSERT_TRUE(field->getValList(&list));
        EXPECT_EQ(list, c.list);
        EXPECT_DOUBLE_EQ(field->getVal(), c.list.front());
        EXPECT_EQ(field->getErrorState(), c.code);
    }
}

// A number of a unit list that lies at a limit is taken at it, as the same number typed on its own is, though
// converted from the unit typed it misses the limit by the rounding: "1 3" in a field of 1 to 3 ft gave 3 ft as a
// warning that it was too big.
TEST(TypedLineEdit, AUnitListTakesANumberAtALimitConvertedFromTheUnitTyped) {
    const struct {
        int unitSet;
        double minVal, maxVal;
        const char* typed;
        std::vector<double> list;  // in metres, worked by hand
    } cases[] = {{8, 0.3048, 0.9144, "1 3", {0.3048, 0.6096, 0.9144}},
                 {8, 0.3048, 0.9144, "3, 1", {0.9144, 0.3048}},
                 {8, 3.048, 9.144, "10, 30", {3.048, 9.144}},
                 {9, 0.00254, 0.00762, "0.1, 0.3", {0.00254, 0.00762}},
                 {0, 0.3048, 0.9144, "1 ft, 3 ft", {0.3048, 0.9144}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit set " << c.unitSet << ": " << c.typed);
        qvx_set_unitset(c.unitSet);
        const StrLineEdit rec = record(geometric_length, c.minVal, c.maxVal, qvx::h::bits::multiple_input);
        expectListTyped(rec, c.typed, c.list);
    }
    qvx_set_unitset(0);
}

// The saved state of a field after a warning must give back the value the warning kept, whether or not the
// field shows its list text.
TEST(TypedLineEdit, SavesTheInputOfAWarningWithTheValueItKept) {
    for (const std::uint32_t keepText : {0u, qvx::h::bits::keep_text_on_leave}) {
        SCOPED_TRACE(keepText);
        const StrLineEdit rec = record(-3, 10, 20, qvx::h::bits::multiple_input | keepText);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "list"); });
        field->setVal(QString("15"));
        retype(field, "25");
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(field->getErrorState(), qvx::h::codes::clamped_to_maximum);
        EXPECT_EQ(field->getText(), "25");

        QVX_H_LineEdit restored(nullptr, &rec, "list");
        restored.readXMLstring(field->writeXMLstring());
        EXPECT_DOUBLE_EQ(restored.getVal(), 20.0);
    }
}

TEST(TypedLineEdit, KeepsItsValueWhenAListYieldsNone) {
    const StrLineEdit rec = record(-3, 1, 0, qvx::h::bits::multiple_input);
    Window w;
    auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "list"); });
    field->setVal(QString("4,5"));
    field->setVal(QString("()"));
    EXPECT_EQ(field->getErrorState(), qvx::h::codes::empty_item);
    EXPECT_DOUBLE_EQ(field->getVal(), 4.0);
    std::vector<double> list;
    ASSERT_TRUE(field->getValList(&list));
    EXPECT_EQ(list, (std::vector<double>{4.0, 5.0}));
}

TEST(TypedLineEdit, ShowsTheListAfterFocusOutAndTheInputOnFocusIn) {
    const StrLineEdit rec = record(0, -1, -2, qvx::h::bits::multiple_input);
    Window w;
    auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "loop"); });
    retype(field, "1 3");
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(field->text(), "=1,2,3");
    std::vector<double> list;
    field->getValList(&list);
    EXPECT_EQ(list, (std::vector<double>{1, 2, 3}));
    field->setFocus();
    EXPECT_EQ(field->text(), "1 3");
    EXPECT_EQ(field->getErrorState(), 0);
}

// The values a unit list shows after focus out are numbers of the unit shown, also beyond the doubles there:
// 1.7e308 m shows as 1.7e+311 mm. It showed "inf".
TEST(TypedLineEdit, ShowsAListValueBeyondTheDoublesInTheUnitShownAsItsNumber) {
    const struct {
        int unitSet;
        int kind;
        const char* typed;
        const char* shown;  // worked by hand from the unit's factor
    } cases[] = {{7, geometric_length, "1.7e308 m", "1.7e+311"},
                 {7, geometric_length, "-2.5e306 m", "-2.5e+309"},
                 {0, 1022, "3.6e307 in2/ft2", "2.5000000056e+309"}};  // in2/ft2 is 0.00694444446, cm2/m2 1e-4
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qvx_set_unitset(c.unitSet);
        const StrLineEdit rec = record(c.kind, -1, -2, qvx::h::bits::multiple_input);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "lengths"); });
        retype(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(field->getErrorState(), 0);
        EXPECT_EQ(field->text(), c.shown);
    }
    qvx_set_unitset(0);
}

TEST(TypedLineEdit, FitsItsWidthToTheLimits) {
    const auto widths = [](double minVal, double maxVal) {
        const StrLineEdit rec = record(0, minVal, maxVal, qvx::h::bits::width_from_limits);
        QVX_H_LineEdit field(nullptr, &rec, "n");
        return std::pair(field.minimumWidth(), field.maximumWidth());
    };
    const QFontMetrics metrics = QLabel().fontMetrics();
    const auto fitted = [&](const char* sample) {
        const int words =
            std::max(metrics.horizontalAdvance(qvx::h::defaultWord()), metrics.horizontalAdvance(qvx::h::variesWord()));
        return std::max(metrics.horizontalAdvance(sample), words) + 7;
    };
    EXPECT_EQ(widths(1, 999), std::pair(fitted("9XX"), fitted("999XX")));
    EXPECT_EQ(widths(-1, -2), std::pair(fitted("-9XX"), fitted("-9999999999XX")));
    EXPECT_EQ(widths(-1e37, 1e37).second, fitted("-9999999999XX"));
}

TEST(TypedLineEdit, BuildsItsToolTip) {
    qvx_set_unitset(0);
    const StrLineEdit unit = record(millimetre, -1, -2);
    QVX_H_LineEdit length(nullptr, &unit, "len", " ", "Length");
    EXPECT_EQ(length.toolTip(), "Length mm");

    const StrLineEdit geometric = record(geometric_length, -1, -2);
    QVX_H_LineEdit unitField(nullptr, &geometric, "len", "Span");
    EXPECT_TRUE(unitField.toolTip().startsWith("Span<br>Unit 1001<br>unit is compatible with km, m, cm, mm, "))
        << unitField.toolTip().toStdString();

    const StrLineEdit rec = record(-3, 5, 10, qvx::h::bits::multiple_input);
    QVX_H_LineEdit field(nullptr, &rec, "list", "Spans");
    field.setVal("7");
    EXPECT_TRUE(field.getTooltip().startsWith("Spans<br>( Please input a number from 5 to 10 )<br>mutiple input"));
    field.setVal("7,3");
    EXPECT_EQ(field.getErrorState(), qvx::h::codes::clamped_to_minimum);
    // The tip is rich text, where a plain line break shows as a blank: the status keeps its lines as the message box
    // shows them.
    EXPECT_TRUE(shownTip(field).startsWith(
        "Spans\nInput '7,3' :\nthe 2nd value (3) is too small!\nand was adapted to the limits\nPlease input"))
        << shownTip(field).toStdString();
}

// The tool tip is rich text: a refused input shows in it as typed, with its markup, runs of blanks and tabs.
TEST(TypedLineEdit, ShowsARefusedInputAsTypedInItsToolTip) {
    const StrLineEdit rec = record(-16, 12, 40);
    for (const QString& typed : {QStringLiteral("<b>"), QStringLiteral("a   &amp; b"), QStringLiteral("x\t<y>  z")}) {
        SCOPED_TRACE(typed.toStdString());
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "name", "Name"); });
        paste(field, typed);
        ASSERT_EQ(field->text(), typed);
        testing::internal::CaptureStdout();
        QTest::keyClick(field, Qt::Key_Return);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(field->getErrorState(), qvx::h::codes::text_too_short);
        EXPECT_TRUE(shownTip(*field).startsWith("Name\nInvalid input '" + typed + "' :\ntext is to short!\n"))
            << shownTip(*field).toStdString();
    }
}

TEST(TypedLineEdit, ReadsDefaultTextAsNoValue) {
    StrLineEdit rec = record(-3, -1, -2);
    rec.defaultVal = 2.0;
    rec.val = qvx::h::no_value;
    QVX_H_LineEdit field(nullptr, &rec, "d");
    EXPECT_EQ(field.text(), "default");
    EXPECT_EQ(field.getVal(), qvx::h::no_value);
    EXPECT_EQ(field.getErrorState(), 0);
}

TEST(TypedLineEdit, IgnoresAReadDuringAnotherRead) {
    const StrLineEdit rec = record(-3, -1, -2);
    QVX_H_LineEdit first(nullptr, &rec, "a");
    QVX_H_LineEdit second(nullptr, &rec, "b");
    second.setVal("x");
    ASSERT_EQ(second.getErrorState(), qvx::h::codes::not_number);
    QSignalSpy edited(&second, qOverload<int>(&QVX_H_LineEdit::edited));
    int inner = -1;
    QObject::connect(&first, qOverload<const QString&, int>(&QVX_H_LineEdit::newInput),
                     [&] { inner = second.readValCall(); });
    first.setVal("3");
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(edited.count(), 0);
}

TEST(TypedLineEdit, WithoutDescriptionAnswersDefaults) {
    QVX_H_LineEdit field(nullptr, nullptr, "none");
    EXPECT_EQ(field.getVal(), qvx::h::no_value);
    EXPECT_EQ(field.usedKind(), 0);
    EXPECT_EQ(field.getErrorState(), 0);
    EXPECT_TRUE(field.getValListText().isNull());
    std::vector<double> list;
    EXPECT_FALSE(field.getValList(&list));
}

TEST(TypedLineEdit, AcceptsTheEntriesOfItsComboBox) {
    QVX_QT4_ComboBox combo(nullptr, "combo");
    combo.setEditable(true);
    combo.addItem("seven", 7);
    combo.addItem("none", -99999);
    // An entry that carries the id "none" itself, which the box's own setters never store.
    static_cast<QComboBox&>(combo).setItemData(1, -99999, QVX_QT4_ComboBox::idRole);
    const StrLineEdit rec = record(-3, -1, -2);
    auto* field = new QVX_H_LineEdit(&combo, &rec, "edit");
    combo.setLineEdit(field);

    field->setVal("seven");
    EXPECT_EQ(field->getErrorState(), 0);

    QString input = "none";
    int pos = 4;
    EXPECT_EQ(field->validateVal(input, pos), QValidator::Acceptable);
    EXPECT_EQ(input, "");
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(field->getErrorState(), qvx::h::codes::empty);

    input = "x";
    EXPECT_EQ(field->validateVal(input, pos), QValidator::Invalid);
    EXPECT_EQ(input, "x");
}

TEST(TypedLineEdit, OffersTheVariablesOfItsScopeAfterAHash) {
    using qvx::h::VariableScopeStore;
    const qvx::q::testkit::FreshProcess process;
    auto store = VariableScopeStore::multiScope(0);
    store.load();
    const int loads = store.newScopeNumber().value();
    store.scopes().push_back({"Loads", loads, false, {}});
    store.variables().push_back({"Loads", "", "A", 2.0, 0});
    store.lists().push_back({"Loads", "", "H", {{0, 1.5}, {2, 3.0}}, 0});
    store.variables().push_back({VariableScopeStore::generalName(), "", "B", 27.0, 0});
    store.save();

    StrLineEdit rec = record(-3, -1, -2, qvx::h::bits::formula_input);
    rec.dralixInput.scope = loads;
    QVX_H_LineEdit field(nullptr, &rec, "f");
    QTest::keyClicks(&field, "2*#");
    ASSERT_NE(field.completer(), nullptr);
    const auto* offered = qobject_cast<QStringListModel*>(field.completer()->model());
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->stringList(), (QStringList{"2*#A", "2*#H", "2*#B"}));
}

namespace {

/// The general scope of the work database holds A = 2 and B = 27; false when they could not be saved.
bool saveGeneralAAndB() {
    using qvx::h::VariableScopeStore;
    auto store = VariableScopeStore::multiScope(0);
    store.load();
    store.variables().push_back({VariableScopeStore::generalName(), "", "A", 2.0, 0});
    store.variables().push_back({VariableScopeStore::generalName(), "", "B", 27.0, 0});
    return store.save();
}

/// Shows the field in the active window with the focus, as the user meets it.
void focusShown(QVX_H_LineEdit& field) {
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
}

}  // namespace

// Every "#" typed offers the names again, however the last offer ended: the field goes on taking keys.
TEST(TypedLineEdit, OffersTheVariablesAgainAtEveryHash) {
    const qvx::q::testkit::FreshProcess process;
    ASSERT_TRUE(saveGeneralAAndB());
    StrLineEdit rec = record(-3, -1000, 1000, qvx::h::bits::formula_input);
    QVX_H_LineEdit field(nullptr, &rec, "f");
    focusShown(field);
    QTest::keyClicks(&field, "#");
    QTest::keyClick(field.completer()->popup(), Qt::Key_Escape);
    QTest::keyClicks(&field, "A+#");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(field.completer()->popup(), Qt::Key_Down);
    QTest::keyClick(field.completer()->popup(), Qt::Key_Down);
    QTest::keyClick(field.completer()->popup(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(field.text(), "#A+#B");
    QTest::keyClicks(&field, "*#");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(field.completer()->popup(), Qt::Key_Escape);
    QTest::keyClicks(&field, "A");
    QTest::keyClick(&field, Qt::Key_Return);
    std::vector<double> read;
    ASSERT_TRUE(field.getValList(&read));
    EXPECT_EQ(read, std::vector<double>{2.0 + 27.0 * 2.0});
}

// A "#" reached while the last offer is still shown, by keys that delete back to it, offers the names after the text
// now in the field, never the entries of the text the last offer was made for.
TEST(TypedLineEdit, OffersTheNamesAfterTheTextNowTypedWhileAnOfferIsShown) {
    const qvx::q::testkit::FreshProcess process;
    ASSERT_TRUE(saveGeneralAAndB());
    StrLineEdit rec = record(-3, -1000, 1000, qvx::h::bits::formula_input);
    QVX_H_LineEdit field(nullptr, &rec, "f");
    focusShown(field);
    QTest::keyClicks(&field, "3*#B+#");
    QAbstractItemView* offer = field.completer()->popup();
    ASSERT_TRUE(offer->isVisible());
    for (const char* typed : {"3*#B+", "3*#B", "3*#"}) {
        QTest::keyClick(offer, Qt::Key_Backspace);
        ASSERT_EQ(field.text(), typed);
    }
    ASSERT_TRUE(offer->isVisible()) << "the last offer is still shown";
    EXPECT_EQ(static_cast<QStringListModel*>(field.completer()->model())->stringList(), (QStringList{"3*#A", "3*#B"}));
    QTest::keyClick(offer, Qt::Key_Down);
    QTest::keyClick(offer, Qt::Key_Return);
    EXPECT_EQ(field.text(), "3*#A");
    QTest::keyClick(&field, Qt::Key_Return);
    std::vector<double> read;
    ASSERT_TRUE(field.getValList(&read));
    EXPECT_EQ(read, std::vector<double>{6.0});
}

// A "#" typed over a selection or pasted while an offer is shown renews the offer, and the arrow keys in it still
// choose: the entry chosen is the text of the field, and Return takes it without reading the text before it.
TEST(TypedLineEdit, ChoosesFromAnOfferRenewedByAHashTypedOverASelectionOrPasted) {
    const qvx::q::testkit::FreshProcess process;
    ASSERT_TRUE(saveGeneralAAndB());
    const struct {
        const char* name;
        std::function<void(QAbstractItemView*)> hash;
        const char* offered;
        double value;
    } cases[] = {
        {"typed over a selection",
         [](QAbstractItemView* offer) {
             QTest::keyClick(offer, Qt::Key_Home, Qt::ShiftModifier);
             QTest::keyClicks(offer, "#");
         },
         "#B", 27.0},
        {"pasted",
         [](QAbstractItemView* offer) {
             QApplication::clipboard()->setText("+#");
             QTest::keyClick(offer, Qt::Key_V, Qt::ControlModifier);
         },
         "3*#A+#B", 33.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StrLineEdit rec = record(-3, -1000, 1000, qvx::h::bits::formula_input);
        QVX_H_LineEdit field(nullptr, &rec, "f");
        focusShown(field);
        QTest::keyClicks(&field, "3*#A");
        QAbstractItemView* offer = field.completer()->popup();
        ASSERT_TRUE(offer->isVisible());
        c.hash(offer);
        ASSERT_TRUE(offer->isVisible());
        QTest::keyClick(offer, Qt::Key_Down);
        QTest::keyClick(offer, Qt::Key_Down);
        EXPECT_EQ(field.text(), QString(c.offered));
        QTest::keyClick(offer, Qt::Key_Return);
        EXPECT_EQ(field.text(), QString(c.offered));
        QTest::keyClick(&field, Qt::Key_Return);
        std::vector<double> read;
        ASSERT_TRUE(field.getValList(&read));
        EXPECT_EQ(read, std::vector<double>{c.value});
    }
}

// After Return a list or formula field shows the values read in place of the input; what the user types over them
// is the new input, read on the next Return, never the input the values came from.
TEST(TypedLineEdit, ReadsWhatIsTypedOverTheValuesOfTheLastInput) {
    const struct {
        std::uint32_t bits;
        const char* first;
        const char* second;
        std::vector<double> read;
    } cases[] = {{qvx::h::bits::formula_input, "2*3", "2*4", {8.0}},
                 {qvx::h::bits::formula_input, "2*3", "7", {7.0}},
                 {qvx::h::bits::multiple_input, "1,2", "3,4,5", {3.0, 4.0, 5.0}}};
    for (const auto& typed : cases) {
        SCOPED_TRACE(typed.second);
        StrLineEdit rec = record(-3, -100, 100, typed.bits);
        QVX_H_LineEdit field(nullptr, &rec, "f");
        field.show();
        QApplication::setActiveWindow(&field);
        field.setFocus();
        QTest::keyClicks(&field, typed.first);
        QTest::keyClick(&field, Qt::Key_Return);
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, typed.second);
        EXPECT_EQ(field.text(), typed.second);
        QTest::keyClick(&field, Qt::Key_Return);
        std::vector<double> read;
        ASSERT_TRUE(field.getValList(&read));
        EXPECT_EQ(read, typed.read);
        EXPECT_EQ(field.getErrorState(), 0);
    }
}

namespace {

// A name field that refuses the names in use, as a derived field does through the text hook.
class NameField : public QVX_H_LineEdit {
  public:
    using QVX_H_LineEdit::checkVal;
    using QVX_H_LineEdit::QVX_H_LineEdit;
    bool checkVal(int, double*, QString* text) override { return *text != "taken"; }
};

}  // namespace

TEST(TypedLineEdit, AsksADerivedFieldAboutATextItRefuses) {
    const StrLineEdit rec = record(-15, 1, 10);
    NameField field(nullptr, &rec, "name");
    field.setVal("taken");
    EXPECT_EQ(field.getErrorState(), qvx::h::codes::text_refused);
    field.setVal("free");
    EXPECT_EQ(field.getErrorState(), 0);
}

TEST(TypedLineEdit, HidesKind13AndLimitsTextLengths) {
    QWidget window;
    window.show();
    const StrLineEdit hidden = record(-13, 1, 5);
    auto* nothing = new QVX_H_LineEdit(&window, &hidden, "hidden");
    EXPECT_TRUE(nothing->isHidden());

    const StrLineEdit text = record(-15, 2, 4);
    auto* name = new QVX_H_LineEdit(&window, &text, "name");
    EXPECT_EQ(name->maxLength(), 4);
    name->setVal("a");
    EXPECT_EQ(name->getErrorState(), qvx::h::codes::text_too_short);
    EXPECT_EQ(name->readValAndSetFocus(nullptr, false), 1);
    name->setVal("abc");
    EXPECT_EQ(name->readValAndSetFocus(nullptr, false), 0);
    // A text field words any range as lengths, but an exponent's or an integer's.
    EXPECT_EQ(name->lineMinMaxVal(-3, 2, 4), "Please input a text with a length from 2 to 4");
    EXPECT_EQ(name->lineMinMaxVal(0, 2, 4), "Please input an integer from 2 to 4");

    StrLineEdit cleared = record(-3, -1, -2, qvx::h::bits::read_only | qvx::h::bits::clear_read_only);
    cleared.val = 2.5;
    auto* shown = new QVX_H_LineEdit(&window, &cleared, "cleared");
    EXPECT_FALSE(shown->isEnabled());
    EXPECT_EQ(shown->text(), "");
    EXPECT_EQ(shown->getVal(), 2.5);
}

// A text field whose length would halve a character of two UTF-16 units, however the text came (set, pasted,
// a shorter length given after it, its default text), shows, reads and saves only whole characters.
TEST(TypedLineEdit, ATextCutToItsLengthKeepsWholeCharacters) {
    const QString face = QString::fromWCharArray(L"\U0001F600");  // two UTF-16 units
    enum class Way { Set, Pasted, Shortened, Default };
    const std::pair<Way, QString> cases[] = {
        {Way::Set, "abc"}, {Way::Pasted, "abc"}, {Way::Shortened, "ab"}, {Way::Default, "abc"}};
    for (const auto& [way, whole] : cases) {
        SCOPED_TRACE(static_cast<int>(way));
        Window w;
        StrLineEdit rec = record(-15, 1, 4);
        if (way == Way::Default) {
            rec.val = qvx::h::no_value;  // where the default text is shown
        }
        QVX_H_LineEdit* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "name"); });
        if (way == Way::Pasted) {
            QGuiApplication::clipboard()->setText("abc" + face);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else if (way == Way::Default) {
            field->setDefaultText("abc" + face, true);  // shown for no value, and read as none
            EXPECT_EQ(field->text(), whole);
            continue;
        } else {
            field->setVal(way == Way::Set ? "abc" + face : "ab" + face);
        }
        if (way == Way::Shortened) {
            field->setMinMax(1, 3);
        }
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->text(), whole);
        EXPECT_EQ(field->getText(), whole);
        EXPECT_EQ(field->writeXMLstring(), " name_lineeditString(" + whole + ")");
    }
}

TEST(TypedLineEdit, SavesTypedTextsWithBracketsAsTheyWere) {
    const StrLineEdit rec = record(-14, 0, 40);
    for (const QString typed : {"B) end", "(open", "a(b)c", "%%x", "%28"}) {
        SCOPED_TRACE(typed.toStdString());
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "name"); });
        retype(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
        QVX_H_LineEdit restored(nullptr, &rec, "name");
        restored.readXMLstring(field->writeXMLstring() + " other(x)");
        EXPECT_EQ(restored.text(), typed);
    }
}

// A number of a unit list may carry a unit of its own, as a single unit field's number may; a bare one is in the
// unit of the typed set. An item the list cannot read is refused, not dropped.
TEST(TypedLineEdit, AUnitListReadsAUnitBehindAnyOfItsNumbers) {
    constexpr int millimetres = 7;
    const StrLineEdit rec = record(geometric_length, 0, 1000, qvx::h::bits::multiple_input);
    const struct {
        int unitSet;
        const char* typed;
        std::vector<double> list;  // in metres, worked by hand
    } cases[] = {{millimetres, "1 ft", {0.3048}},
                 {millimetres, "1 ft, 2", {0.3048, 0.002}},
                 {0, "250, 300 mm", {250, 0.3}},
                 {0, "250 mm, 300 mm", {0.25, 0.3}},
                 {0, "250 mm 300 mm", {0.25, 0.26, 0.27, 0.28, 0.29, 0.3}},
                 {0, "1 2 ft", {1, 0.6096}},
                 {0, "1mm 3mm", {0.001, 0.002, 0.003}},
                 {0, "2*0.5 ft", {0.1524, 0.1524}},
                 {0, "2*(1 mm, 2)", {0.001, 2, 0.001, 2}},
                 {0, "0.5e1 cm, 1e3 mm", {0.05, 1}},
                 {millimetres, "1e1 cm 1.5e1 cm", {0.10, 0.11, 0.12, 0.13, 0.14, 0.15}},
                 {0, "2, 5e0 ft", {2, 1.524}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qvx_set_unitset(c.unitSet);
        expectListTyped(rec, c.typed, c.list);
    }
    for (const char* typed : {"250 mm 300 abc", "250 mm, abc", "1 kN, 2"}) {
        SCOPED_TRACE(typed);
        qvx_set_unitset(0);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "lengths"); });
        retype(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_GT(field->getErrorState(), 0);
    }
    qvx_set_unitset(0);
}

// A unit list's state holds each number with the unit it was typed in, so that it reads back as the same values
// in any unit set; a list saved bare reads as before, in the set it is read in. A loop counts in the unit behind its
// first number, also one whose name ends in a digit, which was taken for none. A number that only its unit brings
// into the double range is a number of its own, which was joined to the one before it and refused.
TEST(TypedLineEdit, AUnitListComesBackAsTheSameValuesInAnyUnitSet) {
    constexpr int millimetres = 7;
    constexpr int geometric_area = 1002;
    constexpr int area_load = 1192;  // stored in kN/m2
    constexpr int curvature = 1009;  // stored in 1/m
    constexpr int per_foot = 8;      // the set typing curvatures in 1/ft, where 1e308 bare is beyond the doubles
    const struct {
        int kind;
        int unitSet;
        const char* typed;
        std::vector<double> list;  // in the stored unit, worked by hand
    } cases[] = {{geometric_length, millimetres, "250 300", {0.25, 0.26, 0.27, 0.28, 0.29, 0.3}},
                 {geometric_length, 0, "0.25", {0.25}},
                 {geometric_length, millimetres, "2*(1,2 ft)", {0.001, 0.6096, 0.001, 0.6096}},
                 {geometric_length, 0, "1 2 #2", {1, 1.5, 2}},
                 {geometric_length, millimetres, "1e40, 5 1/2", {1e37, 0.0055}},
                 {geometric_length, 0, "1 mm 1e308 m", {0.001, 1e308}},
                 {geometric_length, 0, "1 km 1.7976931348623157e308 m", {1000, 1e308, 1.7976931348623157e308}},
                 {geometric_area, 0, "10 cm2 15 cm2", {10e-4, 11e-4, 12e-4, 13e-4, 14e-4, 15e-4}},
                 {geometric_area, 9, "10cm2 15cm2", {10e-4, 11e-4, 12e-4, 13e-4, 14e-4, 15e-4}},
                 {area_load, 9, "5 kN/m2 7 kN/m2", {5, 6, 7}},
                 {area_load, 0, "5 N/mm2 7 N/mm2", {5000, 6000, 7000}},
                 {curvature, per_foot, "1 1/m 1e308 1/m", {1, 1e308}},
                 {curvature, per_foot, "2e-3 1/m 1.5e308 1/m", {0.002, 1e308, 1.5e308}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qvx_set_unitset(c.unitSet);
        const StrLineEdit rec = record(c.kind, -1, -2, qvx::h::bits::multiple_input);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "lengths"); });
        retype(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(field->getErrorState(), 0);
        const QString saved = field->writeXMLstring();
        for (const int readSet : {0, 7, 8, 9}) {
            SCOPED_TRACE(testing::Message() << "read in set " << readSet << ": " << saved.toStdString());
            qvx_set_unitset(readSet);
            QVX_H_LineEdit reopened(nullptr, &rec, "lengths");
            reopened.readXMLstring(saved);
            EXPECT_EQ(reopened.getErrorState(), 0);
            std::vector<double> list;
            ASSERT_TRUE(reopened.getValList(&list));
            ASSERT_EQ(list.size(), c.list.size());
            for (std::size_t i = 0; i < list.size(); ++i)
                EXPECT_NEAR(list[i], c.list[i], 1e-12 * c.list[i]) << i;
        }
    }
    qvx_set_unitset(millimetres);
    const StrLineEdit rec = record(geometric_length, -1, -2, qvx::h::bits::multiple_input);
    QVX_H_LineEdit older(nullptr, &rec, "lengths");
    older.readXMLstring(" lengths_lineeditString(250 300)");
    std::vector<double> list;
    ASSERT_TRUE(older.getValList(&list));
    EXPECT_EQ(list.size(), 6u);
    EXPECT_NEAR(list.back(), 0.3, 1e-15);
    qvx_set_unitset(0);
}

// A number written out in digits that is a double in the unit shown can lie beyond the doubles in the stored unit: a
// distance shows kilometres and stores metres, and 2 followed by 305 zeros km is 2e308 m, past the largest double
// (1.797e308). Lists, formulas and variables took it as infinity with no error; 1e308 m (1 and 305 zeros km) still
// reads.
TEST(TypedLineEdit, RefusesADigitNumberBeyondTheDoublesInTheStoredUnit) {
    using qvx::h::codes::formula_invalid;
    using qvx::h::codes::not_number;
    namespace bits = qvx::h::bits;
    constexpr int distance = 1000;  // shown in km in every unit set, stored in m
    const QString beyond = "2" + QString(305, '0');
    const QString largest = "1" + QString(305, '0');
    const struct {
        std::uint32_t bitctrl;
        QString typed;
        int error;
        std::vector<double> metres;  // when taken
    } cases[] = {{0, beyond, not_number, {}},
                 {bits::multiple_input, beyond, not_number, {}},
                 {bits::multiple_input, "1, " + beyond, not_number, {}},
                 {bits::multiple_input, "2*" + beyond, not_number, {}},
                 {bits::multiple_input, "1 m " + beyond, not_number, {}},
                 {bits::formula_input, beyond, formula_invalid, {}},
                 {bits::formula_input, "2*" + beyond, formula_invalid, {}},
                 {bits::variable_input, beyond, formula_invalid, {}},
                 {bits::multiple_input, "1, " + largest, 0, {1000, 1e308}},
                 {bits::formula_input, largest, 0, {1e308}}};
    qvx_set_unitset(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.left(8).toStdString() + "... " + std::to_string(c.bitctrl));
        const StrLineEdit rec = record(distance, -1, -2, c.bitctrl);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "distances"); });
        retype(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(field->getErrorState(), c.error);
        if (c.error != 0)
            continue;
        std::vector<double> list;
        ASSERT_TRUE(field->getValList(&list));
        ASSERT_EQ(list.size(), c.metres.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_NEAR(list[i], c.metres[i], 1e-12 * c.metres[i]) << i;
    }
}

// A distance near the largest double in metres is shown in km written out in digits, some 300 of them; the field
// saved that text and, reopened, could not read it back, so the value became 0.
TEST(TypedLineEdit, AValueNearTheLargestDoubleComesBackFromItsSavedText) {
    constexpr int distance = 1000;  // shown in km in every unit set, stored in m
    const struct {
        QString typed;
        double metres;
    } cases[] = {{"1.5e305", 1.5e308}, {"-1.79e305", -1.79e308}};
    for (const auto& [typed, metres] : cases) {
        SCOPED_TRACE(typed.toStdString());
        qvx_set_unitset(0);
        const StrLineEdit rec = record(distance, -1, -2);
        QString saved;
        {
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "distance"); });
            retype(field, typed);
            QTest::keyClick(field, Qt::Key_Tab);
            ASSERT_EQ(field->getErrorState(), 0);
            saved = field->writeXMLstring();
        }
        for (const int set : {0, 8}) {
            SCOPED_TRACE(set);
            qvx_set_unitset(set);
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "distance"); });
            field->readXMLstring(saved);
            EXPECT_EQ(field->getErrorState(), 0);
            EXPECT_NEAR(field->getVal(), metres, 1e-12 * std::abs(metres));
        }
    }
    qvx_set_unitset(0);
}

// A value near the largest double in the stored unit lies beyond the doubles in a smaller unit shown (1.7e308 m is
// 1.7e311 mm): the field showed it as "inf mm", refused that, and a saved state holding the value reopened under
// such a unit set kept 0. Such a value is shown in the stored unit, and one typed with a unit stays as typed.
TEST(TypedLineEdit, AValueBeyondTheDoublesInTheUnitShownComesBackInAnyUnitSet) {
    constexpr int millimetres = 7;
    constexpr int area = 1002;
    constexpr int distortion = 1005;  // shown per km in unit set 0, stored per metre
    const struct {
        int kind;
        int typedSet;
        const char* typed;
        double stored;
    } cases[] = {{geometric_length, 0, "1.7e308", 1.7e308},
                 {geometric_length, millimetres, "-1.7e308 m", -1.7e308},
                 {area, 0, "1e308", 1e308},
                 {distortion, 0, "1.5e308 1/m", 1.5e308}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << ", kind " << c.kind << ", set " << c.typedSet);
        qvx_set_unitset(c.typedSet);
        const StrLineEdit rec = record(c.kind, -1, -2);
        QString saved;
        {
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "f"); });
            retype(field, c.typed);
            QTest::keyClick(field, Qt::Key_Tab);
            ASSERT_EQ(field->getErrorState(), 0) << field->text().toStdString();
            EXPECT_NEAR(field->getVal(), c.stored, 1e-12 * std::abs(c.stored));
            saved = field->writeXMLstring();
        }
        for (const int readSet : {0, millimetres, 8, 9}) {
            SCOPED_TRACE(testing::Message() << "read in set " << readSet << ": " << saved.toStdString());
            qvx_set_unitset(readSet);
            QVX_H_LineEdit reopened(nullptr, &rec, "f");
            reopened.readXMLstring(saved);
            EXPECT_EQ(reopened.getErrorState(), 0) << reopened.text().toStdString();
            EXPECT_NEAR(reopened.getVal(), c.stored, 1e-12 * std::abs(c.stored));
            QVX_H_LineEdit set(nullptr, &rec, "set");
            set.setVal(c.stored);
            EXPECT_EQ(set.getErrorState(), 0) << set.text().toStdString();
            EXPECT_NEAR(set.getVal(), c.stored, 1e-12 * std::abs(c.stored));
        }
    }
    qvx_set_unitset(0);
}

// The largest doubles, set by the program or typed, come back from their saved state in any unit set: written with
// 15 digits they rounded beyond the doubles ("1.79769313486232e+308"), and so did the text of a unit shown in
// scientific notation ("1.798e308 m5", and "1.798e308 Nsec/m2" for 1.7975e305 kNsec/m2), which the field refused;
// reopened, the field held 0.
TEST(TypedLineEdit, TheLargestDoublesComeBackFromTheirSavedState) {
    constexpr int area = 1002;
    constexpr int normal_force = 1101;
    constexpr int section_modulus = 1015;  // shown as "1.798e308 m5" in unit set 0
    constexpr int viscosity = 1220;        // stored in kNsec/m2, shown in Nsec/m2 in unit set 7
    constexpr double largest = std::numeric_limits<double>::max();
    const struct {
        int kind;
        int unitSet;
        double stored;
        const char* typed;
    } cases[] = {{geometric_length, 0, largest, "1.7976931348623157e308"},
                 {area, 8, -largest, "-1.7976931348623157e308 m2"},
                 {normal_force, 0, std::nextafter(largest, 0.0), "1.7976931348623155e308"},
                 {section_modulus, 0, largest, "1.7976931348623157e308"},
                 {viscosity, 7, 1.7975e305, "1.7975e308 Nsec/m2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << ", kind " << c.kind << ", set " << c.unitSet);
        qvx_set_unitset(c.unitSet);
        const StrLineEdit rec = record(c.kind, -1, -2);
        QVX_H_LineEdit set(nullptr, &rec, "f");
        set.setVal(c.stored);
        Window w;
        auto* typed = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "f"); });
        retype(typed, c.typed);
        QTest::keyClick(typed, Qt::Key_Tab);
        for (const QString& saved : {set.writeXMLstring(), typed->writeXMLstring()}) {
            for (const int readSet : {0, 7, 8, 9}) {
                SCOPED_TRACE(testing::Message() << "read in set " << readSet << ": " << saved.toStdString());
                qvx_set_unitset(readSet);
                QVX_H_LineEdit reopened(nullptr, &rec, "f");
                reopened.readXMLstring(saved);
                EXPECT_EQ(reopened.getErrorState(), 0);
                EXPECT_EQ(reopened.getVal(), c.stored);
            }
        }
    }
    qvx_set_unitset(0);
}

// A value within the doubles as stored and shown, but beyond them in the typed set's unit, which the field writes its
// text in, comes back from its saved state, set by the program or typed with its unit: it was shown as "inf mm" and
// saved so, and the reopened field held 0.
TEST(TypedLineEdit, AValueBeyondTheDoublesInTheTypedUnitComesBack) {
    const struct {
        int shownSet;
        int typedSet;
        double metres;
        const char* typed;
    } cases[] = {{0, 7, 2.5e305, "2.5e305 m"}, {8, 7, 1.7e308, "1.7e308 m"}, {9, 0, 2.5e305 * 0.0254, "2.5e305 in"}};
    const StrLineEdit rec = record(geometric_length, -1, -2);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << ", shown in set " << c.shownSet << ", typed in " << c.typedSet);
        qvx_set_shown_unitset(c.shownSet);
        qvx_set_typed_unitset(c.typedSet);
        QVX_H_LineEdit set(nullptr, &rec, "f");
        set.setVal(c.metres);
        EXPECT_FALSE(set.text().contains("inf")) << set.text().toStdString();
        Window w;
        auto* typed = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "f"); });
        retype(typed, c.typed);
        QTest::keyClick(typed, Qt::Key_Tab);
        EXPECT_FALSE(typed->text().contains("inf")) << typed->text().toStdString();
        for (const QString& saved : {set.writeXMLstring(), typed->writeXMLstring()}) {
            for (const int readSet : {0, 7, 8}) {
                SCOPED_TRACE(testing::Message() << "read in set " << readSet << ": " << saved.toStdString());
                qvx_set_unitset(readSet);
                QVX_H_LineEdit reopened(nullptr, &rec, "f");
                reopened.readXMLstring(saved);
                EXPECT_EQ(reopened.getErrorState(), 0);
                EXPECT_NEAR(reopened.getVal(), c.metres, 1e-14 * c.metres);
            }
            qvx_set_shown_unitset(c.shownSet);
            qvx_set_typed_unitset(c.typedSet);
        }
    }
    qvx_set_unitset(0);
}

// A kind without a unit of factor 1 writes a value beyond the doubles in the unit shown in its member of the largest
// factor, where it reads back: set by the program or typed in feet and inches, the value was shown as "inf cm2/m2" or
// "inf mm" and the field reopened in metric units held nothing.
TEST(TypedLineEdit, AValueOfAKindWithoutAUnitOfFactorOneComesBack) {
    constexpr int metric = 0;
    constexpr int imperial = 8;
    const struct {
        int kind;
        double value;       // beyond the doubles in the metric units, within them in the imperial one
        const char* typed;  // the value in the imperial unit
    } cases[] = {{1022, 2.5e305, "3.6e307 in2/ft2"},  // cm2/m2 and mm2/m2; in2/ft2 (0.00694...)
                 {1026, 2e306, "7.874e307 in"},       // mm; in (0.0254)
                 {1188, 2.5e306, "1.68e308 lb/ft"}};  // kg/m (0.01); lb/ft (0.01488...)
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        const StrLineEdit rec = record(c.kind, -1, -2);
        qvx_set_unitset(metric);
        QVX_H_LineEdit set(nullptr, &rec, "f");
        set.setVal(c.value);
        EXPECT_FALSE(set.text().contains("inf")) << set.text().toStdString();
        EXPECT_LE(set.getErrorState(), 0);
        qvx_set_unitset(imperial);
        Window w;
        auto* typed = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "f"); });
        retype(typed, c.typed);
        QTest::keyClick(typed, Qt::Key_Tab);
        const double typedValue = typed->getVal();
        for (const auto& [saved, value] :
             {std::pair(set.writeXMLstring(), c.value), std::pair(typed->writeXMLstring(), typedValue)}) {
            for (const int readSet : {metric, 7, imperial}) {
                SCOPED_TRACE(testing::Message() << "read in set " << readSet << ": " << saved.toStdString());
                qvx_set_unitset(readSet);
                QVX_H_LineEdit reopened(nullptr, &rec, "f");
                reopened.readXMLstring(saved);
                EXPECT_LE(reopened.getErrorState(), 0) << reopened.text().toStdString();
                EXPECT_NEAR(reopened.getVal(), value, 1e-14 * value);
                EXPECT_FALSE(reopened.text().contains("inf")) << reopened.text().toStdString();
            }
        }
    }
    qvx_set_unitset(0);
}

// A value that no unit of its kind shows as a number a double holds (1e308 as a strain is 1e311 o/oo; as a mass flow
// 1e311 kg/sec) is held by the field as given, read, left and saved: it was shown as "inf o/oo", or as the largest
// double in o/oo (a value 11 times smaller), refused itself and came back from its saved state as 0. Its text says
// that it is too large to show and reads as no number typed; an edit replaces it as any typed input does.
TEST(TypedLineEdit, AValueNoUnitOfItsKindCanShowIsHeldAsGiven) {
    constexpr double largest = std::numeric_limits<double>::max();
    const struct {
        int kind;
        double value;
        std::uint32_t bits;
    } cases[] = {{1022, 2e306, 0},                       // beyond in2/ft2 (0.00694...) as well as cm2/m2
                 {1026, -1e308, 0},                      // beyond mm and in (0.0254)
                 {1188, largest, 0},                     // beyond kg/m and lb/ft
                 {1081, 1e306, 0},                       // o/oo (0.001) only
                 {1081, std::nextafter(1e308, 0.0), 0},  // one that 15 digits do not hold
                 {1225, -largest, 0},                    // kg/sec to kg/d, all below 1
                 {1228, 5e305, qvx::h::bits::multiple_input},
                 {9, 2e306, 0}};  // a unit number of its own, o/oo
    for (const int unitSet : {0, 8}) {
        qvx_set_unitset(unitSet);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.value << ", set " << unitSet);
            const StrLineEdit rec = record(c.kind, -1, -2, c.bits);
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "f"); });
            testing::internal::CaptureStdout();
            field->setVal(c.value);
            const QString shown = field->text();
            EXPECT_FALSE(shown.contains("inf")) << shown.toStdString();
            EXPECT_TRUE(shown.contains("too large")) << shown.toStdString();
            EXPECT_FALSE(qvx_h_typedValue(rec, shown).has_value()) << shown.toStdString();
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
                field->setFocus();
                QTest::keyClick(key == Qt::Key_Tab ? static_cast<QWidget*>(field) : field, key);
                EXPECT_EQ(field->readValCall(), 0);
                EXPECT_EQ(field->getErrorState(), 0) << field->text().toStdString();
                EXPECT_EQ(field->getVal(), c.value);
            }
            const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
            EXPECT_FALSE(printed.contains("Invalid input")) << printed.toStdString();
            const QString saved = field->writeXMLstring();
            for (const int readSet : {0, 7, 8}) {
                SCOPED_TRACE(testing::Message() << "read in set " << readSet << ": " << saved.toStdString());
                qvx_set_unitset(readSet);
                QVX_H_LineEdit reopened(nullptr, &rec, "f");
                reopened.readXMLstring(saved);
                EXPECT_EQ(reopened.getErrorState(), 0) << reopened.text().toStdString();
                EXPECT_EQ(reopened.getVal(), c.value);
            }
            qvx_set_unitset(unitSet);
            retype(field, "5");
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(field->getErrorState(), 0);
            EXPECT_NEAR(field->getVal(), 5 / field->usedFak(), 1e-12 / field->usedFak());
        }
    }
    qvx_set_unitset(0);
}

// Typed input refuses an exponent beyond -31 to 31, and a field of the general, exponent or automatic kind showed a
// value given it with such an exponent in that form ("1.000e-35"): it refused its own text at once, named it invalid
// at Return and saved a text that read back as nothing. The number is now written out without an exponent.
TEST(TypedLineEdit, AValueWithAnExponentBeyondTheTypedOnesIsShownAsItReads) {
    const struct {
        int kind;
        double value;
        const char* shown;  // written out by hand
    } cases[] = {{-9, 1e-35, "0.00000000000000000000000000000000001"},
                 {-9, -2.5e40, "-25000000000000000000000000000000000000000"},
                 {-10, 1e-35, "0.00000000000000000000000000000000001000"},
                 {-10, 3.25e32, "325000000000000000000000000000000"},
                 {-11, -4.5e-33, "-0.000000000000000000000000000000004500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.value);
        const StrLineEdit rec = record(c.kind, -1, -2);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "f"); });
        field->setVal(c.value);
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(field->getErrorState(), 0);
        testing::internal::CaptureStdout();
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(field->getErrorState(), 0);
        EXPECT_EQ(field->getVal(), c.value);
        QVX_H_LineEdit reopened(nullptr, &rec, "f");
        reopened.readXMLstring(field->writeXMLstring());
        EXPECT_EQ(reopened.getErrorState(), 0);
        EXPECT_EQ(reopened.getVal(), c.value);
    }
}

// A field of the exponent or automatic kind rounded the largest doubles to "1.798e+308", beyond every double: the
// field refused the value given it at once and saved nothing, so it read back as no value. Such values are cut to the
// three decimals shown; a field of the exponent kind holds the value behind that text while it is untouched.
TEST(TypedLineEdit, TheLargestDoublesAreShownAsANumberTheFieldReads) {
    const double largest = std::numeric_limits<double>::max();
    for (const int kind : {-10, -11}) {
        for (const double value : {largest, -largest}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << value);
            const StrLineEdit rec = record(kind, -1, -2);
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "f"); });
            field->setVal(value);
            const double cut = std::copysign(1.797e308, value);  // the text written out, read by hand
            const double shown = kind == -10 ? value : cut;
            EXPECT_EQ(field->text(), (value < 0 ? "-1797" : "1797") + QString(305, '0'));
            EXPECT_EQ(field->getErrorState(), 0);
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(field->getErrorState(), 0);
            EXPECT_EQ(field->getVal(), shown);
            QVX_H_LineEdit reopened(nullptr, &rec, "f");
            reopened.readXMLstring(field->writeXMLstring());
            EXPECT_EQ(reopened.getErrorState(), 0);
            EXPECT_EQ(reopened.getVal(), shown);
        }
    }
}

// A number typed into a formula or variable field of a unit is saved with the typed set's unit, so that it reads back
// as the same value in any unit set: it was saved bare, so 250 typed under millimetres came back as 250 m.
TEST(TypedLineEdit, AFormulaFieldsNumberComesBackAsTheSameValueInAnyUnitSet) {
    constexpr int millimetres = 7;
    constexpr int feet = 8;
    constexpr int inches = 9;
    const struct {
        std::uint32_t bits;
        int unitSet;
        const char* typed;
        double value;  // in metres, worked by hand
    } cases[] = {{qvx::h::bits::formula_input, millimetres, "250", 0.25},
                 {qvx::h::bits::variable_input, millimetres, "250", 0.25},
                 {qvx::h::bits::formula_input, feet, "2", 0.6096},
                 {qvx::h::bits::formula_input, inches, "5 1/2", 0.1397}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << ", bits " << c.bits << ", set " << c.unitSet);
        qvx_set_unitset(c.unitSet);
        const StrLineEdit rec = record(geometric_length, -1, -2, c.bits);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
        retype(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(field->getErrorState(), 0);
        ASSERT_NEAR(field->getVal(), c.value, 1e-12);
        const QString saved = field->writeXMLstring();
        for (const int readSet : {0, millimetres, feet, inches}) {
            SCOPED_TRACE(testing::Message() << "read in set " << readSet << ": " << saved.toStdString());
            qvx_set_unitset(readSet);
            QVX_H_LineEdit reopened(nullptr, &rec, "len");
            reopened.readXMLstring(saved);
            EXPECT_EQ(reopened.getErrorState(), 0);
            EXPECT_NEAR(reopened.getVal(), c.value, 1e-12);
        }
    }
    qvx_set_unitset(0);
}

// A formula may name a variable of another unit on its way to one the field takes: in an area field "#L", a length,
// begins "#LX", an area. The key that formed "#L" was refused, so "#LX" could not be typed ("#X" was left); a
// formula of a variable of another unit is refused when the input ends.
TEST(TypedLineEdit, AFormulaIsTypedThroughAVariableOfAnotherUnit) {
    using qvx::h::VariableScopeStore;
    constexpr int area = 1002;
    constexpr int millimetre_unit = 16;
    constexpr int square_metre_unit = 22;
    const qvx::q::testkit::FreshProcess process;
    auto store = VariableScopeStore::multiScope(0);
    store.load();
    store.variables().push_back({VariableScopeStore::generalName(), "", "L", 250.0, millimetre_unit});
    store.variables().push_back({VariableScopeStore::generalName(), "", "LX", 3.0, square_metre_unit});
    store.save();
    qvx_set_unitset(0);
    const StrLineEdit rec = record(area, -1, -2, qvx::h::bits::formula_input);
    const struct {
        const char* typed;
        int error;
        double squareMetres;  // worked by hand
    } cases[] = {{"#LX*2", 0, 6.0}, {"2+#LX", 0, 5.0}, {"#L*2", qvx::h::codes::unit_not_allowed, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "a"); });
        retype(field, c.typed);
        EXPECT_EQ(field->text(), QString(c.typed));
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(field->getErrorState(), c.error);
        if (c.error == 0) {
            EXPECT_NEAR(field->getVal(), c.squareMetres, 1e-12);
        }
    }
}

// A formula typed into a unit field is saved with the typed set's unit behind it, so that it reads back as the same
// lengths in any unit set, its text kept; variables without a unit are numbers of that unit too. It was saved as
// typed, so "2*125" typed under millimetres came back as 250 m.
TEST(TypedLineEdit, AFormulaComesBackAsTheSameLengthsInAnyUnitSet) {
    using qvx::h::VariableScopeStore;
    namespace bits = qvx::h::bits;
    constexpr int millimetres = 7;
    constexpr int feet = 8;
    constexpr int inches = 9;
    const qvx::q::testkit::FreshProcess process;
    auto store = VariableScopeStore::multiScope(0);
    store.load();
    store.variables().push_back({VariableScopeStore::generalName(), "", "B", 27.0, 0});
    store.save();
    const struct {
        std::uint32_t bits;
        const char* typed;
        std::vector<double> metres;  // worked by hand
    } cases[] = {{bits::formula_input, "2*125", {0.25}},
                 {bits::formula_input, "#B*2 + 1", {0.055}},
                 {bits::variable_input, "(1+2)*10/4", {0.0075}},
                 {bits::formula_input | bits::multiple_input, "#B", {0.027}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << ", bits " << c.bits);
        qvx_set_unitset(millimetres);
        const StrLineEdit rec = record(geometric_length, -1, -2, c.bits);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
        retype(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(field->getErrorState(), 0);
        const QString saved = field->writeXMLstring();
        for (const int readSet : {0, millimetres, feet, inches}) {
            SCOPED_TRACE(testing::Message() << "read in set " << readSet << ": " << saved.toStdString());
            qvx_set_unitset(readSet);
            Window r;
            auto* reopened = r.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
            reopened->readXMLstring(saved);
            EXPECT_EQ(reopened->getErrorState(), 0);
            std::vector<double> list;
            ASSERT_TRUE(reopened->getValList(&list));
            ASSERT_EQ(list.size(), c.metres.size());
            for (std::size_t i = 0; i < list.size(); ++i)
                EXPECT_NEAR(list[i], c.metres[i], 1e-12) << i;
            // The field shows the first length in the set's unit, and gives the formula back to be edited.
            const double shown = reopened->text().section(',', 0, 0).toDouble();
            EXPECT_NEAR(shown * qvx_get_unitd(geometric_length, 1), c.metres.front(), 1e-5 * c.metres.front())
                << reopened->text().toStdString();
            r.other->setFocus();
            reopened->setFocus();
            EXPECT_TRUE(reopened->text().startsWith(c.typed)) << reopened->text().toStdString();
        }
    }
    qvx_set_unitset(0);
}

// A number the program sets into a list or formula field without a unit is the one value of its list. The field
// showed the text it had before, so that its value became that text's ("" gave no value).
TEST(TypedLineEdit, HoldsANumberSetIntoAListOrFormulaFieldWithoutAUnit) {
    for (const std::uint32_t bits : {qvx::h::bits::multiple_input, qvx::h::bits::formula_input}) {
        for (const double value : {5.0, 0.1234567, -2.5e-7}) {
            SCOPED_TRACE(testing::Message() << "bits " << bits << ", " << value);
            const StrLineEdit rec = record(-3, -1e9, 1e9, bits);
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "list"); });
            field->setVal(QString("1,2"));
            field->setVal(value);
            QTest::keyClick(field, Qt::Key_Tab);
            EXPECT_EQ(field->getErrorState(), 0);
            EXPECT_EQ(field->getVal(), value);
            std::vector<double> list;
            ASSERT_TRUE(field->getValList(&list));
            EXPECT_EQ(list, std::vector<double>{value});
        }
    }
}

// A value the program set into a formula, variable or list field of a unit comes back whole in any unit set: it was
// saved as the text shown, rounded to the field's decimals ("0.123 m" for 0.1234567 m).
TEST(TypedLineEdit, AValueSetIntoAFormulaOrListFieldComesBackWhole) {
    constexpr double value = 0.1234567;
    for (const std::uint32_t bits :
         {qvx::h::bits::formula_input, qvx::h::bits::variable_input, qvx::h::bits::multiple_input}) {
        for (const int unitSet : {0, 7, 8}) {
            SCOPED_TRACE(testing::Message() << "bits " << bits << ", set " << unitSet);
            qvx_set_unitset(unitSet);
            const StrLineEdit rec = record(geometric_length, -1, -2, bits);
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
            field->setVal(value);
            QTest::keyClick(field, Qt::Key_Tab);
            const QString saved = field->writeXMLstring();
            for (const int readSet : {0, 7, 8, 9}) {
                SCOPED_TRACE(testing::Message() << "read in set " << readSet << ": " << saved.toStdString());
                qvx_set_unitset(readSet);
                QVX_H_LineEdit reopened(nullptr, &rec, "len");
                reopened.readXMLstring(saved);
                EXPECT_EQ(reopened.getErrorState(), 0);
                EXPECT_NEAR(reopened.getVal(), value, 1e-15);
            }
        }
    }
    qvx_set_unitset(0);
}

// A field reads what is typed in the unit set in force when it reads, also where the set changed after the field
// was made.
TEST(TypedLineEdit, ReadsInTheUnitSetInForceWhenItReads) {
    constexpr int millimetres = 7;
    for (const std::uint32_t list : {0u, qvx::h::bits::multiple_input}) {
        SCOPED_TRACE(list);
        qvx_set_unitset(0);
        const StrLineEdit rec = record(geometric_length, 0, 1000, list);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
        qvx_set_unitset(millimetres);
        retype(field, "250");
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->getErrorState(), 0);
        EXPECT_DOUBLE_EQ(field->getVal(), 0.25);
        QVX_H_LineEdit reopened(nullptr, &rec, "len");
        reopened.readXMLstring(field->writeXMLstring());
        EXPECT_DOUBLE_EQ(reopened.getVal(), 0.25) << field->writeXMLstring().toStdString();
    }
    qvx_set_unitset(0);
}

// What a field shows of its input follows the unit set in force when it reads: a list's values and a refused value's
// message are in the unit the field now shows.
TEST(TypedLineEdit, ShowsWhatItReadInTheUnitSetInForce) {
    constexpr int millimetres = 7;
    qvx_set_unitset(0);
    const StrLineEdit list = record(geometric_length, 0, 1000, qvx::h::bits::multiple_input);
    const StrLineEdit single = record(geometric_length, 0, 0.1);
    Window w;
    auto* lengths = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &list, "lengths"); });
    auto* length = new QVX_H_LineEdit(&w.window, &single, "length");
    w.window.layout()->addWidget(length);
    qvx_set_unitset(millimetres);
    retype(lengths, "250 270");
    QTest::keyClick(lengths, Qt::Key_Tab);
    EXPECT_EQ(lengths->text(), "=250,260,270");
    retype(length, "250");
    QTest::keyClick(length, Qt::Key_Return);
    EXPECT_EQ(length->getErrorState(), qvx::h::codes::too_big);
    EXPECT_EQ(length->lineErrorStatus(),
              "Invalid input '250' :\nvalue (250) is too big!\nPlease input a number from 0 to 100");
    qvx_set_unitset(0);
}
// A field the user emptied is saved empty, and reads back empty, holding what an empty input stands for (its
// default value), in place of the value it held before. It was saved as the default's number and read back as
// "0.000 m", or saved empty and read back as the value the field held.
TEST(TypedLineEdit, AnEmptiedFieldReadsBackEmpty) {
    qvx_set_unitset(0);
    for (const double defaultVal : {0.0, 1.5, qvx::h::no_value}) {
        for (const std::uint32_t list : {0u, qvx::h::bits::multiple_input}) {
            SCOPED_TRACE(testing::Message() << "default " << defaultVal << ", list bit " << list);
            StrLineEdit rec = record(geometric_length, 0, 10, list);
            rec.defaultVal = defaultVal;
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
            field->setVal(2.5);
            retype(field, "");
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Tab);
            ASSERT_EQ(field->text(), "");
            ASSERT_EQ(field->getVal(), defaultVal);
            QVX_H_LineEdit reopened(nullptr, &rec, "len");
            reopened.setVal(2.5);
            reopened.readXMLstring(field->writeXMLstring());
            EXPECT_EQ(reopened.text(), "") << field->writeXMLstring().toStdString();
            EXPECT_EQ(reopened.getVal(), defaultVal);
        }
    }
}

// A list the field refused is saved as typed, so that it reads back refused as the user left it: it was saved as the
// text of the last key the field took ("1 m" for "1 kN 2 kN", nothing for "nan mm, 2").
TEST(TypedLineEdit, ARefusedListIsSavedAsTyped) {
    qvx_set_unitset(0);
    for (const int kind : {geometric_length, -3}) {
        const StrLineEdit rec = record(kind, 0, 1000, qvx::h::bits::multiple_input);
        for (const char* typed : {"1 kN 2 kN", "3*", "nan mm, 2", "2, 1 mm mm"}) {
            SCOPED_TRACE(testing::Message() << typed << ", kind " << kind);
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "lengths"); });
            retype(field, typed);
            QTest::keyClick(field, Qt::Key_Tab);
            if (field->getErrorState() <= 0)
                continue;  // a plain number list refuses the letters as they are typed
            EXPECT_EQ(field->writeXMLstring(), QString(" lengths_lineeditString(%1)").arg(typed));
            QVX_H_LineEdit reopened(nullptr, &rec, "lengths");
            reopened.readXMLstring(field->writeXMLstring());
            EXPECT_EQ(reopened.getErrorState(), field->getErrorState());
        }
    }
}

// A list as long as the field takes comes back whole: with a unit behind each of its numbers it would be longer than
// the field takes, and was cut when read back.
TEST(TypedLineEdit, ALongUnitListComesBackWhole) {
    qvx_set_unitset(0);
    StrLineEdit rec = record(geometric_length, 0, 1000, qvx::h::bits::multiple_input);
    Window w;
    auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "lengths"); });
    QStringList numbers;
    for (int n = 100; numbers.join(",").size() + 4 <= field->maxLength(); ++n)
        numbers << QString::number(n);
    paste(field, numbers.join(","));
    QTest::keyClick(field, Qt::Key_Tab);
    std::vector<double> typed;
    ASSERT_TRUE(field->getValList(&typed));
    ASSERT_EQ(typed.size(), static_cast<std::size_t>(numbers.size()));
    QVX_H_LineEdit reopened(nullptr, &rec, "lengths");
    reopened.readXMLstring(field->writeXMLstring());
    std::vector<double> list;
    ASSERT_TRUE(reopened.getValList(&list));
    EXPECT_EQ(list, typed);
}

// A list or a formula that the program sets, or that a saved state holds, is held, read, shown and saved whole however
// long: cut where typing stops, a list of 400 values read 205 of them without a word and a formula ending in "+" was
// refused. Limits given later keep it whole.
TEST(TypedLineEdit, HoldsALongListOrFormulaSetByTheProgramWhole) {
    QStringList numbers;
    QStringList ones;
    for (int n = 1000; n < 1400; ++n)
        numbers << QString::number(n);
    for (int n = 0; n < 600; ++n)
        ones << "1";
    std::vector<double> listed(400);
    std::iota(listed.begin(), listed.end(), 1000.0);
    const struct {
        std::uint32_t bitctrl;
        QString text;
        std::vector<double> values;
    } cases[] = {{qvx::h::bits::multiple_input, numbers.join(","), listed},
                 {qvx::h::bits::formula_input, ones.join("+"), {600.0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        StrLineEdit rec = record(-3, 0, 1e6, c.bitctrl);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "values"); });
        w.other->setFocus();
        const QString saved = QString(" values_lineeditString(%1)").arg(c.text);
        for (const bool fromState : {true, false}) {
            if (fromState)
                field->readXMLstring(saved);
            else
                field->setVal(c.text);
            const bool fit = true;
            field->setMinMax(0, 1e5, &fit);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Tab);
            EXPECT_EQ(field->getErrorState(), 0);
            std::vector<double> values;
            ASSERT_TRUE(field->getValList(&values));
            EXPECT_EQ(values, c.values);
            EXPECT_EQ(field->writeXMLstring(), saved);
            field->setFocus();
            EXPECT_EQ(field->text(), c.text);
        }
    }
}

// A paste or a drop longer than the field takes is refused whole, with the message of a text too long, however it
// comes: Qt cut it to the field's length without a word, so that a list lost its last values and could end in the
// middle of a number. The field keeps its text and its values.
TEST(TypedLineEdit, RefusesAPasteLongerThanItTakesWhole) {
    enum class Way { Keys, ShiftInsert, MiddleButton, Menu, Drop };
    StrLineEdit rec = record(-3, 0, 1e6, qvx::h::bits::multiple_input);
    for (const Way way : {Way::Keys, Way::ShiftInsert, Way::MiddleButton, Way::Menu, Way::Drop}) {
        SCOPED_TRACE(static_cast<int>(way));
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "values"); });
        retype(field, "1,2");
        QTest::keyClick(field, Qt::Key_Tab);
        QStringList numbers;
        for (int n = 1000; numbers.join(",").size() <= field->maxLength() - 3; ++n)
            numbers << QString::number(n);
        const QString pasted = "," + numbers.join(",");
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->setText(pasted);
        if (clipboard->supportsSelection())
            clipboard->setText(pasted, QClipboard::Selection);
        field->setFocus();
        field->end(false);
        testing::internal::CaptureStdout();
        switch (way) {
            case Way::Keys:
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                break;
            case Way::ShiftInsert:
                QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case Way::MiddleButton:
                if (!clipboard->supportsSelection()) {
                    testing::internal::GetCapturedStdout();
                    continue;
                }
                QTest::mouseClick(field, Qt::MiddleButton, {}, field->rect().bottomRight() - QPoint(2, 2));
                break;
            case Way::Menu: {
                const auto paste = qvx::testing::ModalAnswer::popup([](QWidget* menu) {
                    for (QAction* action : menu->findChildren<QAction*>())
                        if (action->text().startsWith("&Paste"))
                            action->trigger();
                    menu->close();
                });
                QContextMenuEvent opened(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(field, &opened);
                EXPECT_TRUE(qvx::testing::wait_for("the menu's answer", [&paste] { return paste.answered() == 1; }));
                break;
            }
            case Way::Drop: {
                QMimeData data;
                data.setText(pasted);
                QDragEnterEvent entered(field->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(field, &entered);
                QDropEvent dropped(field->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(field, &dropped);
                break;
            }
        }
        QApplication::processEvents();
        const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(field->text(), "1,2");
        EXPECT_EQ(printed.count("text is to long!"), 1) << printed.toStdString();
        QTest::keyClick(field, Qt::Key_Tab);
        std::vector<double> list;
        ASSERT_TRUE(field->getValList(&list));
        EXPECT_EQ(list, (std::vector<double>{1, 2}));

        // What fits in the room left is pasted as before.
        clipboard->setText(",3");
        field->setFocus();
        field->end(false);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), "1,2,3");
    }
}

// A number typed with its plus sign is taken as typed, key by key: the "+" it begins with was refused, though "+5"
// is a number the field reads, so that "+.5" became ".5" and, in a combo showing an entry, "+5" left the entry. A
// length field, shown in millimetres, refused every such number as none when the input ended.
TEST(TypedLineEdit, TakesANumberTypedWithItsPlusSign) {
    constexpr int real = -3;
    constexpr int integer = 0;
    constexpr int length = 1001;
    qvx_set_unitset(7);
    const struct {
        int kind;
        const char* typed;
        double value;
    } cases[] = {{real, "+5", 5},         {real, "+.5", 0.5},       {real, "+1e1", 10},   {integer, "+7", 7},
                 {length, "+5", 0.005},   {length, "+.5 m", 0.5},   {length, " +2e3", 2}, {length, "+1e0 m", 1},
                 {length, "+1/2 m", 0.5}, {length, "+1 1/2 m", 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const StrLineEdit rec = record(c.kind, 0, 10);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "x"); });
        field->setVal(4.0);
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->getErrorState(), 0);
        EXPECT_DOUBLE_EQ(field->getVal(), c.value);
    }
    QVX_QT4_ComboBox combo(nullptr, "c");
    combo.setEditable(true);
    combo.addItem("Material default", -1);
    const StrLineEdit rec = record(real, 0, 10);
    auto* field = new QVX_H_LineEdit(&combo, &rec, "x");
    combo.setLineEdit(field);
    combo.show();
    QApplication::setActiveWindow(&combo);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "+5");
    EXPECT_EQ(combo.currentText(), "+5");
    EXPECT_DOUBLE_EQ(field->getVal(), 5.0);
    qvx_set_unitset(0);
}

// A length field reads a comma as its decimal point, as a plain number field does, key by key and with a unit typed
// behind the number, also in a list whose values a comma does not part; one that refuses a decimal comma refuses it.
// A length field refused "0,5 m" as no number.
TEST(TypedLineEdit, ALengthFieldTakesADecimalCommaAsAPlainFieldDoes) {
    constexpr int real = -3;
    constexpr int length = 1001;
    qvx_set_unitset(7);
    const struct {
        int kind;
        std::uint32_t bitctrl;
        const char* typed;
        double value;
    } cases[] = {
        {real, 0, "0,5", 0.5},      {length, 0, "0,5 m", 0.5},  {length, 0, "+1,25 mm", 0.00125},
        {length, 0, "2,5", 0.0025}, {length, 0, "-,5 m", -0.5}, {length, qvx::h::bits::no_decimal_comma, "0,5 m", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const StrLineEdit rec = record(c.kind, -10, 10, c.bitctrl | qvx::h::bits::quiet);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "x"); });
        field->setVal(4.0);
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->getErrorState() == 0, c.bitctrl == 0);
        if (c.bitctrl == 0) {
            EXPECT_DOUBLE_EQ(field->getVal(), c.value);
        }
    }
    const std::tuple<const char*, const char*, std::vector<double>> lists[] = {{";", "0,5 m;1,5", {0.5, 0.0015}},
                                                                               {",", "0,5", {0, 0.005}}};
    for (const auto& [separator, typed, values] : lists) {
        SCOPED_TRACE(typed);
        StrLineEdit rec = record(length, -10, 10, qvx::h::bits::multiple_input | qvx::h::bits::quiet);
        rec.multiInput.separator = separator;
        Window w;
        auto* field = w.add([&rec](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "x"); });
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        std::vector<double> list;
        EXPECT_TRUE(field->getValList(&list));
        ASSERT_EQ(list.size(), values.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_DOUBLE_EQ(list[i], values[i]);
    }
    qvx_set_unitset(0);
}

// A value beyond the field's limits that no unit of its kind shows as a double is refused, and its message names it
// as the field shows it: it said "value (inf) is too big!". One the unit shows keeps its number in the message.
TEST(TypedLineEdit, AValueBeyondItsLimitsAndEveryUnitIsNamedAsShown) {
    constexpr int strain = 1081;
    const struct {
        double minVal, maxVal, value;
        const char* message;
    } cases[] = {{0, 1e307, 1e308, "value is too big!"},
                 {-1e307, 0, -1e308, "value is too small!"},
                 {0, 1e300, 1e302, "value (1e+305) is too big!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const StrLineEdit rec = record(strain, c.minVal, c.maxVal);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "f"); });
        testing::internal::CaptureStdout();
        field->setVal(c.value);
        EXPECT_GT(field->readValCall(), 0);
        testing::internal::GetCapturedStdout();
        const QString message = field->lineErrorStatus();
        EXPECT_TRUE(message.startsWith("Invalid input '" + field->text() + "'")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.message)) << message.toStdString();
        EXPECT_FALSE(message.contains("inf")) << message.toStdString();
    }
}

// A list typed in millimetres, feet or inches shows again as typed once the field is left, without the digits the
// conversion to metres and back adds, and keeps its values when the field is entered and left again.
TEST(TypedLineEdit, ShowsAListInItsUnitWithoutConversionNoise) {
    constexpr int millimetres = 7, feet = 8, inches = 9;
    const QString typed = "0.009,0.015,0.017,21.5,0.013";
    for (const int unitset : {millimetres, feet, inches}) {
        SCOPED_TRACE(unitset);
        qvx_set_unitset(unitset);
        const StrLineEdit rec = record(geometric_length, -1e37, 1e37, qvx::h::bits::multiple_input);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
        retype(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(field->text(), "=" + typed);
        std::vector<double> first, again;
        field->getValList(&first);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        field->getValList(&again);
        EXPECT_EQ(again, first);
    }
    qvx_set_unitset(0);
}

// A list value shown in feet or inches as the largest double there is written so that the field takes it again:
// its fifteen-digit text names a number beyond the doubles, which the field refuses.
TEST(TypedLineEdit, ShowsAListValueAtTheLargestDoubleOfItsUnitAsANumberItTakes) {
    constexpr int feet = 8, inches = 9, force_in_meganewtons = 3, force_in_kips = 8;
    constexpr int beam_force = 1101;
    const struct {
        int unitset;
        const char* typed;
        int kind = geometric_length;
    } cases[] = {{feet, "5.479368675060339e307m,1m"},
                 {inches, "4.5661405625502816e306m,1m"},
                 // The largest doubles of kilonewtons shown in meganewtons or kips: rounded there, a number that
                 // lies beyond the doubles once taken back into kilonewtons.
                 {force_in_meganewtons, "1.7976931348623157e308kN,1kN", beam_force},
                 {force_in_kips, "1.7976931348623157e308kN,1kN", beam_force},
                 {force_in_kips, "-1.7976931348623155e308kN,1kN", beam_force}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qvx_set_unitset(c.unitset);
        const StrLineEdit rec = record(c.kind, -1, -2, qvx::h::bits::multiple_input);
        Window w;
        auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "lengths"); });
        retype(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(field->getErrorState(), 0);
        const QString shown = field->text();
        ASSERT_TRUE(shown.startsWith('='));
        Window again;
        auto* other = again.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "lengths"); });
        retype(other, shown.mid(1));
        QTest::keyClick(other, Qt::Key_Tab);
        EXPECT_EQ(other->getErrorState(), 0) << shown.toStdString();
    }
    qvx_set_unitset(0);
}

// A value the program sets into a list field, computed a few units in the last place from a short decimal, is saved
// as that very value, not as the decimal its rounded text shows: reopened under any unit set it has the same bits.
TEST(TypedLineEdit, AComputedValueSetIntoAListFieldIsSavedWhole) {
    const double values[] = {std::nextafter(0.015, 1.0), 0.1 + 0.2, 1.1 * 3, std::nextafter(0.3048, 0.0), 0.0254 * 7};
    for (const int unitSet : {1, 7, 8, 9}) {
        for (const double value : values) {
            SCOPED_TRACE(testing::Message() << "set " << unitSet << ", " << value);
            qvx_set_unitset(unitSet);
            const StrLineEdit rec = record(geometric_length, -1, -2, qvx::h::bits::multiple_input);
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "lengths"); });
            field->setVal(value);
            QTest::keyClick(field, Qt::Key_Tab);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Tab);
            const QString saved = field->writeXMLstring();
            qvx_set_unitset(0);
            QVX_H_LineEdit reopened(nullptr, &rec, "lengths");
            reopened.readXMLstring(saved);
            std::vector<double> list;
            reopened.getValList(&list);
            EXPECT_EQ(list, std::vector<double>{value}) << saved.toStdString();
        }
    }
    qvx_set_unitset(0);
}

// So is one set into a field of one value, though its text shows it rounded to the unit's decimals: a saved state
// reopened, and saved again untouched, gives back the bits the program set, down to the subnormals.
TEST(TypedLineEdit, AComputedValueSetIntoAFieldOfOneValueIsSavedWhole) {
    constexpr int beam_force = 1101, angle = 1200;
    const double values[] = {0.1 + 0.2,
                             1.0 / 3,
                             std::nextafter(12.5, 0.0),
                             0.3048 * 3,
                             std::numeric_limits<double>::min(),
                             std::nextafter(std::numeric_limits<double>::min(), 0.0),
                             std::numeric_limits<double>::denorm_min() * 3,
                             -1e-300 / 3};
    const struct {
        int kind;
        int unitSet;
    } fields[] = {{geometric_length, 0}, {geometric_length, 7}, {geometric_length, 8},
                  {beam_force, 3},       {beam_force, 9},       {angle, 0}};
    for (const auto& f : fields) {
        for (const double value : values) {
            SCOPED_TRACE(testing::Message() << "kind " << f.kind << ", set " << f.unitSet << ", " << value);
            qvx_set_unitset(f.unitSet);
            const StrLineEdit rec = record(f.kind, -1, -2);
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
            field->setVal(value);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Tab);
            QVX_H_LineEdit reopened(nullptr, &rec, "len");
            reopened.readXMLstring(field->writeXMLstring());
            const QString again = reopened.writeXMLstring();
            qvx_set_unitset(0);
            QVX_H_LineEdit elsewhere(nullptr, &rec, "len");
            elsewhere.readXMLstring(again);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(reopened.getVal()), std::bit_cast<std::uint64_t>(value));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(elsewhere.getVal()), std::bit_cast<std::uint64_t>(value))
                << again.toStdString();
        }
    }
    qvx_set_unitset(0);
}

// A plain number shown rounded to its decimals or in exponent form keeps a computed value behind its text: the saved
// state gives back its bits. A value its text gives back, as every one typed, is saved as that text, and a state
// saved so reads as before.
TEST(TypedLineEdit, AComputedPlainNumberIsSavedWhole) {
    constexpr int one_decimal = -1, three_decimals = -3, five_decimals = -5, exponent_form = -10;
    const double values[] = {0.1 + 0.2, 1.0 / 3, 12345.678901234567, -std::numeric_limits<double>::min(), 2.5};
    for (const int kind : {one_decimal, three_decimals, five_decimals, exponent_form}) {
        for (const double value : values) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << value);
            const StrLineEdit rec = record(kind, -1e37, 1e37);
            Window w;
            auto* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
            field->setVal(value);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Tab);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(field->getVal()), std::bit_cast<std::uint64_t>(value))
                << "left untouched";
            const QString saved = field->writeXMLstring();
            QVX_H_LineEdit reopened(nullptr, &rec, "len");
            reopened.readXMLstring(saved);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(reopened.getVal()), std::bit_cast<std::uint64_t>(value))
                << saved.toStdString();
            if (value == 2.5) {
                EXPECT_TRUE(saved.contains("_lineeditString(")) << saved.toStdString();
            }
        }
    }
    const StrLineEdit rec = record(three_decimals, -1e37, 1e37);
    Window w;
    QVX_H_LineEdit* field = w.add([&](QWidget* parent) { return new QVX_H_LineEdit(parent, &rec, "len"); });
    field->setVal(1.0 / 3);
    retype(field, "0.333");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->getVal(), 0.333) << "the same text typed is the number typed";
    QVX_H_LineEdit before(nullptr, &rec, "len");
    before.readXMLstring(" len_lineeditString(0.333)");
    EXPECT_EQ(before.getVal(), 0.333);
}
