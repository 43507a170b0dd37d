#include "qvx/h/input_dialog.h"

#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/dialog_values.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/line_edit_records.h"
#include "qvx/units/c_face.h"

namespace {

QVX_H_LineEdit* input_field(QWidget* dialog) {
    return dialog->findChild<QVX_H_LineEdit*>("LineEdit: InputDialog");
}

void press(QWidget* dialog, const char* button) {
    for (auto* candidate : dialog->findChildren<QPushButton*>())
        if (candidate->objectName() == button)
            candidate->click();
}

StructLineEdit limited(double minVal, double maxVal, std::uint32_t bitctrl) {
    StructLineEdit rec;
    rec.minVal = minVal;
    rec.maxVal = maxVal;
    rec.bitctrl = bitctrl;
    return rec;
}

// Types `text`, presses OK and answers the title and text of the message box that comes, then cancels.
std::pair<QString, QString> refusal(StructLineEdit& rec, const QString& text, bool* accepted) {
    std::pair<QString, QString> shown;
    const qvx::testing::ModalAnswer enter([&](QWidget* dialog) {
        input_field(dialog)->setVal(text);
        const qvx::testing::ModalAnswer warning([&shown, dialog](QWidget* box) {
            shown = {box->windowTitle(), static_cast<QMessageBox*>(box)->text()};
            box->close();
            press(dialog, "Button Cancel");
        });
        press(dialog, "Button Ok");
    });
    *accepted = QVX_H_InputDialog::openInputDialog("Span", "Length of the span:", "", rec);
    return shown;
}

// Types `typed` into the dialog's field and accepts it by Return or by a click on OK; whether the dialog ended accepted.
bool accept_typed(StructLineEdit& rec, const QString& typed, bool byReturn) {
    const qvx::testing::ModalAnswer enter([&](QWidget* dialog) {
        QVX_H_LineEdit* field = input_field(dialog);
        field->selectAll();
        // Characters that no key code of QTest stands for come as the text of a key event.
        for (const QChar key : typed) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(key), Qt::NoModifier);
        }
        if (byReturn)
            QTest::keyClick(field, Qt::Key_Return);
        else
            press(dialog, "Button Ok");
    });
    return QVX_H_InputDialog::openInputDialog("Span", "Length of the span:", "", rec);
}

}  // namespace

