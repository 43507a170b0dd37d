#include "qvx/h/new_number_dialog.h"

#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/line_edit.h"

namespace {

QVX_H_LineEdit* number_field(QWidget* dialog) {
    return dialog->findChild<QVX_H_LineEdit*>("name1");
}

void press_ok(QWidget* dialog) {
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->objectName() == "Button Ok")
            button->click();
}

// Ends the input of the dialog's field as the user does, by Return in the field or a click on OK.
void finish_input(QWidget* dialog, bool byReturn) {
    if (byReturn)
        QTest::keyClick(number_field(dialog), Qt::Key_Return);
    else
        press_ok(dialog);
    QApplication::processEvents();
}

}  // namespace

TEST(NewNumberDialog, ProposesTheSmallestUnusedNumber) {
    QVX_H_NewNumberDialog gap("Load case", {1, 2, 4}, 10);
    EXPECT_EQ(gap.getNumber(), 3);
    QVX_H_NewNumberDialog full("Load case", {1, 2, 3}, 3);
    EXPECT_EQ(full.getNumber(), 1);
    QVX_H_NewNumberDialog given("Load case", {1}, 10, 7);
    EXPECT_EQ(given.getNumber(), 7);
}

TEST(NewNumberDialog, KeepsAUsedNumberOpenWithItsMessage) {
    QStringList messages;
    const qvx::testing::ModalAnswer enter([&messages](QWidget* dialog) {
        number_field(dialog)->setVal("2");
        const qvx::testing::ModalAnswer warning([&messages, dialog](QWidget* box) {
            messages << static_cast<QMessageBox*>(box)->text();
            box->close();
            number_field(dialog)->setVal("5");
            press_ok(dialog);
        });
        press_ok(dialog);
    });
    EXPECT_EQ(QVX_H_NewNumberDialog::getNewNumber("Load case", {1, 2}, 10), 5);
    EXPECT_EQ(messages, QStringList{"This number is already used! Please choose another one."});
}

// Without the suite's application object the field's messages are printed; each must come once, whether OK
// or Return ends the input, and the dialog must stay open. A number beyond the largest stays as typed until then:
// its last key was refused, so that "12" with a largest number of 10 gave 1.
TEST(NewNumberDialog, KeepsANumberOutOfRangeOpenWithTheFieldsMessageOnce) {
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"0", "Invalid input '0' :\nvalue (0) is too small!\nPlease input an integer from 1 to 10 ."},
                 {"12", "Invalid input '12' :\nvalue (12) is too big!\nPlease input an integer from 1 to 10"}};
    for (const auto& c : cases) {
        for (const bool byReturn : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.typed << ", by Return: " << byReturn);
            bool stayedOpen = false;
            QString shown;
            testing::internal::CaptureStdout();
            const qvx::testing::ModalAnswer enter([&](QWidget* dialog) {
                QVX_H_LineEdit* field = number_field(dialog);
                field->setFocus();
                field->selectAll();
                QTest::keyClicks(field, c.typed);
                finish_input(dialog, byReturn);
                stayedOpen = dialog->isVisible();
                shown = field->text();
                field->setVal("5");
                press_ok(dialog);
            });
            EXPECT_EQ(QVX_H_NewNumberDialog::getNewNumber("Load case", {1, 2}, 10), 5);
            const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(shown, c.typed);
            EXPECT_EQ(printed.count(c.message), 1) << printed.toStdString();
        }
    }
}

// A largest number below 1 gives no largest number; the numbers still begin at 1.
TEST(NewNumberDialog, KeepsItsLowerLimitWithoutALargestNumber) {
    for (const int maxNumber : {0, -5}) {
        SCOPED_TRACE(maxNumber);
        bool stayedOpen = false;
        testing::internal::CaptureStdout();
        const qvx::testing::ModalAnswer enter([&](QWidget* dialog) {
            QVX_H_LineEdit* field = number_field(dialog);
            EXPECT_EQ(field->text(), "3");
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, "0");
            press_ok(dialog);
            QApplication::processEvents();
            stayedOpen = dialog->isVisible();
            field->selectAll();
            QTest::keyClicks(field, "12000");
            press_ok(dialog);
        });
        EXPECT_EQ(QVX_H_NewNumberDialog::getNewNumber("Load case", {1, 2}, maxNumber), 12000);
        const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(printed.contains("value (0) is too small!")) << printed.toStdString();
    }
}

// A cleared field holds no number: OK and Return show the field's message and keep the dialog open, where they
// answered the number the field held before it was cleared.
TEST(NewNumberDialog, KeepsAClearedFieldOpenWithTheFieldsMessage) {
    for (const bool byReturn : {false, true}) {
        SCOPED_TRACE(testing::Message() << "by Return: " << byReturn);
        bool stayedOpen = false;
        bool red = false;
        testing::internal::CaptureStdout();
        const qvx::testing::ModalAnswer enter([&](QWidget* dialog) {
            QVX_H_LineEdit* field = number_field(dialog);
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            finish_input(dialog, byReturn);
            stayedOpen = dialog->isVisible();
            red = field->palette().color(QPalette::Text) == QColor(230, 20, 20);
            QTest::keyClicks(field, "5");
            press_ok(dialog);
        });
        EXPECT_EQ(QVX_H_NewNumberDialog::getNewNumber("Load case", {1, 2, 4}, 10), 5);
        const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(red);
        EXPECT_EQ(printed.count("Please input an integer"), 1) << printed.toStdString();
    }
}

TEST(NewNumberDialog, CancelGivesNoNumber) {
    const qvx::testing::ModalAnswer cancel([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(QVX_H_NewNumberDialog::getNewNumber("Load case", {}, 10), -99999);
}

// A number out of range typed and then cancelled, with Escape or by closing the dialog, goes without a word: the
// field lost its focus as the dialog went and named the input that was being dropped.
TEST(NewNumberDialog, DropsANumberOutOfRangeWithoutAWordWhenCancelled) {
    for (const char* typed : {"12", "0", "-3"}) {
        for (const bool byEscape : {true, false}) {
            SCOPED_TRACE(testing::Message() << typed << ", by Escape: " << byEscape);
            testing::internal::CaptureStdout();
            const qvx::testing::ModalAnswer enter([&](QWidget* dialog) {
                QVX_H_LineEdit* field = number_field(dialog);
                field->setFocus();
                field->selectAll();
                QTest::keyClicks(field, typed);
                if (byEscape)
                    QTest::keyClick(field, Qt::Key_Escape);
                else
                    dialog->close();
                QApplication::processEvents();
            });
            EXPECT_EQ(QVX_H_NewNumberDialog::getNewNumber("Load case", {1, 2}, 10), -99999);
            QApplication::processEvents();
            const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
            EXPECT_FALSE(printed.contains("Invalid input")) << printed.toStdString();
        }
    }
}

TEST(NewNumberDialog, ShowsTheProposalSelectedBesideItsLabel) {
    QVX_H_NewNumberDialog dialog("New load case", {1, 2, 4}, 99);
    dialog.show();
    QApplication::processEvents();
    QVX_H_LineEdit* field = number_field(&dialog);
    EXPECT_EQ(field->selectedText(), "3");
    EXPECT_EQ(dialog.windowTitle(), "Quorvex: New load case");
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    dialog.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/new-number-dialog.png"));
}
