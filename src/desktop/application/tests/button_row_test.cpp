/*
 * Builds button rows from flag words and checks their layout, texts and sizes, their tab order and
 * what they hand out after a button is deleted. The rows stand on the stack without a parent, so a
 * test starts from a fresh row and frees it at the end of its scope. Layouts are compared as one
 * line of text that row_items makes from the object names, so a misplaced button shows in the
 * failure message as a readable difference.
 */
#include <gtest/gtest.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/layouts.h>

#include <QPushButton>
#include <QTest>

namespace {

// The row from left to right: object names, "|" for the stretch and "[a b]" for a nested box.
QString row_items(const QLayout& layout) {
    QStringList items;
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() != nullptr) {
            items << item->widget()->objectName();
        } else if (item->layout() != nullptr) {
            // A nested box goes through the same function, so a box holding a and b gives "[a,
            // b]"; an item with neither widget nor layout counts as the stretch.
            items << "[" + row_items(*item->layout()) + "]";
        } else {
            items << "|";
        }
    }
    return items.join(", ");
}

TEST(ButtonRow, LaysOutTheChosenButtonsInTheirPlaces) {
    struct Case {
        int flags;
        const char* items;
    };
    // The place of the stretch depends on the flags together: 0x200 | 0x400 puts it before Button
    // Save, and adding 0x100 moves it behind Save, before the check box. 0x400 without 0x200 adds
    // no button, nor does 0x4000, so the stretch stands alone.
    const Case cases[] = {
        {0x1 | 0x2 | 0x8, "|, Button Ok, Button Cancel, Button Help"},
        {0x200 | 0x400 | 0x80,
         "[Button Get Default, Button Load ARROW], Button Set Default, Button Load, Button Save, |"},
        {0x200 | 0x400, "Button Load ARROW, Button Load, |, Button Save"},
        {0x200 | 0x400 | 0x100, "Button Load ARROW, Button Load, Button Save, |, Check Calc Immediatley"},
        {0x100 | 0x1, "Check Calc Immediatley, |, Button Ok"},
        {0x1fff,
         "[Button Get Default, Button Load ARROW], Button Set Default, Button Load, Button Save, "
         "Check Calc Immediatley, |, Button Reset, Button Ok, Button Apply, Button Yes, Button No, "
         "Button Retry, Button Cancel, Button Help, Button Close"},
        {0x400, "|"},
        {0x4000, "|"},
    };
    for (const Case& c : cases) {
        // The trace prints the flags in decimal, so 0x1fff appears as 8191.
        SCOPED_TRACE(c.flags);
        QVX_QT_Ok row(nullptr, c.flags, "row");
        EXPECT_EQ(row_items(*row.getLayout()), c.items);
        EXPECT_EQ(row.objectName(), "");
        EXPECT_EQ(row.getLayout()->contentsMargins(), QMargins());
    }
}

TEST(ButtonRow, GivesTextsPicturesAndTheDefaultButton) {
    QVX_QT_Ok row(nullptr, 0x1 | 0x2 | 0x8, nullptr);
    EXPECT_EQ(row.cmdOk()->text(), "OK");
    EXPECT_EQ(row.cmdCancel()->text(), "Cancel");
    EXPECT_EQ(row.cmdHelp()->text(), "Help");
    EXPECT_TRUE(row.cmdOk()->isDefault());
    EXPECT_TRUE(row.cmdOk()->autoDefault());
    EXPECT_EQ(row.cmdOk()->focusPolicy(), Qt::StrongFocus);
    for (QPushButton* absent :
         {row.cmdApply(), row.cmdYes(), row.cmdNo(), row.cmdRetry(), row.cmdClose(), row.cmdReset(), row.cmdLoad(),
          row.cmdSave(), row.cmdGetDef(), row.cmdSetDef(), row.cmdArrow()}) {
        EXPECT_EQ(absent, nullptr);
    }
    EXPECT_EQ(row.cmdCalc(), nullptr);

    // In a row without Ok, Apply is the default button.
    QVX_QT_Ok apply(nullptr, 0x4 | 0x2, nullptr);
    EXPECT_TRUE(apply.cmdApply()->isDefault());
    EXPECT_FALSE(apply.cmdCancel()->isDefault());

    QVX_QT_Ok icons(nullptr, 0x200 | 0x400 | 0x80, nullptr);
    for (QPushButton* square : {icons.cmdGetDef(), icons.cmdSetDef(), icons.cmdLoad(), icons.cmdSave()}) {
        EXPECT_EQ(square->maximumSize(), QSize(26, 26)) << square->objectName().toStdString();
        EXPECT_FALSE(square->icon().isNull());
        EXPECT_EQ(square->text(), "");
    }
    EXPECT_EQ(icons.cmdArrow()->maximumSize(), QSize(13, 26));

    QVX_QT_Ok with_ok(nullptr, 0x1 | 0x200 | 0x100, nullptr);
    // With Ok in the row, the square buttons take its hinted height as their side, in place of the
    // 26 pixels of the row above, which has no Ok.
    const int side = with_ok.cmdOk()->sizeHint().height();
    EXPECT_EQ(with_ok.cmdLoad()->maximumSize(), QSize(side, side));
    EXPECT_EQ(with_ok.cmdCalc()->text(), "Process immediately");
    EXPECT_EQ(with_ok.cmdCalc()->toolTip(), "DAT will always be generated");
}

TEST(ButtonRow, TabsFromTheDialogsButtonsToTheClosingOnes) {
    QVX_QT_Ok row(nullptr, 0x1 | 0x2 | 0x100 | 0x200, nullptr);
    QStringList order;
    // The focus chain is a ring that runs through other widgets too, so the walk starts at Load
    // and stops after the five controls of this row.
    QWidget* widget = row.cmdLoad();
    for (int i = 0; i < 5; ++i, widget = widget->nextInFocusChain()) {
        order << widget->objectName();
    }
    EXPECT_EQ(order.join(", "), "Button Load, Button Save, Check Calc Immediatley, Button Ok, Button Cancel");
}

}  // namespace

// A button, the check box or the layout that the program deletes, as a dialog removes its Help button, is no longer
// handed out, and the other buttons are.
TEST(ButtonRow, HandsOutNoButtonTheProgramDeleted) {
    QVX_QT_Ok row(nullptr, 0x1fff, "row");
    QPushButton* ok = row.cmdOk();
    delete row.cmdHelp();
    delete row.cmdLoad();
    delete row.cmdCalc();
    EXPECT_EQ(row.cmdHelp(), nullptr);
    EXPECT_EQ(row.cmdLoad(), nullptr);
    EXPECT_EQ(row.cmdCalc(), nullptr);
    EXPECT_EQ(row.cmdOk(), ok);
    EXPECT_NE(row.cmdCancel(), nullptr);
    // Deleting a QLayout leaves its widgets alive, so Ok must still be found at the same address.
    delete row.getLayout();
    EXPECT_EQ(row.getLayout(), nullptr);
    EXPECT_EQ(row.cmdOk(), ok);
}
