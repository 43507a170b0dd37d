#include "qvx/h/line_edit_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/checks.h"

TEST(LineEditList, RefusesValuesAlreadyTaken) {
    StrLineEdit rec;
    rec.bitctrl = 0;
    const std::vector<double> taken{2.0, 1.0};
    QVX_H_LineEditList field(nullptr, &rec, "n", QString(), QString(), true, &taken, 1e-4);
    field.setVal("2.00001");
    EXPECT_EQ(field.getErrorState(), qvx::h::codes::value_refused);
    field.setVal("2.001");
    EXPECT_EQ(field.getErrorState(), 0);
    EXPECT_DOUBLE_EQ(field.getVal(), 2.001);

    field.setExcluded(&taken, 0.0);
    field.setVal("2");
    EXPECT_EQ(field.getErrorState(), 0);
}

// Other fields of the libraries check with a description of their own through the field's long forms, which
// consult the field's own refusal of values.
TEST(LineEditList, ChecksForeignDescriptionsThroughItsLongForms) {
    StrLineEdit rec;
    rec.bitctrl = 0;
    const std::vector<double> taken{5.0};
    QVX_H_LineEditList field(nullptr, &rec, "n", QString(), QString(), true, &taken, 1e-4);

    double val = -1;
    std::vector<double> list;
    QString out;
    bool changed = false;
    StructLineEditErrorValues err;
    EXPECT_EQ(field.checkForVal("5", false, 0, 10, 1, 0, -3, QString(), &err, &val, &list, &out, &changed),
              qvx::h::codes::value_refused);
    EXPECT_EQ(val, -1);
    EXPECT_EQ(field.checkForVal("1,5", false, 0, 10, 1, 0, -3, &val, &list, &out, &changed), 0);
    EXPECT_EQ(val, 1.5);
    EXPECT_EQ(list, std::vector<double>{1.5});
    EXPECT_EQ(out, "1.5");
    EXPECT_TRUE(changed);

    int from = -1;
    int to = -1;
    EXPECT_EQ(field.checkForList("x 6 8", 2, -1, true, 0, 10, 1, qvx::h::bits::multiple_input, 0, QString(), 1,
                                 StructLineEditMultiInput(), StructLineEditDRALIXInput(), &val, &list, &err, &out,
                                 &changed, &from, &to),
              0);
    EXPECT_EQ(list, (std::vector<double>{6, 7, 8}));
    EXPECT_EQ(field.checkForList("x 4 6", 2, -1, true, 0, 10, 1, qvx::h::bits::multiple_input, 0, QString(), 1,
                                 StructLineEditMultiInput(), StructLineEditDRALIXInput(), &val, &list, &err, &out,
                                 &changed, &from, &to),
              qvx::h::codes::value_refused)
        << "the loop makes the taken 5";
    EXPECT_EQ(err.valueIndex, 2);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 4);
    EXPECT_EQ(field.checkForList("1,(2,x)", 0, -1, false, 0, 10, 1, qvx::h::bits::multiple_input, -3, QString(), 1,
                                 StructLineEditMultiInput(), StructLineEditDRALIXInput(), &val, &list, &err, &out,
                                 &changed, &from, &to),
              qvx::h::codes::not_number);
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 5);

    StrLineEdit listRec;
    listRec.bitctrl = qvx::h::bits::multiple_input;
    listRec.minVal = 10;
    listRec.maxVal = 20;
    bool quiet = false;
    EXPECT_EQ(field.testVal("25,12", -3, 1, listRec, QString(), &quiet, &val, &out, false, &list, &err),
              qvx::h::codes::clamped_to_maximum);
    EXPECT_EQ(list, (std::vector<double>{20, 12}));
    EXPECT_EQ(val, 20);
    EXPECT_EQ(err.valueIndex, 1);
    EXPECT_EQ(field.testVal("5", -3, 1, StructLineEdit(), &quiet, &val, &out, false), qvx::h::codes::value_refused);

    EXPECT_EQ(QVX_H_LineEdit::textKind(0x20, 0, 2.9, 1, "x", QString()), "2");
    EXPECT_EQ(QVX_H_LineEdit::textKind(true, 0, 2.9, 1, "x"), "x");
    EXPECT_EQ(QVX_H_LineEdit::textKind(-2, 1.005, 100, "x"), "100.50");
    EXPECT_EQ(QVX_H_LineEdit::testKind(-11, 0.05, nullptr, -1), -5);
    double clamped = 25;
    int code = 0;
    EXPECT_TRUE(QVX_H_LineEdit::checkForLimits(&clamped, 10, 20, qvx::h::bits::multiple_input, &code, nullptr));
    EXPECT_EQ(clamped, 20);
    EXPECT_EQ(code, qvx::h::codes::clamped_to_maximum);
}