TEST(InputDialog, RefusesOkWhileTheInputIsInError) {
    StructLineEdit rec = limited(0, 10, 0);
    bool accepted = true;
    const auto [title, text] = refusal(rec, "12", &accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(title, "Quorvex: Error!");
    EXPECT_EQ(text, "Invalid input '12' :\nvalue (12) is too big!\nPlease input a number from 0 to 10");
    EXPECT_TRUE(rec.bitctrl & qvx::h::bits::quiet);
    EXPECT_EQ(rec.text, "");
}

TEST(InputDialog, RefusesOkAfterAWarning) {
    StructLineEdit rec = limited(10, 20, qvx::h::bits::multiple_input);
    bool accepted = true;
    const auto shown = refusal(rec, "25", &accepted);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(shown.second.startsWith("Input '25' :\nvalue (25) is too big!\nand was adapted to the limits\n"));
}

TEST(InputDialog, AcceptsAValidInputIntoTheRecordText) {
    StructLineEdit rec = limited(0, 10, 0);
    const qvx::testing::ModalAnswer enter([](QWidget* dialog) {
        QVX_H_LineEdit* field = input_field(dialog);
        field->selectAll();
        QTest::keyClicks(field, "2.5");
        press(dialog, "Button Ok");
    });
    EXPECT_TRUE(QVX_H_InputDialog::openInputDialog("Span", "Length of the span:", "", rec));
    EXPECT_EQ(rec.text, "2.5");
    EXPECT_TRUE(rec.bitctrl & qvx::h::bits::quiet);
}

TEST(InputDialog, StaysOpenAfterReturnOnAWrongUnitValue) {
    constexpr int geometric_length = 1001;
    StructLineEdit rec = limited(0, 10, 0);
    rec.kind = geometric_length;
    QString shown;
    int state = 0;
    const qvx::testing::ModalAnswer enter([&](QWidget* dialog) {
        QVX_H_LineEdit* field = input_field(dialog);
        field->selectAll();
        QTest::keyClicks(field, "abc");
        const qvx::testing::ModalAnswer warning([&, dialog, field](QWidget* box) {
            shown = static_cast<QMessageBox*>(box)->text();
            state = field->getErrorState();
            box->close();
            EXPECT_TRUE(dialog->isVisible());
            press(dialog, "Button Cancel");
        });
        QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_FALSE(QVX_H_InputDialog::openInputDialog("Span", "Length of the span:", "", rec));
    EXPECT_EQ(state, 3);
    EXPECT_EQ(shown, "Invalid input 'abc' :\nvalue is not a number!\nPlease input a number.");
}

TEST(InputDialog, ShowsThePromptAboveTheField) {
    StructLineEdit rec = limited(0, 10, 0);
    rec.val = 2.5;
    QRect prompt;
    QRect field;
    const qvx::testing::ModalAnswer measure([&](QWidget* dialog) {
        QApplication::processEvents();
        prompt = dialog->findChild<QLabel*>()->geometry();
        field = input_field(dialog)->geometry();
        QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
        dialog->grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/input-dialog.png"));
        press(dialog, "Button Cancel");
    });
    QVX_H_InputDialog::openInputDialog("Span", "Length of the span:", "", rec);
    EXPECT_LT(prompt.bottom(), field.top());
}

// The record's text is the input as the field shows it once finished, whether OK is clicked or Return pressed, in
// the field's own unit, which a reader of the shown unit takes; with every digit of the value the field took, which
// the unit's decimals shown may round away. At a click on OK the text stayed as typed ("+5 mm"), read so as 5 m; the
// shown text gave 0 for 0.4 mm typed in metres, and 0.08 ft, 4 % short, for an inch in feet.
TEST(InputDialog, GivesTheFinishedInputWhicheverWayItIsAccepted) {
    constexpr int geometric_length = 1001;
    const struct {
        int unitSet;
        const char* typed;
        double length;
    } cases[] = {{0, "+5 mm", 0.005},           {0, "0,25 m", 0.25}, {0, "1/2 m", 0.5},   {0, "0.4 mm", 0.0004},
                 {0, "2.0005 m", 2.0005},       {6, "2.5", 0.0025},  {6, "1 in", 0.0254}, {8, "1 in", 0.0254},
                 {9, "0.1234567 m", 0.1234567}, {7, "+5 mm", 0.005}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in set " + std::to_string(c.unitSet));
        qvx_set_unitset(c.unitSet);
        std::vector<QString> given;
        for (const bool byReturn : {true, false}) {
            StructLineEdit rec = limited(0, 10, 0);
            rec.kind = geometric_length;
            EXPECT_TRUE(accept_typed(rec, c.typed, byReturn));
            given.push_back(rec.text);
        }
        EXPECT_EQ(given[0], given[1]);
        EXPECT_DOUBLE_EQ(qvx_h_getDimValFromString(given[1], geometric_length), c.length) << given[1].toStdString();
    }
    qvx_set_unitset(0);
}

// A plain number field takes an exponent still open ("e3" as 1000, "1.5e-" as 1.5, also with the typeset minus sign);
// the record's text is then that number, which a reader of the text takes, whichever way the input is accepted. The
// text stayed "e3", read as 0.
TEST(InputDialog, GivesAPlainNumberTypedWithAnOpenExponentAsThatNumber) {
    const QString minus(QChar(0x2212));
    const struct {
        QString typed;
        double value;
    } cases[] = {{"e3", 1000},       {"1.5e", 1.5},
                 {"1.5e-", 1.5},     {"-2,5E+", -2.5},
                 {"2E-2", 0.02},     {"1.5e" + minus, 1.5},
                 {minus + "4e" + minus, -4}};
    for (const auto& c : cases) {
        for (const bool byReturn : {true, false}) {
            SCOPED_TRACE(c.typed.toStdString() + (byReturn ? " Return" : " OK"));
            StructLineEdit rec = limited(-1e6, 1e6, 0);
            EXPECT_TRUE(accept_typed(rec, c.typed, byReturn));
            bool number = false;
            EXPECT_DOUBLE_EQ(rec.text.toDouble(&number), c.value) << rec.text.toStdString();
            EXPECT_TRUE(number);
            EXPECT_DOUBLE_EQ(qvx_h_getDimValFromString(rec.text, rec.kind), c.value);
        }
    }
}

// The message of a refused input names it as typed, whichever way OK is asked for: a list or formula field that
// Return finished showed its list text then, and the message named "?" or the adapted list.
TEST(InputDialog, NamesTheRefusedInputAsTyped) {
    const struct {
        std::uint32_t bitctrl;
        double minVal, maxVal;
        const char* typed;
        const char* named;
    } cases[] = {{qvx::h::bits::formula_input, 99999, -99999, "1 3", "Invalid input '1 3' :"},
                 {qvx::h::bits::variable_input, 99999, -99999, "1 3", "Invalid input '1 3' :"},
                 {qvx::h::bits::multiple_input, 0, 10, "5 20", "Input '5 20' :"},
                 {0, 0, 10, "12", "Invalid input '12' :"}};
    for (const auto& c : cases) {
        for (const bool byReturn : {true, false}) {
            SCOPED_TRACE(std::string(c.typed) + (byReturn ? " Return" : " OK"));
            StructLineEdit rec = limited(c.minVal, c.maxVal, c.bitctrl);
            rec.kind = 0;
            QString shown;
            const qvx::testing::ModalAnswer enter([&](QWidget* dialog) {
                QVX_H_LineEdit* field = input_field(dialog);
                QTest::keyClicks(field, c.typed);
                const qvx::testing::ModalAnswer warning([&shown, dialog](QWidget* box) {
                    shown = static_cast<QMessageBox*>(box)->text();
                    box->close();
                    press(dialog, "Button Cancel");
                });
                if (byReturn)
                    QTest::keyClick(field, Qt::Key_Return);
                else
                    QTest::mouseClick(dialog->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
            });
            EXPECT_FALSE(QVX_H_InputDialog::openInputDialog("Span", "Length of the span:", "", rec));
            EXPECT_TRUE(shown.startsWith(c.named)) << shown.toStdString();
        }
    }
}