// Typed key by key, a number that begins with a taken value is taken whole ("2" of "2.001"); a taken value
// is refused when the input ends, with its message, and the field keeps the value it held.
TEST(LineEditList, TakesTypedNumbersThatBeginWithATakenValue) {
    StrLineEdit rec;
    rec.bitctrl = 0;
    const std::vector<double> taken{1.0, 2.0};
    QVX_H_LineEditList field(nullptr, &rec, "n", QString(), QString(), true, &taken, 1e-4);
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
    field.setVal("5");
    for (const char* typed : {"2.001", "12", "-1"}) {
        SCOPED_TRACE(typed);
        field.selectAll();
        QTest::keyClicks(&field, typed);
        EXPECT_EQ(field.text(), typed);
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(field.getErrorState(), 0);
        EXPECT_DOUBLE_EQ(field.getVal(), QString(typed).toDouble());
    }
    field.selectAll();
    QTest::keyClicks(&field, "2");
    testing::internal::CaptureStdout();
    QTest::keyClick(&field, Qt::Key_Return);
    const QString shown = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(shown.contains("is invalid (e.g. may be in use)")) << shown.toStdString();
    EXPECT_EQ(field.getErrorState(), qvx::h::codes::value_refused);
    EXPECT_DOUBLE_EQ(field.getVal(), -1.0);
}

// A list refuses a taken value wherever it comes from: typed, or made by a loop ("1 3" makes 2) or a formula
// ("4/2"), with the message that names the value. The count of a repeat is no value ("2*3" is 3 twice), nor is a
// loop's step ("10 16 2" makes no 2) or its number of increments ("0 4 #2" makes 2 by its values). Without the suite's
// application object the message is printed and the field keeps the focus, so the read after it is skipped as after a
// message box: each refusal follows an input taken.
TEST(LineEditList, RefusesATakenValueThatALoopMakes) {
    StrLineEdit rec;
    rec.kind = 0;
    rec.bitctrl = qvx::h::bits::multiple_input;
    const std::vector<double> taken{2.0};
    QVX_H_LineEditList field(nullptr, &rec, "numbers", QString(), QString(), true, &taken, 1e-4);
    field.show();
    QApplication::setActiveWindow(&field);
    const struct {
        const char* typed;
        std::vector<double> list;  // empty: refused
    } cases[] = {{"5 7", {5, 6, 7}}, {"1 3", {}}, {"2*3", {3, 3}}, {"4 1", {}}, {"8 9", {8, 9}}, {"1,2", {}},
                 {"10 16 2", {10, 12, 14, 16}}, {"0 4 #2", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, c.typed);
        testing::internal::CaptureStdout();
        QTest::keyClick(&field, Qt::Key_Return);
        const QString shown = QString::fromStdString(testing::internal::GetCapturedStdout());
        if (c.list.empty()) {
            EXPECT_EQ(field.getErrorState(), qvx::h::codes::value_refused);
            EXPECT_TRUE(shown.contains("is invalid (e.g. may be in use)")) << shown.toStdString();
            continue;
        }
        EXPECT_EQ(field.getErrorState(), 0);
        std::vector<double> list;
        ASSERT_TRUE(field.getValList(&list));
        EXPECT_EQ(list, c.list);
    }

    rec.bitctrl = qvx::h::bits::formula_input;
    QVX_H_LineEditList formula(nullptr, &rec, "formula", QString(), QString(), true, &taken, 1e-4);
    testing::internal::CaptureStdout();  // the list field, left refused, names its input again
    formula.show();
    QApplication::setActiveWindow(&formula);
    formula.setFocus();
    testing::internal::GetCapturedStdout();
    for (const auto& [typed, code] : {std::pair{"2*1.5", 0}, std::pair{"4/2", qvx::h::codes::value_refused}}) {
        SCOPED_TRACE(typed);
        formula.setFocus();
        formula.selectAll();
        QTest::keyClicks(&formula, typed);
        testing::internal::CaptureStdout();
        QTest::keyClick(&formula, Qt::Key_Return);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(formula.getErrorState(), code);
    }
}

// A long list is checked against many taken values by a search among them, not value by value: a hundred times the
// taken values costs about the same, where a walk over them took some 75 times as long.
TEST(LineEditList, ChecksALongListAgainstManyTakenValuesInTimeOfTheListAlone) {
    StrLineEdit rec;
    rec.kind = 0;
    rec.bitctrl = qvx::h::bits::multiple_input;
    const auto read_time = [&rec](int takenCount) {
        std::vector<double> taken;
        for (int i = 0; i < takenCount; ++i) taken.push_back(2000.0 + i);
        QVX_H_LineEditList field(nullptr, &rec, "numbers", QString(), QString(), true, &taken, 1e-4);
        QElapsedTimer clock;
        clock.start();
        for (const char* list : {"1 999", "1 998", "1 999", "1 998", "1 999"}) field.setVal(list);
        EXPECT_EQ(field.getErrorState(), 0);
        return clock.nsecsElapsed();
    };
    read_time(1000);  // warms up
    const double ratio = static_cast<double>(read_time(100000)) / static_cast<double>(read_time(1000));
    EXPECT_LT(ratio, 10.0);
}
